/*
 * Tests the sign-in form at three levels: where its children are laid out, what is drawn, and how
 * it behaves when clicked and typed into. The layout tests mostly set texts on a bare form and
 * then give it bounds, because the layout is worked out from the texts present at that moment. The
 * drawing tests render to an image and look for ink, meaning pixels that differ from a given
 * background. The window tests put the form in a PageFrame and a TestWindow, connect it to an app
 * with wireSignIn, script a reply from a fake service, and then compare the recorded requests with
 * the form's state.
 */
#include "core/app/Languages.h"
#include "core/app/OrvelApp.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/pages/OnlineUnlockForm.h"
#include "ui/widgets/WebPages.h"
#include "support/AppWithFakeService.h"
#include "support/TestEnvironment.h"
#include "ui/support/Layout.h"
#include "ui/support/Palette.h"
#include "ui/support/Pictures.h"
#include "ui/support/Pixels.h"
#include "ui/support/TestWindow.h"
#include "ui/support/WebPageRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testing_support;

namespace
{
    // Used both to script the fake service's replies and to pick sign-ins out of its log, so a
    // reply and the count of requests refer to the same path.
    constexpr const char* loginPath = "/account/api/v1/login";

    const juce::Colour errorRed (0xffff6262);
    // The background colour inside the text fields, against which their ink is measured; the panel
    // around them is black.
    const juce::Colour editorPanel (0xff3f3f3f);

    // Every child where the form puts it, in the panel's own coordinates.
    std::vector<Placement> formLayout (const OnlineUnlockForm& form)
    {
        // The rows hold plain pointers into the form, so the table may be used only while that
        // form lives. Some numbers depend on each other: the powered-by label ends at 352 + 85 =
        // 437, where the maker link starts, and captions at x = 45 line up with fields at x = 50
        // because a label insets its text by 5 px.
        return {
            { "version label",        &form.versionLabel,       { 430, 75, 50, 19 } },
            { "powered-by label",     &form.poweredByLabel,     { 352, 94, 85, 25 } },
            { "maker link",           &form.makerLink,          { 437, 92, 38, 28 } },
            { "greeting",             &form.greetingLabel,      { 45, 155, 435, 20 } },
            { "wave",                 &form.waveImageView,      { 133, 151, 22, 22 } },
            { "tagline",              &form.taglineLabel,       { 45, 195, 435, 50 } },
            { "e-mail caption",       &form.emailCaption,       { 45, 275, 435, 20 } },
            { "e-mail field",         &form.emailEditor,        { 50, 300, 425, 35 } },
            { "password caption",     &form.passwordCaption,    { 45, 355, 435, 20 } },
            { "password field",       &form.passwordEditor,     { 50, 380, 425, 35 } },
            { "forgot-password link", &form.forgotPasswordLink, { 25, 441, 170, 30 } },
            { "error label",          &form.errorLabel,         { 159, 420, 250, 30 } },
            { "Login",                &form.loginButton,        { 50, 507, 425, 50 } },
            { "create-account link",  &form.createAccountLink,  { 162, 582, 200, 30 } },
        };
    }

    // Signs in as the editor does: both fields' texts as typed; on success the error
    // line goes and both fields are emptied, on failure the service's text is shown.
    void wireSignIn (OnlineUnlockForm& form, OrvelApp& app)
    {
        // One handler serves the button and the Return key in both fields. It holds references to
        // the form and the app and owns neither, so both must outlive any click or key press that
        // can still arrive.
        const auto signIn = [&form, &app]
        {
            // The call returns its response directly, so the form is already updated when the
            // handler ends. Both texts are read here, before the success branch clears them.
            const auto response = app.login (form.emailEditor.getText(), form.passwordEditor.getText());

            if (response.success)
            {
                // An empty text hides the error line, which matters when an earlier attempt had
                // failed.
                form.setErrorText ({});
                form.emailEditor.clear();
                form.passwordEditor.clear();
            }
            else
            {
                // The fields are left alone on failure, so the same texts can be sent again
                // without retyping.
                form.setErrorText (response.error);
            }
        };

        form.emailEditor.onReturnKey = signIn;
        form.passwordEditor.onReturnKey = signIn;
        form.loginButton.onClick = signIn;
    }

