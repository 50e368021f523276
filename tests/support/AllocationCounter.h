#pragma once

#include <cstddef>

namespace testing_support
{

// Counts heap allocations and frees made on the calling thread while a scope is open:
// operator new and delete, and also malloc, calloc, realloc and free (which JUCE's
// containers use) in every build but a ThreadSanitizer one, whose runtime owns those.
// Test programs that use it replace the global operator new and delete and the C
// allocation functions.
class CountAllocations
{
public:
    CountAllocations();

    // Counts only the calls made directly from the code of the loaded program or shared
    // library that holds the given address: a plug-in's own allocations, apart from its
    // host's on the same thread.
    explicit CountAllocations (const void* addressInModule);

    ~CountAllocations();

    size_t allocations() const;
    size_t frees() const;

    // Whether malloc, calloc, realloc and free are counted in this build.
    static bool countsCAllocations();

private:
    size_t startAllocations, startFrees;
    bool wasCounting;
    const void* previousLow;
    const void* previousHigh;
};

} // namespace testing_support
