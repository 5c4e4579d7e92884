#include "platform/Routine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/BlockPool.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace platform {
void* Routine::promise_type::operator new(std::size_t size) {
    return block_pool::Take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    block_pool::Give(frame, size);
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
    if (RoutineState* state = RoutineRunner::StateOf(caller)) {
        state->wakeTime = until;
    }
}

void WaitForSeconds::await_suspend(Routine::Handle caller) const {
    RoutineRunner::Suspend(caller, RoutineWait::Seconds);
    if (RoutineState* state = RoutineRunner::StateOf(caller)) {
        state->wakeTime = (state->onlyDraws ? state->resumedAt : Time::time()) + seconds;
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

void WaitUntilStopped::await_suspend(Routine::Handle caller) const {
    RoutineRunner::Suspend(caller, RoutineWait::Stopped);
}

constinit RoutineRunner RoutineRunner::instance;

RoutineRunner& RoutineRunner::Get() {
    return instance;
}

RoutineState* RoutineRunner::StateOf(Routine::Handle leaf) {
    return leaf.promise().state;
}

bool RoutineRunner::IsStopping(Routine::Handle leaf) {
    const RoutineState* state = leaf.promise().state;
    return state && state->stopRequested;
}

void RoutineRunner::SetWait(RoutineState& state, RoutineWait wait) {
    if (!state.finished) {
        endOfFrameWaits += (wait == RoutineWait::EndOfFrame ? 1 : 0) -
                           (state.wait == RoutineWait::EndOfFrame ? 1 : 0);
    }
    state.wait = wait;
}

void RoutineRunner::MarkStopping(RoutineState& state) {
    if (!state.stopRequested && !state.finished) {
        ++stopsPending;
    }
    state.stopRequested = true;
}

void RoutineRunner::File(RoutineState& state) {
    SceneObject* owner = state.owner;
    state.filed = true;
    state.ownerPrev = owner->lastOwnedRoutine;
    state.ownerNext = nullptr;
    if (owner->lastOwnedRoutine) {
        owner->lastOwnedRoutine->ownerNext = &state;
    } else {
        owner->firstOwnedRoutine = &state;
    }
    owner->lastOwnedRoutine = &state;
    owner->CountRoutines(1);
}

void RoutineRunner::Unfile(RoutineState& state) {
    if (!state.filed) {
        return;
    }
    SceneObject* owner = state.owner;
    (state.ownerPrev ? state.ownerPrev->ownerNext : owner->firstOwnedRoutine) = state.ownerNext;
    (state.ownerNext ? state.ownerNext->ownerPrev : owner->lastOwnedRoutine) = state.ownerPrev;
    state.ownerPrev = state.ownerNext = nullptr;
    state.filed = false;
    owner->CountRoutines(-1);
}

void RoutineRunner::Suspend(Routine::Handle leaf, RoutineWait wait) {
    RoutineState* state = leaf.promise().state;
    if (!state) {
        Log::Error("a routine waited without being started");
        return;
    }
    RoutineRunner& runner = Get();
    state->leaf = leaf;
    runner.SetWait(*state, wait);
    state->waitFrame = Time::frameCount();
    state->waitBegunAtEndOfFrame = runner.inEndOfFramePhase;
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
    if (busy == 0 && routines.size() >= 32 &&
        routines.size() > 2 * static_cast<std::size_t>(live)) {
        Compact();
    }
    auto state = std::allocate_shared<RoutineState>(block_pool::Allocator<RoutineState>{});
    state->self = state;
    state->root = routine.Release();
    state->leaf = state->root;
    state->owner = owner;
    state->onlyDraws = owner && owner->onlyDraws();
    state->name = std::move(name);
    state->sequence = ++startCount;
    state->root.promise().state = state.get();
    if (owner) {
        File(*state);
    }
    routines.push_back(state);
    ++live;
    Resume(*state);
    return RoutineHandle(state);
}

void RoutineRunner::Resume(RoutineState& state) {
    if (state.finished || state.running) {
        return;
    }
    if (state.stopRequested) {
        Finish(state);
        return;
    }
    ++busy;
    state.running = true;
    state.resumedAt = ActingTimeOnResume(state);
    RoutineState* const outer = std::exchange(acting, &state);
    // A routine that follows the clock takes in every step the frame covered; any other comes
    // to act on the frame's last step, as it does on a frame of its own frame by frame, and
    // reads the time of one step.
    const Time::StepView view(state.wait == RoutineWait::AnimationFrame);
    SetWait(state, RoutineWait::None);
    state.leaf.resume();
    state.running = false;
    // Those it wakes by ending act at its time.
    if (state.root.done() || state.stopRequested) {
        Finish(state);
    }
    acting = outer;
    --busy;
}

double RoutineRunner::ActingTime() const {
    return acting ? acting->resumedAt : Time::time();
}

double RoutineRunner::ActingTimeOnResume(const RoutineState& state) const {
    const double now = Time::time();
    if (!state.onlyDraws) {
        return now;
    }
    // A timed wait that a fast-forward frame went past ended on the first step at or after
    // its time, where it would have resumed frame by frame: its next waits are timed from
    // there, so that the frames fast-forward leaves out do not add up to a later schedule.
    const double step = Time::stepDeltaTime();
    if (state.wait == RoutineWait::Seconds && step > 0) {
        const double stepsLate = std::floor((now + Time::tolerance - state.wakeTime) / step);
        return stepsLate > 0 ? now - stepsLate * step : now;
    }
    // Started, or woken by the end of another routine, from one that is behind its time.
    return acting && acting->onlyDraws ? std::min(now, acting->resumedAt) : now;
}

void RoutineRunner::Finish(RoutineState& state) {
    if (state.finished) {
        return;
    }
    ++busy;
    SetWait(state, RoutineWait::None);
    if (state.stopRequested) {
        --stopsPending;
    }
    state.finished = true;
    --live;
    Unfile(state);
    if (state.root.done() && state.root.promise().exception) {
        try {
            std::rethrow_exception(state.root.promise().exception);
        } catch (const std::exception& error) {
            Log::Error("routine {} ended by an exception: {}", state.name, error.what());
        } catch (...) {
            Log::Error("routine {} ended by an exception", state.name);
        }
    }
    auto root = std::exchange(state.root, {});
    state.leaf = {};
    state.until = nullptr;
    state.awaited.reset();
    root.destroy();

    auto waiters = std::move(state.waiters);
    for (const auto& weakWaiter : waiters) {
        auto waiter = weakWaiter.lock();
        // A waiter that is being stopped in the same sweep (its owner going away) must not run
        // again: it would act for an object that is being deactivated or destroyed.
        if (waiter && !waiter->finished && !waiter->stopRequested &&
            waiter->wait == RoutineWait::Routine && waiter->awaited.get() == &state) {
            Resume(*waiter);
        }
    }
    --busy;
}

void RoutineRunner::Compact() {
    if (busy == 0 && routines.size() > static_cast<std::size_t>(live)) {
        std::erase_if(routines, [](const auto& state) { return state->finished; });
    }
}

void RoutineRunner::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished) {
        return;
    }
    if (state->running) {
        MarkStopping(*state);
        return;
    }
    Finish(*state);
}