    // The sign-in requests the service received (a successful sign-in also starts a
    // pack sync).
    std::vector<RecordedRequest> signIns (FakeChordService& service)
    {
        // The result is a copy taken at the time of the call. A test waiting for another request
        // has to call this again, as the pumpUntil conditions do.
        std::vector<RecordedRequest> found;

        for (auto& r : service.requests())
            if (r.target == loginPath)
                found.push_back (r);

        return found;
    }

    // Builds the exact body expected on the wire, including the two-space indent, the CRLF line
    // ends and the one after the closing brace. The texts are inserted without JSON escaping, so
    // pass none with quotes, backslashes or control characters.
    juce::String loginBody (const juce::String& email, const juce::String& password)
    {
        return "{\r\n  \"email\": \"" + email + "\",\r\n  \"password\": \"" + password + "\"\r\n}\r\n";
    }
}

//==============================================================================
TEST (LoginForm, PanelIsCentredOnTheAreaItIsGiven)
{
    // Each pair is the area given and the panel's expected top left. Both sizes are halved as
    // integers before subtracting: for 830 x 733 that is 415 - 262 = 153 and 366 - 335 = 31. The
    // area's own origin plays no part, and an area smaller than the panel gives negative
    // positions, as 200 - 262 = -62 shows for a width of 400.
    const std::pair<juce::Rectangle<int>, juce::Point<int>> cases[] {
        { { 0, 0, 830, 733 },   { 153, 31 } },
        { { 10, 10, 810, 713 }, { 143, 21 } },   // centred on half the size, from the parent's origin
        { { 0, 0, 600, 700 },   { 38, 15 } },
        { { 0, 0, 525, 671 },   { 0, 0 } },
        { { 0, 0, 400, 300 },   { -62, -185 } },
    };

    for (const auto& [given, topLeft] : cases)
    {
        SCOPED_TRACE (describe (given).toStdString());
        PageFrame editor (830, 733);

        // Texts short enough for every font, so that nothing needs more room than the
        // layout gives (see the tests below for those that do).
        auto made = std::make_unique<OnlineUnlockForm>();
        // The texts go in before show() hands over the bounds, since the layout measures them when
        // it runs.
        made->greetingLabel.setText ("Hi", juce::dontSendNotification);
        made->poweredByLabel.setText ("By ", juce::dontSendNotification);
        made->forgotPasswordLink.setButtonText ("Forgot it");
        // The frame takes over ownership of the form; the reference stays usable as long as the
        // frame keeps it.
        auto& form = editor.show (std::move (made), given);

        // The panel keeps its 525 x 671 size whatever area it is given; only its position changes.
        EXPECT_EQ (form.getBounds(), juce::Rectangle<int> (topLeft.x, topLeft.y, 525, 671));
        EXPECT_TRUE (placedAsTable (formLayout (form)));
    }
}

TEST (LoginForm, WaveFollowsAGreetingThatReachesItsPlace)
{
    const juce::String greetings[] { "Hi", "Hi, hello", juce::String::fromUTF8 ("\xe3\x81\x93\xe3\x82\x93\xe3\x81\xab\xe3\x81\xa1\xe3\x81\xaf"),
                                     "A much longer greeting than the layout expected" };

    for (const auto& greeting : greetings)
    {
        SCOPED_TRACE (greeting.toStdString());
        OnlineUnlockForm form;
        form.greetingLabel.setText (greeting, juce::dontSendNotification);
        form.setBounds (0, 0, 830, 733);

        // The label starts at 45 and insets its text by 5, so the text ends at 50 plus its width
        // rounded up. The wave stays at 133 until the text plus a 6 px gap passes it: a width of
        // 77 gives exactly 133, while a width of 100 moves the wave to 156.
        const auto textEnd = 45 + 5 + (int) std::ceil (form.greetingLabel.getFont().getStringWidthFloat (greeting));
        EXPECT_EQ (form.waveImageView.getBounds(), juce::Rectangle<int> (juce::jmax (133, textEnd + 6), 151, 22, 22));

        // Nothing of the greeting lies under the wave.
        form.waveImageView.setVisible (false);
        // The wave is hidden first so that its own pixels are not counted as greeting ink. Hiding
        // leaves its bounds in place, so its x can still be compared below.
        const auto image = renderComponent (form);
        const auto ink = inkBounds (image, form.greetingLabel.getBounds(), black, 60);
        EXPECT_LT (ink.getRight(), form.waveImageView.getX());
    }
}

