#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"

// Returns the pooled object it is placed on (its parent) to the pool "Game" a time after each
// spawn: every spawn starts the time afresh.
class PoolAfterSeconds : public platform::SceneObject {
public:
    explicit PoolAfterSeconds(float seconds = 0)
        : platform::SceneObject("PoolAfterSeconds"), time(seconds) {}

    float time = 0;

    void Start() override;
    void OnEnable() override;
    platform::Routine CoPool();

private:
    platform::RoutineHandle timer;
};