void RoutineRunner::StopGathered(const std::function<void(Matches&)>& gather) {
    // Every match is marked before any is finished, so that finishing one does not resume
    // another match that awaits it. Routines started meanwhile (by the destructors of the
    // stopped routines' locals) are swept in the next round; a running routine is only marked
    // and ends at its next wait.
    ++busy;
    for (;;) {
        Matches matched;
        gather(matched);
        if (matched.empty()) {
            break;
        }
        std::sort(matched.begin(), matched.end(),
                  [](const auto& a, const auto& b) { return a->sequence < b->sequence; });
        for (const auto& state : matched) {
            MarkStopping(*state);
        }
        for (const auto& state : matched) {
            if (!state->running) {
                Finish(*state);
            }
        }
    }
    --busy;
}

namespace {

bool Stoppable(const RoutineState& state) {
    return !state.finished && !state.stopRequested;
}

// The stoppable routines of one owner, in the order they were started.
template <typename Matches, typename Filter>
void GatherOwned(const SceneObject& owner, Matches& out, const Filter& filter) {
    for (RoutineState* state = owner.firstOwnedRoutine; state; state = state->ownerNext) {
        if (Stoppable(*state) && filter(*state)) {
            out.push_back(state->self.lock());
        }
    }
}

template <typename Matches>
void GatherSubtree(const SceneObject& object, bool selfActiveOnly, Matches& out) {
    if (object.routinesInSubtree() == 0) {
        return;
    }
    GatherOwned(object, out, [](const RoutineState&) { return true; });
    for (const auto& child : object.children()) {
        if (!selfActiveOnly || child->activeSelf()) {
            GatherSubtree(*child, selfActiveOnly, out);
        }
    }
}

}  // namespace

void RoutineRunner::StopNamed(SceneObject* owner, std::string_view name) {
    if (!owner) {
        StopGathered([&](Matches& out) {
            for (const auto& state : routines) {
                if (Stoppable(*state) && !state->owner && state->name == name) {
                    out.push_back(state);
                }
            }
        });
        return;
    }
    if (!owner->firstOwnedRoutine) {
        return;
    }
    StopGathered([&](Matches& out) {
        GatherOwned(*owner, out, [&](const RoutineState& state) { return state.name == name; });
    });
}

void RoutineRunner::StopAllOwnedBy(SceneObject* owner) {
    if (!owner) {
        StopGathered([&](Matches& out) {
            for (const auto& state : routines) {
                if (Stoppable(*state) && !state->owner) {
                    out.push_back(state);
                }
            }
        });
        return;
    }
    if (!owner->firstOwnedRoutine) {
        return;
    }
    StopGathered(
        [&](Matches& out) { GatherOwned(*owner, out, [](const RoutineState&) { return true; }); });
}

