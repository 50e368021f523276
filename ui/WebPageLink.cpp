/*
 * Both click overloads end in one call, so modifier keys held during a click change nothing.
 */
#include "WebPageLink.h"
#include "WebPages.h"

WebPageLink::WebPageLink (const juce::String& linkText, const juce::URL& page)
    : juce::HyperlinkButton (linkText, page)
{
}

void WebPageLink::clicked()
{
    WebPages::openWebPage (getURL());
}

void WebPageLink::clicked (const juce::ModifierKeys&)
{
    clicked();
}
