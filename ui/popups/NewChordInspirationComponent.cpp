/*
 * Holds the example prompts for a new session with a height for each, and hands both to
 * ExamplePopupParts, which does the work on the controls. Construction creates the children
 * without bounds; these come from resized, when the owner sizes the popup. The count passed along
 * is the size of the examples array, so adding a prompt means changing that array's size in the
 * header as well as both tables here.
 */
#include "NewChordInspirationComponent.h"
#include "ExamplePopupParts.h"
#include "ui/look/PanelLook.h"

namespace
{
namespace FILE_LOCAL
{
    const char* const promptExampleTexts[] = {
        "\"Give me some jazz chords inspired by Corvin Hale\"",
        "\"Please provide a few common chord progressions used in pop music.\"",
        "\"Can you suggest some chords for a mellow R&B song?\"",
        "\"I'm looking for interesting chords used in electronic music.\"",
        "\"Please give me some chords often used in folk music.\"",
        "\"Give me some complex jazz chords inspired by the styles of artists like Walter Pryce and Ambrose Vell. Please include chords with extended harmony, such as 9ths, 11ths, and 13ths.\"",
        "\"I want some interesting chord progressions used in Neo-Soul music, inspired by artists like Nadira Okon and Desmond Vey. Include chords with more than 4 notes with appropriate octave placements\"",
        "\"Give me some chords and progressions commonly used in \nBossa Nova inspired by composers like Rafael Duarte Lins and Tiago Moreno\"",
        "\"I want to explore chords used in Ambient music, inspired by artists like Tobin Marsh and Emmet Lowry. Give me some open-voiced chords and progressions that create a sense of space and atmosphere. \"",
    };

    // The five short prompts get 20 each and the four long ones 60, 340 in all. Nine gaps of 15
    // and the button's 25 + 38 bring the stack to 538 of popupHeight's 620, leaving 82 for the
    // title and margins.
    constexpr int promptExampleHeights[] = { 20, 20, 20, 20, 20, 60, 60, 60, 60 };

    // Layout and build index both tables up to examples.size() without a bounds check of their
    // own.
    static_assert (std::size (promptExampleTexts) == std::tuple_size_v<decltype (NewChordInspirationComponent::examples)>
                   && std::size (promptExampleHeights) == std::size (promptExampleTexts));
}
}

NewChordInspirationComponent::NewChordInspirationComponent()
{
    ExamplePopupParts::build (*this, title, TRANS ("Example chord prompts"), examples.data(), FILE_LOCAL::promptExampleTexts, examples.size(), gotItButton);
}

NewChordInspirationComponent::~NewChordInspirationComponent()
{
    // The destructor body runs before the members go, so the editors and the button can still be
    // reached here.
    ExamplePopupParts::release (examples.data(), examples.size(), gotItButton);
}

void NewChordInspirationComponent::paint (juce::Graphics& g)
{
    paintPanel (g, PanelLook::black, getWidth(), getHeight());
}

void NewChordInspirationComponent::resized()
{
    ExamplePopupParts::layout (*this, title, examples.data(), FILE_LOCAL::promptExampleHeights, examples.size(), gotItButton);
}
