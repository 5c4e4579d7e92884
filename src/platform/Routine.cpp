#include "platform/Routine.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace platform {
namespace {
constexpr double kWaitTolerance = 1e-5;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) {
            handle.destroy();
        }
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) {
        handle.destroy();
    }
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
    if (RoutineRunner::IsStopping(caller)) {
        return std::noop_coroutine();
    }
    handle.promise().state = caller.promise().state;
    handle.promise().continuation = caller;
    return handle;
}

void Routine::await_resume() {
    if (handle && handle.promise().exception) {
        std::rethrow_exception(handle.promise().exception);
    }
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> finished) noexcept {
    if (auto caller = finished.promise().continuation) {
        return caller;
    }
    return std::noop_coroutine();
}

bool RoutineHandle::IsRunning() const {
    auto routine = state.lock();
    return routine && !routine->finished;
}

void RoutineHandle::Stop() const {
    if (auto routine = state.lock()) {
        RoutineRunner::Get().Stop(routine);
    }
}

bool RoutineHandle::await_suspend(Routine::Handle caller) const {
    if (!RoutineRunner::IsStopping(caller) && !IsRunning()) {
        return false;
    }
    RoutineRunner::Suspend(caller, RoutineWait::Routine);
    RoutineState* waiter = RoutineRunner::StateOf(caller);
    auto target = state.lock();
    if (waiter && target) {
        waiter->awaited = target;
        target->waiters.push_back(waiter->self);
    }
    return true;
}

void NextFrame::await_suspend(Routine::Handle caller) const {
    RoutineRunner::Suspend(caller, RoutineWait::NextFrame);
}

void NextAnimationFrame::await_suspend(Routine::Handle caller) const {
    RoutineRunner::Suspend(caller, RoutineWait::AnimationFrame);
}

void WaitForSeconds::await_suspend(Routine::Handle caller) const {
    RoutineRunner::Suspend(caller, RoutineWait::Seconds);
    if (RoutineState* state = RoutineRunner::StateOf(caller)) {
        state->wakeTime = Time::time() + seconds;
    }
}

bool WaitUntil::await_suspend(Routine::Handle caller) {
    if (!RoutineRunner::IsStopping(caller) && predicate()) {
        return false;
    }
    RoutineRunner::Suspend(caller, RoutineWait::Until);
    if (RoutineState* state = RoutineRunner::StateOf(caller)) {
        state->until = std::move(predicate);
    }
    return true;
}

bool WaitWhile::await_suspend(Routine::Handle caller) {
    if (!RoutineRunner::IsStopping(caller) && !predicate()) {
        return false;
    }
    RoutineRunner::Suspend(caller, RoutineWait::Until);
    if (RoutineState* state = RoutineRunner::StateOf(caller)) {
        state->until = [condition = std::move(predicate)] { return !condition(); };
    }
    return true;
}

void WaitForEndOfFrame::await_suspend(Routine::Handle caller) const {
    RoutineRunner::Suspend(caller, RoutineWait::EndOfFrame);
}

RoutineRunner& RoutineRunner::Get() {
    static RoutineRunner runner;
    return runner;
}

RoutineState* RoutineRunner::StateOf(Routine::Handle leaf) {
    return leaf.promise().state;
}

bool RoutineRunner::IsStopping(Routine::Handle leaf) {
    const RoutineState* state = leaf.promise().state;
    return state && state->stopRequested;
}

void RoutineRunner::Suspend(Routine::Handle leaf, RoutineWait wait) {
    RoutineState* state = leaf.promise().state;
    if (!state) {
        Log::Error("a routine waited without being started");
        return;
    }
    state->leaf = leaf;
    state->wait = wait;
    state->waitFrame = Time::frameCount();
    state->waitBegunAtEndOfFrame = Get().inEndOfFramePhase;
    state->until = nullptr;
    state->awaited.reset();
}

RoutineHandle RoutineRunner::Start(Routine routine, SceneObject* owner, std::string name) {
    if (!routine.IsValid()) {
        return {};
    }
    if (owner && !owner->activeInHierarchy()) {
        Log::Warning("routine {} not started: object {} is inactive", name, owner->name);
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->self = state;
    state->root = routine.Release();
    state->leaf = state->root;
    state->owner = owner;
    state->name = std::move(name);
    state->root.promise().state = state.get();
    routines.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void RoutineRunner::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->finished || state->running) {
        return;
    }
    if (state->stopRequested) {
        Finish(state);
        return;
    }
    state->running = true;
    state->wait = RoutineWait::None;
    state->leaf.resume();
    state->running = false;
    if (state->root.done() || state->stopRequested) {
        Finish(state);
    }
}

void RoutineRunner::Finish(const std::shared_ptr<RoutineState>& state) {
    if (state->finished) {
        return;
    }
    state->finished = true;
    if (state->root.done() && state->root.promise().exception) {
        try {
            std::rethrow_exception(state->root.promise().exception);
        } catch (const std::exception& error) {
            Log::Error("routine {} ended by an exception: {}", state->name, error.what());
        } catch (...) {
            Log::Error("routine {} ended by an exception", state->name);
        }
    }
    auto root = std::exchange(state->root, {});
    state->leaf = {};
    state->until = nullptr;
    state->awaited.reset();
    std::erase(routines, state);
    root.destroy();

    auto waiters = std::move(state->waiters);
    for (const auto& weakWaiter : waiters) {
        auto waiter = weakWaiter.lock();
        // A waiter that is being stopped in the same sweep (its owner going away) must not run
        // again: it would act for an object that is being deactivated or destroyed.
        if (waiter && !waiter->finished && !waiter->stopRequested &&
            waiter->wait == RoutineWait::Routine && waiter->awaited == state) {
            Resume(waiter);
        }
    }
}

