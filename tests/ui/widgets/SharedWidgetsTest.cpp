/*
 * Checks the small widgets that pages share: measuring labels and buttons, the credits badge, the
 * footer and the start strip. Expected bounds are worked out from text widths measured here, then
 * compared with what the widgets laid out and with pixels painted into images. The badge and strip
 * tests work through the one OrvelApp instance, whose balance and events outlive a test, so
 * ScopedCredits puts the balance back. Clicks from triggerClick and route changes arrive by
 * message, so those tests run the message loop before they look.
 */
#include "core/app/Languages.h"
#include "core/app/OrvelApp.h"
#include "ui/widgets/ButtonHandler.h"
#include "ui/widgets/CreditsComponent.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/widgets/FooterComponent.h"
#include "ui/widgets/OrvelDrawableButton.h"
#include "ui/widgets/OrvelLabel.h"
#include "ui/widgets/OrvelTextButton.h"
#include "ui/widgets/StartSessionComponent.h"
#include "ui/widgets/WebPages.h"
#include "support/TestEnvironment.h"
#include "ui/support/Layout.h"
#include "ui/support/Palette.h"
#include "ui/support/Pictures.h"
#include "ui/support/Pixels.h"
#include "ui/support/TestWindow.h"
#include "ui/support/WebPageRecorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace testing_support;

namespace
{
    int widthIn (const juce::Font& font, const juce::String& text)
    {
        // Rounded up, so that a width of 61.2 gives 62 and the last glyph is not cut. The widgets'
        // textWidth is expected to round the same way.
        return (int) std::ceil (font.getStringWidthFloat (text));
    }

    // Where a line of text drawn at its own width, white on black, has its ink.
    juce::Rectangle<int> inkOfLine (const juce::Font& font, const juce::String& text)
    {
        juce::Image image (juce::Image::ARGB, 600, 50, true);
        juce::Graphics g (image);
        g.fillAll (black);
        g.setColour (white);
        g.setFont (font);
        // Draws from x 10 on the baseline y 30 without ever squeezing the text, which makes it the
        // reference for labels that might. Ink past the image's 600 pixels would be lost.
        g.drawSingleLineText (text, 10, 30);
        return inkBounds (image, image.getBounds(), black, 127);
    }

    // A parent that sizes its badge as the pages do: the badge's needed width, ending at
    // a fixed right edge.
    struct BadgeParent : juce::Component
    {
        BadgeParent()
        {
            addAndMakeVisible (badge);
            // setSize() calls resized(), so a new parent has already counted a layout. Tests
            // compare with a count taken after construction.
            setSize (400, 60);
        }

        void resized() override
        {
            ++layouts;
            const auto c = badge.getNeededWidth();
            // The right edge stays at 300 whatever the width: a needed width of 97 gives x 203.
            badge.setBounds (300 - c, 19, c, 28);
        }

        CreditsComponent badge;
        int layouts = 0;
    };

    // Sets the shared application's balance for a test and puts it back afterwards.
    struct ScopedCredits
    {
        explicit ScopedCredits (int credits)
        {
            auto& app = OrvelApp::getInstance();
            // Loaded before the balance is saved and replaced, so this load cannot overwrite the
            // test's value.
            app.loadSettings();
            previous = app.credits;
            // Sets the field without emitting creditsChanged, so a badge that already exists is
            // not told. Create this guard before the badge.
            app.credits = credits;
        }

        ~ScopedCredits() { OrvelApp::getInstance().credits = previous; }

        int previous = 0;
    };
}

