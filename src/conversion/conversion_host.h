#pragma once

#include <string>

namespace mikropic {

// What the conversion job asks of the front end that runs it (the window, or the command line).
class ConversionHost {
  public:
    virtual ~ConversionHost() = default;

    virtual void HideOptionsPanel() = 0;
    // The working size has changed (after a standard screen fit).
    virtual void ShowPictureSize(int width, int height) = 0;
    // The address field is rewritten ("0000" for a blank one, "76D0" for the standard screen).
    virtual void SetAddressText(const std::string& text) = 0;
    // The closing report; the job is over when this returns.
    virtual void ShowMessage(const std::string& text) = 0;
};

// A host that shows nothing: for a front end with no panel, size label or address field, which reports a save
// itself, and for conversions that only look at the result.
class SilentConversionHost final : public ConversionHost {
  public:
    void HideOptionsPanel() override {}
    void ShowPictureSize(int, int) override {}
    void SetAddressText(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
};

}  // namespace mikropic
