/*
 * Lets the player swap the run's class item for another member of its family. Setup reads the worn
 * item, collects its variants from the item database and fills the slots; UpdateUI marks one slot
 * and stores its index in currentActiveMod. Mod writes that variant into the run and saves, while
 * Done leaves the run as it is. Both close through CoToggleDisplay, which sets isDone for the
 * caller and hands the menu back to its pool. isShown limits Mod and Done to the time the menu is
 * up.
 */
#include "shell/FamilyItemMenuController.h"

#include <algorithm>
#include <cctype>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/App.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "shell/RunMenus.h"
#include "view/TextUtility.h"
#include "view/UIUtility.h"

namespace {

// Distance between slot centres; with highlights 104 wide it leaves a gap of 11 between
// neighbours.
constexpr float kSlotPitch = 115;

platform::RichText* MakeDescription(platform::SceneObject& parent, const char* name,
                                    platform::Vector3 at) {
    auto* text = parent.CreateChild<platform::RichText>(name);
    text->localPosition = at;
    text->fontSize = 20;
    text->wrapWidth = 440;
    text->SetColor(menu_widgets::kTextColor);
    return text;
}

}  // namespace

// An item's own description wins; without one, the text is looked up under the enum name plus
// ".desc". Either way the icons are put in afterwards.
std::string FamilyItemMenuController::DescriptionOf(const Equipment& item) {
    const std::string text =
        item.equipmentDescription.empty()
            ? LocManager::GetText(std::string(platform::EnumName(item.equipmentItem)) + ".desc")
            : item.equipmentDescription;
    return TextUtility::GetTextWithIcons(text, false);
}

FamilyItemMenuController::FamilyItemMenuController() : platform::SceneObject(menuName) {
    shadow = menu_widgets::MakeBlocker(*this, {0, 0, 0, 0}, 0);
    menu_widgets::MakePanel(*this, "panel", {}, {500, 640}, 0);
    headlineText = menu_widgets::MakeText(*this, "headlineText", {0, 280, 0}, 30, 0);
    headlineText->bold = true;
    currentEquipmentText = MakeDescription(*this, "currentEquipmentText", {0, 190, 0});
    for (int i = 0; i < slotCount; ++i) {
        // Centres the row on x = 0: three slots, for example, would lie at -115, 0 and 115.
        const float x = (static_cast<float>(i) - (slotCount - 1) / 2.0f) * kSlotPitch;
        platform::Sprite* highlight = menu_widgets::MakeSprite(
            *this, "highlight", {x, 60, 0}, {104, 104}, {1.0f, 0.8f, 0.3f, 1}, 0);
        highlight->SetAlpha(0);
        highlights.push_back(highlight);
        platform::Button* slot =
            run_menus::MakeMenuButton(*this, "variantSlot", {x, 60, 0}, {92, 92}, 18);
        // The index is captured by value, so each button keeps its own slot number after the loop.
        slot->onClick = [this, i] { UpdateUI(i); };
        slotButtons.push_back(slot);
    }
    modEquipmentText = MakeDescription(*this, "modEquipmentText", {0, -80, 0});
    modButton = run_menus::MakeMenuButton(*this, "modButton", {-110, -250, 0}, {200, 64}, 24);
    modButton->SetColors(menu_widgets::kAccentButtonColor, menu_widgets::kTextColor);
    modButton->onClick = [this] { Mod(); };
    doneButton = run_menus::MakeMenuButton(*this, "doneButton", {110, -250, 0}, {200, 64}, 24);
    doneButton->onClick = [this] { Done(); };
    // Comes last because it reaches through the pointers to the widgets made above.
    MoveToLayer(300);
}

// The family is the enum name without digits and hyphens, so "Staff-2" would become "Staff". The
// cast is needed because isdigit is undefined for negative char values.
std::string FamilyItemMenuController::FamilyName(Equipment::EquipmentItem item) {
    std::string family(platform::EnumName(item));
    std::erase_if(family, [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-';
    });
    return family;
}

