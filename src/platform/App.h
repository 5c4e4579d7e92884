#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Renderer.h"
#include "platform/SceneObject.h"

namespace platform {

class DataFolderLock;

struct AppOptions {
    // No window: frames are drawn into a surface (screenshots) and the clock is virtual.
    bool headless = false;
    int width = 720;
    int height = 1280;
    std::string title = "Tarnwick";
    // Where preferences and other files of the player live; empty for the default folder.
    std::string dataFolder;
    // Draw every frame. Tests turn it off: they draw only for a screenshot or RenderNow, since
    // a software frame costs more than the game logic of the frame.
    bool renderEveryFrame = true;
    // Headless runs of whole games: while no input is pending, a fixed-step frame moves the
    // clock straight on to the next wake-up of a routine, the next start or end of a tween or
    // the next timed act of an object's Update (SceneObject::NextTimedUpdate), in whole fixed
    // steps. Routines, tweens and such objects see the times they would see frame by frame,
    // so the rules play out the same; the frames in between, in which nothing would happen,
    // are skipped. Only for code that waits on the clock, not on the frames themselves.
    bool fastForward = false;
};

// The main loop. One frame: the clock, input, the scene loader, every active object's Update,
// tweens, routines, rendering, end-of-frame routines, then the objects destroyed this frame.
// A fast-forward frame of several steps moves the tweens through all of them but the last
// before the updates, and through the last one after them.
class App {
public:
    explicit App(AppOptions appOptions);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Instance();

    // False when no renderer could be made (the reason has been logged), or when the data
    // folder is another copy's.
    bool ok() const { return renderer != nullptr && !folderIsInUse; }
    // Another copy of the game holds the data folder: this one touched none of its files and
    // must not run.
    bool dataFolderInUse() const { return folderIsInUse; }
    // Why the data folder could not be taken; empty when it was.
    const std::string& dataFolderProblem() const { return folderProblem; }

    // One frame covering the given seconds of game time.
    void Frame(float seconds);
    // Frames at the fixed step of the target frame rate: the virtual clock of tests. With
    // fast-forward each of them may skip on over the idle steps after it.
    void StepFrames(int frames);
    // As many fixed-step frames as it takes for the given game time to pass (fewer with
    // fast-forward; the clock ends at the same time).
    void Advance(double seconds);
    // The real-time loop at the target frame rate, until Quit or the window closes.
    int Run();
    void Quit() { quitRequested = true; }

    float fixedStep() const;
    // Frames the loop has run: a fast-forward frame counts once, however many steps it covers.
    std::int64_t framesRun() const { return framesRunCount; }
    const AppOptions& options() const { return appOptions; }
    const std::string& dataFolder() const { return folder; }
    Camera& camera() { return mainCamera; }
    Renderer* GetRenderer() { return renderer.get(); }
    // Draws the scene as it stands into the renderer's frame.
    void RenderNow();
    bool SaveScreenshot(const std::string& path);

    // The player's data folder: the given one, else TARNWICK_DATA_DIR, else the platform's
    // preference folder for this game (created when missing).
    static std::string ResolveDataFolder(const std::string& requested);
    // Whether a window could be opened here.
    static bool HasDisplay();
    // The system's message box with one OK button; false when none could be shown.
    static bool ShowAlert(const std::string& title, const std::string& message);

private:
    void Frame(double seconds, std::int64_t steps);
    // How many fixed steps the next frame may cover: 1 unless fast-forward finds nothing to do
    // before then, at most limit; untimed when nothing is timed at all.
    std::int64_t IdleStepsAhead(std::int64_t limit, std::int64_t untimed);
    // Collects the objects to update afresh when the trees have changed since the last time.
    void CollectIfChanged();

    AppOptions appOptions;
    // The active objects of both trees that update, in tree order, as of activeListVersion.
    std::vector<ObjectRef<>> activeList;
    // Those of activeList that report timed updates (SceneObject::NextTimedUpdate).
    std::vector<ObjectRef<>> timedList;
    // Kept from frame to frame, so that collecting allocates nothing.
    std::vector<SceneObject*> collected;
    std::uint64_t activeListVersion = 0;
    bool hasActiveList = false;
    // Some object of activeList has not run its Start yet.
    bool hasUnstarted = false;
    std::string folder;
    // Held for the App's life, so that a second copy of the game leaves the folder alone.
    std::unique_ptr<DataFolderLock> folderLock;
    bool folderIsInUse = false;
    std::string folderProblem;
    std::unique_ptr<Renderer> renderer;
    Camera mainCamera;
    bool quitRequested = false;
    std::int64_t framesRunCount = 0;
};

}  // namespace platform
