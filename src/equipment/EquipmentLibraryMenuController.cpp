/*
 * Turns the item database into a stack of pooled rows under group headers and scrolls that stack
 * by dragging. Setup walks the database once, starts a new header where the kind or the owner
 * differs from the row before, and stacks each row through Append, which adds its height to
 * listHeight. ClampScroll then uses that sum to limit the scroll and hide the rows outside the
 * window. Update moves the content while a press is held, and Close hands the rows back to the
 * pool and resets the sum for the next Setup.
 */
#include "equipment/EquipmentLibraryMenuController.h"

#include <algorithm>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentLibraryMenuItemController.h"
#include "platform/App.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "shell/LocManager.h"
#include "view/UIUtility.h"

namespace {

// Setup calls MoveToLayer with 200, so the backdrop is at 200, the panel at 201, and the headline
// and close button at 204. Rows are put at 203, with their text and picture at 204.
constexpr int kLayer = 201;
// The list shows between these local heights.
constexpr float kListTop = 380;
constexpr float kListBottom = -370;

platform::ObjectPool& GamePool() {
    return platform::ObjectPool::Get("Game");
}

}  // namespace

EquipmentLibraryMenuController::EquipmentLibraryMenuController() : platform::SceneObject(menuName) {
    shadow = CreateChild<platform::Sprite>("shadow");
    shadow->size = {4000, 4000};
    shadow->SetColor({0, 0, 0, 0});
    panel = CreateChild<platform::Sprite>("panel");
    panel->size = {530, 920};
    panel->SetColor({0.13f, 0.10f, 0.09f, 1});
    headlineText = CreateChild<platform::Text>("headlineText");
    headlineText->fontSize = 30;
    headlineText->bold = true;
    headlineText->localPosition = {0, 425, 0};
    content = CreateChild<platform::SceneObject>("content");
    closeButton = CreateChild<platform::Button>("closeButton");
    closeButton->tag = "libraryButton";
    closeButton->SetSize({200, 56});
    closeButton->SetCaption("", 24);
    closeButton->SetColors({0.48f, 0.23f, 0.18f, 1}, {1, 1, 1, 1});
    closeButton->localPosition = {0, -420, 0};
    closeButton->onClick = [this] { Close(); };
}

// The template names must match those that AddHeader and Setup spawn by. Asking HasTemplate first
// makes a second call harmless.
void EquipmentLibraryMenuController::RegisterTemplates(platform::ObjectPool& pool) {
    if (!pool.HasTemplate("EquipmentLibraryItem")) {
        pool.RegisterTemplate("EquipmentLibraryItem", [] {
            return std::make_unique<EquipmentLibraryMenuItemController>(false);
        });
    }
    if (!pool.HasTemplate("EquipmentLibraryHeaderItem")) {
        pool.RegisterTemplate("EquipmentLibraryHeaderItem", [] {
            return std::make_unique<EquipmentLibraryMenuItemController>(true);
        });
    }
}

// Unlock records and characters are paired by index: record 2 belongs to the third character of
// the database. A record beyond the end of the database names nobody, and a later match replaces
// an earlier one.
std::optional<Character> EquipmentLibraryMenuController::GetCharacterFromEquipment(
    const Equipment& e) {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const GameDataManager* data = GameDataManager::Instance();
    std::optional<Character> owner;
    if (!progress || !data) {
        return owner;
    }
    const auto& records = progress->unlocks.characterUnlockData;
    for (std::size_t i = 0; i < records.size(); ++i) {
        for (const auto& unlock : records[i].equipmentUnlockData) {
            if (unlock.equipmentItem == e.equipmentItem && i < data->characterDatabase.size()) {
                owner = data->characterDatabase[i];
            }
        }
    }
    return owner;
}

// A row's position is its centre, so half its height is added before placing it and half after. A
// first header of 52 sits at 380 - 26 = 354; an item of 96 after it sits at 380 - (52 + 48) = 280,
// and the sum is then 148.
void EquipmentLibraryMenuController::Append(EquipmentLibraryMenuItemController* row) {
    row->SetParent(content);
    listHeight += row->height() / 2;
    row->localPosition = {0, kListTop - listHeight, 0};
    listHeight += row->height() / 2;
    row->MoveToLayer(kLayer + 2);
    items.push_back(row);
}

void EquipmentLibraryMenuController::AddHeader(const Equipment& e,
                                               const std::optional<Character>& c) {
    auto* header =
        GamePool().Spawn<EquipmentLibraryMenuItemController>("EquipmentLibraryHeaderItem");
    if (!header) {
        return;
    }
    header->SetupHeader(e, c);
    Append(header);
}

