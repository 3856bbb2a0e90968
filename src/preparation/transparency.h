#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/picture.h"
#include "preparation/picture_preparation.h"

namespace mikropic {

// The least share of its area that a picture must show the background for the automatic choice to choose it:
// below it, the background changes a few pixels at most.
inline constexpr double kLeastTransparentShare = 0.01;

// What a picture's alpha tells before it is laid on a background: how much of it shows the background, how much
// of the part that covers it is near white, and where it covers. A picture without an alpha channel shows none of
// it.
struct Transparency {
    // The share of the picture's area that shows the background: (255 − alpha) / 255 summed over the pixels,
    // divided by their number.
    double transparentShare = 0;
    // The share of the covering part (each pixel weighted by its alpha) whose light is at least kNearWhite: what
    // on white would not stand out even with the tones stretched. 0 when nothing covers.
    double nearWhiteShare = 0;
    // The alpha itself, for a picture measured with its size that shows at least kLeastTransparentShare of the
    // background: the automatic choice judges the picture by what covers the background, not by the background
    // (see AutoPreparation). None for any other.
    std::shared_ptr<const AlphaPlane> alpha;
};

// The sRGB-coded light (0..1) from which a colour is near white.
inline constexpr double kNearWhite = 0.9;

// Gathers a Transparency pixel by pixel, for the loaders that read the alpha.
class TransparencyMeasure {
  public:
    // A measure of the shares alone.
    TransparencyMeasure() = default;
    // A measure that keeps the alpha of a picture of this size, its pixels added row by row from the top.
    TransparencyMeasure(int width, int height);
    // One pixel as 0xAARRGGBB.
    void add(std::uint32_t argb);
    Transparency result() const;

  private:
    double m_pixels = 0;
    double m_cover = 0;
    double m_nearWhiteCover = 0;
    std::shared_ptr<AlphaPlane> m_alpha;
};

// The share of the cover near white from which the picture stands out better on black than on white.
inline constexpr double kLeastNearWhiteCover = 0.5;

// The background the automatic choice lays a picture on: black under a cover mostly near white (a white logo on
// transparency, which on white would vanish), white under any other (a dark logo; a light-blue icon, whose tones
// the stretch of --levels auto sets off against white); none for a picture that shows less than
// kLeastTransparentShare of it.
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

// The chooser, with what it is asked kept in seen, for a front end that tells or offers the choice afterwards. seen
// must outlive the loading; the caller clears it first, as a picture without transparency asks nothing.
BackgroundChooser Watched(const BackgroundChooser& chooser, Transparency& seen);

}  // namespace mikropic
