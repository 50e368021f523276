// Measures whole processBlock calls of the audio processor, as a host makes them, and
// counts the heap allocations made inside them. Runs with a home folder of its own.

#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"
#include "support/AllocationCounter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
    // One block lasts 512 / 48000 s, about 10.67 ms, so the runs of 20, 30 and 40 blocks further
    // down stand for about 213, 320 and 427 ms of playing time.
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int repetitions = 2000;

    struct Result
    {
        const char* name;
        double meanUs, p99Us, maxUs;
        size_t allocations;
    };

    struct Samples
    {
        std::vector<double> us;
        size_t allocations = 0;

        // Sorts the samples in place, so code that reads us.back() as the latest sample has to run
        // before this. There must be at least one sample, as size() - 1 wraps round at zero.
        Result summarise (const char* name)
        {
            std::sort (us.begin(), us.end());
            double total = 0.0;

            for (auto u : us)
                total += u;

            // With 2000 samples the index is 1980, which leaves 19 slower ones; with 200 it is
            // 198. The min keeps the index inside the vector.
            const auto p99 = us[std::min (us.size() - 1, (size_t) ((double) us.size() * 0.99))];
            return { name, total / (double) us.size(), p99, us.back(), allocations };
        }
    };

    // Runs and times one call, counting its allocations.
    void timeOnce (Samples& samples, const std::function<void()>& call)
    {
        // Declared outside the counting scope because it is stored after the counter is gone:
        // push_back may grow the vector, and that allocation must not be charged to the call.
        double us = 0.0;

        {
            testing_support::CountAllocations counter;
            const auto start = std::chrono::steady_clock::now();
            call();
            us = std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count();
            // Frees count as much as allocations, so a call has to leave the heap alone in both
            // directions to score zero.
            samples.allocations += counter.allocations() + counter.frees();
        }

        samples.us.push_back (us);
    }

    // Builds chords of 4 to 10 notes on consecutive keys. With 64 chords from key 40 the keys run
    // to 103 and the notes add up to 445.
    std::shared_ptr<orvel::ChordBank> makeBank (int numChords, int firstKey)
    {
        auto bank = std::make_shared<orvel::ChordBank> ("bench", "s");

        for (int i = 0; i < numChords; ++i)
        {
            Chord chord;
            chord.name = "c";

            // The modulo keeps the notes within 36 to 95: chord 6 has 10 notes, starting at 36 +
            // 30 = 66 and ending at 36 + 66 % 60 = 42.
            for (int n = 0; n < 4 + (i % 7); ++n)
                chord.addNote ((int8_t) (36 + (i * 5 + n * 4) % 60));

            bank->addChord (chord, (uint8_t) (firstKey + i));
        }

        return bank;
    }

    // Times `block` (one processBlock call) `repetitions` times; `prepare` runs before each
    // call, outside the measurement.
    Result measure (const char* name, const std::function<void()>& prepare, const std::function<void()>& block)
    {
        Samples samples;

        for (int i = 0; i < repetitions; ++i)
        {
            prepare();
            timeOnce (samples, block);
        }

        return samples.summarise (name);
    }

    // For blocks too short to time one by one: times batches of 1000 calls, each batch's
    // mean one sample.
    Result measureBatched (const char* name, const std::function<void()>& block)
    {
        constexpr int batch = 1000;
        Samples samples;

        // Gives 200 samples from 200,000 calls. The time is divided down to one call, so the
        // maximum is the slowest batch mean, while the allocation count stays a total.
        for (int i = 0; i < repetitions / 10; ++i)
        {
            timeOnce (samples, [&] { for (int j = 0; j < batch; ++j) block(); });
            samples.us.back() /= batch;
        }

        return samples.summarise (name);
    }
}

