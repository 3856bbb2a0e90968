#pragma once

#include <string>

#include "core/memory_picture.h"

namespace mikropic {

// What the conversion job asks of the front end that runs it (the window).
class ConversionHost {
  public:
    virtual ~ConversionHost() = default;

    virtual void hideOptionsPanel() = 0;
    // The picture converted without preparation, as the standard screen's fit made it: from now on the one the
    // front end shows and converts.
    virtual void takeFittedPicture(const MemoryPicture& picture) = 0;
    // The working size has changed (after a standard screen fit).
    virtual void showPictureSize(int width, int height) = 0;
    // The address field is rewritten ("0000" for a blank one, "76D0" for the standard screen).
    virtual void setAddressText(const std::string& text) = 0;
    // The closing report; the job is over when this returns.
    virtual void showMessage(const std::string& text) = 0;
};

}  // namespace mikropic
