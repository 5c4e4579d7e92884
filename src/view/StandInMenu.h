#pragma once

#include <string>
#include <utility>

#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Sprite;
class Text;
}  // namespace platform

// A screen whose own layout is not built yet. It opens, reports isDone when it is closed, and
// closes on a click (press and release while it is open) or the Return key, so a flow that
// waits for it can be followed in the window and driven by tests through Close().
class StandInMenu : public platform::SceneObject {
public:
    explicit StandInMenu(std::string menuName) : platform::SceneObject(std::move(menuName)) {}

    bool isDone = false;
    // The screen is showing.
    bool isOpen = false;
    // How many times it was set up.
    int setupCount = 0;

    void Update() override;
    // Finishes the screen: it hides and reports isDone.
    virtual void Close();

protected:
    // Shows the screen; every Setup of a screen comes here.
    void Open();
    // What the panel says while the screen's own layout does not exist.
    virtual std::string Caption() const;

private:
    // A press began while the screen was open, so its release closes it.
    bool pressedWhileOpen = false;
    platform::Sprite* panel = nullptr;
    platform::Text* caption = nullptr;
    void ShowPanel(bool visible);
};

// Spawns the screen from the game pool under parent, sets it up with the arguments, waits until
// it is done (or gone) and returns it to the pool. A screen missing from the pool is logged and
// skipped, so the flow goes on without it.
template <typename Menu, typename... SetupArgs>
platform::Routine CoShowMenu(const char* templateName, platform::SceneObject* parent,
                             SetupArgs... setupArgs) {
    Menu* menu = platform::ObjectPool::Get("Game").Spawn<Menu>(templateName, parent);
    if (!menu) {
        platform::Log::Error("the screen {} is missing from the pool; going on without it",
                             templateName);
        co_return;
    }
    platform::ObjectRef<Menu> ref(menu);
    menu->isDone = false;
    menu->Setup(setupArgs...);
    co_await platform::WaitUntil{[&ref] { return !ref || ref->isDone; }};
    if (ref) {
        platform::ObjectPool::Get("Game").Despawn(menu);
    }
}
