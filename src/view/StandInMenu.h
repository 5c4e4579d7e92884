#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/Math.h"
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
// While open it shows a panel in the middle of the camera's view, wherever its parent stands:
// the screen's name, what it says, and one line on what a click or Return does.
class StandInMenu : public platform::SceneObject {
public:
    explicit StandInMenu(std::string menuName);
    ~StandInMenu() override;
    StandInMenu(const StandInMenu&) = delete;
    StandInMenu& operator=(const StandInMenu&) = delete;

    // Every stand-in screen that exists, open or not, in the order they were made: drivers of
    // whole games (tests, benchmarks) answer the open ones without searching the scene.
    static const std::vector<StandInMenu*>& All();

    bool isDone = false;
    // The screen is showing.
    bool isOpen = false;
    // How many times it was set up.
    int setupCount = 0;

    void Update() override;
    // Finishes the screen: it hides and reports isDone.
    virtual void Close();

    // The panel's rectangle in world units while it shows (empty while hidden).
    platform::Rect PanelBounds() const;
    // The words on the panel, as last laid out.
    std::string PanelText() const;
    // The buttons of the panel, in their order from left to right.
    const std::vector<platform::Sprite*>& buttons() const { return panelButtons; }

    // "TavernQuestMenu" reads "Tavern Quest Menu".
    static std::string ReadableName(std::string_view name);

protected:
    // Shows the screen; every Setup of a screen comes here.
    void Open();
    // Takes the panel off the screen without finishing the screen.
    void HidePanel();
    // The panel's heading.
    virtual std::string Title() const;
    // What the screen would show below the heading; nothing by default.
    virtual std::string Body() const { return {}; }
    // One line on what a click or Return does.
    virtual std::string ActionLine() const;
    // A button in the panel's bottom row, added before the screen opens.
    platform::Sprite* AddButton(const std::string& label);
    // A click released over the panel (on a button, or nullptr); by default it closes.
    virtual void OnClick(platform::Sprite* button);
    // Return was pressed; by default it closes.
    virtual void OnReturn() { Close(); }

private:
    // A press began while the screen was open, so its release closes it.
    bool pressedWhileOpen = false;
    platform::SceneObject* panelRoot = nullptr;
    platform::Sprite* panel = nullptr;
    platform::Text* caption = nullptr;
    std::vector<platform::Sprite*> panelButtons;
    // What the layout was made for: it is redone when the text or the view changes.
    std::string laidOutText;
    platform::Vector2 laidOutView;
    float fitScale = 1;

    void MakePanel();
    void ShowPanel(bool visible);
    void Layout();
    // Keeps the panel centred on the camera at its own scale.
    void PlaceOnView();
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