void RoutineRunner::StopAllOwnedBy(const std::vector<const SceneObject*>& owners) {
    StopGathered([&](Matches& out) {
        for (const auto& state : routines) {
            if (Stoppable(*state) &&
                std::find(owners.begin(), owners.end(), state->owner) != owners.end()) {
                out.push_back(state);
            }
        }
    });
}

void RoutineRunner::StopSubtree(const SceneObject& top, bool selfActiveOnly) {
    if (top.routinesInSubtree() == 0) {
        return;
    }
    StopGathered([&](Matches& out) { GatherSubtree(top, selfActiveOnly, out); });
}

void RoutineRunner::StopAll() {
    StopGathered([&](Matches& out) {
        for (const auto& state : routines) {
            if (Stoppable(*state)) {
                out.push_back(state);
            }
        }
    });
}

void RoutineRunner::ForgetOwner(SceneObject* owner) {
    while (RoutineState* state = owner->firstOwnedRoutine) {
        Unfile(*state);
        state->owner = nullptr;
    }
}

int RoutineRunner::CountOwnedBy(const SceneObject* owner) const {
    int count = 0;
    if (!owner) {
        for (const auto& state : routines) {
            count += !state->owner && Stoppable(*state) ? 1 : 0;
        }
        return count;
    }
    for (const RoutineState* state = owner->firstOwnedRoutine; state; state = state->ownerNext) {
        count += Stoppable(*state) ? 1 : 0;
    }
    return count;
}

int RoutineRunner::Count() const {
    return live;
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
            return Time::Reached(state.wakeTime);
        case RoutineWait::Until:
            return IsConditionMet(state);
        case RoutineWait::Routine:
            return !state.awaited || state.awaited->finished;
        case RoutineWait::EndOfFrame:
        case RoutineWait::Stopped:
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
    ++busy;
    state.running = true;
    bool met = false;
    try {
        met = state.until();
    } catch (const std::exception& error) {
        Log::Error("routine {} ended by an exception in its wait condition: {}", state.name,
                   error.what());
        MarkStopping(state);
    } catch (...) {
        Log::Error("routine {} ended by an exception in its wait condition", state.name);
        MarkStopping(state);
    }
    state.running = false;
    --busy;
    return met;
}

double RoutineRunner::NextWakeTime(double* drawingWake) {
    const double now = Time::time();
    double earliest = std::numeric_limits<double>::infinity();
    double drawing = std::numeric_limits<double>::infinity();
    // A condition asked here may start or stop routines: the list is gone through by index,
    // as it stood, and stays as it is meanwhile.
    ++busy;
    const auto wake = [&]() -> double {
        for (std::size_t i = 0, count = routines.size(); i < count; ++i) {
            RoutineState* state = routines[i].get();
            if (state->finished || state->running) {
                continue;
            }
            if (state->stopRequested) {
                return now;
            }
            // What only draws resumes on whichever frame runs after its time: nothing of the
            // rest of the game waits for it (unless a routine awaits its end).
            if (state->onlyDraws && state->waiters.empty()) {
                switch (state->wait) {
                    case RoutineWait::Seconds:
                    case RoutineWait::AnimationFrame:
                        drawing = std::min(drawing, state->wakeTime);
                        continue;
                    case RoutineWait::NextFrame:
                        drawing = now;
                        continue;
                    case RoutineWait::Until:
                    case RoutineWait::Stopped:
                        continue;
                    case RoutineWait::Routine:
                    case RoutineWait::EndOfFrame:
                    case RoutineWait::None:
                        break;
                }
            }
            switch (state->wait) {
                case RoutineWait::Seconds:
                case RoutineWait::AnimationFrame:
                    earliest = std::min(earliest, state->wakeTime);
                    break;
                case RoutineWait::Stopped:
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
    }();
    --busy;
    Compact();
    if (drawingWake) {
        *drawingWake = drawing;
    }
    return wake;
}

void RoutineRunner::RunPhase(bool endOfFrame) {
    inEndOfFramePhase = endOfFrame;
    // The phase goes through the routines as they stood when it began (those it resumes may
    // start or end others): the ones started meanwhile come after them in the list, and the
    // finished ones stay in it until the runner is idle again.
    ++busy;
    for (std::size_t i = 0, count = routines.size(); i < count; ++i) {
        RoutineState& state = *routines[i];
        if (state.finished || state.running) {
            continue;
        }
        const bool over = IsWaitOver(state, endOfFrame);
        if (state.stopRequested) {
            Finish(state);
        } else if (over) {
            Resume(state);
        }
    }
    --busy;
    inEndOfFramePhase = false;
    Compact();
}

void RoutineRunner::RunFramePhase() {
    RunPhase(false);
}

void RoutineRunner::RunEndOfFramePhase() {
    // Only a routine waiting for the end of the frame, or one marked to stop, acts in it.
    if (endOfFrameWaits > 0 || stopsPending > 0) {
        RunPhase(true);
    }
}

}  // namespace platform