TEST (LoginForm, PoweredByThatWouldBeCutGrowsToTheLeftAndStillMeetsTheMakerLink)
{
    for (const juce::String text : { "By ", "Powered by ", "Con la tecnolog\xc3\xad" "a de ", "Entwickelt von " })
    {
        SCOPED_TRACE (text.toStdString());
        OnlineUnlockForm form;
        form.poweredByLabel.setText (juce::String::fromUTF8 (text.toRawUTF8()), juce::dontSendNotification);
        form.setBounds (0, 0, 830, 733);

        const auto& label = form.poweredByLabel;
        const auto width = (int) std::ceil (label.getFont().getStringWidthFloat (label.getText()));
        // A label may squeeze its text horizontally down to this factor before cutting it, and the
        // 85 px label has 75 px left inside its borders. With a factor of 0.7, a 100 px text needs
        // 70 and fits, while a 110 px text needs 77 and does not.
        const bool fitsSqueezed = (float) width * juce::Font::getDefaultMinimumHorizontalScaleFactor() <= 75.0f;

        // In both cases the right edge is 437, where the maker link begins. A text 110 px wide
        // that does not fit gives a label at 437 - 110 - 10 = 317 with width 120; the extra 10
        // covers the two side borders.
        EXPECT_EQ (label.getBounds(), fitsSqueezed ? juce::Rectangle<int> (352, 94, 85, 25)
                                                   : juce::Rectangle<int> (437 - width - 10, 94, width + 10, 25));
        EXPECT_EQ (form.makerLink.getBounds(), juce::Rectangle<int> (437, 92, 38, 28));
    }
}

TEST (LoginForm, TaglineWhoseLinesAreTooWideIsSetSmallerToKeepTwoLines)
{
    for (const juce::String text : { "Short\nLines", "Orvel your next big idea with AI. \nLog in to get started.",
                                     "A first line much wider than the tagline label could ever show at full size\nand a second" })
    {
        SCOPED_TRACE (text.toStdString());
        OnlineUnlockForm form;
        form.taglineLabel.setText (text, juce::dontSendNotification);
        form.setBounds (0, 0, 830, 733);

        const auto font = form.taglineLabel.getFont();
        float widestAtFullSize = 0.0f, widest = 0.0f;

        for (const auto& line : juce::StringArray::fromLines (text))
        {
            // Trailing spaces are trimmed because they draw nothing; the first line of the
            // standard tagline ends in one and would otherwise measure wider than it looks.
            widestAtFullSize = juce::jmax (widestAtFullSize, juce::Font (26.0f).getStringWidthFloat (line.trimEnd()));
            widest = juce::jmax (widest, font.getStringWidthFloat (line.trimEnd()));
        }

        // The label is 435 px wide, which leaves 425 between its 5 px borders. Lines up to 424 px
        // must keep the full height of 26, and wider ones must shrink until the widest is at most
        // 424.5. Shrinking the font keeps the text's own line break as the only one.
        if (widestAtFullSize <= 424.0f)
            EXPECT_EQ (font.getHeight(), 26.0f);
        else
            EXPECT_LT (font.getHeight(), 26.0f);

        EXPECT_LE (widest, 424.5f);

        // Both lines show whole: the ink stays inside the label.
        const auto image = renderComponent (form);
        // The strip checked above the label covers rows 183 to 193, since the label's top is at
        // 195. It lies below the greeting, which ends at 175, so ink found there can only come
        // from tagline text pushed out at the top.
        const auto area = form.taglineLabel.getBounds();
        EXPECT_FALSE (inkBounds (image, area.expanded (0, 12), black, 60).isEmpty());
        EXPECT_FALSE (hasInk (image, { area.getX(), area.getY() - 12, area.getWidth(), 11 }, black, 60)) << "cut at the top";
    }
}

