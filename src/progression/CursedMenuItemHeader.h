#pragma once

#include "platform/SceneObject.h"

namespace platform {
class Text;
}

// The heading over a section of the cursed mode menu's list.
class CursedMenuItemHeader : public platform::SceneObject {
public:
    CursedMenuItemHeader();

    platform::Text* headerText = nullptr;
};
