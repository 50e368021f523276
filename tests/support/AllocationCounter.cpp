#include "AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
    thread_local bool counting = false;
    thread_local size_t allocationCount = 0;
    thread_local size_t freeCount = 0;

    void* allocate (std::size_t size)
    {
        if (counting)
            ++allocationCount;

        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (counting)
            ++allocationCount;

        const auto align = std::max<std::size_t> ((std::size_t) alignment, sizeof (void*));
        void* p = nullptr;

        if (posix_memalign (&p, align, size == 0 ? align : size) == 0)
            return p;

        throw std::bad_alloc();
    }

    void release (void* p) noexcept
    {
        if (p != nullptr && counting)
            ++freeCount;

        std::free (p);
    }
}

void* operator new (std::size_t size)                                   { return allocate (size); }
void* operator new[] (std::size_t size)                                 { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept   { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void operator delete (void* p) noexcept                                 { release (p); }
void operator delete[] (void* p) noexcept                               { release (p); }
void operator delete (void* p, std::size_t) noexcept                    { release (p); }
void operator delete[] (void* p, std::size_t) noexcept                  { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept          { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept        { release (p); }

void* operator new (std::size_t size, std::align_val_t a)                                 { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)                               { return allocateAligned (size, a); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept   { try { return allocateAligned (size, a); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { try { return allocateAligned (size, a); } catch (...) { return nullptr; } }
void operator delete (void* p, std::align_val_t) noexcept                                 { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                               { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept                    { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept                  { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept          { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept        { release (p); }

namespace testing_support
{

CountAllocations::CountAllocations()
    : startAllocations (allocationCount), startFrees (freeCount), wasCounting (counting)
{
    counting = true;
}

CountAllocations::~CountAllocations()
{
    counting = wasCounting;
}

size_t CountAllocations::allocations() const { return allocationCount - startAllocations; }
size_t CountAllocations::frees() const       { return freeCount - startFrees; }

} // namespace testing_support
