/*
 * Supplies the texts and row heights for a fixed list of modify-request examples and leaves the
 * building, stacking and tear-down to ExamplePopupParts. The constructor has the controls set up
 * as children, resized places them once the owner gives the popup its size, and the destructor
 * takes their looks off. Text, height and editor are matched purely by index, so reordering one
 * table means reordering the other.
 */
#include "ChordInspirationComponent.h"
#include "ExamplePopupParts.h"
#include "ui/look/PanelLook.h"

namespace
{
namespace FILE_LOCAL
{
    const char* const exampleTexts[] = {
        "- \"Make these chords more complex/simple\"",
        "- \"Give me different chord voicings\"",
        "- Ask for specific chord progressions or a variety of chord \nprogressions found in the requested style",
        "- Request specific chord voicings/inversions. Example: \n\"...include drop-2 voicings, open voicings, or chords in their first, second, or third inversions.\"",
        "- Request chords with specific extensions, alterations, or intervals,\nsuch as chords with 9ths, 11ths, 13ths, or altered 5ths. Example: \n\"...include chords with 9th, 11th, and 13th extensions, and altered 5ths where appropriate.\"",
        "- Request chords that incorporate modal interchange, borrowed \nchords, or secondary dominants. Example: \"...include chords borrowed from parallel or relative keys, and secondary dominants to create more tension and resolution.\"",
        "- Request chords with a specific rhythmic or harmonic pattern. Example: \"...include chords with syncopated rhythms, or chords following a specific harmonic pattern like a descending bass line.\"",
        "- Request chords with specific voice leading techniques. Example: \n\"...include smooth voice leading or common tone connections between chords to create a cohesive progression.\"",
    };

    // The third text, about progressions, gets 40, for example. The rows come to 375; with a gap
    // of 15 before each and the button's 25 + 38, the stack takes 558 of popupHeight's 650, which
    // leaves 92 for the title and margins.
    constexpr int exampleHeights[] = { 20, 20, 40, 60, 60, 55, 60, 60 };

    // ExamplePopupParts gets bare pointers and one count, so a table shorter than examples would
    // be read past its end.
    static_assert (std::size (exampleTexts) == std::tuple_size_v<decltype (ChordInspirationComponent::examples)>
                   && std::size (exampleHeights) == std::size (exampleTexts));
}
}

ChordInspirationComponent::ChordInspirationComponent()
{
    ExamplePopupParts::build (*this, title, "Chord modification examples", examples.data(), FILE_LOCAL::exampleTexts, examples.size(), gotItButton);
}

ChordInspirationComponent::~ChordInspirationComponent()
{
    ExamplePopupParts::release (examples.data(), examples.size(), gotItButton);
}

void ChordInspirationComponent::paint (juce::Graphics& g)
{
    paintPanel (g, PanelLook::black, getWidth(), getHeight());
}

void ChordInspirationComponent::resized()
{
    ExamplePopupParts::layout (*this, title, examples.data(), FILE_LOCAL::exampleHeights, examples.size(), gotItButton);
}
