// Measures the plug-in window: the time from creating the editor to its first paint, the
// first time in a process and again, and the message thread's CPU time over ten seconds
// with no window open, idle and while a chord plays every 100 ms (a thread of its own
// drives the processor as a host's audio thread does), with the main page open, idle and
// playing, and with the window closed again, playing. Two figures do not depend on the
// machine: how often the message thread wakes up while no window is open (every timer
// callback wakes it), and how many pixels the window is asked to repaint per chord,
// summed over the rectangles its peer receives. Needs a display (run it under xvfb-run);
// runs with a home folder of its own, signed in, with one bank selected.
//
// Two sequences of chords are played, each in turn: the bank's three keys round and round,
// and a fixed pseudo-random sequence of keys, the bank's and keys with no chord, which
// light other keys each time.
//
// Last, the chords are played block by block on the message thread itself, each block's
// announcements delivered and the window painted at once (one frame per block that
// changes something), and the message thread's time per chord is given. Each frame is
// painted as the window's peer on Linux paints it: into an image as large as the frame's
// repainted areas at least, the origin at minus their top-left corner, each area cleared
// first. Under callgrind this is all it measures, counting the instructions of the
// delivery and the painting and nothing else, which is repeatable on a busy machine:
//     valgrind --tool=callgrind --collect-atstart=no --separate-threads=yes ./editorbench
// Each sequence's count is dumped on its own, named after it: divide the main thread's
// instructions in each dump ("totals:" in callgrind.out.<pid>.<part>-01) by the chords
// printed for it.

#include "core/app/OrvelApp.h"
#include "core/platform/Platform.h"
#include "core/audio/PluginProcessor.h"
#include "ui/VornorvelAudioProcessorEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include <sys/resource.h>

#if __has_include(<valgrind/callgrind.h>)
 #include <valgrind/callgrind.h>
#else
 #define RUNNING_ON_VALGRIND 0
 #define CALLGRIND_TOGGLE_COLLECT
 #define CALLGRIND_DUMP_STATS_AT(name)
#endif

// Xlib's macros clash with JUCE's names: it comes last.
#include <X11/Xlib.h>

namespace juce
{
    // The framework's own wait for the next message, as its application loop makes it
    // (juce_linux_Messaging.cpp): it sleeps in the system until something arrives.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480;   // 10 ms
    constexpr int reopenings = 10;
    constexpr double measuredSeconds = 10.0;
    constexpr int steppedChords = 100;

