# The Debian package, made by "cpack -G DEB" (scripts/stages/check-package). Configure with the prefix the package is
# for, -DCMAKE_INSTALL_PREFIX=/usr: the menu entry names the installed paths.
set(MIKROPIC_PACKAGE_CONTACT "The mikropic developers <maintainers@mikropic.example>" CACHE STRING
    "Maintainer named in the packages")

set(CPACK_PACKAGE_NAME mikropic)
set(CPACK_PACKAGE_VENDOR "The mikropic developers")
set(CPACK_PACKAGE_CONTACT "${MIKROPIC_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn a picture into a Mikrosha screen on tape, or a relative's")
# The long description, in lines that fit an 80-column terminal.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "mikropic turns a picture (PNG, JPEG, GIF, PNM or BMP) into a screen of"
    "2 x 2-block pseudographic characters for the Mikrosha, the Radio-86RK, the"
    "Apogey BK-01 or the Partner 01.01, Intel 8080 home computers, and saves it"
    "as a tape image (.rkm, .rk, .rka or .rkp) that the machine loads into its"
    "memory."
    ""
    "Every 2 x 2 pixels become one character cell; photos and colour pictures are"
    "prepared automatically or by hand. The picture goes to any load address, or"
    "into the machine's standard screen with a black or white border, optionally"
    "behind a display program that shows it as soon as the tape has loaded."
    ""
    "The package holds the window, mikropic, and the command line, mikropic-cli,"
    "which writes the same bytes.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (Qt Widgets, Gui, Core and the C++ runtime) become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
