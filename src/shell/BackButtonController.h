#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/SceneObject.h"

// The back key (Escape): on its release it closes the first open menu of the current scene, in
// the scene's own order, or else does the scene's fallback (leave the game from the main
// screen, pause the run in the game scene, go back a scene from character selection, the
// library and the weekly hub, nothing elsewhere).
//
// A menu takes part by the name it gives its object: the name must stand in the scene's row of
// MenuOrder. The key closes it through its own Close: stand-in menus and the menus known to
// the controller are closed directly; any other menu registers its close once with
// SetCloseOperation (by the same object name).
class BackButtonController : public platform::SceneObject {
public:
    using CloseOperation = std::function<void(platform::SceneObject& menu)>;

    BackButtonController() : platform::SceneObject("BackButtonController") {}
    void Awake() override;
    void Update() override;

    // The menu names the key looks for in a scene, in order.
    static std::vector<std::string> MenuOrder(const std::string& scene);
    // How the key closes the menu objects of this name; replaces the built-in close.
    static void SetCloseOperation(const std::string& menuName, CloseOperation close);
    // What the key does in the scene when no menu of it is open; replaces the built-in
    // fallback (an empty function restores it).
    static void SetFallback(const std::string& scene, std::function<void()> fallback);
    // One press: closes one menu or does the fallback.
    void Press();
    // One press as if in the named scene.
    static void PressIn(const std::string& scene);
};
