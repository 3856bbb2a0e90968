#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <string>

#include "core/bytes.h"

#include "core/error.h"
#include "core/jpeg_reading.h"
#include "core/picture.h"
#include "preparation/transparency.h"

namespace mikropic {

// Loads a picture file for conversion. The reader is chosen by the name's extension, compared without regard
// to case: "bmp" is read as a Windows bitmap by our own decoder. Throws Error with the loader's texts:
// "Unknown picture file extension (.<ext>)", "Cannot open file <full path>", "Bitmap image is not valid",
// "Stream read error". The result is in QImage::Format_RGB32 and never has uninitialised pixels.
QImage LoadPicture(const QString& path);

// Loads any picture file: the command line and the window. The kind is chosen by the file's first bytes: a Windows
// bitmap ("BM") goes to our own decoder, a JPEG to DecodeJpeg (as in the web page), PNG, GIF and portable anymaps
// (P1 to P6) to Qt's readers, whatever
// the file is called. Content of no known kind is read as its extension says ("bmp"; "png", "gif", "jpg",
// "jpeg", "pbm", "pgm", "ppm", "pnm"), else refused with "Unknown picture file extension (.<ext>)". A file
// that cannot be opened, a folder included, gives "Cannot open file <full path>" before anything else. A
// picture that Qt cannot decode, or that exceeds the bitmap decoder's size bounds, gives "Bitmap image is not
// valid". Transparent and translucent pixels of Qt's kinds are composited over the background, which background
// chooses from what the picture's alpha tells (a colour given chooses itself); a bitmap keeps its colours as read.
//
// reductionFor, when given, is asked with a JPEG picture's width and height for a reduction of 1, 2, 4 or 8:
// the picture is then decoded at that fraction of each side while libjpeg decodes it, never at full size, and
// keeps ReducedReadingSide of each side, libjpeg's pixels untouched; the size bounds apply to the reduced picture.
QImage LoadAnyPicture(const QString& path, const ReadingReductionChooser& reductionFor = {},
                      const BackgroundChooser& background = kWhite);

// As LoadAnyPicture for a name whose extension one of the loaders takes; any other name is refused with
// "Unknown picture file extension (.<ext>)" before the file is read, as the window refuses it.
QImage LoadNamedPicture(const QString& path, const BackgroundChooser& background = kWhite);

// LoadAnyPicture for a path in the system's own bytes, which need not be valid text in any encoding.
QImage LoadAnyPictureFile(const std::string& nativePath, const ReadingReductionChooser& reductionFor = {},
                          const BackgroundChooser& background = kWhite);

}  // namespace mikropic
