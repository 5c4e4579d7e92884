#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"

// A hanging chain or sign that swings from one side to the other at its own pace and width.
class SwingChain : public platform::SceneObject {
public:
    explicit SwingChain(std::string objectName = "SwingChain")
        : platform::SceneObject(std::move(objectName)) {}

    void Start() override;
    platform::Routine CoSwing();
};