TEST (LoginForm, LinkTextTooWideForItsBoxIsSetSmallerNotCut)
{
    // Draws a link that has no parent or window. The image starts transparent, so it is filled
    // with black first to give inkBounds a known background.
    const auto linkInk = [] (WebPageLink& link)
    {
        juce::Image image (juce::Image::ARGB, link.getWidth(), link.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (black);
        link.paintEntireComponent (g, false);
        return image;
    };

    WebPageLink fits ("Forgot password", WebPages::sitePage ("/forgot-password"));
    fits.setColour (juce::HyperlinkButton::textColourId, yellow);
    fits.setSize (400, 30);
    // 21 px is the font height a 30 px high link uses when its text fits, and the value the shrunk
    // link below is compared with.
    EXPECT_EQ (fits.getFontToDraw().getHeight(), 21.0f);

    WebPageLink tooWide ("A link text far too wide for its small box", WebPages::sitePage());
    tooWide.setColour (juce::HyperlinkButton::textColourId, yellow);
    tooWide.setSize (170, 30);
    EXPECT_LT (tooWide.getFontToDraw().getHeight(), 21.0f);
    // The text must fit the box's 170 px less 1.5, the same margin the language test asks of the
    // form's links.
    EXPECT_LE (tooWide.getFontToDraw().getStringWidthFloat (tooWide.getButtonText()), 168.5f);

    // All of it is drawn: it ends in a letter, not in an ellipsis.
    const auto image = linkInk (tooWide);
    const auto ink = inkBounds (image, image.getBounds(), black, 60);
    // Ink from at most 4 to at least 160 in a 170 px box also shows that the text was not made
    // much smaller than needed.
    EXPECT_GE (ink.getRight(), 160);
    EXPECT_LE (ink.getX(), 4);
}

TEST (LoginForm, EveryLinkStaysInsideTheFieldColumnInEveryLanguage)
{
    const juce::Rectangle<int> column (50, 0, 425, 671);

    for (const auto& language : languages)
    {
        SCOPED_TRACE (language.code.toStdString());
        // Must come before the form is built, because the form takes its texts from the language
        // in force during construction.
        ScopedLanguage inForce (language.code);
        OnlineUnlockForm form;
        form.setBounds (0, 0, 830, 733);
        const auto image = renderComponent (form);

        for (auto* link : { &form.forgotPasswordLink, &form.createAccountLink, &form.makerLink })
        {
            SCOPED_TRACE (link->getButtonText().toStdString());
            const auto ink = inkBounds (image, link->getBounds(), black, 60);
            // Stops here when nothing was drawn, since the edges of an empty rectangle would say
            // nothing about the link's position.
            ASSERT_FALSE (ink.isEmpty());
            EXPECT_GE (ink.getX(), column.getX());
            EXPECT_LE (ink.getRight(), column.getRight());

            // Drawn whole, not cut off at the link's edges.
            EXPECT_LE (link->getFontToDraw().getStringWidthFloat (link->getButtonText()), (float) link->getWidth() - 1.5f);
        }

        // A text that fits keeps its place, centred on the first 120 px of the column's
        // left half; a longer one starts at the column's edge, no smaller than it must.
        const auto& link = form.forgotPasswordLink;
        const auto width = link.getTextWidthAtHeight (30);

        // The standard box runs from 25 to 195, so its centre is 110. A text 100 px wide would
        // start at 60, inside the column, and the box stays put. One 140 px wide would start at
        // 40, left of the column's edge at 50, so the box may move but the font must keep its full
        // height. Beyond 210 px a smaller font is accepted.
        if (110.0f - width / 2.0f >= 50.0f)
            EXPECT_EQ (link.getBounds(), juce::Rectangle<int> (25, 441, 170, 30));
        else if (width <= 210.0f)
            EXPECT_EQ (link.getFontToDraw().getHeight(), 21.0f);
    }
}

TEST (LoginForm, ChildrenStackInTheirOrderAndTheErrorLineStartsHidden)
{
    OnlineUnlockForm form;

    const juce::Component* expected[] {
        // JUCE paints children in this order, later ones on top. The error label comes last
        // because it overlaps the forgot-password link, in x from 159 to 195 and y from 441 to
        // 450, and must be drawn over it.
        form.logo.get(), &form.makerLink, &form.waveImageView, &form.versionLabel, &form.poweredByLabel,
        &form.greetingLabel, &form.taglineLabel, &form.emailCaption, &form.emailEditor, &form.passwordCaption,
        &form.passwordEditor, &form.forgotPasswordLink, &form.loginButton, &form.createAccountLink, &form.errorLabel
    };

    // Has to be an ASSERT: with more children than expected, the loop below would read past the
    // end of the array.
    ASSERT_EQ (form.getNumChildComponents(), (int) std::size (expected));

    for (int i = 0; i < form.getNumChildComponents(); ++i)
        EXPECT_EQ (form.getChildComponent (i), expected[i]) << "child " << i;

    for (auto* child : expected)
        EXPECT_EQ (child->isVisible(), child != &form.errorLabel);
}

TEST (LoginForm, TextsFontsAndColours)
{
    OnlineUnlockForm form;

    EXPECT_EQ (form.versionLabel.getText(), "V1.4.2");
    EXPECT_EQ (form.poweredByLabel.getText(), "Powered by ");
    EXPECT_EQ (form.makerLink.getButtonText(), "Vorn");
    EXPECT_EQ (form.greetingLabel.getText(), "Hi, hello");
    EXPECT_EQ (form.taglineLabel.getText(), "Orvel your next big idea with AI. \nLog in to get started.");
    EXPECT_EQ (form.emailCaption.getText(), "Email/Username");
    EXPECT_EQ (form.passwordCaption.getText(), "Password");
    EXPECT_EQ (form.forgotPasswordLink.getButtonText(), "Forgot password");
    EXPECT_EQ (form.loginButton.getButtonText(), "Login");
    EXPECT_EQ (form.loginButton.getName(), "Login");
    EXPECT_EQ (form.createAccountLink.getButtonText(), "or Create Account");

    // Read from a form the test has given no bounds, so these are the heights the form starts
    // with, before a tagline could be shrunk to fit.
    const std::tuple<const char*, const juce::Label*, float, juce::Colour> labels[] {
        { "version",   &form.versionLabel,   19.0f, juce::Colour (0xff9f9f9f) },
        { "powered",   &form.poweredByLabel, 20.0f, juce::Colour (0xff9f9f9f) },
        { "greeting",  &form.greetingLabel,  28.0f, juce::Colour (0xffa9c1ff) },
        { "tagline",   &form.taglineLabel,   26.0f, juce::Colour (0xffffffff) },
        { "error",     &form.errorLabel,     19.0f, errorRed },
    };

    for (const auto& [name, label, height, colour] : labels)
    {
        EXPECT_EQ (label->getFont().getHeight(), height) << name;
        EXPECT_EQ (label->findColour (juce::Label::textColourId), colour) << name;
    }

    EXPECT_EQ (form.emailCaption.getFont().getHeight(), 19.0f);
    EXPECT_EQ (form.emailEditor.getComponentID(), "emailEditor");
    EXPECT_EQ (form.passwordEditor.getComponentID(), "passwordEditor");
    EXPECT_EQ (form.loginButton.getComponentID(), "loginButton");
    EXPECT_FALSE (form.emailEditor.isMultiLine());
    EXPECT_EQ (form.passwordEditor.getPasswordCharacter(), (juce::juce_wchar) 0x2022);
    // Zero means the text is shown as typed, with no masking character.
    EXPECT_EQ (form.emailEditor.getPasswordCharacter(), 0);
    EXPECT_EQ (form.forgotPasswordLink.findColour (juce::HyperlinkButton::textColourId), yellow);
    EXPECT_EQ (form.createAccountLink.findColour (juce::HyperlinkButton::textColourId), yellow);
}

TEST (LoginForm, TextsFollowTheLanguageWhenBuiltExceptNamesAndVersion)
{
    std::unique_ptr<OnlineUnlockForm> german;

    {
        // The scope closes before the checks below, so they also show that a form keeps the texts
        // it was built with. Showing another language takes a new form.
        const ScopedLanguage language ("de");
        german = std::make_unique<OnlineUnlockForm>();
    }

    EXPECT_EQ (german->greetingLabel.getText(), "Hallo!");
    EXPECT_EQ (german->loginButton.getButtonText(), "Anmelden");
    EXPECT_EQ (german->forgotPasswordLink.getButtonText(), "Passwort vergessen");
    EXPECT_TRUE (german->taglineLabel.getText().contains ("\n"));
    EXPECT_EQ (german->makerLink.getButtonText(), "Vorn");
    EXPECT_EQ (german->versionLabel.getText(), "V1.4.2");
}

TEST (LoginForm, ErrorLineShowsAndHides)
{
    PageFrame editor (830, 733);
    auto& form = editor.show (std::make_unique<OnlineUnlockForm>(), { 0, 0, 830, 733 });

    form.setErrorText ("Incorrect username or password");
    EXPECT_TRUE (form.errorLabel.isVisible());
    EXPECT_EQ (form.errorLabel.getText(), "Incorrect username or password");

    // Drawn in red above the "Forgot password" link where the two overlap.
    const auto image = renderComponent (editor);
    // The label's bounds are relative to the form, while the image covers the whole frame. Adding
    // the form's position of (153, 31) moves the label's corner from (159, 420) to (312, 451).
    const auto errorArea = form.errorLabel.getBounds() + form.getPosition();
    const auto ink = inkBounds (image, errorArea, black, 60);
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_LE (nearestColourDistance (image, ink, errorRed), 12);

    form.setErrorText ({});
    EXPECT_FALSE (form.errorLabel.isVisible());
    // Hiding leaves the old text in the label, so visibility is what tells whether an error is
    // showing, not the text.
    EXPECT_EQ (form.errorLabel.getText(), "Incorrect username or password");

    form.setErrorText ("Server Error");
    EXPECT_TRUE (form.errorLabel.isVisible());
    EXPECT_EQ (form.errorLabel.getText(), "Server Error");
}

TEST (LoginForm, LooksOfPanelFieldsAndButton)
{
    PageFrame editor (830, 733);
    auto& form = editor.show (std::make_unique<OnlineUnlockForm>(), { 0, 0, 830, 733 });
    const auto image = renderComponent (editor);
    // Converts panel coordinates to image coordinates, using the position the centring test
    // establishes for an 830 x 733 area.
    const auto at = [&form] (int x, int y) { return juce::Point<int> (153 + x, 31 + y); };

    // The points are picked to miss text and neighbouring edges. The button spans x 50 to 475 and
    // y 507 to 557, so 60 and 460 at y = 532 sit on either side of its centred caption, and 40
    // lies just outside it. The field outline is sampled on its top row, y = 300.
    EXPECT_TRUE (pixelsMatch (image, {
        { "window outside the panel", { 100, 300 },      windowBackground },
        { "panel",                    at (10, 300),      black },
        { "panel outline, top",       at (262, 0),       juce::Colour (0xff555555) },
        { "panel outline, left",      at (0, 300),       juce::Colour (0xff555555) },
        { "rounded corner",           at (1, 1),         windowBackground },
        { "e-mail field",             at (300, 318),     editorPanel },
        { "e-mail field outline",     at (300, 300),     juce::Colour (0xff808080) },
        { "password field",           at (300, 398),     editorPanel },
        { "Login button",             at (60, 532),      yellow },
        { "Login button, right end",  at (460, 532),     yellow },
        { "beside the Login button",  at (40, 532),      black } }));

    // Text where the layout puts it.
    const auto inkIn = [&] (const juce::Component& c, juce::Colour background)
    {
        // The background is a parameter because ink means whatever differs from it: black for
        // texts on the panel, yellow for the button's caption.
        return inkBounds (image, c.getBounds() + form.getPosition(), background, 60);
    };

    EXPECT_FALSE (inkIn (form.greetingLabel, black).isEmpty());
    EXPECT_FALSE (inkIn (form.taglineLabel, black).isEmpty());
    EXPECT_FALSE (inkIn (form.emailCaption, black).isEmpty());
    EXPECT_FALSE (inkIn (form.passwordCaption, black).isEmpty());
    EXPECT_FALSE (inkIn (form.versionLabel, black).isEmpty());
    EXPECT_FALSE (inkIn (form.forgotPasswordLink, black).isEmpty());
    EXPECT_FALSE (inkIn (form.createAccountLink, black).isEmpty());
    EXPECT_FALSE (inkIn (form.waveImageView, black).isEmpty());
    // The logo is looked for in a fixed area of the panel, as it has no row in formLayout.
    EXPECT_FALSE (inkBounds (image, juce::Rectangle<int> (50, 76, 145, 48) + form.getPosition(), black, 60).isEmpty()) << "logo";

    const auto loginText = inkIn (form.loginButton, yellow);
    // The button's centre is 50 + 425 / 2 = 262 in the panel and 415 in the image; 3 px are
    // allowed for uneven letter shapes.
    EXPECT_NEAR (loginText.getCentreX(), 153 + 262, 3);
    EXPECT_LE (nearestColourDistance (image, loginText, black), 12);
    EXPECT_LE (nearestColourDistance (image, inkIn (form.forgotPasswordLink, black), yellow), 24);
    EXPECT_LE (nearestColourDistance (image, inkIn (form.greetingLabel, black), juce::Colour (0xffa9c1ff)), 24);
}

TEST (LoginForm, PasswordFieldShowsOneBulletPerCharacter)
{
    OnlineUnlockForm form;
    form.passwordEditor.setBounds (0, 0, 425, 35);
    form.passwordEditor.setText ("abc");
    // Masking affects only the drawing; getText still returns what was typed, and sign-in relies
    // on that.
    EXPECT_EQ (form.passwordEditor.getText(), "abc");

    // Drawn exactly as a field holding three bullets.
    juce::TextEditor bullets;
    // The images are compared pixel by pixel, so this field needs the same ID, look-and-feel, font
    // and size as the form's. A change to the form's password field has to be repeated here.
    bullets.setComponentID ("passwordEditor");
    bullets.setLookAndFeel (CustomLookAndFeel::getInstance());
    bullets.setFont (juce::Font (19.0f));
    bullets.setBounds (0, 0, 425, 35);
    bullets.setText (juce::String::repeatedString (juce::String::charToString ((juce::juce_wchar) 0x2022), 3));

    const auto shown = renderComponent (form.passwordEditor);
    const auto expected = renderComponent (bullets);
    // Rules out two blank fields passing as equal. The area starts 2 px in, so that the field's
    // outline does not count as ink.
    EXPECT_TRUE (hasInk (shown, { 2, 2, 100, 31 }, editorPanel, 60));

    int differing = 0;
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 425; ++x)
            differing += colourDistance (shown.getPixelAt (x, y), expected.getPixelAt (x, y)) > 8 ? 1 : 0;

    EXPECT_EQ (differing, 0);
    // Releases the shared look-and-feel before the editor goes; JUCE expects no component to refer
    // to one that is being destroyed.
    bullets.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (LoginFormInWindow, LinksOpenTheMakersPages)
{
    PageFrame editor (830, 733);
    auto& form = editor.show (std::make_unique<OnlineUnlockForm>(), { 0, 0, 830, 733 });
    TestWindow window (editor, 830, 733);
    // Created before the first click so that it is in place when the links open their pages.
    WebPageRecorder pages;

    window.click (form.forgotPasswordLink);
    window.click (form.createAccountLink);
    window.click (form.makerLink);

    EXPECT_EQ (pages.addresses(), (juce::StringArray { WebPages::sitePage ("/forgot-password").toString (true),
                                                       WebPages::sitePage ("/join").toString (true),
                                                       WebPages::sitePage().toString (true) }));
    EXPECT_TRUE (pages.addresses()[0].endsWith ("/forgot-password"));
    EXPECT_TRUE (pages.addresses()[1].endsWith ("/join"));
}

TEST (LoginFormInWindow, SignInWithTheLoginButtonEmptiesTheFieldsOnSuccess)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start ({}));
    // The reply has to be scripted before the click, because the click runs the whole sign-in.
    env.service.reply ("POST", loginPath, 200, R"({"token":"tok-1","user":{"username":"ann","aiChordsCredits":12}})");

    // Locals are destroyed in reverse order: the window goes first, then the frame with its form,
    // and the app last. The sign-in handler's references therefore stay valid while the form
    // exists.
    PageFrame editor (830, 733);
    auto& form = editor.show (std::make_unique<OnlineUnlockForm>(), { 0, 0, 830, 733 });
    wireSignIn (form, *env.app);
    TestWindow window (editor, 830, 733);

    // Puts an error on show first, so that finding it hidden later proves the sign-in removed it.
    form.setErrorText ("an earlier failure");
    window.click (form.emailEditor);
    window.typeText ("ann@example.com");
    window.click (form.passwordEditor);
    window.typeText ("s3cret pw");
    EXPECT_EQ (form.passwordEditor.getText(), "s3cret pw");

    window.click (form.loginButton);

    const auto requests = signIns (env.service);
    // Exactly one request is expected, and the ASSERT also guards the access to requests[0] below.
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (juce::String (requests[0].bodyText()), loginBody ("ann@example.com", "s3cret pw"));
    EXPECT_FALSE (form.errorLabel.isVisible());
    EXPECT_TRUE (form.emailEditor.isEmpty());
    EXPECT_TRUE (form.passwordEditor.isEmpty());
    EXPECT_EQ (env.app->apiToken.get(), "tok-1");
    EXPECT_EQ (env.app->credits, 12);
}

