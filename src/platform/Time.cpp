/*
 * Keeps the game clock in static state that BeginFrame advances and StepView temporarily
 * overrides.
 */
#include "platform/Time.h"

namespace platform {

void Time::SetTargetFrameRate(int framesPerSecond) {
    targetRate = framesPerSecond > 0 ? framesPerSecond : 60;
}

void Time::BeginFrame(double seconds, std::int64_t frameSteps) {
    steps = frameSteps > 0 ? frameSteps : 1;
    delta = static_cast<float>(seconds);
    // A whole number of fixed steps divides back into the step exactly.
    stepDelta = static_cast<float>(seconds / static_cast<double>(steps));
    // This copy is untouched by a StepView, so a view made with wholeFrame inside another can
    // still bring back the full frame.
    frameDelta = delta;
    frameStepCount = steps;
    now += seconds;
    frames += steps;
}

void Time::Reset() {
    now = 0;
    delta = 0;
    steps = 1;
    stepDelta = 0;
    frameDelta = 0;
    frameStepCount = 1;
    frames = 0;
}

Time::StepView::StepView(bool wholeFrame) : savedDelta(delta), savedSteps(steps) {
    delta = wholeFrame ? frameDelta : stepDelta;
    steps = wholeFrame ? frameStepCount : 1;
}

// Restores what the constructor found, so nested views must end innermost first.
Time::StepView::~StepView() {
    delta = savedDelta;
    steps = savedSteps;
}

}  // namespace platform