int main()
{
    // createTempFile merely picks an unused name. HOME has to point there before the first
    // getInstance call, since the OrvelApp constructor loads the settings.
    auto home = juce::File::createTempFile ("vornorvel-bench-home");
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");

    std::vector<Result> results;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        auto& app = OrvelApp::getInstance();

        {
            const juce::ScopedLock sl (app.listLock);
            ChordBankResponse first, second;
            // Two equal banks, so that switching either way asks for the same work, and indices 0
            // and 1 both exist in the history.
            first.bank = makeBank (64, 40);
            second.bank = makeBank (64, 40);
            app.chordBankHistory = { first, second };
        }

        VornorvelAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.player.strumDelayMs = 20;
        processor.player.strumHumanize = 0.3;
        processor.player.velocityHumanize = 10;

        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (2048);   // what JUCE's VST3 wrapper reserves for its buffer

        auto process = [&] { processor.processBlock (audio, midi); };

        // A host hands over a buffer with something in it each block (JUCE skips clearing a
        // buffer it knows to be clear) and an empty MIDI buffer: do the same in both.
        results.push_back (measureBatched ("clear the buffer only (reference)", [&] { audio.setNotClear(); midi.clear(); audio.clear(); }));

        auto thruInput = [&]
        {
            midi.clear();

            for (int i = 0; i < 8; ++i)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60 + i, (uint8_t) 100), i * 60);
        };

        processor.setStateInformation ("\0\0\0\0\0\0\0\0", 8);
        // Runs untimed, so that whatever the first block after a state change costs stays out of
        // the samples.
        process();
        results.push_back (measure ("thru, no bank, 8 notes", thruInput, process));

        processor.selectHistoryBank (0);
        midi.clear();
        process();
        results.push_back (measureBatched ("idle block with a bank", [&] { audio.setNotClear(); midi.clear(); process(); }));

        // Covers keys 40 to 103, the same range makeBank assigned, so each note-on meets a chord.
        auto pressAll = [&]
        {
            midi.clear();

            for (int key = 40; key < 104; ++key)
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (uint8_t) 100), 0);
        };

        auto releaseAll = [&]
        {
            midi.clear();

            for (int key = 40; key < 104; ++key)
                midi.addEvent (juce::MidiMessage::noteOff (1, key), 0);
        };

        // Each burst is measured from a quiet player: release and let everything out first.
        auto quiet = [&]
        {
            releaseAll();
            process();

            for (int i = 0; i < 30; ++i)
            {
                // Clearing first keeps the releases from being handed over again; 30 blocks give
                // the player 320 ms to run out.
                midi.clear();
                process();
            }
        };

        results.push_back (measure ("burst: 64 chords pressed in one block", [&] { quiet(); pressAll(); }, process));

        {
            // Every block of a burst's strum window: the 40 blocks (427 ms) after the
            // burst, in which its strummed notes fall due.
            Samples window, wholeWindows;

            for (int i = 0; i < repetitions / 4; ++i)
            {
                quiet();
                pressAll();
                process();

                double total = 0.0;

                for (int b = 0; b < 40; ++b)
                {
                    midi.clear();
                    timeOnce (window, process);
                    total += window.us.back();
                }

                wholeWindows.us.push_back (total);
            }

            // The sums were pushed without timeOnce, so the count is copied by hand. It enters the
            // final total twice, which makes no difference to a test against zero.
            wholeWindows.allocations = window.allocations;
            results.push_back (window.summarise ("strum window: each of 40 blocks after it"));
            results.push_back (wholeWindows.summarise ("strum window: the 40 blocks together"));
        }

        results.push_back (measure ("releasing 64 held chords", [&] { quiet(); pressAll(); process(); for (int i = 0; i < 20; ++i) { midi.clear(); process(); } releaseAll(); }, process));

        // Bank 0 is current here, so starting with 1 makes the first selection a real change, and
        // flipping gives 1, 0, 1, 0. The MIDI is cleared last, so the timed block gets no events.
        int next = 1;
        results.push_back (measure ("bank change with 64 chords held",
                                    [&] { quiet(); pressAll(); process(); processor.selectHistoryBank ((uint64_t) next); next = 1 - next; midi.clear(); },
                                    process));
    }

    home.deleteRecursively();

    const double budgetUs = blockSize * 1.0e6 / sampleRate;
    std::printf ("processBlock, %d samples at %.0f Hz (real-time budget %.1f us), %d runs each\n\n", blockSize, sampleRate, budgetUs, repetitions);
    std::printf ("%-42s %10s %10s %10s %8s %12s\n", "scenario", "mean us", "p99 us", "max us", "budget", "allocations");

    for (const auto& r : results)
        std::printf ("%-42s %10.2f %10.2f %10.2f %7.3f%% %12zu\n", r.name, r.meanUs, r.p99Us, r.maxUs, 100.0 * r.meanUs / budgetUs, r.allocations);

    // Each prefix used below must match a scenario name, because the result of find_if is
    // dereferenced straight away; rename both together.
    auto row = [&] (const char* prefix) -> const Result&
    {
        return *std::find_if (results.begin(), results.end(), [prefix] (const Result& r) { return juce::String (r.name).startsWith (prefix); });
    };

    // The reference must stay the first scenario pushed: this line and the total below, which
    // starts at index 1, rely on it.
    const auto& reference = results.front();
    const auto& idle = row ("idle block");
    const auto releaseToBurst = row ("releasing").meanUs / row ("burst").meanUs;
    std::printf ("\nidle block / clearing the buffer: %.2fx\n", idle.meanUs / reference.meanUs);
    std::printf ("releasing 64 held chords / burst: %.2f (at most 0.20)\n", releaseToBurst);

    size_t totalAllocations = 0;

    for (size_t i = 1; i < results.size(); ++i)
        totalAllocations += results[i].allocations;

    // Exit status 0 needs both conditions; the idle ratio is printed but decides nothing.
    return totalAllocations == 0 && releaseToBurst <= 0.2 ? 0 : 1;
}
