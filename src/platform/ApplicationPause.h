#pragma once

#include <functional>

namespace platform {

// The application leaving the foreground (paused) and coming back: a minimised window on a
// desktop, a program the system sends to the background on a phone or tablet. The platform's
// events queue the changes; the App hands each real change to the listeners at the start of
// the next frame, in order.
class ApplicationPause {
public:
    using Listener = std::function<void(bool paused)>;

    // The id returned unsubscribes. A listener may unsubscribe itself or others while it is
    // being called; one unsubscribed is not called again.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);

    // What the platform reports. A report that does not change the state (a second minimise, a
    // restore of a window that was not minimised) is dropped.
    static void Inject(bool paused);
    // The App's call once per frame: every change queued since the last one, to every listener.
    static void Dispatch();
    static bool paused();
    // A change waits for the next frame.
    static bool HasPending();
    // Forgets the queue and the state (the listeners stay subscribed).
    static void Reset();
};

}  // namespace platform
