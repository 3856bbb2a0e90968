# Writes the site's licences page: the template with each licence file's text put in as it is, escaped for
# HTML, so that the page holds the very texts the licences require and nothing retyped.
# Usage: cmake -DTEMPLATE=... -DOUTPUT=... -DMIKROPIC_LICENCE=... -DLIBJPEG_TURBO_LICENCES=...
#              -DINDEPENDENT_JPEG_GROUP_README=... -P licences_page.cmake
function(read_escaped path variable)
    file(READ ${path} text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

read_escaped(${MIKROPIC_LICENCE} mikropicLicence)
read_escaped(${LIBJPEG_TURBO_LICENCES} libjpegTurboLicences)
read_escaped(${INDEPENDENT_JPEG_GROUP_README} independentJpegGroupReadme)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
