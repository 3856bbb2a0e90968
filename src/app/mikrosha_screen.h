#pragma once

#include "conversion/conversion_job.h"
#include "conversion/save_options.h"
#include "core/bytes.h"
#include "core/memory_picture.h"
#include "preparation/picture_preparation.h"
#include "tape/display_programs.h"

namespace mikropic {

// The preparation panel's choices, as the user sees them.
// New choices go last: the remembered choices are stored by number.
enum class SizeChoice { AsItIs, FitScreen, FillScreen };
enum class MethodChoice { OnlyBlack, Threshold, Atkinson, FloydSteinberg, Ordered, Search };

// The sliders count the gamma in hundredths and the sharpening in tenths.
inline constexpr int kGammaSteps = 100;
inline constexpr int kSharpenSteps = 10;

struct PreparationChoice {
    SizeChoice size = SizeChoice::AsItIs;
    MethodChoice method = MethodChoice::OnlyBlack;
    int threshold = kMiddleLuminance;
    bool invert = false;
    bool evenLight = false;
    bool autoLevels = false;
    int brightness = 0;
    int contrast = 0;
    int gamma = kGammaSteps;  // in 1/kGammaSteps
    int sharpen = 0;          // in 1/kSharpenSteps
};

// The library's options for the choices: fitting the screen follows the save options' compressed lines and
// border, so that the picture fills the screen the file will show. The untouched choice asks for nothing.
PreparationOptions PreparationFor(const PreparationChoice& choice, const SaveOptions& options);

// The choices that show the options (those of AutoPreparation) in the panel: the standard screen's fit or fill,
// the tone, the sharpening, the threshold or the dither, the inversion.
PreparationChoice ChoiceFor(const PreparationOptions& options);

// The tape image the conversion job writes for the picture, made in memory: the job's own steps, its address
// rules included, with a file system that keeps the bytes. Throws Error as the job does.
Bytes TapeImageInMemory(Picture& picture, WorkingSize size, const SaveOptions& options,
                        const DisplayPrograms& programs);

// What the Mikrosha shows for the picture saved with these options, drawn as `mikropic-cli preview` draws the
// saved file at the given scale. Any address stands in for a typed one that is not valid: the screen does not
// depend on it.
MemoryPicture MikroshaScreen(const MemoryPicture& picture, const PreparationOptions& preparation,
                             const SaveOptions& options, const DisplayPrograms& programs, int scale);

}  // namespace mikropic