//==============================================================================
TEST (MeasuringWidgets, RememberTheWidthOfTheTextSetThroughTheirSetter)
{
    OrvelLabel label;
    EXPECT_EQ (label.textWidth, 0);
    // The font has to be set first, because the text is measured in the font the label has at that
    // moment.
    label.setFont (juce::Font (19.0f));
    label.setTextAndMeasure ("Velocity");
    EXPECT_EQ (label.getText(), "Velocity");
    EXPECT_EQ (label.textWidth, widthIn (juce::Font (19.0f), "Velocity"));

    // A later font or a text set another way leave the measure alone.
    label.setFont (juce::Font (30.0f));
    label.setText ("A much longer text", juce::dontSendNotification);
    EXPECT_EQ (label.textWidth, widthIn (juce::Font (19.0f), "Velocity"));

    // Buttons measure in their own fonts: text buttons at 19 whatever they are drawn in,
    // icon buttons in the default label font.
    OrvelTextButton textButton;
    textButton.setComponentID ("loginButton");
    textButton.setTextAndMeasure ("Start new session");
    EXPECT_EQ (textButton.getButtonText(), "Start new session");
    EXPECT_EQ (textButton.textWidth, widthIn (juce::Font (19.0f), "Start new session"));

    OrvelDrawableButton iconButton;
    iconButton.setTextAndMeasure ("Settings");
    EXPECT_EQ (iconButton.getButtonText(), "Settings");
    EXPECT_EQ (iconButton.textWidth, widthIn (juce::Label().getFont(), "Settings"));
    EXPECT_EQ (iconButton.getStyle(), juce::DrawableButton::ImageFitted);
    EXPECT_EQ (iconButton.getNormalImage(), nullptr);
}

TEST (MeasuringWidgets, LabelTextMessagesAreNotSent)
{
    struct Counter : juce::Label::Listener
    {
        void labelTextChanged (juce::Label*) override { ++changes; }
        int changes = 0;
    } counter;

    OrvelLabel label;
    label.addListener (&counter);
    label.setTextAndMeasure ("x");
    // A notification could also be posted for later, so the loop runs before the count is checked;
    // without this a late message would go unnoticed.
    pumpPostedMessages();
    EXPECT_EQ (counter.changes, 0);
}

TEST (ButtonHandler, HandsEachClickedButtonToTheCallable)
{
    juce::Array<juce::Button*> clicked;
    ButtonHandler handler ([&clicked] (juce::Button* b) { clicked.add (b); });

    juce::TextButton first ("first"), second ("second");
    first.addListener (&handler);
    second.addListener (&handler);

    // triggerClick() posts the click instead of running it, hence the pump below. The second
    // button goes first so that the recorded order can be told from the order in which the
    // listeners were added.
    second.triggerClick();
    first.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return clicked.size() == 2; }));
    EXPECT_EQ (clicked[0], &second);
    EXPECT_EQ (clicked[1], &first);

    first.removeListener (&handler);
    second.removeListener (&handler);
}

//==============================================================================
TEST (FormatCredits, NumberUpTo100000ThenUnlimited)
{
    // The switch to the word lies between 100000 and 100001. Negative balances stay numbers, down
    // to INT_MIN, which has no positive counterpart in an int and so would expose code that
    // negates it.
    const std::pair<int, const char*> cases[] {
        { 0,        "0 Credits" },
        { 5,        "5 Credits" },
        { 100000,   "100000 Credits" },
        { 100001,   "Unlimited Credits" },
        { INT_MAX,  "Unlimited Credits" },
        { -3,       "-3 Credits" },
        { INT_MIN,  "-2147483648 Credits" },
    };

    for (const auto& [credits, text] : cases)
        EXPECT_EQ (formatCredits (credits), text) << credits;
}

TEST (FormatCredits, WordsFollowTheLanguageAndTheBlankStays)
{
    const ScopedLanguage german ("de");
    EXPECT_EQ (formatCredits (100001), juce::String::fromUTF8 ("Unbegrenzte Credits"));
    EXPECT_EQ (formatCredits (7), "7 Credits");

    // Opened while the German scope is still alive; the two end in reverse order.
    const ScopedLanguage russian ("ru");
    EXPECT_TRUE (formatCredits (7).startsWith ("7 "));
    // "7 " is two characters, so substring (2) leaves the word alone. It is compared with the
    // current translation, not with a fixed text.
    EXPECT_EQ (formatCredits (7).substring (2), TRANS ("Credits"));
}

