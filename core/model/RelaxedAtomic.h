#pragma once

#include <atomic>

// A value that one thread may change while another reads it, and that can still be
// copied like a plain field. Loads and stores are relaxed: it carries a single value,
// not an ordering between values.
template <typename T>
class RelaxedAtomic
{
public:
    RelaxedAtomic() noexcept = default;
    RelaxedAtomic (T initial) noexcept : value (initial) {}
    RelaxedAtomic (const RelaxedAtomic& other) noexcept : value (other.load()) {}

    RelaxedAtomic& operator= (const RelaxedAtomic& other) noexcept { store (other.load()); return *this; }
    RelaxedAtomic& operator= (T newValue) noexcept                 { store (newValue); return *this; }

    operator T() const noexcept          { return load(); }
    T load() const noexcept              { return value.load (std::memory_order_relaxed); }
    void store (T newValue) noexcept     { value.store (newValue, std::memory_order_relaxed); }

private:
    std::atomic<T> value { T() };
};
