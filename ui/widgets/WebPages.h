#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Every web page the window offers (the maker's site, the community invite, the survey)
// opens through openWebPage, so that one place decides how a page is shown.
namespace WebPages
{
    // A page of the maker's site by its path ("/join", "/orvel#plans"); an empty path
    // gives the home page.
    juce::URL sitePage (const juce::String& path = {});

    // The community chat invite and the credits survey.
    juce::URL communityInvite();
    juce::URL survey();

    using Opener = std::function<void (const juce::URL&)>;

    // Opens the page in the user's default browser. Nothing is reported when the browser
    // cannot be started. Message thread.
    void openWebPage (const juce::URL& page);

    // Replaces what openWebPage does (tests record the address instead of starting a
    // browser) and returns what was there; an empty opener restores the browser.
    Opener setOpener (Opener opener);
}