void RoutineRunner::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished) {
        return;
    }
    if (state->running) {
        state->stopRequested = true;
        return;
    }
    Finish(state);
}

void RoutineRunner::StopWhere(const std::function<bool(const RoutineState&)>& matches) {
    // Every match is marked before any is finished, so that finishing one does not resume
    // another match that awaits it. Routines started meanwhile (by the destructors of the
    // stopped routines' locals) are swept in the next round; a running routine is only marked
    // and ends at its next wait.
    for (;;) {
        std::vector<std::shared_ptr<RoutineState>> matched;
        for (const auto& state : routines) {
            if (!state->finished && !state->stopRequested && matches(*state)) {
                matched.push_back(state);
            }
        }
        if (matched.empty()) {
            return;
        }
        for (const auto& state : matched) {
            state->stopRequested = true;
        }
        for (const auto& state : matched) {
            if (!state->running) {
                Finish(state);
            }
        }
    }
}

void RoutineRunner::StopNamed(SceneObject* owner, std::string_view name) {
    StopWhere(
        [&](const RoutineState& state) { return state.owner == owner && state.name == name; });
}

void RoutineRunner::StopAllOwnedBy(SceneObject* owner) {
    StopWhere([&](const RoutineState& state) { return state.owner == owner; });
}

void RoutineRunner::StopAllOwnedBy(const std::vector<const SceneObject*>& owners) {
    StopWhere([&](const RoutineState& state) {
        return std::find(owners.begin(), owners.end(), state.owner) != owners.end();
    });
}

void RoutineRunner::StopAll() {
    StopWhere([](const RoutineState&) { return true; });
}

int RoutineRunner::CountOwnedBy(const SceneObject* owner) const {
    return static_cast<int>(std::count_if(routines.begin(), routines.end(), [&](const auto& s) {
        return s->owner == owner && !s->finished && !s->stopRequested;
    }));
}

int RoutineRunner::Count() const {
    return static_cast<int>(routines.size());
}

bool RoutineRunner::IsWaitOver(RoutineState& state, bool endOfFrame) {
    const std::int64_t frame = Time::frameCount();
    if (endOfFrame) {
        return state.wait == RoutineWait::EndOfFrame &&
               (frame > state.waitFrame || !state.waitBegunAtEndOfFrame);
    }
    if (frame <= state.waitFrame) {
        return false;
    }
    switch (state.wait) {
        case RoutineWait::NextFrame:
        case RoutineWait::AnimationFrame:
            return true;
        case RoutineWait::Seconds:
            return Time::time() + kWaitTolerance >= state.wakeTime;
        case RoutineWait::Until:
            return IsConditionMet(state);
        case RoutineWait::Routine:
            return !state.awaited || state.awaited->finished;
        case RoutineWait::EndOfFrame:
        case RoutineWait::None:
            return false;
    }
    return false;
}

// The predicate's routine counts as running while it is asked: a predicate that stops its own
// routine (by destroying its owner, say) only marks it, since finishing it now would destroy
// the coroutine frame that the predicate's captures point into. A predicate that throws ends
// its routine like any other escaping exception.
bool RoutineRunner::IsConditionMet(RoutineState& state) {
    if (!state.until) {
        return true;
    }
    state.running = true;
    bool met = false;
    try {
        met = state.until();
    } catch (const std::exception& error) {
        Log::Error("routine {} ended by an exception in its wait condition: {}", state.name,
                   error.what());
        state.stopRequested = true;
    } catch (...) {
        Log::Error("routine {} ended by an exception in its wait condition", state.name);
        state.stopRequested = true;
    }
    state.running = false;
    return met;
}

double RoutineRunner::NextWakeTime() {
    const double now = Time::time();
    double earliest = std::numeric_limits<double>::infinity();
    for (const auto& state : routines) {
        if (state->finished || state->running) {
            continue;
        }
        if (state->stopRequested) {
            return now;
        }
        switch (state->wait) {
            case RoutineWait::Seconds:
                earliest = std::min(earliest, state->wakeTime);
                break;
            case RoutineWait::AnimationFrame:
                break;
            case RoutineWait::Until:
                if (IsConditionMet(*state)) {
                    return now;
                }
                break;
            case RoutineWait::Routine:
                if (!state->awaited || state->awaited->finished) {
                    return now;
                }
                break;
            case RoutineWait::NextFrame:
            case RoutineWait::EndOfFrame:
            case RoutineWait::None:
                return now;
        }
    }
    return earliest;
}

void RoutineRunner::RunPhase(bool endOfFrame) {
    inEndOfFramePhase = endOfFrame;
    // The phase goes through the routines as they stood when it began (those it resumes may
    // start or end others). The list it copies them into is kept from phase to phase, so that
    // a frame allocates none; a phase run from inside another gets a list of its own.
    static std::vector<std::shared_ptr<RoutineState>> spare;
    std::vector<std::shared_ptr<RoutineState>> snapshot = std::move(spare);
    snapshot.assign(routines.begin(), routines.end());
    for (const auto& state : snapshot) {
        if (state->finished || state->running) {
            continue;
        }
        const bool over = IsWaitOver(*state, endOfFrame);
        if (state->stopRequested) {
            Finish(state);
        } else if (over) {
            Resume(state);
        }
    }
    snapshot.clear();
    spare = std::move(snapshot);
    inEndOfFramePhase = false;
}

void RoutineRunner::RunFramePhase() {
    RunPhase(false);
}

void RoutineRunner::RunEndOfFramePhase() {
    RunPhase(true);
}

}  // namespace platform
