#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/conversion_host.h"
#include "conversion/file_system.h"
#include "core/bytes.h"
#include "core/picture.h"
#include "screen/cell_grid.h"
#include "screen/save_options.h"
#include "screen/screen.h"
#include "tape/display_programs.h"

namespace mikropic {

// The text with blanks and control characters (codes 0x20 and below) removed at both ends.
std::string_view TrimBlanks(std::string_view text);

// "Файл сохранен (<path>)", the job's closing report.
std::string SavedMessage(const std::string& path);

// The compressed image when standard screen, picture program, autostart and compress lines are all set; the
// plain one when the first three are; an empty sequence otherwise.
Bytes SelectDisplayProgram(const SaveOptions& options, const DisplayPrograms& programs);

// The load address the job reads from the options, without telling any host: 76D0 for the standard screen,
// 0000 for a blank field, else the field's hexadecimal. Throws Error as the job does for a field that is not
// hexadecimal, so that a front end can refuse the address before any picture is read.
std::int32_t LoadAddressOf(const SaveOptions& options);

// The job's steps on the machine the file is for, each the machine's rules alone: the screen the picture makes,
// fitted to the standard screen when asked (changing the picture and the working size in place, and telling the
// host the picture's size) or free size, encoded at the address it settles (telling the host the field's text);
// the same of cells already coded (on the standard screen the machine's picture cells, framed by the border);
// the tape image of the screen, which shows itself when the options ask and the machine can. Throw Error on a
// bad address.
Screen ScreenOfPicture(const MachineDescription& machine, Picture& picture, WorkingSize& size,
                       const SaveOptions& options, ConversionHost& host);
Screen ScreenOfCells(const MachineDescription& machine, const Screen& cells, const SaveOptions& options,
                     ConversionHost& host);
Bytes TapeImageOfScreen(const MachineDescription& machine, const Screen& screen, const SaveOptions& options,
                        const DisplayPrograms& programs);

// Everything Ok does but the saving, on the options' machine: hides the panel, fits the picture to the standard screen
// when asked (changing the picture and the working size in place), encodes it and settles the address field; returns
// the tape image, whose grid is half the working size. Throws Error on a bad address.
Bytes ConvertPicture(Picture& picture, WorkingSize& size, const SaveOptions& options, const DisplayPrograms& programs,
                     ConversionHost& host);

// The same for cells already coded, as the RunConversionJob that takes them.
Bytes ConvertCells(const Screen& cells, const SaveOptions& options, const DisplayPrograms& programs,
                   ConversionHost& host);

// The job's last step: writes the tape image to outputPath, then tells the host SavedMessage(outputPath). Throws
// Error on a failed write, having told the host nothing.
void SaveTapeImage(const Bytes& image, const std::string& outputPath, ConversionHost& host,
                   FileSystem& fileSystem = SystemFileSystem());

// Everything Ok does: hides the panel, fits the picture to the standard screen when asked (changing the
// picture and the working size in place), encodes it, settles the address field, builds the tape image and
// writes it to outputPath, then reports. Throws Error on a bad address (before any file is touched) or a
// failed write; whatever the host was told before the failure stays told.
void RunConversionJob(Picture& picture, WorkingSize& size, const SaveOptions& options, const std::string& outputPath,
                      const DisplayPrograms& programs, ConversionHost& host,
                      FileSystem& fileSystem = SystemFileSystem());

// The same for cells already coded: on the standard screen they must be its picture cells, framed
// by the border; otherwise they are the free-size grid. The picture's size is the caller's to show.
void RunConversionJob(const Screen& cells, const SaveOptions& options, const std::string& outputPath,
                      const DisplayPrograms& programs, ConversionHost& host,
                      FileSystem& fileSystem = SystemFileSystem());

}  // namespace mikropic
