#pragma once

#include <cstdint>

namespace platform {

// The game clock. The App advances it once per frame; in tests the App runs on a virtual
// clock whose frames are a fixed step, so game seconds cost no real seconds.
class Time {
public:
    // Seconds of game time since the App started, at the start of the current frame.
    static double time() { return now; }
    // Seconds the current frame covers (one step's within a StepView).
    static float deltaTime() { return delta; }
    // Fixed steps the current frame stands for: 1, or more for a fast-forward frame, which
    // covers stepDeltaTime() that many times over (1 within a StepView).
    static std::int64_t frameSteps() { return steps; }
    static float stepDeltaTime() { return stepDelta; }

    // While it lives, the clock reads as on a frame of a single fixed step: deltaTime() is
    // stepDeltaTime() and frameSteps() 1. For what acts on the last step of a fast-forward
    // frame (a routine's wake-up, a tween's end, a figure's event), which frame by frame acts
    // on a frame of its own. With wholeFrame, it reads as the whole of the current frame
    // again (a routine that follows the clock over every step the frame covered).
    class [[nodiscard]] StepView {
    public:
        explicit StepView(bool wholeFrame = false);
        ~StepView();
        StepView(const StepView&) = delete;
        StepView& operator=(const StepView&) = delete;

    private:
        float savedDelta;
        std::int64_t savedSteps;
    };
    // Frames begun since the App started; the first frame is 1.
    static std::int64_t frameCount() { return frames; }
    // Waits and tweens count a time as come when the clock is within this of it, so that the
    // rounding of the summed steps does not cost a frame.
    static constexpr double tolerance = 1e-5;
    // Whether the clock has come to the given game time.
    static bool Reached(double gameTime) { return now + tolerance >= gameTime; }
    // Frames per second the App aims for (30 or 60).
    static int targetFrameRate() { return targetRate; }
    static void SetTargetFrameRate(int framesPerSecond);

    // Advances the clock by one frame of the given length (the App calls this). A frame that
    // stands for several fixed steps (fast-forward) counts as that many frames, so that frame
    // counts keep pace with the clock.
    static void BeginFrame(double seconds, std::int64_t frameSteps = 1);
    // Back to zero (a new App).
    static void Reset();

private:
    static inline double now = 0;
    // As the code that runs now reads them; the frame's own below.
    static inline float delta = 0;
    static inline std::int64_t steps = 1;
    static inline float frameDelta = 0;
    static inline std::int64_t frameStepCount = 1;
    static inline float stepDelta = 0;
    static inline std::int64_t frames = 0;
    static inline int targetRate = 60;
};

}  // namespace platform