    const char* const settings = R"({"version": 1, "apiToken": "tok-bench", "username": "bench", "credits": 25, "lang": "en",
        "velocityLevel": 90, "strumDelayMs": 20, "velocityHumanize": 10, "strumHumanize": 0.2, "strumDirection": 1,
        "installId": "abcd-ef-4012-a34-567890abcdef",
        "chordBankHistory": [{"statusCode": 0, "credits": 25, "rawResponse": "reply", "chords": {"name": "Bench", "sessionId": "s-1",
            "chords": [{"name": "C", "notes": [60, 64, 67], "favorited": false, "transpose": 0},
                       {"name": "Dm7", "notes": [62, 65, 69, 72], "favorited": true, "transpose": 0},
                       {"name": "G7", "notes": [55, 59, 62, 65], "favorited": false, "transpose": 0}],
            "triggerMap": {"60": 0, "62": 1, "64": 2}}}]})";

    // The trigger keys struck one after another, round and round.
    struct Sequence
    {
        const char* name;
        std::vector<int> keys;
    };

    // The bank's three keys in turn: the same few keys lit again and again.
    Sequence bankCycle()
    {
        return { "the bank's 3 chords in turn", { 60, 62, 64 } };
    }

    // Half the keys the bank's, the others anywhere from C1 to B5, most with no chord:
    // keys lit all over both keyboards, the chord's name changing or not. The same
    // sequence in every run.
    Sequence variedKeys()
    {
        const int bankKeys[] = { 60, 62, 64 };
        juce::Random random (1);
        Sequence sequence { "varied keys", {} };

        for (int i = 0; i < 100; ++i)
            sequence.keys.push_back (random.nextBool() ? bankKeys[random.nextInt (3)] : random.nextInt ({ 36, 96 }));

        return sequence;
    }

    double threadCpuSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
    }

    double processCpuSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
               + ((double) usage.ru_utime.tv_usec + (double) usage.ru_stime.tv_usec) * 1e-6;
    }

    // Sees every area the window hands to its peer to repaint: the framework asks a
    // component's cached image first, before it passes the area on. The window is the
    // top-level component, so this is never asked to paint. While `capturing`, it keeps
    // the areas for the caller to paint and the peer is not told.
    struct RepaintRecorder : juce::CachedComponentImage
    {
        explicit RepaintRecorder (juce::Component& c) : component (c) {}

        void paint (juce::Graphics& g) override { component.paintEntireComponent (g, false); }
        bool invalidateAll() override { return invalidate (component.getLocalBounds()); }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            pixels += (int64_t) area.getWidth() * area.getHeight();

            if (! capturing)
                return true;

            captured.add (area.getIntersection (component.getLocalBounds()));
            return false;
        }
        void releaseResources() override {}

        juce::Component& component;
        int64_t pixels = 0;
        bool capturing = false;
        juce::RectangleList<int> captured;
    };

    // The host's window around the editor; it notes when the editor was first painted.
    // Opaque, as the framework's plug-in wrappers make the component they put the editor
    // in.
    struct HostWindow : juce::Component
    {
        HostWindow()
        {
            setOpaque (true);
            setSize (830, 733);
            addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
            setVisible (true);
            setCachedComponentImage (new RepaintRecorder (*this));
        }

        RepaintRecorder& recorder() const
        {
            return *static_cast<RepaintRecorder*> (getCachedComponentImage());
        }

        int64_t pixelsRepainted() const
        {
            return recorder().pixels;
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

        void paintOverChildren (juce::Graphics&) override
        {
            ++frames;

            if (editor != nullptr && ! painted)
            {
                painted = true;
                paintedAt = std::chrono::steady_clock::now();
            }
        }

        void show (std::unique_ptr<juce::AudioProcessorEditor> newEditor)
        {
            editor = std::move (newEditor);
            painted = false;
            addAndMakeVisible (*editor);
        }

        void close()
        {
            if (editor != nullptr)
                removeChildComponent (editor.get());

            editor.reset();
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor;
        bool painted = false;
        int64_t frames = 0;
        std::chrono::steady_clock::time_point paintedAt;
    };

    // Milliseconds from creating the editor to the end of its first paint.
    double openOnce (VornorvelAudioProcessor& processor, HostWindow& window)
    {
        const auto start = std::chrono::steady_clock::now();
        window.show (std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor()));

        while (! window.painted)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        return std::chrono::duration<double, std::milli> (window.paintedAt - start).count();
    }

    struct Load
    {
        double messageThreadPercent;
        double processPercent;
        double wakeUpsPerSecond;     // the message loop woke up to handle something
        int64_t pixelsRepainted;     // handed to the window's peer
    };

    // Runs the message loop as a host's loop runs it, asleep until a message comes (the
    // framework's runDispatchLoopUntil looks for messages every millisecond instead, which
    // would cost more than what it measures). Returns how often it woke up: for each due
    // timer, each posted message and each event of the display; the one that ends the
    // run included.
    int runMessageLoopFor (double seconds)
    {
        bool done = false;
        juce::Timer::callAfterDelay ((int) (seconds * 1000.0), [&done] { done = true; });
        int wakeUps = 0;

        while (! done)
        {
            juce::dispatchNextMessageOnSystemQueue (false);
            ++wakeUps;
        }

        return wakeUps;
    }

    // The message thread's and the whole process's CPU time over the measured time, in
    // per cent of one core, with the message loop's wake-ups and the pixels repainted in
    // the window, if there is one.
    Load measureLoad (const HostWindow* window)
    {
        const auto pixelsRepainted = [window] { return window != nullptr ? window->pixelsRepainted() : 0; };
        const auto thread0 = threadCpuSeconds();
        const auto process0 = processCpuSeconds();
        const auto pixels0 = pixelsRepainted();
        const auto wall0 = std::chrono::steady_clock::now();

        const auto wakeUps = runMessageLoopFor (measuredSeconds);

        const auto wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wall0).count();
        return { 100.0 * (threadCpuSeconds() - thread0) / wall, 100.0 * (processCpuSeconds() - process0) / wall,
                 wakeUps / wall, pixelsRepainted() - pixels0 };
    }

    // Block number `block` of the playing: a chord struck every ten blocks and let go five
    // blocks later, going round the sequence's keys. Returns whether a chord was struck.
    bool playBlock (VornorvelAudioProcessor& processor, const Sequence& sequence, int block,
                    juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
    {
        midi.clear();
        const auto key = sequence.keys[(size_t) (block / 10) % sequence.keys.size()];

        if (block % 10 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
        else if (block % 10 == 5)
            midi.addEvent (juce::MidiMessage::noteOff (1, key), 0);

        processor.processBlock (audio, midi);
        return block % 10 == 0;
    }

    struct Stepped
    {
        int chords;
        int64_t frames;
        double cpuMicrosecondsPerChord;
    };

    // Paints the window's areas to repaint as its peer on Linux paints them, one frame at a
    // time: the areas' bounds are painted into an image kept from frame to frame, made
    // larger (to a multiple of 32 pixels each way) when they do not fit, the origin at
    // minus their top-left corner, so the window lies elsewhere in the image each time
    // other areas are repainted with it. Each area is cleared first.
    struct PeerPainter
    {
        void paint (juce::Component& window, const juce::RectangleList<int>& region)
        {
            const auto total = region.getBounds();

            if (image.getWidth() < total.getWidth() || image.getHeight() < total.getHeight())
                image = juce::Image (juce::Image::ARGB, (total.getWidth() + 31) & ~31, (total.getHeight() + 31) & ~31, false);

            auto inImage = region;
            inImage.offsetAll (-total.getX(), -total.getY());

            for (const auto& area : inImage)
                image.clear (area);

            const std::unique_ptr<juce::LowLevelGraphicsContext> context (
                window.getLookAndFeel().createGraphicsContext (image, -total.getPosition(), inImage));
            juce::Graphics g (*context);
            window.paintEntireComponent (g, true);
        }

        juce::Image image;
    };

    // Plays `chords` chords of the sequence block by block on this thread. After each block
    // the message thread's share of the work runs, as one frame: the player's announcements
    // are delivered and the areas they repaint are painted as the window's peer paints
    // them. Only that is timed, and counted under callgrind.
    Stepped playStepped (VornorvelAudioProcessor& processor, const Sequence& sequence, HostWindow& window,
                         PeerPainter& painter, int chords)
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        auto& recorder = window.recorder();
        recorder.capturing = true;
        const auto frames0 = window.frames;
        double seconds = 0.0;
        int struck = 0;

        for (int block = 0; struck < chords || block % 10 != 0; ++block)
        {
            if (playBlock (processor, sequence, block, audio, midi))
                ++struck;

            const auto start = threadCpuSeconds();
            CALLGRIND_TOGGLE_COLLECT;

            processor.player.deliverAnnouncements();

            if (! recorder.captured.isEmpty())
            {
                const auto region = recorder.captured;
                recorder.captured.clear();
                painter.paint (window, region);
            }

            CALLGRIND_TOGGLE_COLLECT;
            seconds += threadCpuSeconds() - start;
        }

        recorder.capturing = false;
        return { struck, window.frames - frames0, 1e6 * seconds / juce::jmax (1, struck) };
    }

    // A host's audio thread: a block every 10 ms.
    class AudioThread
    {
    public:
        AudioThread (VornorvelAudioProcessor& p, const Sequence& s) : processor (p), sequence (s)
        {
            thread = std::thread ([this] { run(); });
        }

        ~AudioThread()
        {
            stop = true;
            thread.join();
        }

        int chordsPlayed() const { return chords.load(); }

    private:
        void run()
        {
            juce::AudioBuffer<float> audio (2, blockSize);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            auto next = std::chrono::steady_clock::now();

            for (int block = 0; ! stop; ++block)
            {
                if (playBlock (processor, sequence, block, audio, midi))
                    ++chords;

                next += std::chrono::milliseconds (10);
                std::this_thread::sleep_until (next);
            }
        }

        VornorvelAudioProcessor& processor;
        const Sequence& sequence;
        std::thread thread;
        std::atomic<bool> stop { false };
        std::atomic<int> chords { 0 };
    };
}

