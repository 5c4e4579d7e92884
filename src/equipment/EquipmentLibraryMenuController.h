#pragma once

#include <optional>
#include <vector>

#include "data/Character.h"
#include "data/Equipment.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class ObjectPool;
class Sprite;
class Text;
}  // namespace platform

class EquipmentLibraryMenuItemController;

// The equipment library: every item but the Talisman, under a header per class-item owner and
// per kind, in the order of the game database. A press dragged up or down scrolls the list.
class EquipmentLibraryMenuController : public platform::SceneObject {
public:
    static constexpr const char* menuName = "EquipmentLibraryMenu";

    EquipmentLibraryMenuController();

    platform::Text* headlineText = nullptr;
    // The dimming backdrop.
    platform::Sprite* shadow = nullptr;
    platform::Sprite* panel = nullptr;
    // Holds the rows; its local y is the scroll position.
    platform::SceneObject* content = nullptr;
    platform::Button* closeButton = nullptr;
    // The rows and headers shown, in order.
    std::vector<EquipmentLibraryMenuItemController*> items;
    bool isOpen = false;

    void Setup();
    void Close();
    void AddHeader(const Equipment& e, const std::optional<Character>& c);
    void MoveToLayer(int layer);
    void Update() override;

    // The pool templates of the rows ("EquipmentLibraryItem", "EquipmentLibraryHeaderItem").
    static void RegisterTemplates(platform::ObjectPool& pool);
    // The character whose unlock records name the item (the last one), or none.
    static std::optional<Character> GetCharacterFromEquipment(const Equipment& e);

private:
    void Append(EquipmentLibraryMenuItemController* row);
    void ClampScroll();

    float listHeight = 0;
    bool dragging = false;
    float lastPointerY = 0;
};
