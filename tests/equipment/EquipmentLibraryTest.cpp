/*
 * Opens the equipment library in a test scene and checks its rows: how they are grouped, what
 * their headers say, which texts stay hidden, and what is left after closing. Headers and item
 * entries share one list, menu->items, in display order, and isHeader tells them apart. Save data
 * has to be prepared before the menu opens, since the tests read the rows as they were built. Rows
 * come from the object pool, so one test sets up the same header twice and another counts what was
 * returned.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/PersistentDataManager.h"
#include "equipment/EquipmentLibraryMenuController.h"
#include "equipment/EquipmentLibraryMenuItemController.h"
#include "equipment/InventoryTestScene.h"
#include "platform/Localisation.h"
#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "shell/LocManager.h"

namespace {

using namespace inventory_test;
using testing_support::Harness;

class EquipmentLibrary : public InventoryScene {
protected:
    // The templates must be registered before Setup, which takes its rows from the pool. The time
    // advanced afterwards lets the menu finish opening before a test reads it or takes a picture.
    EquipmentLibraryMenuController* OpenLibrary() {
        EquipmentLibraryMenuController::RegisterTemplates(platform::ObjectPool::Get("Game"));
        auto* menu = Root().CreateChild<EquipmentLibraryMenuController>();
        menu->Setup();
        h.Advance(1.2);
        return menu;
    }

    // Headers are skipped because a header carries the item that starts its group: Whetstone1
    // would otherwise match the Rogue header before its own entry. An item without an entry gives
    // null.
    const EquipmentLibraryMenuItemController* EntryOf(const EquipmentLibraryMenuController& menu,
                                                      Item item) {
        for (const auto* row : menu.items) {
            if (!row->isHeader && row->equipmentItem == item) {
                return row;
            }
        }
        return nullptr;
    }
};

struct GroupCase {
    // The item that starts the group and the header's title key.
    Item first;
    const char* title;
};

TEST_F(EquipmentLibrary, GroupsTheItemsByOwnerAndKindUnderTheirHeaders) {
    const EquipmentLibraryMenuController* menu = OpenLibrary();
    const std::vector<GroupCase> groups{{Item::Whetstone1, "Rogue"},
                                        {Item::FireStone1, "FlameMage"},
                                        {Item::FrostMatrix1, "FrostWarden"},
                                        {Item::Battery1, "Mechanica"},
                                        {Item::CultistRobe1, "BloodCultist"},
                                        {Item::BoneSigil1, "Necromancer"},
                                        {Item::FocusCap, "library.equipment.general"},
                                        {Item::GainHealthAndEnergy, "library.equipment.charm"},
                                        {Item::Add3ExtraMonster, "library.equipment.cursed"},
                                        {Item::None, nullptr}};
    std::vector<const EquipmentLibraryMenuItemController*> headers;
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        if (menu->items[i]->isHeader) {
            headers.push_back(menu->items[i]);
            // This must hold before the next line reads items[i + 1]. Together they rule out a
            // header at the very end and two headers in a row, so no group is empty.
            ASSERT_LT(i + 1, menu->items.size());
            EXPECT_FALSE(menu->items[i + 1]->isHeader) << "a header starts a group";
        }
    }
    ASSERT_EQ(headers.size(), groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE(platform::EnumName(groups[g].first));
        EXPECT_EQ(headers[g]->equipmentItem, groups[g].first);
        // The last group has no title in the table, so for it only the starting item is compared.
        if (groups[g].title) {
            EXPECT_EQ(headers[g]->descText->text, LocManager::GetText(groups[g].title));
        }
    }
    const std::size_t entries = menu->items.size() - headers.size();
    // The list is one entry shorter than the database, and the next check names the item left out:
    // Talisman.
    EXPECT_EQ(entries, GameDataManager::Instance()->equipmentDatabase.size() - 1);
    EXPECT_EQ(EntryOf(*menu, Item::Talisman), nullptr);
    ASSERT_TRUE(
        h.app().SaveScreenshot((Harness::OutputFolder() / "equipment-library.png").string()));
}

// The keys are taken from the opened menu instead of a fixed list, so a group added later is
// covered without changing the test. The check for an empty list keeps the loops from passing
// without testing anything.
TEST_F(EquipmentLibrary, EveryHeaderHasItsTitleInEveryLanguage) {
    const EquipmentLibraryMenuController* menu = OpenLibrary();
    std::vector<std::string> keys;
    for (const auto* row : menu->items) {
        if (row->isHeader) {
            keys.push_back(row->titleKey);
        }
    }
    ASSERT_FALSE(keys.empty());
    for (std::string_view language : LocManager::supportedLanguages) {
        for (const std::string& key : keys) {
            EXPECT_TRUE(platform::Localisation::Get().Has(key, language))
                << language << " has no text for the header \"" << key << "\"";
        }
    }
}

TEST_F(EquipmentLibrary, AHeaderTakenBackFromThePoolShowsTheTemplatesTitleForASpecialGroup) {
    EquipmentLibraryMenuController::RegisterTemplates(platform::ObjectPool::Get("Game"));
    auto* header = platform::ObjectPool::Get("Game").Spawn<EquipmentLibraryMenuItemController>(
        "EquipmentLibraryHeaderItem");
    ASSERT_NE(header, nullptr);
    // The same header object is set up twice, as happens when the pool hands it out again. The
    // second call has no character, so the title must fall back to the template's key; otherwise
    // "Rogue" would remain from the first use.
    header->SetupHeader(*Row(Item::Whetstone1),
                        GameDataManager::Instance()->characterDatabase.front());
    EXPECT_EQ(header->titleKey, "Rogue");
    header->SetupHeader(*Row(Item::None), std::nullopt);
    EXPECT_EQ(header->titleKey, EquipmentLibraryMenuItemController::templateTitleKey);
    EXPECT_EQ(header->descText->text,
              LocManager::GetText(EquipmentLibraryMenuItemController::templateTitleKey));
}

struct LockCase {
    std::string name;
    Item item;
    bool discovered;
    bool revealed;
};

class EquipmentLibraryLocks : public EquipmentLibrary,
                              public ::testing::WithParamInterface<LockCase> {};

TEST_P(EquipmentLibraryLocks, ShowTheTextOnlyWhenUnlockedOrMet) {
    const LockCase& c = GetParam();
    // Stored before the menu opens, because nothing refreshes the rows between opening and the
    // checks below.
    if (c.discovered) {
        PersistentDataManager::Instance()->generalSaveData.discoveredEquipment.push_back(c.item);
    }
    const EquipmentLibraryMenuController* menu = OpenLibrary();
    const EquipmentLibraryMenuItemController* row = EntryOf(*menu, c.item);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->isRevealed, c.revealed);
    EXPECT_EQ(row->descText->text == "???", !c.revealed);
    EXPECT_NE(row->icon->texture, nullptr) << "the picture shows either way";
}

// Whetstone2 stays hidden even after being met, because a class item needs its unlock. IronBoots
// goes from hidden to revealed by being met, and the charm is revealed the same way.
INSTANTIATE_TEST_SUITE_P(
    Items, EquipmentLibraryLocks,
    ::testing::Values(LockCase{"UnlockedClassItem", Item::Whetstone1, false, true},
                      LockCase{"LockedClassItem", Item::Whetstone2, false, false},
                      LockCase{"LockedClassItemMetInARun", Item::Whetstone2, true, false},
                      LockCase{"GeneralItemNeverMet", Item::IronBoots, false, false},
                      LockCase{"GeneralItemMet", Item::IronBoots, true, true},
                      LockCase{"CharmMet", Item::EnemyRemove, true, true}),
    [](const auto& p) { return p.param.name; });

// Closing has two stages. The rows are back in the pool as soon as Close returns, while the menu
// object lives on until the time advanced below has passed. The ObjectRef turns empty when the
// object goes, which a plain pointer could not show.
TEST_F(EquipmentLibrary, ClosingReturnsTheRowsAndRemovesTheMenu) {
    EquipmentLibraryMenuController* menu = OpenLibrary();
    platform::ObjectRef<EquipmentLibraryMenuController> ref(menu);
    const int rows = static_cast<int>(menu->items.size());
    ASSERT_GT(rows, 0);
    menu->Close();
    EXPECT_TRUE(menu->items.empty());
    EXPECT_EQ(platform::ObjectPool::Get("Game").CountSpawned("EquipmentLibraryItem"), 0);
    h.Advance(1.5);
    EXPECT_FALSE(ref);
}

}  // namespace
