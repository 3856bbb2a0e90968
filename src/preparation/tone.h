#pragma once

#include <functional>
#include <optional>

#include "preparation/linear_light.h"

namespace mikropic {

// Tone controls on a plane of sRGB-coded luminance, 0 (black) to 1 (white): the scale the eye judges steps
// on, as in any picture editor. Every result is clamped to 0..1.

// The reach, in pixels, of the paper's light that EvenOutLight divides by: a few block pixels, more than a
// letter's stroke.
inline constexpr int kPaperReach = 4;

// The light of the paper around each pixel: the lightest value within kPaperReach pixels each way (edges
// repeated), blurred by a Gaussian of kPaperReach pixels.
GreyPlane PaperLight(const GreyPlane& coded);

// Each value divided by PaperLight (clamped to 0..1): a page photographed under uneven light becomes white
// paper with its ink.
void EvenOutLight(GreyPlane& coded);
// The same, row by row: holds some fifty rows.
RowSource EvenedOutRows(int width, int height, RowSource coded);

// The fraction of pixels that auto levels lets clip at each end.
inline constexpr double kLevelsClippedFraction = 0.005;

// The coded values that auto levels stretches to black and white.
struct LevelsRange {
    float dark = 0.0F;
    float light = 1.0F;
};

// The range whose darkest and lightest kLevelsClippedFraction of the pixels lie outside it: of n pixels sorted
// by value, the one at rank floor(n × fraction) and the one as many ranks from the top. An empty plane gives
// 0..1.
LevelsRange AutoLevelsRange(const GreyPlane& coded);
// The same for a plane read row by row, twice over (each call of rows starts it afresh): holds a count for
// every 2^16 values.
LevelsRange AutoLevelsRange(int width, int height, const std::function<RowSource()>& rows);

// dark → 0 and light → 1, linearly; a range that is not wider than zero changes nothing.
void ApplyLevels(GreyPlane& coded, LevelsRange range);

// brightness −100..100: a fraction of the way toward white (positive) or black (negative).
void ApplyBrightness(GreyPlane& coded, int brightness);

// contrast −100..100: the slope around the middle grey becomes tan((contrast / 100 + 1) × 45°): 0 keeps it,
// −100 makes everything middle grey, 100 splits at the middle like a threshold.
void ApplyContrast(GreyPlane& coded, int contrast);

// Each value v becomes v^(1 / gamma): above 1 lightens the middle tones, below 1 darkens them.
void ApplyGamma(GreyPlane& coded, double gamma);

// The four steps above one after another, on one value: those whose setting changes nothing are left out.
class ToneCurve {
  public:
    // Levels only when a range is given.
    ToneCurve(std::optional<LevelsRange> levels, int brightness, int contrast, double gamma);
    bool changesNothing() const;
    float operator()(float coded) const;

  private:
    LevelsRange m_levels;
    double m_levelsWidth;
    double m_brightness;
    double m_contrastSlope;
    double m_gamma;
};

// The radius, in pixels, of the blur the unsharp mask subtracts: about one block pixel.
inline constexpr double kSharpenDeviation = 1.0;

// Unsharp mask: v + amount × (v − blurred v), the blur Gaussian of kSharpenDeviation pixels.
void Sharpen(GreyPlane& coded, double amount);
// The same, row by row: holds some fifteen rows.
RowSource SharpenedRows(int width, int height, RowSource coded, double amount);

}  // namespace mikropic