TEST (LoginFormInWindow, ReturnInEitherFieldSignsInWithBothTexts)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start ({}));
    env.service.reply ("POST", loginPath, 404, "");

    PageFrame editor (830, 733);
    auto& form = editor.show (std::make_unique<OnlineUnlockForm>(), { 0, 0, 830, 733 });
    wireSignIn (form, *env.app);
    TestWindow window (editor, 830, 733);

    window.click (form.emailEditor);
    window.typeText ("bob");
    window.click (form.passwordEditor);
    window.typeText ("pw");

    // An editor hands its Return key on through a posted message.
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    // The sign-in runs on this thread while messages are pumped, so once its request is counted
    // the handler has finished and the error line can be checked straight away.
    ASSERT_TRUE (pumpUntil ([&] { return signIns (env.service).size() == 1; }));
    EXPECT_TRUE (form.errorLabel.isVisible());

    // The failed attempt left both fields filled, so nothing is typed again and the second request
    // must carry the same body as the first.
    window.click (form.emailEditor);
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return signIns (env.service).size() == 2; }));

    const auto requests = signIns (env.service);
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (juce::String (requests[0].bodyText()), loginBody ("bob", "pw"));
    EXPECT_EQ (juce::String (requests[1].bodyText()), loginBody ("bob", "pw"));
}

