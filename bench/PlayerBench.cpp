// Measures the chord player block by block, driven as the audio processor drives it,
// and counts the heap allocations made on the audio-thread paths.

#include "core/model/ChordBank.h"
#include "core/audio/ChordPlayer.h"
#include "support/AllocationCounter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

//==============================================================================
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double budgetMs = 1000.0 * blockSize / sampleRate;                   // 10.67 ms
    // The player ages its queue in whole milliseconds, so 10.67 rounds to 11 and its clock runs
    // about 3 % ahead of real time: 20 blocks age the queue by 220 ms, not 213.
    const int32_t blockMs = (int32_t) std::lround (1000.0 / (sampleRate / blockSize)); // 11 ms

    constexpr int numChords = 96;
    constexpr int firstTriggerKey = 24;

    // 96 chords of 4 to 10 notes on keys 24 to 119, neighbouring chords sharing notes.
    std::shared_ptr<orvel::ChordBank> makeBank()
    {
        auto bank = std::make_shared<orvel::ChordBank> ("Bench", "bench");
        // The fixed seed gives the same chords in every run, so runs can be compared.
        juce::Random r (1234);

        for (int i = 0; i < numChords; ++i)
        {
            Chord chord;
            chord.name = "Chord " + juce::String (i);
            // The sizes cycle with the key: chord 0 has 4 notes, chord 6 has 10, chord 7 has 4
            // again. Any 7 neighbouring keys hold 49 notes together.
            const int count = 4 + i % 7;
            const int root = 36 + (i * 5) % 24;

            for (int n = 0; n < count; ++n)
                chord.addNote ((int8_t) juce::jlimit (0, 127, root + n * 3 + r.nextInt (3)));

            bank->addChord (chord, (uint8_t) (firstTriggerKey + i));
        }

        return bank;
    }

    // One scenario's samples, one entry per timed block, with the heap calls summed over those
    // blocks.
    struct Stats
    {
        const char* name = "";
        std::vector<double> blockMicros;
        long allocations = 0;
        long deallocations = 0;

        double mean() const
        {
            double sum = 0;
            for (auto t : blockMicros) sum += t;
            return blockMicros.empty() ? 0.0 : sum / (double) blockMicros.size();
        }

        // Takes p as a fraction and picks a sample by rank, without interpolating: with 2000
        // blocks, 0.99 gives index 1980 of the sorted copy. The clamp keeps p = 1 on the last
        // sample, and sorting a copy leaves the samples in playing order.
        double percentile (double p) const
        {
            if (blockMicros.empty())
                return 0.0;

            auto sorted = blockMicros;
            std::sort (sorted.begin(), sorted.end());
            return sorted[(size_t) std::min<double> ((double) sorted.size() - 1, p * (double) sorted.size())];
        }

        double max() const
        {
            return blockMicros.empty() ? 0.0 : *std::max_element (blockMicros.begin(), blockMicros.end());
        }
    };

    // Owns the one player that all scenarios share, so each scenario has to release its keys and
    // drain the queue before the next iteration starts.
    class Bench
    {
    public:
        Bench()
        {
            player.setChordBank (makeBank());
            player.strumDelayMs = 20;
            player.strumHumanize = 0.3;
            player.velocityLevel = 90;
            player.velocityHumanize = 12;
            player.setStrumDirection (0);   // random order: a new generator per chord
        }

        // One audio block as the processor runs it: pick up a new bank, age the queue,
        // hand over the block's keys, let out the due events. Timed and counted.
        void block (Stats& stats, const std::function<void()>& input)
        {
            // Made before the clock starts and read after it stops, so its own set-up is not
            // timed.
            testing_support::CountAllocations counter;
            const auto start = std::chrono::steady_clock::now();

            player.takePendingBank ([] (uint8_t) {});
            // Ageing comes before the input, so events queued by this block's keys are not aged
            // until the next block.
            player.ageQueue (blockMs);

            // An idle block passes an empty function, and calling one would throw.
            if (input)
                input();

            int n = 0;

            while (auto e = player.popDueEvent())
                sink += e->note + (n++);

            const auto end = std::chrono::steady_clock::now();

            // The counts are read before the sample is stored, so a growing vector is not charged
            // to the player. This matters for the release scenario, whose vector is not reserved.
            stats.allocations += (long) counter.allocations();
            stats.deallocations += (long) counter.frees();
            stats.blockMicros.push_back (std::chrono::duration<double, std::micro> (end - start).count());
        }

        // The same block, neither timed nor counted.
        void quietBlock (const std::function<void()>& input = {})
        {
            player.takePendingBank ([] (uint8_t) {});
            player.ageQueue (blockMs);

            if (input)
                input();

            while (auto e = player.popDueEvent())
                sink += e->note;

            // Delivered here because timed blocks leave it to the caller: it is not part of the
            // audio-thread work being measured.
            player.deliverAnnouncements();
        }

        // Runs untimed blocks until the queue is empty, 40 at most (440 ms of the player's clock),
        // so an event that stays queued cannot hang the benchmark. The final delivery happens even
        // if no block was needed.
        void settle()
        {
            for (int i = 0; i < 40 && player.getNumQueuedEvents() > 0; ++i)
                quietBlock();

            player.deliverAnnouncements();
        }

        void pressKeys (int first, int count)
        {
            for (int k = first; k < first + count; ++k)
                player.noteOn ((uint8_t) k);
        }

        void releaseKeys (int first, int count)
        {
            for (int k = first; k < first + count; ++k)
                player.noteOff ((uint8_t) k);
        }

        ChordPlayer player;
        long sink = 0;
    };

    // Runs the scenario and collects whatever blocks it times, which may be several per iteration.
    // The reserve allows 32 for each; the strum scenario uses the most, 25.
    template <typename Fn>
    Stats measure (const char* name, int iterations, Fn&& oneIteration)
    {
        Stats stats;
        stats.name = name;
        stats.blockMicros.reserve ((size_t) iterations * 32);

        for (int i = 0; i < iterations; ++i)
            oneIteration (stats);

        return stats;
    }
}

