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

// A host for front ends that show nothing of the job while it runs: a window drawing a preview, the web page.
class SilentConversionHost final : public ConversionHost {
  public:
    void HideOptionsPanel() override {}
    void ShowPictureSize(int, int) override {}
    void SetAddressText(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
};

}  // namespace mikropic