TEST (CreditsBadge, ShowsTheStoredBalanceCentredInsideAYellowOutline)
{
    const ScopedCredits credits (42);
    CreditsComponent badge;
    ASSERT_EQ (badge.creditsLabel.getText(), "42 Credits");
    EXPECT_EQ (badge.creditsLabel.getFont().getHeight(), 19.0f);
    EXPECT_EQ (badge.creditsLabel.findColour (juce::Label::textColourId), yellow);

    const auto t = badge.creditsLabel.textWidth;
    // The 17 pixels are the label's 10 beyond its text and 7 more around the label.
    EXPECT_EQ (badge.getNeededWidth(), t + 17);

    // The label is the text width + 10 wide and 19 high, centred in whatever the badge
    // is given.
    const std::pair<juce::Rectangle<int>, juce::Rectangle<int>> layouts[] {
        { { 0, 0, t + 17, 28 }, { 3, 4, t + 10, 19 } },
        { { 0, 0, t + 40, 40 }, { 15, 10, t + 10, 19 } },
        { { 0, 0, t + 11, 19 }, { 0, 0, t + 10, 19 } },
    };

    // The label's offsets are whole halves of the spare room. In the first row that is 7 / 2 = 3
    // across and (28 - 19) / 2 = 4 down; in the second 30 / 2 = 15 and 21 / 2 = 10; in the third 1
    // / 2 = 0 and 0.
    for (const auto& [badgeBounds, labelBounds] : layouts)
    {
        badge.setBounds (badgeBounds);
        EXPECT_TRUE (placedAsTable ({ { "label in " + describe (badgeBounds), &badge.creditsLabel, labelBounds } }));
        // labelWidth is the text width + 5, not the label's real width of text + 10, and it does
        // not change with the badge's size.
        EXPECT_EQ (badge.labelWidth, t + 5);
    }

    badge.setBounds (0, 0, t + 17, 28);
    const auto image = renderComponent (badge);
    EXPECT_TRUE (pixelsMatch (image, { { "outline, top",    { (t + 17) / 2, 0 }, yellow },
                                       { "outline, left",   { 0, 14 },           yellow, 20 },
                                       { "no fill",         { 2, 14 },           windowBackground },
                                       { "outside corner",  { 0, 0 },            windowBackground } }));
    // The search area leaves out 2 pixels on every side, so that the yellow outline is not taken
    // for text: t + 17 - 4 = t + 13 wide and 28 - 4 = 24 high.
    const auto ink = inkBounds (image, { 2, 2, t + 13, 24 }, windowBackground, 60);
    EXPECT_NEAR (ink.getCentreX(), (t + 17) / 2, 3);
    EXPECT_LE (nearestColourDistance (image, ink, yellow), 12);
}

TEST (CreditsBadge, FollowsBalanceChangesAndAsksItsParentForRoomWhenItNeedsMore)
{
    const ScopedCredits credits (5);
    BadgeParent parent;
    const auto layoutsBefore = parent.layouts;
    const auto oldBounds = parent.badge.getBounds();

    // A longer text: the parent lays the badge out again, so nothing is clipped.
    OrvelApp::getInstance().creditsChanged.emit (12345);
    // Checked straight after emit() with no pumping, so the badge has to update within the call.
    EXPECT_EQ (parent.badge.creditsLabel.getText(), "12345 Credits");
    // Exactly one more layout: the badge asks its parent once, and being resized by it must not
    // lead to a further request.
    EXPECT_EQ (parent.layouts, layoutsBefore + 1);
    EXPECT_EQ (parent.badge.getWidth(), parent.badge.creditsLabel.textWidth + 17);
    EXPECT_EQ (parent.badge.getRight(), 300);
    EXPECT_TRUE (parent.badge.getLocalBounds().contains (parent.badge.creditsLabel.getBounds()));
    EXPECT_GT (parent.badge.getWidth(), oldBounds.getWidth());

    // A shorter one fits: the label is centred again in the badge as it is.
    const auto wide = parent.badge.getBounds();
    OrvelApp::getInstance().creditsChanged.emit (7);
    EXPECT_EQ (parent.badge.creditsLabel.getText(), "7 Credits");
    // No new layout this time: the badge keeps its wide bounds and moves just its label, so the
    // space it takes on the page does not shrink.
    EXPECT_EQ (parent.layouts, layoutsBefore + 1);
    EXPECT_EQ (parent.badge.getBounds(), wide);
    const auto w = parent.badge.creditsLabel.textWidth + 10;
    // With a badge 130 wide and a label of 80 the x would be 25. The y of 4 is half of the 9
    // pixels left over from 28.
    EXPECT_EQ (parent.badge.creditsLabel.getBounds(), juce::Rectangle<int> ((wide.getWidth() - w) / 2, 4, w, 19));
}