TEST (LoginFormInWindow, FailureShowsTheServiceTextUntranslatedAndKeepsTheFields)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start ({}));
    env.service.reply ("POST", loginPath, 404, "");

    // With German in force, the form's own texts are translated, so the English message expected
    // below shows that the error text bypasses translation.
    const ScopedLanguage german ("de");
    PageFrame editor (830, 733);
    auto& form = editor.show (std::make_unique<OnlineUnlockForm>(), { 0, 0, 830, 733 });
    wireSignIn (form, *env.app);
    TestWindow window (editor, 830, 733);

    window.click (form.emailEditor);
    window.typeText ("ann");
    window.click (form.passwordEditor);
    window.typeText ("wrong");
    window.click (form.loginButton);

    EXPECT_TRUE (form.errorLabel.isVisible());
    EXPECT_EQ (form.errorLabel.getText(), "Incorrect username or password");
    EXPECT_EQ (form.emailEditor.getText(), "ann");
    EXPECT_EQ (form.passwordEditor.getText(), "wrong");
    EXPECT_TRUE (env.app->apiToken.get().isEmpty());

    // A later success hides the line and empties both fields.
    env.service.reply ("POST", loginPath, 200, R"({"token":"tok-2"})");
    window.click (form.loginButton);
    EXPECT_FALSE (form.errorLabel.isVisible());
    EXPECT_TRUE (form.emailEditor.isEmpty());
    EXPECT_TRUE (form.passwordEditor.isEmpty());
}

//==============================================================================
TEST (LoginFormPictures, FormInTheWindowWithAndWithoutAnError)
{
    const auto build = [] (bool withError)
    {
        // Returns a function rather than a finished frame, so writePictures can build the form
        // itself when it needs one. The flag is captured by value because the outer parameter is
        // gone by the time the function runs.
        return [withError]
        {
            auto editor = std::make_unique<PageFrame> (830, 733);
            auto& form = editor->show (std::make_unique<OnlineUnlockForm>(), { 0, 0, 830, 733 });
            form.emailEditor.setText ("ann@example.com");
            form.passwordEditor.setText ("secret");

            if (withError)
                form.setErrorText ("Incorrect username or password");

            return editor;
        };
    };

    // The two names keep the pictures with and without the error line apart.
    writePictures ("login", build (false));
    writePictures ("login-error", build (true));
}
