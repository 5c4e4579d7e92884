#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"

// A large shadow that passes over the main screen's picture now and then.
class MainShadowController : public platform::SceneObject {
public:
    static constexpr platform::Vector3 startPosition{1664, -3128, 0};
    static constexpr platform::Vector3 endPosition{-2000, 450, 0};

    MainShadowController() : platform::SceneObject("MainShadowController") {}
    void Start() override;

    platform::SceneObject* shadow = nullptr;

    platform::Routine CoPass();
};
