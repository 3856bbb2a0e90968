#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "core/bytes.h"

#include "core/error.h"

namespace mikropic {

// Loads a picture file for conversion. The reader is chosen by the name's extension, compared without regard
// to case: "bmp" is read as a Windows bitmap by our own decoder. Throws Error with the loader's texts:
// "Unknown picture file extension (.<ext>)", "Cannot open file <full path>", "Bitmap image is not valid",
// "Stream read error". The result is in QImage::Format_RGB32 and never has uninitialised pixels.
QImage LoadPicture(const QString& path);

// Whether the loaders read the path as a Windows bitmap: its extension is "bmp" in any letter case.
bool IsBitmapPath(const QString& path);

// As LoadPicture, and also reads "png", "gif", "jpg", "jpeg", "pbm", "pgm", "ppm" and "pnm" through Qt's
// readers; a file of those kinds that Qt cannot decode, or that exceeds the bitmap decoder's size bounds, gives
// "Bitmap image is not valid". Alpha is dropped.
//
// reductionFor, when given, is asked with a JPEG picture's width and height for a reduction of 1, 2, 4 or 8:
// the picture is then decoded at that fraction of each side (rounded down, at least 1) while libjpeg decodes
// it, never at full size, and the size bounds apply to the reduced picture.
using ReadingReductionChooser = std::function<int(int width, int height)>;
QImage LoadAnyPicture(const QString& path, const ReadingReductionChooser& reductionFor = {});

// LoadAnyPicture for a path in the system's own bytes, which need not be valid text in any encoding.
QImage LoadAnyPictureFile(const std::string& nativePath, const ReadingReductionChooser& reductionFor = {});

// The whole regular file at nativePath. Throws Error: "Cannot open file <full path>" for a file that is missing,
// unreadable or not a regular file (a folder, a device, a pipe); tooLargeText(its size) for a file over largest
// bytes, before it is read; "Stream read error"; "Out of memory".
Bytes ReadWholeFile(const std::string& nativePath, std::uint64_t largest, std::string (*tooLargeText)(std::uint64_t));

// The failure to open a file, naming it by its full path in the system's own spelling.
Error CannotOpenFile(const QString& path);

}  // namespace mikropic