TEST (CreditsBadge, WithoutAParentANewBalanceOnlyCentresTheLabelAgain)
{
    const ScopedCredits credits (5);
    CreditsComponent badge;
    badge.setBounds (0, 0, 100, 28);

    OrvelApp::getInstance().creditsChanged.emit (100001);
    EXPECT_EQ (badge.creditsLabel.getText(), "Unlimited Credits");
    EXPECT_EQ (badge.getBounds(), juce::Rectangle<int> (0, 0, 100, 28));
    const auto w = badge.creditsLabel.textWidth + 10;
    // With nobody to ask for room the badge stays 100 wide, and a label wider than that hangs over
    // on both sides: for w = 141 the x is -41 / 2 = -20, since integer division rounds towards
    // zero.
    EXPECT_EQ (badge.creditsLabel.getBounds(), juce::Rectangle<int> ((100 - w) / 2, 4, w, 19));
}

TEST (CreditsBadge, StopsListeningWhenDestroyed)
{
    auto& event = OrvelApp::getInstance().creditsChanged;
    // Other listeners may exist on the shared event, so the test compares with this count instead
    // of expecting 0 and 1.
    const auto before = event.getNumListeners();

    {
        CreditsComponent badge;
        EXPECT_EQ (event.getNumListeners(), before + 1);
    }

    EXPECT_EQ (event.getNumListeners(), before);
    // A listener left behind would be called here on a destroyed badge.
    event.emit (3);
}

//==============================================================================
TEST (Footer, PoweredByAndTheMakerLinkReadAsOneCentredLine)
{
    const int widths[] { 830, 400, 50 };

    for (auto W : widths)
    {
        SCOPED_TRACE ("width " + std::to_string (W));
        FooterComponent footer;
        footer.setBounds (0, 0, W, 30);

        const juce::Font font (19.0f);
        const auto lw = widthIn (font, "Powered by ");
        const auto nw = widthIn (font, "Vorn");
        // The label's text and the link's text are centred as one piece. With lw = 90 and nw = 36
        // a width of 830 gives x 352; a width of 50 is less than the line needs and gives -38, so
        // the line overhangs both edges evenly.
        const auto x = (W - (lw + nw)) / 2;

        // The label's text box is (x, 0, lw, 30); the label's own border lies around it.
        const auto border = footer.poweredByLabel.getBorderSize();
        // The border is added around the label so that its text still starts at x: with x = 352
        // and a left border of 5 the label starts at 347. The link starts 7 pixels before the
        // label's text box ends, at 435 for lw = 90, and is 9 wider than its own text.
        EXPECT_TRUE (placedAsTable ({ { "label", &footer.poweredByLabel, { x - border.getLeft(), 0, lw + border.getLeftAndRight(), 30 } },
                                      { "link",  &footer.makerLink,      { x + lw - 7, 3, nw + 9, 24 } } }));
    }

    FooterComponent footer;
    footer.setBounds (0, 0, 830, 30);
    EXPECT_EQ (footer.poweredByLabel.getText(), "Powered by ");
    EXPECT_EQ (footer.makerLink.getButtonText(), "Vorn");
    EXPECT_EQ (footer.makerLink.getURL().toString (true), WebPages::sitePage().toString (true));
    EXPECT_EQ (footer.makerLink.findColour (juce::HyperlinkButton::textColourId), white);

    // Painted over red, so black pixels near both ends show that the footer fills its whole strip
    // itself.
    const auto image = renderComponent (footer, juce::Colours::red);
    EXPECT_TRUE (pixelsMatch (image, { { "black strip", { 5, 5 }, black }, { "black strip, right", { 825, 25 }, black } }));
    const auto ink = inkBounds (image, image.getBounds(), black, 60);
    EXPECT_NEAR (ink.getCentreX(), 415, 8);
    EXPECT_LE (nearestColourDistance (image, ink, white), 12);
}

