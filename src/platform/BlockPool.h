#pragma once

// Free lists of small blocks of memory by size, for what the engine makes and drops many times
// a frame (routine frames and states, tweens and their drivers): a block that is given back
// goes to the next request of about its size instead of to the heap. One set of lists per
// thread, kept for the thread's life; large blocks, and every block under AddressSanitizer
// (which should see each one come and go), come from the heap.

#include <cstddef>

namespace platform::block_pool {

void* Take(std::size_t size);
// Gives back a block of Take with the same size.
void Give(void* block, std::size_t size) noexcept;

// An allocator on the lists, for std::allocate_shared and containers.
template <typename T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
    T* allocate(std::size_t count) { return static_cast<T*>(Take(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { Give(block, count * sizeof(T)); }
    template <typename U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace platform::block_pool
