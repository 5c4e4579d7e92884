#include "platform/Time.h"

namespace platform {

void Time::SetTargetFrameRate(int framesPerSecond) {
    targetRate = framesPerSecond > 0 ? framesPerSecond : 60;
}

void Time::BeginFrame(double seconds, std::int64_t steps) {
    delta = static_cast<float>(seconds);
    now += seconds;
    frames += steps > 0 ? steps : 1;
}

void Time::Reset() {
    now = 0;
    delta = 0;
    frames = 0;
}

}  // namespace platform
