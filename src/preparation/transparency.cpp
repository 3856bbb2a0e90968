/*
 * Sums, pixel by pixel, how much of a picture its alpha covers and how much of that cover is near
 * white, then turns the two shares into a background colour. A loader adds its pixels first and
 * takes the result afterwards; the result is what a BackgroundChooser is called with.
 */
#include "preparation/transparency.h"

#include <algorithm>
#include <utility>

#include "preparation/linear_light.h"
#include "preparation/picture_preparation.h"

namespace mikropic {

TransparencyMeasure::TransparencyMeasure(int width, int height) : m_alpha(std::make_shared<AlphaPlane>()) {
    m_alpha->width = width;
    m_alpha->height = height;
    m_alpha->values.reserve(static_cast<std::size_t>(std::max(width, 0)) *
                            static_cast<std::size_t>(std::max(height, 0)));
}

void TransparencyMeasure::add(std::uint32_t argb) {
    static const float nearWhite = LinearFromCoded(static_cast<float>(kNearWhite));
    const double cover = static_cast<double>(argb >> 24) / kOpaqueAlpha;
    m_pixels += 1;
    if (m_alpha) {
        m_alpha->values.push_back(static_cast<std::uint8_t>(argb >> 24));
    }
    m_cover += cover;
    // Both sides are linear light, so the coded threshold is converted once. The weight is the
    // cover: white at alpha 128 adds about 0.5 to both sums, while alpha 0 would add nothing and
    // skips the luminance.
    if (cover > 0 && LinearLuminance(argb & kWhite) >= nearWhite) {
        m_nearWhiteCover += cover;
    }
}

Transparency TransparencyMeasure::result() const {
    if (m_pixels == 0) {
        return {};
    }
    Transparency transparency;
    transparency.transparentShare = 1 - m_cover / m_pixels;
    transparency.nearWhiteShare = m_cover > 0 ? m_nearWhiteCover / m_cover : 0;
    // The plane is handed out only when exactly width × height pixels were added, since its values
    // are found by row and column. It is shared, not copied, so adding must be over by then.
    const bool whole = m_alpha && m_alpha->values.size() == static_cast<std::size_t>(m_alpha->width) *
                                                                static_cast<std::size_t>(m_alpha->height);
    if (whole && transparency.transparentShare >= kLeastTransparentShare) {
        transparency.alpha = m_alpha;
    }
    return transparency;
}

std::optional<Colour> AutoBackground(const Transparency& transparency) {
    if (transparency.transparentShare < kLeastTransparentShare) {
        return std::nullopt;
    }
    // One opaque white and one clear pixel give shares 0.5 and 1, hence black; a wholly clear
    // picture has near-white share 0, hence white.
    return transparency.nearWhiteShare >= kLeastNearWhiteCover ? kBlack : kWhite;
}

BackgroundChooser::BackgroundChooser(Colour background)
    : m_choose([background](const Transparency&) { return background; }) {}

BackgroundChooser::BackgroundChooser(std::function<Colour(const Transparency&)> choose) : m_choose(std::move(choose)) {}

BackgroundChooser Watched(const BackgroundChooser& chooser, Transparency& seen) {
    return BackgroundChooser([chooser, &seen](const Transparency& transparency) {
        // Stored before the chooser is asked, so seen holds the measure even if the choice throws.
        seen = transparency;
        return chooser(transparency);
    });
}

}  // namespace mikropic