// Returns copies in database order, without the current item. The family name may occur anywhere
// in an item's name, not only at its start, which matters when new items are named.
std::vector<Equipment> FamilyItemMenuController::Variants(const std::vector<Equipment>& database,
                                                          Equipment::EquipmentItem current) {
    const std::string family = FamilyName(current);
    std::vector<Equipment> variants;
    for (const Equipment& item : database) {
        if (item.equipmentItem != current &&
            std::string_view(platform::EnumName(item.equipmentItem)).find(family) !=
                std::string_view::npos) {
            variants.push_back(item);
        }
    }
    return variants;
}

// Finds the first worn item of type ClassEquipment, or null without progress, equipment or such an
// item. The pointer leads into the run's own list, so writing through it changes the run; fetch it
// anew rather than keep it, as changes to the list can invalidate it.
Equipment* FamilyItemMenuController::RunClassItem() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->currentPlayerEquipment) {
        return nullptr;
    }
    auto& worn = progress->currentPlayerEquipment->equipment;
    const auto found = std::find_if(worn.begin(), worn.end(), [](const Equipment& e) {
        return e.equipmentType == Equipment::EquipmentType::ClassEquipment;
    });
    return found == worn.end() ? nullptr : &*found;
}

void FamilyItemMenuController::Setup() {
    isDone = false;
    name = menuName;
    run_menus::PlaceHidden(*this);
    shadow->SetAlpha(0);
    MoveToLayer(300);
    headlineText->text = LocManager::GetText("familyitemmenu.headline");
    modButton->label()->text = LocManager::GetText("button.mod");
    doneButton->label()->text = LocManager::GetText("button.done");
    familyEquipmentVariants.clear();
    const Equipment* classItem = RunClassItem();
    const GameDataManager* database = GameDataManager::Instance();
    if (!classItem || !database) {
        // Nothing to swap: the menu closes again at once, and the caller's wait ends.
        platform::Log::Warning("the run wears no class item; the variants menu closes");
        // The hiding path also sets isDone, about 0.7 seconds later, so a caller waiting for it is
        // not left hanging.
        StartRoutine(CoToggleDisplay(false), "CoToggleDisplay");
        return;
    }
    currentFamilyEquipment = *classItem;
    currentEquipmentText->text = DescriptionOf(currentFamilyEquipment);
    familyEquipmentVariants = Variants(database->equipmentDatabase, classItem->equipmentItem);
    // Variants past the last slot stay in the list but get no button, and UpdateUI refuses their
    // index.
    if (familyEquipmentVariants.size() > highlights.size()) {
        platform::Log::Warning("{} has {} variants; the menu shows the first {}",
                               FamilyName(classItem->equipmentItem), familyEquipmentVariants.size(),
                               highlights.size());
    }
    for (std::size_t i = 0; i < slotButtons.size(); ++i) {
        const bool used = i < familyEquipmentVariants.size();
        slotButtons[i]->SetActive(used);
        if (used) {
            slotButtons[i]->label()->text =
                std::string(platform::EnumName(familyEquipmentVariants[i].equipmentItem));
            slotButtons[i]->label()->maxWidth = 86;
        }
    }
    // Without variants there is nothing to apply, so only the done button remains.
    modButton->SetActive(!familyEquipmentVariants.empty());
    currentActiveMod = 0;
    if (!familyEquipmentVariants.empty()) {
        // Marks the first variant from the start, so Mod has a valid choice even if no slot is
        // tapped.
        UpdateUI(0);
    } else {
        modEquipmentText->text.clear();
    }
    StartRoutine(CoToggleDisplay(true), "CoToggleDisplay");
}

