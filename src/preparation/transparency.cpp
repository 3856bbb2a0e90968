#include "preparation/transparency.h"

#include <utility>

#include "preparation/linear_light.h"
#include "preparation/picture_preparation.h"

namespace mikropic {

void TransparencyMeasure::add(std::uint32_t argb) {
    static const float nearWhite = LinearFromCoded(static_cast<float>(kNearWhite));
    const double cover = static_cast<double>(argb >> 24) / kOpaqueAlpha;
    m_pixels += 1;
    m_cover += cover;
    if (cover > 0 && LinearLuminance(argb & kWhite) >= nearWhite) {
        m_nearWhiteCover += cover;
    }
}

Transparency TransparencyMeasure::result() const {
    if (m_pixels == 0) {
        return {};
    }
    return {.transparentShare = 1 - m_cover / m_pixels, .nearWhiteShare = m_cover > 0 ? m_nearWhiteCover / m_cover : 0};
}

std::optional<Colour> AutoBackground(const Transparency& transparency) {
    if (transparency.transparentShare < kLeastTransparentShare) {
        return std::nullopt;
    }
    return transparency.nearWhiteShare >= kLeastNearWhiteCover ? kBlack : kWhite;
}

BackgroundChooser::BackgroundChooser(Colour background)
    : m_choose([background](const Transparency&) { return background; }) {}

BackgroundChooser::BackgroundChooser(std::function<Colour(const Transparency&)> choose) : m_choose(std::move(choose)) {}

BackgroundChooser Watched(const BackgroundChooser& chooser, Transparency& seen) {
    return BackgroundChooser([chooser, &seen](const Transparency& transparency) {
        seen = transparency;
        return chooser(transparency);
    });
}

}  // namespace mikropic
