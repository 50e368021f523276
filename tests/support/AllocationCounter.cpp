/*
 * Replaces the global operator new and delete and, where the build allows, the C allocation
 * functions, so that each call can be counted before it goes on to the real allocator. The
 * counters and the filter are thread-local: a CountAllocations scope notes the counters as it
 * opens, switches counting on and later reports the difference. A scope given an address first
 * looks up the loaded module holding it, and then only calls returning into that module's range
 * count. Scopes nest, each restoring the state it found, so they must close in reverse order on
 * the thread that opened them.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <link.h>
#include <new>

// The sanitizers' runtimes intercept the C allocation functions themselves; there only
// operator new and delete are counted.
#if defined (__SANITIZE_THREAD__) || defined (__SANITIZE_ADDRESS__)
 #define VORNORVEL_COUNT_C_ALLOCATIONS 0
#elif defined (__has_feature)
 #if __has_feature (thread_sanitizer) || __has_feature (address_sanitizer)
  #define VORNORVEL_COUNT_C_ALLOCATIONS 0
 #endif
#endif

#ifndef VORNORVEL_COUNT_C_ALLOCATIONS
 #define VORNORVEL_COUNT_C_ALLOCATIONS 1
#endif

#if VORNORVEL_COUNT_C_ALLOCATIONS
// glibc's own allocator, which the replacements below forward to.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void __libc_free (void*);
}
#endif

namespace
{
    // Zero-initialised, so usable from the first allocation of every thread.
    thread_local bool counting = false;
    // Running totals that no scope resets: a scope opened at 12 allocations that now reads 15
    // reports 3. That lets an outer scope include what an inner one counted.
    thread_local size_t allocationCount = 0;
    thread_local size_t freeCount = 0;

    // When set, only calls from code in [low, high) are counted.
    thread_local const void* low = nullptr;
    thread_local const void* high = nullptr;

    // Runs inside every replaced allocation function, so it must not allocate itself. A null low
    // means no filter; equal bounds match no caller.
    inline bool counts (const void* caller) noexcept
    {
        if (! counting)
            return false;

        return low == nullptr || (caller >= low && caller < high);
    }

    // Goes past the replaced malloc where there is one. Calling that from operator new would count
    // the same allocation twice, the second time with this file as the caller.
    inline void* rawMalloc (std::size_t size) noexcept
    {
       #if VORNORVEL_COUNT_C_ALLOCATIONS
        return __libc_malloc (size);
       #else
        return std::malloc (size);
       #endif
    }

    inline void rawFree (void* p) noexcept
    {
       #if VORNORVEL_COUNT_C_ALLOCATIONS
        __libc_free (p);
       #else
        std::free (p);
       #endif
    }

    void* allocate (std::size_t size, const void* caller)
    {
        // Counted before the attempt, so a failed allocation counts too.
        if (counts (caller))
            ++allocationCount;

        // malloc may return null for zero bytes, but operator new must return a non-null pointer,
        // so one byte is asked for instead.
        if (auto* p = rawMalloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment, const void* caller)
    {
        if (counts (caller))
            ++allocationCount;

        // posix_memalign accepts only multiples of the pointer size: with 8-byte pointers, an
        // alignment of 4 becomes 8. A size of zero is raised to one alignment unit, again for a
        // non-null pointer.
        const auto align = std::max<std::size_t> ((std::size_t) alignment, sizeof (void*));
        void* p = nullptr;

        if (posix_memalign (&p, align, size == 0 ? align : size) == 0)
            return p;

        throw std::bad_alloc();
    }

    // Serves the aligned deletes as well, since memory from posix_memalign is released with free.
    // Deleting null isn't counted, as nothing is freed.
    void release (void* p, const void* caller) noexcept
    {
        if (p != nullptr && counts (caller))
            ++freeCount;

        rawFree (p);
    }

    // Carries the address into findModule and the range back out. The bounds stay null when no
    // module holds the address.
    struct ModuleSearch
    {
        const void* address;
        const void* low = nullptr;
        const void* high = nullptr;
    };

    // The extent of the loaded segments of the program or library holding an address.
    int findModule (dl_phdr_info* info, size_t, void* data)
    {
        auto& search = *static_cast<ModuleSearch*> (data);
        const auto address = (uintptr_t) search.address;
        // Starts as an inverted range, so the first loadable segment sets both ends.
        uintptr_t first = UINTPTR_MAX, last = 0;
        bool holds = false;

        for (int i = 0; i < info->dlpi_phnum; ++i)
        {
            const auto& segment = info->dlpi_phdr[i];

            if (segment.p_type != PT_LOAD)
                continue;

            // Segment addresses are relative to where the module was loaded. With a base of
            // 0x1000, segments at 0 (size 0x200) and 0x1000 (size 0x300) span 0x1000 to 0x2300.
            // The address must lie within a segment, not in a gap between two.
            const auto start = (uintptr_t) info->dlpi_addr + (uintptr_t) segment.p_vaddr;
            const auto end = start + (uintptr_t) segment.p_memsz;
            first = std::min (first, start);
            last = std::max (last, end);
            holds = holds || (address >= start && address < end);
        }

        // Zero makes dl_iterate_phdr go on to the next module; the 1 returned below ends the
        // search.
        if (! holds)
            return 0;

        search.low = (const void*) first;
        search.high = (const void*) last;
        return 1;
    }
}

// A macro, because the return address has to be taken in the replaced function itself: in a helper
// it could point back into this file instead of the code that asked for memory.
#define VORNORVEL_CALLER __builtin_return_address (0)

void* operator new (std::size_t size)                                   { return allocate (size, VORNORVEL_CALLER); }
void* operator new[] (std::size_t size)                                 { return allocate (size, VORNORVEL_CALLER); }
// The nothrow forms share the throwing path and turn its exception into the null their callers
// expect.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept   { try { return allocate (size, VORNORVEL_CALLER); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size, VORNORVEL_CALLER); } catch (...) { return nullptr; } }
void operator delete (void* p) noexcept                                 { release (p, VORNORVEL_CALLER); }
void operator delete[] (void* p) noexcept                               { release (p, VORNORVEL_CALLER); }
void operator delete (void* p, std::size_t) noexcept                    { release (p, VORNORVEL_CALLER); }
void operator delete[] (void* p, std::size_t) noexcept                  { release (p, VORNORVEL_CALLER); }
void operator delete (void* p, const std::nothrow_t&) noexcept          { release (p, VORNORVEL_CALLER); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept        { release (p, VORNORVEL_CALLER); }

// Over-aligned types come through these overloads, which need the alignment passed on to the
// allocator.
void* operator new (std::size_t size, std::align_val_t a)                                 { return allocateAligned (size, a, VORNORVEL_CALLER); }
void* operator new[] (std::size_t size, std::align_val_t a)                               { return allocateAligned (size, a, VORNORVEL_CALLER); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept   { try { return allocateAligned (size, a, VORNORVEL_CALLER); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { try { return allocateAligned (size, a, VORNORVEL_CALLER); } catch (...) { return nullptr; } }
void operator delete (void* p, std::align_val_t) noexcept                                 { release (p, VORNORVEL_CALLER); }
void operator delete[] (void* p, std::align_val_t) noexcept                               { release (p, VORNORVEL_CALLER); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept                    { release (p, VORNORVEL_CALLER); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept                  { release (p, VORNORVEL_CALLER); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept          { release (p, VORNORVEL_CALLER); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept        { release (p, VORNORVEL_CALLER); }

#if VORNORVEL_COUNT_C_ALLOCATIONS
// The C allocation functions, replaced for the whole program (glibc lets a program do
// so); a plug-in loaded into the program uses these too.
extern "C"
{
    void* malloc (size_t size) noexcept
    {
        if (counts (VORNORVEL_CALLER))
            ++allocationCount;

        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size) noexcept
    {
        if (counts (VORNORVEL_CALLER))
            ++allocationCount;

        return __libc_calloc (count, size);
    }

    // Counts as one allocation and no free, whether the block moves, grows in place or shrinks:
    // growing a buffer three times adds three.
    void* realloc (void* p, size_t size) noexcept
    {
        if (counts (VORNORVEL_CALLER))
            ++allocationCount;

        return __libc_realloc (p, size);
    }

    void free (void* p) noexcept
    {
        if (p != nullptr && counts (VORNORVEL_CALLER))
            ++freeCount;

        __libc_free (p);
    }
}
#endif

namespace testing_support
{

CountAllocations::CountAllocations()
    : startAllocations (allocationCount), startFrees (freeCount), wasCounting (counting),
      previousLow (low), previousHigh (high)
{
    // Clears any filter of an enclosing scope, whose bounds were saved above, so calls from all
    // modules count here.
    low = high = nullptr;
    counting = true;
}

CountAllocations::CountAllocations (const void* addressInModule)
    : startAllocations (allocationCount), startFrees (freeCount), wasCounting (counting),
      previousLow (low), previousHigh (high)
{
    ModuleSearch search { addressInModule };
    dl_iterate_phdr (findModule, &search);

    // An address in no loaded module counts nothing rather than everything.
    low = search.low != nullptr ? search.low : (const void*) 1;
    // Both bounds become 1, an empty range. Null would mean no filter at all.
    high = search.high != nullptr ? search.high : (const void*) 1;
    counting = true;
}

// Puts back the enclosing scope's switch and filter. The counters keep their values, so that
// scope's difference stays right.
CountAllocations::~CountAllocations()
{
    counting = wasCounting;
    low = previousLow;
    high = previousHigh;
}

// Reads the calling thread's counter, so it makes sense only on the thread that opened the scope.
size_t CountAllocations::allocations() const { return allocationCount - startAllocations; }
size_t CountAllocations::frees() const       { return freeCount - startFrees; }

bool CountAllocations::countsCAllocations() { return VORNORVEL_COUNT_C_ALLOCATIONS != 0; }

} // namespace testing_support
