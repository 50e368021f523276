#pragma once

#include <juce_core/juce_core.h>

namespace testing_support
{

// While it lives, web pages that the window opens are recorded instead of starting a
// browser.
//
//     WebPageRecorder pages;
//     window.click (form.forgotPasswordLink);
//     EXPECT_EQ (pages.addresses(), juce::StringArray { WebPages::sitePage ("/forgot-password").toString (true) });
class WebPageRecorder
{
public:
    WebPageRecorder();
    ~WebPageRecorder();

    // The full address of every page opened, in order.
    const juce::StringArray& addresses() const { return opened; }

private:
    juce::StringArray opened;

    JUCE_DECLARE_NON_COPYABLE (WebPageRecorder)
};

} // namespace testing_support
