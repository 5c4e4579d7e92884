#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"

// Removes the object it is placed on (its parent; itself when it stands alone) after a time.
class DestroyAfterSeconds : public platform::SceneObject {
public:
    explicit DestroyAfterSeconds(float seconds = 0)
        : platform::SceneObject("DestroyAfterSeconds"), time(seconds) {}

    float time = 0;

    void Start() override;
    platform::Routine CoDestroy();
};