void EquipmentLibraryMenuController::Setup() {
    name = menuName;
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    shadow->SetAlpha(0);
    MoveToLayer(kLayer - 1);
    headlineText->text = LocManager::GetText("library.equipment");
    closeButton->label()->text = LocManager::GetText("button.close");
    const GameDataManager* data = GameDataManager::Instance();
    // Without game data isOpen stays false, so the menu is never slid in and Update and Close do
    // nothing.
    if (!data) {
        return;
    }
    std::vector<Equipment> list;
    for (const Equipment& row : data->equipmentDatabase) {
        if (row.equipmentItem != Equipment::EquipmentItem::Talisman) {
            list.push_back(row);
        }
    }
    using Type = Equipment::EquipmentType;
    // Starting as if a class item of the first character came before the list lets the first
    // header be added on its own at index 0, and keeps the loop from adding it again when the
    // first item belongs to that character.
    Type previousType = Type::ClassEquipment;
    std::optional<Character> previousOwner;
    if (!data->characterDatabase.empty()) {
        previousOwner = data->characterDatabase.front();
    }
    // Owners are compared by name alone, and two missing owners count as the same.
    const auto sameOwner = [](const std::optional<Character>& a,
                              const std::optional<Character>& b) {
        return a.has_value() == b.has_value() && (!a || a->characterName == b->characterName);
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Equipment& item = list[i];
        const std::optional<Character> owner = GetCharacterFromEquipment(item);
        if (i == 0 && previousType == Type::ClassEquipment) {
            AddHeader(item, previousOwner);
        }
        if (item.equipmentType != previousType) {
            // The new kind names the group, so no owner is passed. The database has to keep a
            // group's items together: only neighbours are compared, and a kind that comes back
            // later gets another header.
            AddHeader(item, std::nullopt);
        } else if (previousType == Type::ClassEquipment && !sameOwner(owner, previousOwner)) {
            platform::Log::Message("library: {} belongs to {}",
                                   platform::EnumName(item.equipmentItem),
                                   owner ? platform::EnumName(owner->characterName) : "nobody");
            // A class item without an owner gets no header and stays under the one above it. It
            // still becomes the previous row, so the next owned item starts a header again.
            if (owner) {
                AddHeader(item, owner);
            }
        }
        if (auto* entry =
                GamePool().Spawn<EquipmentLibraryMenuItemController>("EquipmentLibraryItem")) {
            // The owner is passed on whatever the item's kind, because the row uses it to choose
            // which record reveals the text.
            entry->Setup(item, owner);
            Append(entry);
        }
        previousType = item.equipmentType;
        previousOwner = owner;
    }
    ClampScroll();
    isOpen = true;
    StartRoutine(UIUtility::CoToggleDisplay(this, true, false, true));
    platform::Tween::Fade(shadow, 0.5f, 0.1f).SetEase(platform::Ease::OutSine);
}

// The rows leave the list at once, before the menu has slid away. The isOpen check makes a second
// press on the button do nothing.
void EquipmentLibraryMenuController::Close() {
    if (!isOpen) {
        return;
    }
    isOpen = false;
    for (EquipmentLibraryMenuItemController* row : items) {
        GamePool().Despawn(row);
    }
    items.clear();
    listHeight = 0;
    platform::Tween::Fade(shadow, 0, 0.1f).SetEase(platform::Ease::OutSine);
    StartRoutine(UIUtility::CoToggleDisplay(this, false, true, true));
}

void EquipmentLibraryMenuController::MoveToLayer(int layer) {
    shadow->sortingOrder = layer;
    panel->sortingOrder = layer + 1;
    headlineText->sortingOrder = layer + 4;
    closeButton->SetOrder(layer + 4);
}

// The window is 750 high, so a list of 1000 can scroll by 250 and one of 600 not at all. It must
// run after any change to the rows or to the scroll position, since it also decides which rows are
// active.
void EquipmentLibraryMenuController::ClampScroll() {
    const float room = kListTop - kListBottom;
    const float maxScroll = std::max(0.0f, listHeight - room);
    content->localPosition.y = std::clamp(content->localPosition.y, 0.0f, maxScroll);
    // Rows outside the window are hidden: the list has no mask.
    for (EquipmentLibraryMenuItemController* row : items) {
        const float y = row->localPosition.y + content->localPosition.y;
        // A row has to lie wholly inside the window; the one unit of slack keeps a row that
        // touches the edge from vanishing through rounding.
        row->SetActive(y - row->height() / 2 >= kListBottom - 1 &&
                       y + row->height() / 2 <= kListTop + 1);
    }
}

void EquipmentLibraryMenuController::Update() {
    if (!isOpen) {
        return;
    }
    const platform::Input& input = platform::Input::Get();
    const platform::Vector3 pointer = input.mouseWorldPosition();
    const float scale = std::max(std::abs(lossyScale().y), 0.0001f);
    if (input.GetMouseButtonDown(0)) {
        dragging = true;
        lastPointerY = pointer.y;
    } else if (dragging && input.GetMouseButton(0)) {
        content->localPosition.y += (pointer.y - lastPointerY) / scale;
        lastPointerY = pointer.y;
        ClampScroll();
    }
    if (input.GetMouseButtonUp(0)) {
        dragging = false;
    }
}
