#pragma once

#include <cstddef>

namespace testing_support
{

// Counts heap allocations and frees made on the calling thread while a scope is open.
// Test programs that use it replace the global operator new and delete.
class CountAllocations
{
public:
    CountAllocations();
    ~CountAllocations();

    size_t allocations() const;
    size_t frees() const;

private:
    size_t startAllocations, startFrees;
    bool wasCounting;
};

} // namespace testing_support
