#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/Equipment.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class RichText;
class Sprite;
class Text;
}  // namespace platform

// Lets the player swap the run's class item for another item of its family (the other tiers
// of the same item). No screen opens it yet; a control calls Setup and waits for isDone.
class FamilyItemMenuController : public platform::SceneObject {
public:
    static constexpr const char* menuName = "FamilyItemMenu";
    // The variant slots of the menu.
    static constexpr int slotCount = 4;

    FamilyItemMenuController();

    platform::Text* headlineText = nullptr;
    platform::Sprite* shadow = nullptr;
    platform::RichText* currentEquipmentText = nullptr;
    platform::RichText* modEquipmentText = nullptr;
    Equipment currentFamilyEquipment;
    std::vector<Equipment> familyEquipmentVariants;
    int currentActiveMod = 0;
    // One per variant slot.
    std::vector<platform::Sprite*> highlights;
    std::vector<platform::Button*> slotButtons;
    platform::Button* modButton = nullptr;
    platform::Button* doneButton = nullptr;
    bool isDone = false;

    void Setup();
    void UpdateUI(int index);
    // Turns the run's class item into the chosen variant and saves.
    void Mod();
    void Done();
    platform::Routine CoToggleDisplay(bool isVisible);
    void MoveToLayer(int layer);

    // "Whetstone3" gives "Whetstone": the item's name without digits and hyphens.
    static std::string FamilyName(Equipment::EquipmentItem item);
    // The items of the database, in its order, whose names hold the family's name, but the
    // current item itself.
    static std::vector<Equipment> Variants(const std::vector<Equipment>& database,
                                           Equipment::EquipmentItem current);
    // What the menu says of an item: its stored description, or (the database keeps none) the
    // item's text in the current language.
    static std::string DescriptionOf(const Equipment& item);
    // The run's class item: the first class item of its equipment.
    static Equipment* RunClassItem();

private:
    bool isShown = false;
};
