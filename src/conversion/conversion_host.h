#pragma once

#include <string>

namespace mikropic {

// What the conversion job asks of the front end that runs it (the window, or the command line).
class ConversionHost {
  public:
    virtual ~ConversionHost() = default;

    virtual void hideOptionsPanel() = 0;
    // The working size has changed (after a standard screen fit).
    virtual void showPictureSize(int width, int height) = 0;
    // The address field is rewritten ("0000" for a blank one, "76D0" for the standard screen).
    virtual void setAddressText(const std::string& text) = 0;
    // The closing report; the job is over when this returns.
    virtual void showMessage(const std::string& text) = 0;
};

// A host that shows nothing: for a front end with no panel, size label or address field, which reports a save
// itself, and for conversions that only look at the result.
class SilentConversionHost final : public ConversionHost {
  public:
    void hideOptionsPanel() override {}
    void showPictureSize(int, int) override {}
    void setAddressText(const std::string&) override {}
    void showMessage(const std::string&) override {}
};

}  // namespace mikropic
