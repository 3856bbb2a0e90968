#include "preparation/transparency.h"

#include <utility>

#include "preparation/linear_light.h"
#include "preparation/picture_preparation.h"

namespace mikropic {

void TransparencyMeasure::add(std::uint32_t argb) {
    const double cover = static_cast<double>(argb >> 24) / kOpaqueAlpha;
    m_pixels += 1;
    m_cover += cover;
    if (cover > 0) {
        m_coveredLight += cover * CodedFromLinear(LinearLuminance(argb & kWhite));
    }
}

Transparency TransparencyMeasure::result() const {
    if (m_pixels == 0) {
        return {};
    }
    return {.transparentShare = 1 - m_cover / m_pixels, .opaqueLight = m_cover > 0 ? m_coveredLight / m_cover : 0};
}

std::optional<Colour> AutoBackground(const Transparency& transparency) {
    if (transparency.transparentShare < kLeastTransparentShare) {
        return std::nullopt;
    }
    return transparency.opaqueLight >= kLightCover ? kBlack : kWhite;
}

BackgroundChooser::BackgroundChooser(Colour background)
    : m_choose([background](const Transparency&) { return background; }) {}

BackgroundChooser::BackgroundChooser(std::function<Colour(const Transparency&)> choose) : m_choose(std::move(choose)) {}

}  // namespace mikropic
