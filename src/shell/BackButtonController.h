#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/SceneObject.h"

// The back key (Escape): on its release it closes the first open menu of the current scene, in
// the scene's own order, or else does the scene's fallback (leave the game from the main
// screen, go back a scene from character selection, the library and the weekly hub).
class BackButtonController : public platform::SceneObject {
public:
    BackButtonController() : platform::SceneObject("BackButtonController") {}
    void Awake() override;
    void Update() override;

    // The menu names the key looks for in a scene, in order.
    static std::vector<std::string> MenuOrder(const std::string& scene);
    // One press: closes one menu or does the fallback.
    void Press();
};
