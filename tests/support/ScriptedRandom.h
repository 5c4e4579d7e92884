#pragma once

#include <cstdint>
#include <deque>

#include "platform/EngineRandom.h"

namespace testing_support {

// Hands out scripted picks ("index i of n") and counts every raw draw.
class ScriptedRandom : public platform::EngineRandom::RandomSource {
public:
    explicit ScriptedRandom(int* drawCount) : draws(drawCount) {}
    std::uint32_t NextUInt32() override {
        ++*draws;
        if (raws.empty()) {
            return 0;
        }
        const std::uint32_t raw = raws.front();
        raws.pop_front();
        return raw;
    }
    // The raw value that Range(0, n) turns into i.
    void Pick(int index, int count) {
        const std::uint64_t span = std::uint64_t{1} << 32;
        raws.push_back(static_cast<std::uint32_t>((index * span + count - 1) / count));
    }

private:
    int* draws;
    std::deque<std::uint32_t> raws;
};

}  // namespace testing_support
