#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"

// A marker that bobs up and down by 20 units while it shows; each time it shows it starts a
// fresh bob from where it stands.
class HighlightIndicatorMove : public platform::SceneObject {
public:
    explicit HighlightIndicatorMove(std::string objectName = "HighlightIndicatorMove")
        : platform::SceneObject(std::move(objectName)) {}

    void Start() override;
    void OnEnable() override;
    platform::Routine CoMove();

private:
    platform::RoutineHandle moving;
};
