#pragma once

#include <string>
#include <vector>

#include "data/CardData.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class LibraryController;

// A group header of the card library: a tap opens its cards under it.
class LibraryCardHeaderItem : public platform::SceneObject {
public:
    LibraryCardHeaderItem();

    platform::Text* descText = nullptr;
    platform::Button* button = nullptr;
    // The header's number, from 1.
    int groupIndex = 0;
    std::vector<CardData> cardGroup;
    LibraryController* libraryController = nullptr;

    void Setup(int gI, const std::string& dT, const std::vector<CardData>& cG);
    void DisplayCards();
    void SetOrder(int order);
};
