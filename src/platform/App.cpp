#include "platform/App.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/ApplicationPause.h"
#include "platform/DataFolderLock.h"
#include "platform/DrawOrder.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/RigidBody2D.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace platform {
namespace {
App* currentApp = nullptr;
}

App::App(AppOptions options) : appOptions(std::move(options)) {
    if (currentApp) {
        Log::Error("a second App was created; the first one stays current");
    } else {
        currentApp = this;
    }
    Time::Reset();
    folder = ResolveDataFolder(appOptions.dataFolder);
    folderLock = std::make_unique<DataFolderLock>();
    if (!folderLock->Acquire(folder, folderProblem)) {
        folderIsInUse = true;
        Log::Error("the data folder {} cannot be used: {}", folder, folderProblem);
        return;
    }
    PreferenceStore::Get().Open(folder);
    mainCamera.SetScreenSize(appOptions.width, appOptions.height);
    renderer = Renderer::Create(
        {appOptions.headless, appOptions.width, appOptions.height, appOptions.title});
}

App::~App() {
    SceneManager::Get().Reset();
    RoutineRunner::Get().StopAll();
    TweenManager::Get().Reset();
    Input::Get().Reset();
    ApplicationPause::Reset();
    renderer.reset();
    // Whatever the game saved on its way out is on the disk before the program goes.
    PreferenceStore::Get().WaitForWrites();
    folderLock.reset();
    Time::Reset();
    if (currentApp == this) {
        currentApp = nullptr;
    }
}

App* App::Instance() {
    return currentApp;
}

float App::fixedStep() const {
    return 1.0f / static_cast<float>(Time::targetFrameRate());
}

void App::Frame(float seconds) {
    Frame(seconds, 1);
}

void App::Frame(double seconds, std::int64_t steps) {
    ++framesRunCount;
    Time::BeginFrame(seconds, steps);
    if (!Input::Get().BeginFrame(!appOptions.headless)) {
        quitRequested = true;
    }
    ApplicationPause::Dispatch();
    // The window may have been resized: the camera follows its drawable size (none while it is
    // minimised).
    if (renderer && renderer->width() > 0 && renderer->height() > 0) {
        mainCamera.SetScreenSize(renderer->width(), renderer->height());
    }
    SceneManager::Get().Update();
    // A fast-forward frame ends on the first step on which anything acts (or at its limit).
    // The tweens go through all its steps but the last before the objects' updates, so that
    // these see the tweens as they stood one step before the end, as they do frame by frame;
    // no tween ends within those steps, and the only ones that start there are alone on their
    // targets, so what they read at the start is what they would read on their own frame. No
    // tween callback reads the clock, which stands at the frame's end already.
    const double step = seconds / static_cast<double>(steps);
    if (steps > 1) {
        TweenManager::Get().Update(static_cast<float>(static_cast<double>(steps - 1) * step));
        for (std::int64_t i = 1; i < steps; ++i) {
            RigidBody2D::StepWorld(static_cast<float>(step));
        }
    }
    CollectIfChanged();
    // Updates may change the trees; this frame goes through the objects as collected. While
    // the trees stay as they were collected, every object of the list is still active and the
    // walk up its parents is left out.
    const std::vector<ObjectRef<>>& updated = activeList;
    auto stillActive = [this](const SceneObject& object) {
        return SceneObject::treeVersion() == activeListVersion || object.activeInHierarchy();
    };
    for (std::size_t i = 0, count = updated.size(); i < count && i < updated.size(); ++i) {
        const ObjectRef<> ref = updated[i];
        SceneObject* object = ref.Get();
        if (object && stillActive(*object)) {
            if (!object->started()) {
                object->RunStartIfNeeded();
                if (!ref.Get() || !stillActive(*object)) {
                    continue;
                }
            }
            object->Update();
        }
    }
    // With the trees as collected, every object of the list has run its Start.
    if (SceneObject::treeVersion() == activeListVersion) {
        hasUnstarted = false;
    }

    // Tweens step before routines resume, so a routine that waited as long as a tween runs sees
    // it finished. The last step is one step, for what a tween's end sets off.
    {
        const Time::StepView lastStep;
        TweenManager::Get().Update(static_cast<float>(step));
    }
    RoutineRunner::Get().RunFramePhase();
    // The physics world steps once per fixed step: the steps a fast-forward frame skipped
    // went before the updates (with the tweens'), its last one comes after the routines that
    // push the bodies, as on a frame of its own.
    RigidBody2D::StepWorld(static_cast<float>(step));

    if (appOptions.renderEveryFrame) {
        RenderNow();
    }
    RoutineRunner::Get().RunEndOfFramePhase();
    FlushDestroyed();
}

void App::CollectIfChanged() {
    // The active objects are collected again only when a tree has changed since the last
    // collection; in between, the list is the one a fresh walk would give.
    const std::uint64_t version = SceneObject::treeVersion();
    if (hasActiveList && activeListVersion == version) {
        return;
    }
    // An object that has started and whose Update is the empty one has nothing to do in a
    // frame: most of a board's objects are sprites and texts. The trees count such objects as
    // they change, so the walk goes only where there is something to update.
    collected.clear();
    SceneManager& scenes = SceneManager::Get();
    scenes.persistentRoot().CollectUpdating(collected);
    scenes.sceneRoot().CollectUpdating(collected);
    activeList.assign(collected.begin(), collected.end());
    // The few whose Update acts at times of their own, for fast-forward to ask.
    timedList.clear();
    hasUnstarted = false;
    for (SceneObject* object : collected) {
        if (object->reportsTimedUpdates()) {
            timedList.emplace_back(object);
        }
        hasUnstarted = hasUnstarted || !object->started();
    }
    activeListVersion = version;
    hasActiveList = true;
}

