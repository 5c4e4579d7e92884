#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "support/Harness.h"

namespace testing_support {

// Steps frames until the condition holds. A local server answers on its own thread, so real
// time passes too, bounded by the requests' own time-outs and by realSeconds.
inline bool StepUntilServed(Harness& h, const std::function<bool()>& condition,
                            double realSeconds = 20) {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<int>(realSeconds * 1000));
    while (!condition() && std::chrono::steady_clock::now() < end) {
        h.StepFrames(1);
        std::this_thread::yield();
    }
    return condition();
}

}  // namespace testing_support
