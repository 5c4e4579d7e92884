#include "platform/BlockPool.h"

#include <array>
#include <new>

namespace platform::block_pool {
namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kLargestPooled = 4096;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};
// Trivially destructible, so that blocks given back while the program ends still find it.
constinit thread_local std::array<FreeBlock*, kLargestPooled / kStep> freeBlocks{};

}  // namespace

void* Take(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargestPooled) {
        return ::operator new(size);
    }
    const std::size_t index = (size - 1) / kStep;
    if (FreeBlock* block = freeBlocks[index]) {
        freeBlocks[index] = block->next;
        return block;
    }
    return ::operator new((index + 1) * kStep);
}

void Give(void* block, std::size_t size) noexcept {
    if (!block) {
        return;
    }
    if (!kPooled || size == 0 || size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    const std::size_t index = (size - 1) / kStep;
    freeBlocks[index] = new (block) FreeBlock{freeBlocks[index]};
}

}  // namespace platform::block_pool