int main()
{
    Bench bench;
    // Done before the first scenario, so that taking over the bank is not counted as an idle
    // block.
    bench.quietBlock();   // picks up the bank

    constexpr int iterations = 2000;
    std::vector<Stats> results;

    // (a) Nothing queued, nothing played.
    results.push_back (measure ("(a) idle block", iterations, [&] (Stats& s)
    {
        bench.block (s, {});
        bench.player.deliverAnnouncements();
    }));

    // (b) One chord key pressed: the block that queues it and lets out its first note.
    results.push_back (measure ("(b) one chord press", iterations, [&] (Stats& s)
    {
        // One block is recorded per iteration, so the sample count steps through keys 30 to 37,
        // whose chords have 10, 4, 5, 6, 7, 8, 9 and 10 notes.
        const int key = firstTriggerKey + 6 + (s.blockMicros.size() % 8);   // 10-note chords among them
        bench.block (s, [&] { bench.player.noteOn ((uint8_t) key); });
        bench.quietBlock ([&] { bench.player.noteOff ((uint8_t) key); });
        bench.settle();
    }));

    // (c) 16 chords held while their strums play out: every block from the press on.
    results.push_back (measure ("(c) 16 held chords, strum", iterations / 10, [&] (Stats& s)
    {
        bench.block (s, [&] { bench.pressKeys (firstTriggerKey + 40, 16); });

        // With the press this makes 25 timed blocks per iteration, 5000 in all, so the figures mix
        // the costly press with the quieter blocks after it.
        for (int b = 0; b < 24; ++b)
            bench.block (s, {});

        bench.player.deliverAnnouncements();
        bench.quietBlock ([&] { bench.releaseKeys (firstTriggerKey + 40, 16); });
        bench.settle();
    }));

    // (d) 64 trigger keys pressed in one block.
    Stats releaseStats;
    releaseStats.name = "(e) release of 64 keys";

    results.push_back (measure ("(d) burst of 64 keys", iterations, [&] (Stats& s)
    {
        // Only the press is recorded in s, so the start moves up one key per iteration, through 24
        // to 55. The last key is at most 55 + 63 = 118, inside the bank's range. The 64 chords
        // hold 445 to 451 notes in total.
        const int first = firstTriggerKey + (int) (s.blockMicros.size() % 32);
        bench.block (s, [&] { bench.pressKeys (first, 64); });

        for (int b = 0; b < 20; ++b)     // let every strum finish
            bench.quietBlock();

        // (e) Releasing them, all sounding, in one block.
        bench.block (releaseStats, [&] { bench.releaseKeys (first, 64); });
        bench.settle();
    }));

    // Copied only now, because the burst scenario above fills it as it runs.
    results.push_back (releaseStats);

    std::printf ("Chord player, %d-sample blocks at %.0f Hz (%d ms per block in the player's clock)\n",
                 blockSize, sampleRate, (int) blockMs);
    std::printf ("Bank: %d chords of 4 to 10 notes; strum 20 ms, strum humanize 0.3, velocity humanize 12, random order\n\n",
                 numChords);
    std::printf ("%-28s %8s %11s %11s %11s %12s %8s\n", "scenario", "blocks", "mean (us)", "p99 (us)", "max (us)", "allocations", "frees");

    for (const auto& r : results)
        std::printf ("%-28s %8zu %11.2f %11.2f %11.2f %12ld %8ld\n", r.name, r.blockMicros.size(), r.mean(), r.percentile (0.99),
                     r.max(), r.allocations, r.deallocations);

    // Index 3 relies on the order of the calls above; a scenario inserted before the burst would
    // shift it.
    const auto& burst = results[3];
    std::printf ("\nReal-time budget of a %d-sample block at %.0f Hz: %.2f ms\n", blockSize, sampleRate, budgetMs);
    // The samples are in microseconds and the budget in milliseconds, hence the factor 1000: the 1
    // % goal is about 107 us per block.
    std::printf ("(d) burst of 64 keys: mean %.3f%%, p99 %.3f%%, max %.3f%% of the budget (goal: under 1%%)\n",
                 100.0 * burst.mean() / (budgetMs * 1000.0), 100.0 * burst.percentile (0.99) / (budgetMs * 1000.0),
                 100.0 * burst.max() / (budgetMs * 1000.0));

    long total = 0;
    for (const auto& r : results)
        total += r.allocations + r.deallocations;

    std::printf ("Allocations and frees on the audio-thread paths: %ld (goal: 0)\n", total);
    std::printf ("(checksum %ld)\n", bench.sink);
    return 0;
}
