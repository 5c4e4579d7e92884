#include "platform/Input.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "platform/App.h"
#include "platform/ApplicationPause.h"
#include "platform/DrawOrder.h"
#include "platform/TextField.h"

namespace platform {
namespace {

// The application leaving the foreground (true) or coming back (false): the system's lifecycle
// on phones and tablets, a minimised window on a desktop.
std::optional<bool> PauseChange(const SDL_Event& event) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            return false;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    return true;
                // Shown again, whether restored or maximised from the task bar.
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    return false;
                default:
                    return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

std::optional<Input::Key> KeyFromSdl(SDL_Keycode code) {
    using Key = Input::Key;
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    }
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_F11:
            return Key::F11;
        default:
            return std::nullopt;
    }
}

std::optional<int> ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool Input::BeginFrame(bool pollPlatformEvents) {
    for (ButtonState* state : changedThisFrame) {
        state->down = false;
        state->up = false;
    }
    changedThisFrame.clear();
    scrollDelta = {};
    if (pollPlatformEvents) {
        PollPlatformEvents();
    }
    while (!pending.empty() && Apply(pending.front())) {
        pending.pop_front();
    }
    return !quitAsked;
}

bool Input::IsIdle() const {
    return pending.empty() && scrollDelta.x == 0 && scrollDelta.y == 0 && heldCount == 0 &&
           changedThisFrame.empty() && !ApplicationPause::HasPending();
}

void Input::Reset() {
    pending.clear();
    buttons = {};
    keys = {};
    changedThisFrame.clear();
    heldCount = 0;
    pointer = {};
    hasPointer = false;
    scrollDelta = {};
    quitAsked = false;
}

bool Input::Change(ButtonState& state, bool press) {
    if (press ? state.up : state.down) {
        return false;
    }
    if (press == state.held) {
        return true;
    }
    if (!state.down && !state.up) {
        changedThisFrame.push_back(&state);
    }
    state.held = press;
    (press ? state.down : state.up) = true;
    heldCount += press ? 1 : -1;
    return true;
}

bool Input::Apply(const Event& event) {
    switch (event.kind) {
        case Event::Kind::MouseDown:
        case Event::Kind::MouseUp: {
            if (event.button < 0 || event.button >= mouseButtons) {
                return true;
            }
            ButtonState& state = buttons[static_cast<std::size_t>(event.button)];
            if (!Change(state, event.kind == Event::Kind::MouseDown)) {
                return false;
            }
            pointer = event.position;
            hasPointer = true;
            return true;
        }
        case Event::Kind::MouseMove:
            pointer = event.position;
            hasPointer = true;
            return true;
        case Event::Kind::MouseWheel:
            scrollDelta = {scrollDelta.x + event.position.x, scrollDelta.y + event.position.y};
            return true;
        case Event::Kind::KeyDown:
        case Event::Kind::KeyUp:
            return Change(keys[Index(event.key)], event.kind == Event::Kind::KeyDown);
        case Event::Kind::Quit:
            quitAsked = true;
            return true;
    }
    return true;
}

void Input::PollPlatformEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (const std::optional<bool> paused = PauseChange(event)) {
            ApplicationPause::Inject(*paused);
        }
        switch (event.type) {
            case SDL_QUIT:
                InjectQuit();
                break;
            case SDL_MOUSEMOTION:
                InjectMouseMove(
                    {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (auto button = ButtonFromSdl(event.button.button)) {
                    const Vector2 at{static_cast<float>(event.button.x),
                                     static_cast<float>(event.button.y)};
                    if (event.type == SDL_MOUSEBUTTONDOWN) {
                        InjectMouseDown(at, *button);
                    } else {
                        InjectMouseUp(at, *button);
                    }
                }
                break;
            case SDL_MOUSEWHEEL:
                // As the system reports it: a player's "natural" scrolling stays natural.
                InjectMouseWheel({event.wheel.preciseX, event.wheel.preciseY});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (auto key = KeyFromSdl(event.key.keysym.sym)) {
                    if (event.type == SDL_KEYUP) {
                        InjectKeyUp(*key);
                    } else if (event.key.repeat == 0) {
                        InjectKeyDown(*key);
                    }
                }
                break;
            case SDL_TEXTINPUT:
                TextField::TypeText(event.text.text);
                break;
            case SDL_WINDOWEVENT:
                // Keys released while another window has the focus never reach us.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    for (std::size_t i = 0; i < keys.size(); ++i) {
                        InjectKeyUp(static_cast<Key>(i));
                    }
                }
                break;
            default:
                break;
        }
    }
}

bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < mouseButtons && buttons[static_cast<std::size_t>(button)].down;
}

bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < mouseButtons && buttons[static_cast<std::size_t>(button)].held;
}

bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < mouseButtons && buttons[static_cast<std::size_t>(button)].up;
}

Vector3 Input::mouseWorldPosition() const {
    if (App* app = App::Instance()) {
        return MouseWorldPosition(app->camera());
    }
    return MouseWorldPosition(Camera{});
}

int Input::touchCount() const {
    return buttons[0].held || buttons[0].up ? 1 : 0;
}

void Input::InjectMouseDown(Vector2 screenPosition, int button) {
    pending.push_back(
        {.kind = Event::Kind::MouseDown, .position = screenPosition, .button = button});
}

void Input::InjectMouseUp(Vector2 screenPosition, int button) {
    pending.push_back({.kind = Event::Kind::MouseUp, .position = screenPosition, .button = button});
}

void Input::InjectMouseMove(Vector2 screenPosition) {
    pending.push_back({.kind = Event::Kind::MouseMove, .position = screenPosition});
}

void Input::InjectMouseWheel(Vector2 notches) {
    pending.push_back({.kind = Event::Kind::MouseWheel, .position = notches});
}

void Input::InjectKeyDown(Key key) {
    pending.push_back({.kind = Event::Kind::KeyDown, .key = key});
}

void Input::InjectKeyUp(Key key) {
    pending.push_back({.kind = Event::Kind::KeyUp, .key = key});
}

void Input::InjectQuit() {
    pending.push_back({.kind = Event::Kind::Quit});
}

std::vector<SceneObject*> Input::RaycastAll(Vector2 worldPoint,
                                            const std::vector<SceneObject*>& objects) {
    std::vector<SceneObject*> candidates;
    for (SceneObject* object : objects) {
        if (object && object->raycastTarget && !object->isBeingDestroyed() &&
            object->activeInHierarchy() && object->HitTest(worldPoint)) {
            candidates.push_back(object);
        }
    }
    SortByDrawOrder(candidates);
    return {candidates.rbegin(), candidates.rend()};
}

std::vector<SceneObject*> Input::RaycastAll(Vector2 worldPoint) {
    return RaycastAll(worldPoint, CollectSceneObjects());
}

}  // namespace platform
