#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <vector>

#include "platform/Camera.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace platform {

// Mouse as touch, keys, the back key and the quit request, read once per frame. Events (from
// SDL, or injected by tests) queue up and take effect at the next BeginFrame. Every press and
// release is seen for a whole frame: a press and its release arriving between the same two
// frames are spread over two frames.
class Input {
public:
    // The keys the game reads.
    enum class Key {
        Escape,  // the back key
        Space,
        Return,
        Backspace,
        Tab,
        Left,
        Right,
        Up,
        Down,
        F11,  // full screen
        A,
        B,
        C,
        D,
        E,
        F,
        G,
        H,
        I,
        J,
        K,
        L,
        M,
        N,
        O,
        P,
        Q,
        R,
        S,
        T,
        U,
        V,
        W,
        X,
        Y,
        Z,
        Num0,
        Num1,
        Num2,
        Num3,
        Num4,
        Num5,
        Num6,
        Num7,
        Num8,
        Num9,
        Count
    };

    // Mouse buttons: 0 is the left one (the finger), 1 the right one, 2 the middle one.
    static constexpr int mouseButtons = 3;

    static Input& Get() {
        static Input input;
        return input;
    }

    // Applies the events queued since the last frame, after reading the platform's events when
    // asked; false when the player asked to quit.
    bool BeginFrame(bool pollPlatformEvents);
    // Forgets every state and queued event.
    void Reset();

    // Pressed this frame / held (the frame of the press included) / released this frame.
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    // In screen pixels, y down.
    Vector2 mousePosition() const { return pointer; }
    // A mouse event has said where the pointer is (none has before the mouse first moves over
    // the window, nor on a touch screen before the first touch): until then it hovers nothing.
    bool pointerKnown() const { return hasPointer; }
    Vector3 MouseWorldPosition(const Camera& camera) const { return camera.ScreenToWorld(pointer); }
    // Through the App's camera (the default camera when there is no App).
    Vector3 mouseWorldPosition() const;
    // 1 while the finger (button 0) is down, the frame it lifts included; else 0.
    int touchCount() const;
    // How far the mouse wheel turned in this frame, in notches (y positive away from the player,
    // x positive to the right); zero in a frame without wheel events.
    Vector2 mouseScrollDelta() const { return scrollDelta; }

    bool GetKeyDown(Key key) const { return keys[Index(key)].down; }
    bool GetKey(Key key) const { return keys[Index(key)].held; }
    bool GetKeyUp(Key key) const { return keys[Index(key)].up; }
    bool IsBackKeyDown() const { return GetKeyDown(Key::Escape); }
    // The window was closed (or the system asked the program to end).
    bool quitRequested() const { return quitAsked; }

    // No event is waiting for a frame and no button or key is held.
    bool IsIdle() const;

    // Events as the platform would send them; the pointer moves to the given screen position.
    void InjectMouseDown(Vector2 screenPosition, int button = 0);
    void InjectMouseUp(Vector2 screenPosition, int button = 0);
    void InjectMouseMove(Vector2 screenPosition);
    // The wheel turned by this many notches where the pointer stands.
    void InjectMouseWheel(Vector2 notches);
    void InjectKeyDown(Key key);
    void InjectKeyUp(Key key);
    void InjectQuit();

    // The raycast targets among the objects that are active and under the world point, topmost
    // (last drawn) first.
    static std::vector<SceneObject*> RaycastAll(Vector2 worldPoint,
                                                const std::vector<SceneObject*>& objects);
    // The same over the scene's and the persistent root's active objects.
    static std::vector<SceneObject*> RaycastAll(Vector2 worldPoint);

private:
    Input() = default;

    struct Event {
        enum class Kind { MouseDown, MouseUp, MouseMove, MouseWheel, KeyDown, KeyUp, Quit };
        Kind kind = Kind::MouseMove;
        Vector2 position{};
        int button = 0;
        Key key = Key::Escape;
    };

    struct ButtonState {
        bool down = false;
        bool held = false;
        bool up = false;
    };

    static constexpr std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    void PollPlatformEvents();
    // False when the event must wait for the next frame (it would undo a change of this frame).
    bool Apply(const Event& event);
    // Presses or releases a button or key, as Apply; false when it must wait for the next frame.
    bool Change(ButtonState& state, bool press);

    std::deque<Event> pending;
    std::array<ButtonState, mouseButtons> buttons{};
    std::array<ButtonState, static_cast<std::size_t>(Key::Count)> keys{};
    // The buttons and keys pressed or released this frame, and how many are held: a frame
    // clears and an idle check reads only those.
    std::vector<ButtonState*> changedThisFrame;
    int heldCount = 0;
    Vector2 pointer;
    bool hasPointer = false;
    Vector2 scrollDelta;
    bool quitAsked = false;
};

}  // namespace platform
