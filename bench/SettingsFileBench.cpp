// Measures the largest plausible settings file against the limits on outside JSON
// (core/UntrustedJson.h), and the time the worst text within those limits costs.
//
// The largest plausible file: a user who generated 10 banks a day for nearly three years
// (10,000 history entries), 24 chords of 6 notes per bank, the service's reply text of
// 2,000 characters in every entry, 100 saved banks and all seven chord packs of 24 lists
// of 16 chords.

#include "core/model/ChordJson.h"
#include "core/app/OrvelApp.h"
#include "core/json/UntrustedJson.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace
{
    // Together these make 240,000 history chords with 1.44 million notes, 20 million characters of
    // reply text and 2,688 pack chords.
    constexpr int historyEntries = 10000;
    constexpr int chordsPerBank = 24;
    constexpr int notesPerChord = 6;
    constexpr int replyCharacters = 2000;
    constexpr int savedBanks = 100;
    constexpr int packs = 7;
    constexpr int listsPerPack = 24;
    constexpr int chordsPerList = 16;

    double millisSince (std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    }

    // Varies with i, so that neighbouring chords differ in name and notes. Notes stay within 48 to
    // 87: for i = 39 they start at 87 and go on at 51, because 43 % 40 is 3.
    Chord makeChord (int i)
    {
        Chord chord;
        chord.name = "Cmaj7(#11)/" + juce::String (i % 12);

        for (int n = 0; n < notesPerChord; ++n)
            chord.addNote ((int8_t) (48 + (i + n * 4) % 40));

        chord.favorited = (i % 5) == 0;
        return chord;
    }

    std::shared_ptr<orvel::ChordBank> makeBank (int index)
    {
        auto bank = std::make_shared<orvel::ChordBank> ("jazz chords with extended harmony, take " + juce::String (index),
                                                        "session-" + juce::String (index) + "-0123456789abcdef");

        for (int i = 0; i < chordsPerBank; ++i)
            bank->addChord (makeChord (index + i), (uint8_t) (60 + i));

        return bank;
    }

    // The quotes and the line break need escaping in JSON, so this text takes more room in a file
    // than its character count.
    juce::String replyText()
    {
        juce::String text;

        while (text.length() < replyCharacters)
            text << "Here are chords in D dorian with \"extended\" voicings:\nDm9, G13, Cmaj9. ";

        return text.substring (0, replyCharacters);
    }

    // Appends to the lists, so the counts above hold for an app whose lists start out empty.
    void fill (OrvelApp& app)
    {
        app.setApiToken ("eyJhbGciOiJIUzI1NiJ9.token-of-a-signed-in-user");
        app.username = "someone";
        app.credits = 1234;
        app.lang = "de";
        app.chordTriggerCount = 987654;

        // Built once: JUCE strings share their text when copied, so the 10,000 entries hold one
        // copy in memory.
        const auto reply = replyText();

        for (int i = 0; i < historyEntries; ++i)
        {
            ChordBankResponse entry;
            // One entry in 20 carries status 1, which makes 500 of them. Credits fall from 5000 to
            // 1 at the last entry (9999 / 2 is 4999), so they stay positive.
            entry.statusCode = (i % 20) == 0 ? 1 : 0;
            entry.credits = 5000 - i / 2;
            entry.rawResponse = reply;
            entry.bank = makeBank (i);
            app.chordBankHistory.push_back (entry);
        }

        // Builds new banks with the contents of the first 100 history entries; no bank object is
        // shared with the history.
        for (int i = 0; i < savedBanks; ++i)
            app.savedChordBanks.push_back (makeBank (i));

        for (int p = 0; p < packs; ++p)
        {
            ChordPack pack;
            pack.packId = "pack-" + juce::String (p);
            pack.name = "Pack " + juce::String (p);
            pack.artist = "Artist";
            pack.artist_url = "https://example.com/artist/" + juce::String (p);

            for (int l = 0; l < listsPerPack; ++l)
            {
                PackBank list;
                list.name = "List " + juce::String (l);

                for (int c = 0; c < chordsPerList; ++c)
                    list.chords.push_back (makeChord (l + c));

                pack.chord_banks.push_back (list);
            }

            app.chordPacks.push_back (pack);
        }
    }

    struct Shape
    {
        int depth = 0;
        int largestObject = 0;
        std::set<juce::String> keyNames;
        long objects = 0;
    };

    // Walks the value recursively; depth is the number of containers around v. For {"a":[1]} the
    // object gives 1 and the array 2, and the number inside adds nothing. A void value, which
    // JSON::parse returns for text it can't read, leaves the shape at zero.
    void measure (const juce::var& v, int depth, Shape& shape)
    {
        if (auto* object = v.getDynamicObject())
        {
            shape.depth = juce::jmax (shape.depth, depth + 1);
            shape.largestObject = juce::jmax (shape.largestObject, object->getProperties().size());
            ++shape.objects;

            for (const auto& p : object->getProperties())
            {
                shape.keyNames.insert (p.name.toString());
                measure (p.value, depth + 1, shape);
            }
        }
        else if (auto* items = v.getArray())
        {
            shape.depth = juce::jmax (shape.depth, depth + 1);

            for (const auto& item : *items)
                measure (item, depth + 1, shape);
        }
    }

    // Times the guard and JUCE's parse of a text, as a reader would run them.
    void timeText (const char* what, const juce::String& text, size_t maxBytes)
    {
        const auto start = std::chrono::steady_clock::now();
        // An empty answer means the text was accepted; otherwise it is the reason, printed in the
        // table.
        const auto problem = findUnsafeJsonShape (text, maxBytes);
        const auto checkMs = millisSince (start);

        double parseMs = 0;

        // Refused text never reaches the parser, so its parse column reads 0.0.
        if (problem.isEmpty())
        {
            const auto parseStart = std::chrono::steady_clock::now();
            juce::var value;
            juce::JSON::parse (text, value);
            parseMs = millisSince (parseStart);
        }

        std::printf ("| %s | %.1f MB | %s | %.1f | %.1f |\n", what, (double) text.getNumBytesAsUTF8() / 1e6,
                     problem.isEmpty() ? "accepted" : problem.toRawUTF8(), checkMs, parseMs);
    }

    // Objects of the most members allowed, their names drawn from the most distinct names
    // allowed, filling the largest reply allowed.
    juce::String widestObjects()
    {
        juce::MemoryOutputStream out;
        out << "[";

        // Sets aside 32 bytes per member before starting an object. A member takes at most 16:
        // three for the comma, quote and k, up to ten digits, and three for the ending. The spare
        // bytes cover the braces and the closing bracket.
        for (int object = 0; out.getDataSize() + 32 * JsonLimits::maxObjectMembers < JsonLimits::maxReplyBytes; ++object)
        {
            out << (object > 0 ? ",{" : "{");

            for (int m = 0; m < JsonLimits::maxObjectMembers; ++m)
            {
                // Numbers the members through from one object to the next and wraps at the limit.
                // With 3 members and 5 names, object 0 would get k0, k1, k2 and object 1 k3, k4,
                // k0. Names within an object stay distinct as long as the member limit is no
                // larger than the name limit.
                const auto name = (object * JsonLimits::maxObjectMembers + m) % JsonLimits::maxDistinctKeys;
                out << (m > 0 ? ",\"k" : "\"k") << name << "\":0";
            }

            out << "}";
        }

        out << "]";
        return out.toString();
    }

    // Joins head, count pieces and tail: two pieces of "[0]," between "[" and "0]" make
    // [[0],[0],0], where the tail supplies the item that the last comma calls for.
    juce::String repeated (const char* piece, int count, const char* head = "", const char* tail = "")
    {
        juce::MemoryOutputStream out;
        out << head;

        for (int i = 0; i < count; ++i)
            out << piece;

        out << tail;
        return out.toString();
    }
}

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;

    // A home folder of its own, so that the user's settings are never touched.
    const auto home = juce::File::createTempFile ("settingsbench");
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");

    // Kept outside the block, because the path is needed after the app that gave it is gone.
    juce::File file;

    {
        OrvelApp app;
        fill (app);
        file = app.getSettingsFile();

        const auto start = std::chrono::steady_clock::now();

        if (! app.saveSettings())
        {
            std::printf ("could not save %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }

        std::printf ("saving: %.0f ms\n", millisSince (start));
    }

    // Read back from disk, so the shape and guard figures describe the text as it was really
    // written.
    const auto text = file.loadFileAsString();
    Shape shape;
    measure (juce::JSON::parse (text), 0, shape);

    std::printf ("\nLargest plausible settings file: %d history entries of %d chords, %d saved banks, %d packs\n\n",
                 historyEntries, chordsPerBank, savedBanks, packs);
    std::printf ("| measure | this file | limit |\n|---|---|---|\n");
    std::printf ("| size | %.1f MB | %.0f MB |\n", (double) file.getSize() / 1e6, (double) JsonLimits::maxSettingsFileBytes / (1024.0 * 1024.0));
    std::printf ("| nesting depth | %d | %d |\n", shape.depth, JsonLimits::maxDepth);
    std::printf ("| members of the largest object | %d | %d |\n", shape.largestObject, JsonLimits::maxObjectMembers);
    std::printf ("| different key names | %d | %d |\n", (int) shape.keyNames.size(), JsonLimits::maxDistinctKeys);
    std::printf ("| objects | %ld | - |\n\n", shape.objects);

    {
        // The largest reply of the service: the full pack list, all seven packs.
        OrvelApp app;
        // The new app loads what was saved above, and its packs come from that file, so this block
        // depends on the save.
        juce::Array<juce::var> list;

        for (const auto& pack : app.chordPacks)
            list.add (chordPackToVar (pack));

        // replyValue takes over this reference-counted object and frees it at the end of the
        // block.
        auto* reply = new juce::DynamicObject();
        reply->setProperty ("packs", list);
        const juce::var replyValue (reply);

        std::printf ("full pack-list reply: %.2f MB in JUCE's multi-line form, %.2f MB on one line (limit %.0f MB)\n",
                     (double) juce::JSON::toString (replyValue).getNumBytesAsUTF8() / 1e6,
                     (double) juce::JSON::toString (replyValue, true).getNumBytesAsUTF8() / 1e6,
                     (double) JsonLimits::maxReplyBytes / (1024.0 * 1024.0));
    }

    {
        const auto start = std::chrono::steady_clock::now();
        const auto problem = findUnsafeJsonShape (text, JsonLimits::maxSettingsFileBytes);
        std::printf ("guard on this file: %.0f ms (%s)\n", millisSince (start), problem.isEmpty() ? "accepted" : problem.toRawUTF8());
    }

    {
        // Started before the app is built, since its constructor does the loading. The history
        // count printed beside the time shows whether the entries came through.
        const auto start = std::chrono::steady_clock::now();
        OrvelApp app;
        std::printf ("whole load (read, guard, parse, read into members): %.0f ms, %d history entries\n\n",
                     millisSince (start), (int) app.chordBankHistory.size());
    }

    std::printf ("Worst texts within and beyond the limits (times in ms)\n\n");
    std::printf ("| text | size | guard | check ms | JUCE parse ms |\n|---|---|---|---|---|\n");
    timeText ("widest objects within the limits", widestObjects(), JsonLimits::maxReplyBytes);
    timeText ("nesting at the limit", repeated ("[", JsonLimits::maxDepth, "", "") + repeated ("]", JsonLimits::maxDepth), JsonLimits::maxReplyBytes);
    timeText ("50,000 '['", repeated ("[", 50000), JsonLimits::maxReplyBytes);
    // The lambda is called on the spot. Its keys run from 0 to 99999 with no repeats, so one
    // object holds them all.
    timeText ("100,000 keys in one object", [] {
        juce::MemoryOutputStream out;
        out << "{";
        for (int i = 0; i < 100000; ++i) out << (i > 0 ? ",\"" : "\"") << i << "\":0";
        out << "}";
        return out.toString(); }(), JsonLimits::maxReplyBytes);
    // Four bytes per piece and three around them: for a cap divisible by four the text is three
    // bytes too long.
    timeText ("reply body beyond the cap", repeated ("[0],", (int) (JsonLimits::maxReplyBytes / 4), "[", "0]"), JsonLimits::maxReplyBytes);

    home.deleteRecursively();
    return 0;
}