int main()
{
    // Without a window manager some of the framework's requests name atoms nobody made.
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

    auto home = juce::File::createTempFile ("vornorvel-editor-bench-home");
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");

    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI gui;

        const auto settingsFile = platform::getRoamingAppDataFolder().getChildFile ("vorn-orvel").getChildFile ("data.json");
        settingsFile.getParentDirectory().createDirectory();
        settingsFile.replaceWithText (settings);

        auto processor = std::make_unique<VornorvelAudioProcessor>();
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
        processor->selectHistoryBank (0);

        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

        const Sequence sequences[] = { bankCycle(), variedKeys() };

        if (RUNNING_ON_VALGRIND != 0)
        {
            // Counting instructions: only the stepped chords, each sequence's dumped on its own.
            auto window = std::make_unique<HostWindow>();
            openOnce (*processor, *window);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
            PeerPainter painter;

            for (const auto& sequence : sequences)
            {
                const auto stepped = playStepped (*processor, sequence, *window, painter, steppedChords);
                CALLGRIND_DUMP_STATS_AT (sequence.name);
                std::printf ("stepped, %s: %d chords, %lld frames\n", sequence.name, stepped.chords, (long long) stepped.frames);
            }

            window->close();
            window.reset();
            processor.reset();
            home.deleteRecursively();
            return 0;
        }

        // The instance with no window open (the framework keeps a timer running for every
        // window it shows, the host's included): left alone, then playing.
        const auto closed = measureLoad (nullptr);
        Load closedPlaying {};
        int closedChords = 0;

        {
            AudioThread audio (*processor, sequences[0]);
            closedPlaying = measureLoad (nullptr);
            closedChords = audio.chordsPlayed();
        }

        // Opening: the first time in the process, then again and again.
        auto window = std::make_unique<HostWindow>();
        const auto first = openOnce (*processor, *window);
        std::vector<double> again;

        for (int i = 0; i < reopenings; ++i)
        {
            window->close();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            again.push_back (openOnce (*processor, *window));
        }

        std::sort (again.begin(), again.end());
        const auto median = again[again.size() / 2];

        auto* editor = dynamic_cast<VornorvelAudioProcessorEditor*> (window->editor.get());

        if (editor == nullptr || editor->currentPage != &editor->mainPage)
        {
            std::fprintf (stderr, "the window did not open on the main page\n");
            result = 1;
        }

        juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
        const auto idle = measureLoad (window.get());

        struct Played
        {
            Load load;
            int chords;
            Stepped stepped;
        };

        std::vector<Played> played;

        for (const auto& sequence : sequences)
        {
            AudioThread audio (*processor, sequence);
            const auto load = measureLoad (window.get());
            played.push_back ({ load, audio.chordsPlayed(), {} });
        }

        PeerPainter painter;

        for (size_t i = 0; i < played.size(); ++i)
            played[i].stepped = playStepped (*processor, sequences[i], *window, painter, steppedChords);

        // The window closed again, the host's with it, and the playing goes on.
        window->close();
        window.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        Load closedAgain {};
        int closedAgainChords = 0;

        {
            AudioThread audio (*processor, sequences[0]);
            closedAgain = measureLoad (nullptr);
            closedAgainChords = audio.chordsPlayed();
        }

        processor->releaseResources();
        processor.reset();

        const auto cpu = [] (const Load& l)
        {
            return juce::String (l.messageThreadPercent, 2) + " % of one core (process " + juce::String (l.processPercent, 2) + " %)";
        };

        std::printf ("| measurement | result | goal |\n");
        std::printf ("|---|---|---|\n");
        std::printf ("| editor created to first paint, first in the process | %.1f ms | under 300 ms |\n", first);
        std::printf ("| editor created to first paint, again (median of %d; fastest %.1f, slowest %.1f) | %.1f ms | under 50 ms |\n",
                     reopenings, again.front(), again.back(), median);
        std::printf ("| message thread over %.0f s, no window open, idle | %s | no work from the plug-in |\n",
                     measuredSeconds, cpu (closed).toRawUTF8());
        std::printf ("| message thread's wake-ups (timer callbacks, other messages), no window open, idle | %.1f per second | 0 from the player |\n",
                     closed.wakeUpsPerSecond);
        std::printf ("| message thread over %.0f s, no window open yet, a chord every 100 ms (%d chords) | %s | as idle |\n",
                     measuredSeconds, closedChords, cpu (closedPlaying).toRawUTF8());
        std::printf ("| message thread's wake-ups, no window open yet, a chord every 100 ms | %.1f per second | 0 from the player |\n",
                     closedPlaying.wakeUpsPerSecond);
        std::printf ("| message thread over %.0f s, main page open, idle | %s | under 1 %% |\n",
                     measuredSeconds, cpu (idle).toRawUTF8());
        std::printf ("| pixels handed to the window's repaint, main page open, idle | %.0f per second | 0 |\n",
                     (double) idle.pixelsRepainted / measuredSeconds);
        std::printf ("| message thread's wake-ups, main page open, idle | %.1f per second | |\n", idle.wakeUpsPerSecond);
        for (size_t i = 0; i < played.size(); ++i)
        {
            const auto& p = played[i];
            const auto* name = sequences[i].name;
            std::printf ("| message thread over %.0f s, main page open, a chord every 100 ms, %s (%d chords) | %s | under 3 %%, at most twice idle |\n",
                         measuredSeconds, name, p.chords, cpu (p.load).toRawUTF8());
            std::printf ("| pixels handed to the window's repaint per chord, %s | %.0f | the changed keys and labels |\n",
                         name, p.chords > 0 ? (double) p.load.pixelsRepainted / p.chords : 0.0);
            std::printf ("| message thread's wake-ups, main page open, a chord every 100 ms, %s | %.1f per second | |\n",
                         name, p.load.wakeUpsPerSecond);
            std::printf ("| message thread per chord, stepped, %s (%d chords, %.1f frames each) | %.0f us | |\n",
                         name, p.stepped.chords, (double) p.stepped.frames / juce::jmax (1, p.stepped.chords), p.stepped.cpuMicrosecondsPerChord);
        }

        std::printf ("| message thread over %.0f s, window closed again, a chord every 100 ms (%d chords) | %s | as idle |\n",
                     measuredSeconds, closedAgainChords, cpu (closedAgain).toRawUTF8());
        std::printf ("| message thread's wake-ups, window closed again, a chord every 100 ms | %.1f per second | 0 from the player |\n",
                     closedAgain.wakeUpsPerSecond);
    }

    home.deleteRecursively();
    return result;
}
