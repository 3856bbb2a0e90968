#pragma once

#include <optional>
#include <string>

#include "core/memory_picture.h"
#include "preparation/halftone.h"
#include "preparation/linear_light.h"
#include "preparation/picture_preparation.h"

namespace mikropic {

// The preparation chosen from the picture itself, for a user who knows nothing of dithering.

// The kind of picture the automatic choice judged it to be.
enum class PictureKind { BlackAndWhite, TwoTone, FewTones, TextOnPaper, Photo };

// What the automatic choice chose, as data for each front end to word (AutoChoiceWords for the command line's).
struct AutoChoice {
    // The options chosen: the threshold or the dither among them.
    PreparationOptions options;
    PictureKind kind = PictureKind::Photo;
    // The background chosen for a picture on transparency, none when the choice made none.
    std::optional<Colour> background;
    // A black-and-white picture within the picture area, with no resize asked: the options asked, unchanged.
    bool leftAsIs = false;
    // A black-and-white picture fitted to the standard screen, no resize having been asked.
    bool fitted = false;
    // Text on paper, its light evened out.
    bool evenLight = false;
    // A photograph lightened by its PhotoGamma and sharpened by kAutoPhotoSharpen, each unless it was asked.
    bool lightened = false;
    bool sharpened = false;
    // With every glyph of a font, the glyph threshold set (kAutoGlyphThreshold or kAutoPhotoGlyphThreshold) since
    // none was asked.
    bool glyphThresholdChosen = false;
};

// The kind in the command line's words: "black and white", "two-tone", "few tones", "text on paper", "photo".
std::string PictureKindName(PictureKind kind);

// One line on what was chosen, each step in the command line's words in the order the steps run, for example
// "two-tone, levels auto, threshold 97" or "photo, levels auto, gamma 1.6, sharpen 2, dither atkinson".
std::string AutoChoiceWords(const AutoChoice& choice);

// The choice, starting from options that SetUpPreparation made; what those ask for explicitly wins:
// - a picture of nothing but pure black and white that lies within the standard screen's picture area
//   (StandardCanvas), with no resize asked, stays as it is (the asked options unchanged);
// - otherwise the picture is fitted to the standard screen unless another resize is asked; a two-tone picture
//   (TwoToneThreshold finds one after auto levels) gets auto levels and that threshold; a picture of few tones
//   (HasFewTones: text, a screenshot, a larger black-and-white picture) auto levels and SplittingThreshold's
//   threshold; text on paper (IsTextOnPaper) gets the light evened out, auto levels and the threshold that best
//   splits its tones then; anything else (a photograph) auto levels, PhotoGamma, kAutoPhotoSharpen and PhotoDither's
//   dither; unless a threshold or a dither is asked, and each of the gamma and the sharpening unless it is
//   asked. The same for the block characters and for the font's glyphs: the kind is judged on the picture resized
//   for the block characters.
// chosenBackground is the background the automatic choice laid a transparent picture on (black or white, see
// AutoBackground), told in the choice. alpha is the picture's alpha before it was laid on a background
// (Transparency::alpha), none for an opaque one: the kind and the threshold are then judged on what covers the
// background, on the pixels the picture covers at least kLeastJudgedCover of (ResizedCover at the judged size), so
// that a logo's background, often most of its area, and its outline's mixed pixels do not pass for its tones. A
// cover of a single tone is judged with the background, since its outline against it is all it shows. The tones are
// stretched over the whole picture, background and all, as the conversion stretches them. A black-and-white picture is
// judged whole: the background is one of its two colours. A photograph's tones are stretched although that moves the
// screen's light away from the photograph's: at 128 x 50 block pixels a mid-tone photograph kept at its own light is a
// sparse field of dots the eye does not read as a picture, while stretched its eyes, stripes and edges stand out. The
// gamma lightens it further: the dither spreads linear light, so a middle grey lights only a fifth of the dots, and the
// dark lines between rows darken the screen more; lightened, grass, fur and faces in the middle tones are seen rather
// than lost in black. The sharpening and Atkinson's dither keep outlines (petals, stalks, blades of grass) that the
// search dither's regular texture hides at a normal distance from a TV, and with the font's glyphs they keep the
// picture's shapes where the glyph search makes a field of letters. Text and screenshots are thresholded rather than
// dithered: their letters, resized, are greys of one ink that a dither would turn into a texture of dots.
AutoChoice AutoPreparation(const MemoryPicture& picture, const PreparationOptions& asked = {},
                           std::optional<Colour> chosenBackground = {}, const AlphaPlane* alpha = nullptr);
// The same for a picture read in place.
AutoChoice AutoPreparation(PixelRows picture, const PreparationOptions& asked = {},
                           std::optional<Colour> chosenBackground = {}, const AlphaPlane* alpha = nullptr);

// A background the automatic choice chooses (AutoBackground), as the command line takes it.
std::string AutoBackgroundName(Colour background);

// The sharpening --auto gives a photograph.
inline constexpr double kAutoPhotoSharpen = 2.0;

// The gamma --auto gives a photograph: the one that lifts the mean of its stretched tones (coded luminance, 0..1,
// weighed by the cover as AutoPreparation weighs it) to kAutoPhotoMean, between kLowestAutoPhotoGamma and
// kHighestAutoPhotoGamma, to a tenth; an empty plane the lowest. A night, a dark forest or a dark uniform is mostly
// near black and lifted the most, so that what lies in its shadows shows; a photograph mostly of middle tones (fur,
// a dusk sky, leaves out of focus) keeps the lowest, since lightened more its texture is lost in white. The mean
// rather than the median, since the eye weighs how much of the screen is dark, not where its middle pixel lies.
inline constexpr double kAutoPhotoMean = 0.6;
inline constexpr double kLowestAutoPhotoGamma = 1.6;
inline constexpr double kHighestAutoPhotoGamma = 2.6;
double PhotoGamma(const GreyPlane& levelled, const GreyPlane& cover = {});

// The dither --auto gives a photograph, judged on its tones after the stretch and its PhotoGamma (coded luminance,
// 0..1, weighed by the cover): Floyd and Steinberg's where at least kLeastGentleShare of it lies in gentle gradients
// (the 3 x 3 neighbourhood's spread from kLeastGentleSpread to below kFlatSpread: a dim sky, fog, a night landscape),
// unless at least kMostDarkGroundShare of it is darker than kDarkGroundTone; Atkinson's otherwise. Atkinson's dither
// drops a quarter of the error, which keeps outlines and textures crisp but turns a gradient's tones near black or
// white into black or white and bands the rest, where Floyd and Steinberg's keeps the gradient's sparse dots. On a
// ground mostly black (a figure lit against the night), Floyd and Steinberg's error carried out of the lit shapes
// speckles the ground around them, and Atkinson's keeps it clean.
inline constexpr double kLeastGentleShare = 0.2;
inline constexpr float kLeastGentleSpread = 0.001F;
inline constexpr double kMostDarkGroundShare = 0.3;
inline constexpr float kDarkGroundTone = 0.1F;
DitherMethod PhotoDither(const GreyPlane& toned, const GreyPlane& cover = {});

// The glyph threshold --auto gives every glyph of a font, unless one is asked: for a picture it thresholds (text, a
// logo, line art), a letter or sign only where it draws an edge or a line that the block characters miss; for a
// photograph none, since among its dithered dots any letter reads as a letter rather than as the picture's detail, and
// the block characters, matched dot by dot, show its shapes.
inline constexpr int kAutoGlyphThreshold = 70;
inline constexpr int kAutoPhotoGlyphThreshold = kLargestGlyphThreshold;

// The asked options with the resize the automatic choice makes when none is asked: the standard screen's fit.
PreparationOptions WithAutoResize(const PreparationOptions& asked);

// Whether every pixel is pure black or white.
bool IsBlackAndWhite(const MemoryPicture& picture);
bool IsBlackAndWhite(PixelRows picture);

// How much of the tones' spread the split into two groups at the best threshold explains (the between-group
// share of the variance) before a picture counts as two-tone: a logo, line art, text on paper.
inline constexpr double kTwoToneSeparation = 0.9;

// How much of a pixel a picture with transparency must cover for its tone to count among the picture's own when
// the automatic choice judges its kind and threshold: (almost) all of it.
inline constexpr double kLeastJudgedCover = 0.99;

// Text on paper, after EvenOutLight: at least kLeastPaperShare of the picture is paper (within
// kPaperTolerance of the light around it), at least kLeastInkShare is ink (below kInkShade of it), and the
// paper's median light is at least kLeastPaperLight. A photograph keeps most of its shades away from its
// lightest parts or has no light paper; a smooth picture has no ink.
inline constexpr double kLeastPaperShare = 0.5;
inline constexpr double kPaperTolerance = 0.1;
inline constexpr double kLeastInkShare = 0.05;
inline constexpr double kInkShade = 0.75;
inline constexpr double kLeastPaperLight = 0.7;

// A picture of few tones on one ground: its kFewTones most frequent colours cover at least kLeastFewTonesShare of
// it, and the most frequent alone kLeastGroundShare (of an even grid of pixels, for a large one). Text, screenshots,
// flat logos and drawings; a photograph's colours are spread over thousands, its most frequent eight covering little
// more than half of it even in a dark night sky; a flat painting of many colour bands has few colours but no ground,
// and a dither keeps its bands apart where a threshold would merge them. With an alpha of the picture's size, only
// the pixels it covers at least kLeastJudgedCover of count.
inline constexpr int kFewTones = 8;
inline constexpr double kLeastFewTonesShare = 0.8;
inline constexpr double kLeastGroundShare = 0.5;
bool HasFewTones(PixelRows picture, const AlphaPlane* alpha = nullptr);

// The shares of a plane of coded luminance (0..1; weighed by the cover as IsTextOnPaper weighs it) whose tones lie
// in the middle, kDarkestMidTone to kLightestMidTone: all of them, and those in flat areas alone (their 3 x 3
// neighbourhood within kFlatSpread). Ink on paper or line art keeps its middle tones to its outlines, a logo to them
// and to its flat areas of one colour; a photograph of fog has them in the gradient joining its two modes (the fog,
// the pier), which a threshold cuts into a silhouette, and a painting of grey planes has them flat over much of its
// area, which a threshold turns into black and white shapes; a dither keeps their grey.
struct MidTones {
    double share = 0;
    double flatShare = 0;
};
inline constexpr float kDarkestMidTone = 0.2F;
inline constexpr float kLightestMidTone = 0.8F;
inline constexpr float kFlatSpread = 0.04F;
MidTones MidTonesOf(const GreyPlane& coded, const GreyPlane& cover = {});

// A two-tone picture with at least this much of it in middle tones outside flat areas is dithered as a photograph.
inline constexpr double kMostThresholdedUnevenMidToneShare = 0.15;
// A picture neither two-tone nor of few tones with at least this much of it in flat areas of middle tones is
// dithered as a photograph rather than judged as text on paper: a painting of grey planes has no ink.
inline constexpr double kMostFlatMidToneShare = 0.25;

// Whether the picture (as laid on its background; of an even grid of pixels, for a large one) is light paper, its most
// frequent colour lighter than kLightestLightGrey, with a light grey on it: a colour of at least kLeastLightGreyShare
// of the picture whose tone (coded luminance) lies from kDarkestLightGrey to kLightestLightGrey. A diagram's light-grey
// boxes and lines, a code listing's tinted bars: a threshold between the ink and the paper turns them into paper and
// loses what they set apart, so such a picture is dithered as a photograph. The grey edges of black letters,
// antialiased, are darker; the light letters of a terminal lie on a dark ground.
inline constexpr double kLeastLightGreyShare = 0.01;
inline constexpr float kDarkestLightGrey = 0.65F;
inline constexpr float kLightestLightGrey = 0.9F;
bool HasLightGreyOnPaper(PixelRows picture);

// The threshold that best splits the picture's own tones (Otsu's), the tone controls left out, on the picture
// resized for the block characters as the options' resize (or the standard screen's fit) makes it: the picture's
// own level between dark and light, where the middle of the scale leaves a dark picture black and a light one white.
// The tones weighed by the alpha as AutoPreparation weighs them.
int SplittingThreshold(PixelRows picture, const PreparationOptions& options, const AlphaPlane* alpha = nullptr);

// Whether a plane of coded luminance is text on paper, by the bounds above; with weights of the plane's size (below
// too), each pixel counts as much as its weight: 1 for the pixels judged, 0 for the others.
bool IsTextOnPaper(const GreyPlane& coded, const GreyPlane& cover = {});

// For a plane of coded luminance (0..1) whose histogram of 256 levels has two clear modes: the threshold
// (1..255) at the lowest point of the smoothed histogram between them, the middle of that low stretch. None for
// a picture of one mode or of spread tones (a photograph).
std::optional<int> TwoToneThreshold(const GreyPlane& coded, const GreyPlane& cover = {});

}  // namespace mikropic
