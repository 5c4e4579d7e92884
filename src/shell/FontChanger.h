#pragma once

#include "platform/SceneObject.h"

// Sits on a text (as its child) and gives it the current language's font when it is made, so
// that texts of Russian, Japanese and Chinese show in a face that has their script.
class FontChanger : public platform::SceneObject {
public:
    FontChanger() : platform::SceneObject("FontChanger") {}
    void Awake() override;
};
