/*
 * Builds page addresses from ServiceAddresses and sends each opening through one replaceable
 * function, with the default browser as the fallback when none is set.
 */
#include "WebPages.h"
#include "service/ServiceAddresses.h"

namespace WebPages
{
    namespace
    {
    namespace FILE_LOCAL
    {
        Opener& currentOpener()
        {
            // Built on first use, so it exists whenever the first caller arrives.
            static Opener opener;
            return opener;
        }
    }
    }

    juce::URL sitePage (const juce::String& path)
    {
        auto address = ServiceAddresses::site();

        // One slash joins the parts, whether the path is "join" or "/join" and whether or not the
        // site ends in one.
        if (path.isNotEmpty())
            address = address.trimCharactersAtEnd ("/") + (path.startsWithChar ('/') ? path : "/" + path);

        return juce::URL (address);
    }

    juce::URL communityInvite() { return juce::URL (ServiceAddresses::community()); }
    juce::URL survey()          { return juce::URL (ServiceAddresses::survey()); }

    void openWebPage (const juce::URL& page)
    {
        if (auto& opener = FILE_LOCAL::currentOpener())
            opener (page);
        else
            page.launchInDefaultBrowser();
    }

    Opener setOpener (Opener opener)
    {
        // After the swap the parameter holds the former opener, which the caller can pass back
        // later to restore it.
        std::swap (FILE_LOCAL::currentOpener(), opener);
        return opener;
    }
}
