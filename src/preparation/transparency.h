#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/picture.h"

namespace mikropic {

// What a picture's alpha tells before it is laid on a background: how much of it shows the background, and how
// light the part that covers it is. A picture without an alpha channel shows none of it.
struct Transparency {
    // The share of the picture's area that shows the background: (255 − alpha) / 255 summed over the pixels,
    // divided by their number.
    double transparentShare = 0;
    // The sRGB-coded luminance (0..1) of the covering part, each pixel weighted by its alpha; 0 when nothing covers.
    double opaqueLight = 0;
};

// Gathers a Transparency pixel by pixel, for the loaders that read the alpha.
class TransparencyMeasure {
  public:
    // One pixel as 0xAARRGGBB.
    void add(std::uint32_t argb);
    Transparency result() const;

  private:
    double m_pixels = 0;
    double m_cover = 0;
    double m_coveredLight = 0;
};

// The least share of its area that a picture must show the background for the automatic choice to choose it:
// below it, the background changes a few pixels at most.
inline constexpr double kLeastTransparentShare = 0.01;
// The covering part's light from which it stands out better on black than on white.
inline constexpr double kLightCover = 0.5;

// The background the automatic choice lays a picture on: black under a light covering part (a white logo on
// transparency), white under a dark one; none for a picture that shows less than kLeastTransparentShare of it.
std::optional<Colour> AutoBackground(const Transparency& transparency);

// What a loader lays a picture with transparency on: one colour whatever the picture, or a colour chosen from
// what its alpha tells. The loader asks it once, after it has read the alpha of every pixel.
class BackgroundChooser {
  public:
    // One colour. Not explicit: a colour is what most callers hand a loader.
    BackgroundChooser(Colour background);
    explicit BackgroundChooser(std::function<Colour(const Transparency&)> choose);

    Colour operator()(const Transparency& transparency) const { return m_choose(transparency); }

  private:
    std::function<Colour(const Transparency&)> m_choose;
};

}  // namespace mikropic