TEST (Footer, PoweredByIsDrawnAtItsFullWidthInEveryLanguage)
{
    for (const auto& language : languages)
    {
        SCOPED_TRACE (language.code);
        const ScopedLanguage scoped (language.code);
        FooterComponent footer;
        footer.setBounds (0, 0, 830, 30);

        // The label alone, as it draws itself, against the text drawn unsqueezed.
        const auto& label = footer.poweredByLabel;
        // A label squeezes text that does not fit its box, which would make this ink narrower than
        // the reference below.
        const auto drawn = renderComponent (footer.poweredByLabel, black);
        const auto drawnInk = inkBounds (drawn, drawn.getBounds(), black, 127);
        // The trailing blank has no ink, so trimming it does not change the width being compared.
        const auto unsqueezed = inkOfLine (label.getFont(), label.getText().trim());

        // Without this an empty text would pass, since two empty ink areas have the same width.
        ASSERT_FALSE (unsqueezed.isEmpty());
        EXPECT_NEAR (drawnInk.getWidth(), unsqueezed.getWidth(), 1);

        // A space still parts it from the maker's name.
        const auto link = renderComponent (footer.makerLink, black);
        const auto linkInk = inkBounds (link, link.getBounds(), black, 127);
        // Each ink area is in its own component's coordinates; adding getX() brings both into the
        // footer's. With the link at 435 and its ink at 8, and the label at 347 and its ink ending
        // at 92, the gap is 443 - 439 = 4.
        EXPECT_GE ((footer.makerLink.getX() + linkInk.getX()) - (label.getX() + drawnInk.getRight()), 3);
    }
}

TEST (Footer, TranslatesPoweredByButNotTheMakerName)
{
    const ScopedLanguage german ("de");
    // Made after the language is set, because the text is checked as the constructor left it.
    FooterComponent footer;
    EXPECT_EQ (footer.poweredByLabel.getText(), juce::String::fromUTF8 ("Entwickelt von "));
    EXPECT_EQ (footer.makerLink.getButtonText(), "Vorn");
}

TEST (FooterInWindow, MakerLinkOpensTheHomePage)
{
    FooterComponent footer;
    TestWindow window (footer, 830, 30);
    // Must exist before the first click, or the link would start a real browser.
    WebPageRecorder pages;

    window.click (footer.makerLink);
    EXPECT_EQ (pages.addresses(), juce::StringArray { WebPages::sitePage().toString (true) });

    // A point 5 pixels in and halfway down the label. The count stays at 1 because the words
    // before the link are not part of it.
    window.click (footer.poweredByLabel.getBounds().getTopLeft() + juce::Point<int> (5, 15));
    EXPECT_EQ (pages.addresses().size(), 1);
}

