/*
 * Queues changes between foreground and background and replays them to subscribers once per frame.
 * Inject only adds to the queue, so no listener runs inside a platform event; Dispatch then
 * empties it in order. All functions work on one shared state without locking.
 */
#include "platform/ApplicationPause.h"

#include <deque>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct Subscription {
    int id = 0;
    ApplicationPause::Listener listener;
};

struct State {
    std::vector<Subscription> listeners;
    std::deque<bool> pending;
    bool paused = false;
    int nextId = 1;
};

// Built on first use, so a subscription made during static initialisation finds it ready.
State& Shared() {
    static State state;
    return state;
}

bool Subscribed(int id) {
    for (const Subscription& entry : Shared().listeners) {
        if (entry.id == id) {
            return true;
        }
    }
    return false;
}

}  // namespace

int ApplicationPause::Subscribe(Listener listener) {
    State& state = Shared();
    const int id = state.nextId++;
    state.listeners.push_back({id, std::move(listener)});
    return id;
}

void ApplicationPause::Unsubscribe(int id) {
    std::erase_if(Shared().listeners, [id](const Subscription& entry) { return entry.id == id; });
}

// Compares with the newest queued change, not just the current state: from running, reports of
// true, true, false queue true and false, and the repeat is dropped.
void ApplicationPause::Inject(bool paused) {
    State& state = Shared();
    const bool last = state.pending.empty() ? state.paused : state.pending.back();
    if (paused != last) {
        state.pending.push_back(paused);
    }
}

void ApplicationPause::Dispatch() {
    State& state = Shared();
    while (!state.pending.empty()) {
        const bool paused = state.pending.front();
        state.pending.pop_front();
        // Set before the listeners run, so paused() already gives them the new value.
        state.paused = paused;
        // Listeners may subscribe or unsubscribe while called: walk a copy of the ids.
        std::vector<int> ids;
        ids.reserve(state.listeners.size());
        for (const Subscription& entry : state.listeners) {
            ids.push_back(entry.id);
        }
        for (const int id : ids) {
            // An earlier listener in this round may have removed this one.
            if (!Subscribed(id)) {
                continue;
            }
            for (const Subscription& entry : state.listeners) {
                if (entry.id == id) {
                    // The copy keeps the callable alive if the listener unsubscribes itself. The
                    // break after the call matters too, since a changed list invalidates the
                    // loop's iterators.
                    const Listener listener = entry.listener;
                    listener(paused);
                    break;
                }
            }
        }
    }
}

bool ApplicationPause::paused() {
    return Shared().paused;
}

bool ApplicationPause::HasPending() {
    return !Shared().pending.empty();
}

void ApplicationPause::Reset() {
    State& state = Shared();
    state.pending.clear();
    state.paused = false;
}

}  // namespace platform