void FamilyItemMenuController::UpdateUI(int index) {
    // The smaller of both counts is the limit: with two variants, only 0 and 1 are accepted. A
    // refused index leaves the earlier choice in place.
    const int slots = static_cast<int>(std::min(highlights.size(), familyEquipmentVariants.size()));
    if (index < 0 || index >= slots) {
        platform::Log::Warning("the variants menu has no variant in slot {}", index);
        return;
    }
    for (platform::Sprite* highlight : highlights) {
        platform::Tween::Fade(highlight, 0, 0.2f).SetEase(platform::Ease::OutSine);
    }
    // Started after the fade-outs, because the loop above covers the chosen highlight as well.
    platform::Tween::Fade(highlights[static_cast<std::size_t>(index)], 1, 0.2f)
        .SetEase(platform::Ease::OutSine);
    modEquipmentText->text =
        DescriptionOf(familyEquipmentVariants[static_cast<std::size_t>(index)]);
    currentActiveMod = index;
}

void FamilyItemMenuController::Mod() {
    if (!isShown) {
        return;
    }
    // Looked up again rather than kept from Setup, so the write goes to the item the run wears
    // now.
    Equipment* classItem = RunClassItem();
    if (classItem && currentActiveMod >= 0 &&
        static_cast<std::size_t>(currentActiveMod) < familyEquipmentVariants.size()) {
        const Equipment& chosen =
            familyEquipmentVariants[static_cast<std::size_t>(currentActiveMod)];
        // Only the item id and the description are replaced; the other fields of the worn item
        // keep their values. Saving happens only after such a swap, but the menu closes in any
        // case.
        classItem->equipmentItem = chosen.equipmentItem;
        classItem->equipmentDescription = chosen.equipmentDescription;
        if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
            progress->Save(true, false);
        }
    }
    StartRoutine(CoToggleDisplay(false), "CoToggleDisplay");
}

void FamilyItemMenuController::Done() {
    if (isShown) {
        StartRoutine(CoToggleDisplay(false), "CoToggleDisplay");
    }
}

// Showing slides the menu in and lets the shadow follow 0.2 seconds later, without waiting for
// either tween to end. Hiding takes about 0.7 seconds and is the only path that sets isDone.
platform::Routine FamilyItemMenuController::CoToggleDisplay(bool isVisible) {
    if (isVisible) {
        isShown = true;
        platform::Tween::Move(this, {0, 0, 0}, 1).SetEase(platform::Ease::OutSine);
        co_await platform::WaitForSeconds{0.2f};
        platform::Tween::Fade(shadow, 0.5f, 1).SetEase(platform::Ease::OutSine);
        co_return;
    }
    // Cleared before the first wait, so a second tap on either button during the closing does
    // nothing.
    isShown = false;
    platform::Tween::Fade(shadow, 0, 0.2f).SetEase(platform::Ease::OutSine);
    co_await platform::WaitForSeconds{0.2f};
    platform::Tween::Move(this, {0, UIUtility::hiddenMenuHeight, 0}, 0.3f)
        .SetEase(platform::Ease::OutSine);
    // The slide takes 0.3 seconds, so it is over before the menu goes back to the pool.
    co_await platform::WaitForSeconds{0.5f};
    isDone = true;
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    // A menu that did not come from the pool is left alone here.
    if (pool.IsSpawned(this)) {
        pool.Despawn(this);
    }
}

// Layer 300 gives the shadow 300, the panel 301, the highlights 302 and the texts and buttons 303.
// The highlights must stay below the slots: being 104 wide against 92, they then show as a rim of
// 6 around the chosen one.
void FamilyItemMenuController::MoveToLayer(int layer) {
    const int order = layer + 1;
    shadow->sortingOrder = order - 1;
    if (auto* panel = static_cast<platform::Sprite*>(FindChild("panel"))) {
        panel->sortingOrder = order;
        if (auto* body = static_cast<platform::Sprite*>(panel->FindChild("body"))) {
            body->sortingOrder = order;
        }
    }
    headlineText->sortingOrder = order + 2;
    currentEquipmentText->sortingOrder = order + 2;
    modEquipmentText->sortingOrder = order + 2;
    for (platform::Sprite* highlight : highlights) {
        highlight->sortingOrder = order + 1;
    }
    for (platform::Button* button : slotButtons) {
        button->SetOrder(order + 2);
    }
    modButton->SetOrder(order + 2);
    doneButton->SetOrder(order + 2);
}