//==============================================================================
TEST (StartSessionStrip, LabelAndButtonLayoutAndLook)
{
    StartSessionComponent strip;
    // The button is its text width + 45 wide and ends 17 pixels before the strip's right edge.
    const auto b = strip.startButton.textWidth + 45;
    EXPECT_EQ (strip.startButton.textWidth, widthIn (juce::Font (19.0f), "Start new session"));
    EXPECT_EQ (strip.startButton.getComponentID(), "startSession");
    EXPECT_EQ (strip.promptLabel.getText(), "Have a different idea? Start a new session instead.");

    const std::pair<juce::Rectangle<int>, std::vector<Placement>> cases[] {
        { { 0, 0, 830, 40 }, { { "label", &strip.promptLabel, { 10, 0, 810, 40 } },
                               { "button", &strip.startButton, { 830 - b - 17, 5, b, 30 } } } },
        { { 0, 0, 500, 60 }, { { "label", &strip.promptLabel, { 10, 0, 480, 40 } },
                               { "button", &strip.startButton, { 500 - b - 17, 5, b, 30 } } } },
        { { 0, 0, 15, 20 },  { { "label", &strip.promptLabel, { 10, 0, 0, 20 } },
                               { "button", &strip.startButton, { 15 - b - 17, 5, b, 30 } } } },
    };

    // With a text width of 135 the button is 180 wide and starts at 830 - 180 - 17 = 633. The
    // label gets the strip's width less 20, but not below 0 (a strip of 15 gives 0), and at most
    // 40 of its height. The button does not shrink: in the strip of 15 it starts at -182.
    for (const auto& [bounds, table] : cases)
    {
        strip.setBounds (bounds);
        EXPECT_TRUE (placedAsTable (table)) << describe (bounds);
    }

    strip.setBounds (0, 0, 830, 40);
    const auto image = renderComponent (strip);
    const auto button = strip.startButton.getBounds();

    EXPECT_TRUE (pixelsMatch (image, { { "blue strip",   { 5, 2 },                                blue },
                                       { "black button", { button.getX() + 8, button.getCentreY() }, black } }));

    EXPECT_LE (nearestColourDistance (image, button.reduced (10, 5), white), 12);
    // The label's bounds run on under the button, so the search stops 2 pixels before the button
    // to measure the label's ink alone.
    const auto labelInk = inkBounds (image, { 0, 0, button.getX() - 2, 40 }, blue, 60);
    // The label starts at x 10 and a label's default border adds 5, so the first glyph begins at
    // about 16.
    EXPECT_NEAR (labelInk.getX(), 16, 3);
    EXPECT_LE (nearestColourDistance (image, labelInk, black), 12);
}

TEST (StartSessionStripInWindow, StartButtonPostsTheNewSessionRouteLater)
{
    juce::Array<Route> routes;
    // Declared after `routes`, so the token is destroyed before the array its callback writes to.
    auto token = OrvelApp::getInstance().routeChanged.subscribe ([&routes] (Route r) { routes.add (r); });

    StartSessionComponent strip;
    TestWindow window (strip, 830, 40);

    window.click (strip.startButton);
    // click() does not run the message loop, so a route that is here already must have come from
    // inside the click itself.
    EXPECT_TRUE (routes.isEmpty()) << "delivered during the click";
    ASSERT_TRUE (pumpUntil ([&] { return routes.size() == 1; }));
    EXPECT_EQ (routes[0], Route::newSession);

    window.click (strip.startButton);
    window.click (strip.startButton);
    // One route from before and two new ones: quick clicks are not merged into a single message.
    ASSERT_TRUE (pumpUntil ([&] { return routes.size() == 3; }));
    EXPECT_EQ (routes[2], Route::newSession);

    // The label is no button.
    window.click ({ 30, 20 });
    // Lets a route that was posted by mistake arrive; without it the count would be 3 either way.
    TestWindow::settle();
    EXPECT_EQ (routes.size(), 3);
}

//==============================================================================
TEST (SharedWidgetPictures, FooterStripAndBadge)
{
    writePictures ("footer", []
    {
        auto footer = std::make_unique<FooterComponent>();
        footer->setBounds (0, 0, 830, 30);
        return footer;
    });

    writePictures ("start-session", []
    {
        auto strip = std::make_unique<StartSessionComponent>();
        strip->setBounds (0, 0, 830, 40);
        return strip;
    });

    for (auto balance : { 5, 12345, 100001 })
    {
        // Lives until the picture has been written, because the badge reads the balance when the
        // callable below creates it.
        const ScopedCredits credits (balance);
        writePictures ("credits-" + juce::String (balance), []
        {
            auto parent = std::make_unique<BadgeParent>();
            // Lays the badge out again in a narrower parent; its right edge stays at 300, which
            // leaves 20 pixels beside it.
            parent->setSize (320, 60);
            return parent;
        });
    }
}
