/*
 * Pins down what the popups rest on: the numbers behind the Popup values, the close callback and
 * example text of PopupComponent, and the building and opening of web addresses. Addresses come
 * from WebPages and are opened through one function, where a WebPageRecorder collects them for
 * comparison.
 */
#include "service/ServiceAddresses.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/popups/PopupComponent.h"
#include "ui/widgets/WebPageLink.h"
#include "ui/widgets/WebPages.h"
#include "ui/support/Pixels.h"
#include "ui/support/TestWindow.h"
#include "ui/support/WebPageRecorder.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST (Popup, ValuesAreTheOverlaysPageNumbers)
{
    // The numbers are not consecutive: 2 and 5 don't occur here. A value added to or moved within
    // the enumeration must leave these as they are.
    const std::pair<Popup, int> values[] {
        { Popup::chordLibrary, 1 },    { Popup::chordInspiration, 3 }, { Popup::newChordInspiration, 4 },
        { Popup::generating, 6 },      { Popup::viewHistory, 7 },      { Popup::updateAvailable, 8 },
        { Popup::needMoreCredits, 9 },
    };

    for (const auto& [popup, number] : values)
        EXPECT_EQ ((int) popup, number);
}

TEST (PopupComponent, OnCloseIsEmptyUntilSetAndReplacedBySetOnClose)
{
    PopupComponent popup;
    // An empty std::function throws when called, so code that may run before setOnClose has to
    // test it first.
    EXPECT_FALSE (popup.onClose);

    int first = 0, second = 0;
    popup.setOnClose ([&first] { ++first; });
    popup.onClose();
    popup.setOnClose ([&second] { ++second; });
    popup.onClose();

    // The first counter stays at 1 after the second call, so a new callback replaces the old one
    // and is not chained to it.
    EXPECT_EQ (first, 1);
    EXPECT_EQ (second, 1);
}

TEST (PopupComponent, ExampleTextIsAReadOnlyWrappedBlockInThePlainEditorLook)
{
    PopupComponent popup;
    popup.setSize (500, 300);
    juce::TextEditor block;
    const juce::String text ("- \"Give me different chord voicings\"");
    // The block remains the caller's object and only becomes a child of the popup, so the popup is
    // not its owner.
    popup.addExampleText (block, text, juce::Font (19.0f));

    EXPECT_EQ (block.getParentComponent(), &popup);
    EXPECT_TRUE (block.isVisible());
    EXPECT_EQ (block.getText(), text);
    EXPECT_TRUE (block.isMultiLine());
    EXPECT_TRUE (block.isReadOnly());
    EXPECT_FALSE (block.isCaretVisible());
    EXPECT_FALSE (block.areScrollbarsShown());
    EXPECT_EQ (block.getFont().getHeight(), 19.0f);
    EXPECT_EQ (&block.getLookAndFeel(), CustomLookAndFeel::getInstance());
    EXPECT_TRUE (block.getComponentID().isEmpty());

    // No background or outline of its own: the text on whatever the popup paints.
    block.setBounds (10, 10, 440, 60);
    const auto image = renderComponent (block, juce::Colours::black);
    // The points are in the block's own coordinates: one near the lower right, clear of the single
    // short line of text, and one on the top edge, where an outline would run.
    EXPECT_TRUE (pixelsMatch (image, { { "no fill", { 430, 50 }, juce::Colours::black }, { "no outline", { 220, 0 }, juce::Colours::black } }));
    // Smoothed glyph edges need not contain pure white, so a pixel close to it is enough.
    EXPECT_LE (nearestColourDistance (image, image.getBounds(), juce::Colours::white), 12);
}

TEST (PopupComponentInWindow, ExampleTextCannotBeEdited)
{
    PopupComponent popup;
    juce::TextEditor block;
    popup.addExampleText (block, "folk", juce::Font (19.0f));
    block.setBounds (10, 10, 300, 40);
    TestWindow window (popup, 400, 100);

    window.click (block);
    window.typeText ("xyz");
    // Typing and deleting are separate edits: the text must become neither "folkxyz" nor "fol".
    window.pressKey (juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_EQ (block.getText(), "folk");
}

//==============================================================================
TEST (WebPages, SitePagesLieBelowTheSiteAddress)
{
    const auto site = ServiceAddresses::site();

    EXPECT_EQ (WebPages::sitePage().toString (true), site);
    EXPECT_EQ (WebPages::sitePage ("/join").toString (true), site + "/join");
    EXPECT_EQ (WebPages::sitePage ("/forgot-password").toString (true), site + "/forgot-password");
    EXPECT_EQ (WebPages::sitePage ("/orvel#plans").toString (true), site + "/orvel#plans");
    // A path without its leading slash gets one, so "join" and "/join" give the same address.
    EXPECT_EQ (WebPages::sitePage ("join").toString (true), site + "/join");
    EXPECT_EQ (WebPages::communityInvite().toString (true), ServiceAddresses::community());
    EXPECT_EQ (WebPages::survey().toString (true), ServiceAddresses::survey());
    EXPECT_TRUE (WebPages::communityInvite().isWellFormed());
    EXPECT_TRUE (WebPages::survey().isWellFormed());
}

TEST (WebPages, EveryPageOpensThroughTheOneOpener)
{
    // Created before the first page is opened, so that both calls are collected, in order.
    WebPageRecorder pages;
    WebPages::openWebPage (WebPages::sitePage ("/contact"));
    WebPages::openWebPage (WebPages::survey());

    EXPECT_EQ (pages.addresses(), (juce::StringArray { WebPages::sitePage ("/contact").toString (true),
                                                       WebPages::survey().toString (true) }));
}

TEST (WebPageLinkInWindow, ClickOpensItsAddressThroughTheOpener)
{
    WebPageLink link ("Join", WebPages::sitePage ("/join"));
    TestWindow window (link, 100, 30);
    // Created after the link, so the link must look up the opener at the click and not when it is
    // built.
    WebPageRecorder pages;

    window.click (link);
    window.click (link);
    EXPECT_EQ (pages.addresses(), (juce::StringArray { WebPages::sitePage ("/join").toString (true),
                                                       WebPages::sitePage ("/join").toString (true) }));
}
