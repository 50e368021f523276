/*
 * Holds the table of UI languages and switches JUCE's process-wide text mapping between them. A
 * change is recorded first, then the mapping is swapped, and listeners are told last, so one that
 * fetches its texts again gets the new ones.
 */
#include "Languages.h"
#include "OrvelApp.h"

#include "VornOrvelResources.h"

namespace
{
namespace FILE_LOCAL
{
    // Display names are written as UTF-8 bytes so they survive any source encoding.
    juce::String utf8 (const char* text)
    {
        // Naming the encoding matters, as juce::String expects plain ASCII from a bare char
        // pointer. Here the bytes c3 b1 become the single letter ñ. A hex escape takes in every
        // hex digit after it, which is why the French literal is split before "ais".
        return juce::String (juce::CharPointer_UTF8 (text));
    }
}
}

// extern, as Languages.h declares it: a const variable is otherwise file-local.
extern const std::array<Language, 10> languages {{
    { "English",                                                                         "en", nullptr,                            0 },
    { FILE_LOCAL::utf8 ("Espa\xc3\xb1ol"),                                               "es", VornOrvelResources::Spanish_txt,    VornOrvelResources::Spanish_txtSize },
    { FILE_LOCAL::utf8 ("Portugu\xc3\xaas"),                                             "pt", VornOrvelResources::Portuguese_txt, VornOrvelResources::Portuguese_txtSize },
    { "Deutsch",                                                                         "de", VornOrvelResources::German_txt,     VornOrvelResources::German_txtSize },
    { FILE_LOCAL::utf8 ("\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\x82\xe0\xa4\xa6\xe0\xa5\x80"), "hi", VornOrvelResources::Hindi_txt,      VornOrvelResources::Hindi_txtSize },
    { FILE_LOCAL::utf8 ("\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4"),                         "kr", VornOrvelResources::Korean_txt,     VornOrvelResources::Korean_txtSize },
    { FILE_LOCAL::utf8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"),                         "jp", VornOrvelResources::Japanese_txt,   VornOrvelResources::Japanese_txtSize },
    { FILE_LOCAL::utf8 ("Fran\xc3\xa7" "ais"),                                           "fr", VornOrvelResources::French_txt,     VornOrvelResources::French_txtSize },
    { "Italiano",                                                                        "it", VornOrvelResources::Italian_txt,    VornOrvelResources::Italian_txtSize },
    { FILE_LOCAL::utf8 ("\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9"),     "ru", VornOrvelResources::Russian_txt,    VornOrvelResources::Russian_txtSize },
}};

// The code is stored and broadcast even when no row carries it: "xx" would become `lang` while the
// texts stay in the previous language.
void OrvelApp::setLanguage (const juce::String& code)
{
    // Only marks the settings as changed; saveSettings does the writing.
    dirty = true;
    lang = code;

    if (code == "en")
    {
        // Without a mapping JUCE returns each text as written in the source, which is English.
        juce::LocalisedStrings::setCurrentMappings (nullptr);
    }
    else
    {
        // Every row with the code installs its set; a code no row carries leaves the set
        // in force as it is.
        for (const auto& language : languages)
        {
            if (language.code != code || language.translation == nullptr)
                continue;

            // The explicit byte count means the embedded data needs no terminating zero.
            const auto text = juce::String::fromUTF8 (language.translation, language.translationSize);
            // JUCE takes ownership of the new object and deletes the one it replaces. The `true`
            // makes key lookup ignore case.
            juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (text, true));
        }
    }

    languageChanged.send (code);
}