std::int64_t App::IdleStepsAhead(std::int64_t limit, std::int64_t untimed) {
    if (!appOptions.fastForward || limit <= 1 || !Input::Get().IsIdle() ||
        SceneManager::Get().isLoading()) {
        return 1;
    }
    // Objects that joined since the last frame start on the next one, which is a single step:
    // what their Start sets off is timed from then on. Otherwise a change of the trees costs
    // no frame of its own.
    CollectIfChanged();
    if (hasUnstarted) {
        return 1;
    }
    // The frame ends on the step of the wake-up (see Frame for what sees what on it). The same
    // tolerance as the waits and tweens themselves.
    const auto stepsTo = [this](double wake) {
        return std::ceil((wake - Time::time() - Time::tolerance) / fixedStep());
    };
    double drawingWake = std::numeric_limits<double>::infinity();
    double drawingTween = std::numeric_limits<double>::infinity();
    double wake = std::min(RoutineRunner::Get().NextWakeTime(&drawingWake),
                           TweenManager::Get().NextEventTime(&drawingTween));
    // The objects' times can only bring the wake-up nearer: a frame that is a single step
    // anyway need not ask them. The trees are as collected: every object of the list is there
    // and active.
    if (stepsTo(wake) > 1) {
        for (const ObjectRef<>& ref : timedList) {
            if (const SceneObject* object = ref.Get()) {
                wake = std::min(wake, object->NextTimedUpdate());
            }
        }
    }
    // What only draws does not end a frame while anything else is ahead; with nothing else
    // timed, the frames keep to its times, so that it falls no further behind.
    if (!std::isfinite(wake)) {
        wake = std::min(drawingWake, drawingTween);
    }
    if (!std::isfinite(wake)) {
        return untimed;
    }
    const double steps = stepsTo(wake);
    return steps < 1 ? 1 : static_cast<std::int64_t>(std::min<double>(steps, limit));
}

void App::StepFrames(int frames) {
    const double step = fixedStep();
    for (int i = 0; i < frames; ++i) {
        // With nothing timed ahead, what comes next comes from the caller: frame by frame.
        const std::int64_t steps = IdleStepsAhead(std::numeric_limits<std::int32_t>::max(), 1);
        Frame(static_cast<double>(steps) * step, steps);
    }
}

void App::Advance(double seconds) {
    const double step = fixedStep();
    auto remaining = static_cast<std::int64_t>(std::ceil(seconds / step - 1e-6));
    while (remaining > 0) {
        // Nothing the caller does can come before the time is up.
        const std::int64_t steps = IdleStepsAhead(remaining, remaining);
        Frame(static_cast<double>(steps) * step, steps);
        remaining -= steps;
    }
}

int App::Run() {
    Uint64 previous = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!quitRequested) {
        const double frameSeconds = 1.0 / Time::targetFrameRate();
        Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - previous) / frequency;
        if (elapsed < frameSeconds) {
            SDL_Delay(static_cast<Uint32>((frameSeconds - elapsed) * 1000));
            now = SDL_GetPerformanceCounter();
            elapsed = static_cast<double>(now - previous) / frequency;
        }
        previous = now;
        // A long stall (a dragged window, a debugger) counts as a few frames, not a jump.
        Frame(static_cast<float>(std::min(elapsed, 0.1)));
    }
    return 0;
}

void App::RenderNow() {
    if (renderer) {
        renderer->RenderFrame(CollectSceneObjects(), mainCamera);
    }
}

bool App::SaveScreenshot(const std::string& path) {
    if (!renderer) {
        return false;
    }
    if (!appOptions.renderEveryFrame) {
        RenderNow();
    }
    std::error_code error;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, error);
    }
    return renderer->SaveScreenshot(path);
}

bool App::HasDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing (offscreen, dummy): they
    // count only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const bool showsNothing = driver && (SDL_strcasecmp(driver, "offscreen") == 0 ||
                                         SDL_strcasecmp(driver, "dummy") == 0);
    const bool chosen = requested && driver && SDL_strcasecmp(requested, driver) == 0;
    const bool any = SDL_GetNumVideoDisplays() > 0 && (!showsNothing || chosen);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return any;
}

bool App::ShowAlert(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), message.c_str(),
                                    nullptr) == 0;
}

std::string App::ResolveDataFolder(const std::string& requested) {
    std::string chosen = requested;
    if (chosen.empty()) {
        if (const char* fromEnvironment = std::getenv("TARNWICK_DATA_DIR")) {
            chosen = fromEnvironment;
        }
    }
    if (chosen.empty()) {
        if (char* preferences = SDL_GetPrefPath("Tarnwick", "Tarnwick")) {
            chosen = preferences;
            SDL_free(preferences);
        } else {
            Log::Warning("no preference folder ({}); using the working folder", SDL_GetError());
            chosen = ".";
        }
    }
    std::error_code error;
    std::filesystem::create_directories(chosen, error);
    if (error) {
        Log::Error("cannot create the data folder {}: {}", chosen, error.message());
    }
    return chosen;
}

}  // namespace platform
