#pragma once

#include <QImage>
#include <QString>

#include "core/error.h"
#include "core/picture.h"

namespace mikropic {

// Loads a picture file for conversion. The reader is chosen by the name's extension, compared without regard
// to case: "bmp" is read as a Windows bitmap by our own decoder. Throws Error with the loader's texts:
// "Unknown picture file extension (.<ext>)", "Cannot open file <full path>", "Bitmap image is not valid",
// "Stream read error". The result is in QImage::Format_RGB32 and never has uninitialised pixels.
QImage LoadPicture(const QString& path);

// Loads a picture file for the command line. The kind is chosen by the file's first bytes: a Windows bitmap
// ("BM") goes to our own decoder, PNG, GIF, JPEG and portable anymaps (P1 to P6) to Qt's readers, whatever
// the file is called. Content of no known kind is read as its extension says ("bmp"; "png", "gif", "jpg",
// "jpeg", "pbm", "pgm", "ppm", "pnm"), else refused with "Unknown picture file extension (.<ext>)". A file
// that cannot be opened, a folder included, gives "Cannot open file <full path>" before anything else. A
// picture that Qt cannot decode, or that exceeds the bitmap decoder's size bounds, gives "Bitmap image is not
// valid". Transparent and translucent pixels of Qt's kinds are composited over the background; a bitmap keeps
// its colours as read.
QImage LoadAnyPicture(const QString& path, Colour background = kWhite);

// The failure to open a file, naming it by its full path in the system's own spelling.
Error CannotOpenFile(const QString& path);

}  // namespace mikropic
