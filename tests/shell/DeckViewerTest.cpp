/*
 * Covers two menus of a run: the viewer of the player's deck and the choice among the variants of
 * the class item. The order of the viewer's rows is checked on plain data through SortRows, then
 * the viewer is opened on a stored run, where its cards come from the shared pool and must go back
 * there. The variant menu works on the run's own equipment, so its choice is checked in the item
 * in memory and in the stored text. Both menus need time after opening before their state can be
 * read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/DeckData.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/ObjectPool.h"
#include "platform/PreferenceStore.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "run/GameController.h"
#include "run/StoredRun.h"
#include "shell/FamilyItemMenuController.h"
#include "shell/FrontDoor.h"
#include "shell/PlayerDeckMenuController.h"
#include "view/CardUI.h"

namespace {

using front_door::Click;
using front_door::Find;
using front_door::PressKey;
using front_door::Screenshot;
using Name = CardEnumerations::CardName;
using Item = Equipment::EquipmentItem;
using testing_support::Harness;

// Original and current card get the same name; a test that needs them to differ changes the
// current one afterwards, as the one with the water's health does.
DeckData Entry(std::int32_t id, Name name) {
    DeckData entry;
    entry.cardID = id;
    entry.originalCardData.cardName = name;
    entry.currentCardData.cardName = name;
    return entry;
}

// Reduces the rows to their names, so that a whole order can be compared in one check.
std::vector<Name> Names(const std::vector<PlayerDeckMenuController::CardDataSorted>& rows) {
    std::vector<Name> names;
    for (const auto& row : rows) {
        names.push_back(row.cardData.cardName);
    }
    return names;
}

// Twelve cards of a deck, each of its own name, with ids 1 to 12.
std::vector<DeckData> TwelveCards() {
    const std::vector<Name> names{Name::Dagger,     Name::Sword,        Name::ShortSword,
                                  Name::Arrow,      Name::FrostBolt,    Name::Fireball,
                                  Name::Pickaxe,    Name::CurvedAxe,    Name::FlamingBow,
                                  Name::RustySword, Name::JaggedDagger, Name::PiercingArrow};
    std::vector<DeckData> deck;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Ids start at 1 and indexes at 0, so the card with id 8 is deck[7].
        deck.push_back(Entry(static_cast<std::int32_t>(i + 1), names[i]));
    }
    return deck;
}

// The order of the pile itself must not show. The pile 8, 3, 12, 5, 10 is listed as 12, 10, 8, 5,
// 3, followed by the remaining cards 1, 2, 4, 6, 7, 9, 11.
TEST(DeckViewerOrder, DrawPileFirstInReverseDeckOrderThenTheDrawnInDeckOrder) {
    const std::vector<DeckData> deck = TwelveCards();
    std::vector<DeckData> drawPile;
    for (std::int32_t id : {8, 3, 12, 5, 10}) {
        drawPile.push_back(deck[static_cast<std::size_t>(id - 1)]);
    }
    const auto rows = PlayerDeckMenuController::SortRows(deck, drawPile);
    const std::vector<Name> expected{Name::PiercingArrow, Name::RustySword, Name::CurvedAxe,
                                     Name::FrostBolt,     Name::ShortSword, Name::Dagger,
                                     Name::Sword,         Name::Arrow,      Name::Fireball,
                                     Name::Pickaxe,       Name::FlamingBow, Name::JaggedDagger};
    EXPECT_EQ(Names(rows), expected);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].isInDrawpile, i < 5) << i;
    }
}

// The water with id 13 is in the deck and in the pile, which makes 13 rows and not 14. As the last
// card of the deck it leads the reversed pile.
TEST(DeckViewerOrder, AWaterTheDeckHoldsIsListedOnce) {
    std::vector<DeckData> deck = TwelveCards();
    deck.push_back(Entry(13, Name::Water));
    const auto rows = PlayerDeckMenuController::SortRows(deck, {deck.back()});
    EXPECT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.front().cardData.cardName, Name::Water);
}

// Id 99 is not in the deck, so this water gets a thirteenth row of its own. It stands at the end,
// behind the drawn cards, although it is marked as being in the draw pile.
TEST(DeckViewerOrder, WaterInTheDrawPileComesLastAndBright) {
    const std::vector<DeckData> deck = TwelveCards();
    DeckData water = Entry(99, Name::Water);
    water.currentCardData.health = 4;
    const auto rows = PlayerDeckMenuController::SortRows(deck, {deck[0], water});
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.front().cardData.cardName, Name::Dagger);
    EXPECT_EQ(rows.back().cardData.cardName, Name::Water);
    EXPECT_TRUE(rows.back().isInDrawpile);
    EXPECT_EQ(rows.back().cardData.health, 4) << "the water shows as it stands now";
}

TEST(DeckViewer, OpensFromTheHudShowsTheDeckDimmedWhereDrawnAndTheBackKeyClosesIt) {
    Harness h;
    ASSERT_NE(stored_run::PrepareStoredNormalRun(h), nullptr);
    GameController* game = stored_run::OpenStoredRunAtTheTable(h);
    ASSERT_NE(game, nullptr);
    const auto& deckCards = game->boardController->currentPlayerDeckCards;
    // Counts the waters in the game's pile whose ids the player's deck does not hold. The viewer
    // lists them in addition to the deck, so they belong to the expected number of cards.
    std::size_t extraWater = 0;
    for (const DeckData& drawn : game->deck) {
        const bool inDeck = std::any_of(deckCards.begin(), deckCards.end(), [&](const DeckData& c) {
            return c.cardID == drawn.cardID;
        });
        extraWater += drawn.originalCardData.cardName == Name::Water && !inDeck ? 1 : 0;
    }
    const std::size_t deckSize = deckCards.size() + extraWater;
    // Taken before the viewer opens, to show at the end that closing it leaves no card spawned.
    const int cardsBefore = platform::ObjectPool::Get("Game").CountSpawned("Card");
    Click(h, platform::SceneManager::Get().sceneRoot().FindChild("playerdeckButton"));
    auto* menu = Find<PlayerDeckMenuController>();
    ASSERT_NE(menu, nullptr);
    // Waits up to 5 s for the viewer to be set up. The further 1.2 s pass before the overlays are
    // measured to within 0.01.
    ASSERT_TRUE(front_door::AdvanceUntil(
        h, [menu] { return menu->isSetUp; }, 5));
    h.Advance(1.2);
    EXPECT_FALSE(game->canTap);
    EXPECT_EQ(menu->cards.size(), deckSize);
    bool someDrawn = false;
    for (std::size_t i = 0; i < menu->cards.size(); ++i) {
        const float overlay = menu->cards[i]->cardUI->selectionOverlay->alpha();
        // cardIsInDrawpile runs parallel to cards: the same index means the same card. A card
        // still in the pile shows without overlay, a drawn one under the dimming overlay.
        if (menu->cardIsInDrawpile[i]) {
            EXPECT_LT(overlay, 0.01f) << i;
        } else {
            someDrawn = true;
            EXPECT_NEAR(overlay, PlayerDeckMenuController::dimmedAlpha, 0.01f) << i;
        }
    }
    // Without a drawn card the loop would pass without having tested the dimming at all.
    EXPECT_TRUE(someDrawn) << "the dealt board's cards are drawn";
    Screenshot(h, "deck-viewer");
    PressKey(h, platform::Input::Key::Escape);
    EXPECT_FALSE(menu->isOpen);
    EXPECT_TRUE(menu->cards.empty());
    EXPECT_EQ(platform::ObjectPool::Get("Game").CountSpawned("Card"), cardsBefore)
        << "the viewer's cards went back to the pool";
    EXPECT_TRUE(game->canTap);
}

// ---- class-item variants ----

Equipment Row(Item item) {
    Equipment e;
    e.equipmentItem = item;
    e.equipmentDescription = std::string(platform::EnumName(item)) + " text";
    return e;
}

// Whetstone3 leaves out itself and FireStone1, which is of another family, so four of the six rows
// remain.
TEST(FamilyItemVariants, TheFamilyIsTheNameWithoutDigitsAndItsOtherMembersInDatabaseOrder) {
    EXPECT_EQ(FamilyItemMenuController::FamilyName(Item::Whetstone3), "Whetstone");
    const std::vector<Equipment> database{Row(Item::Whetstone1), Row(Item::FireStone1),
                                          Row(Item::Whetstone2), Row(Item::Whetstone3),
                                          Row(Item::Whetstone4), Row(Item::Whetstone5)};
    std::vector<Item> variants;
    for (const Equipment& e : FamilyItemMenuController::Variants(database, Item::Whetstone3)) {
        variants.push_back(e.equipmentItem);
    }
    EXPECT_EQ(variants, (std::vector<Item>{Item::Whetstone1, Item::Whetstone2, Item::Whetstone4,
                                           Item::Whetstone5}));
}

class FamilyItemMenu : public ::testing::Test {
protected:
    // The run is stored and loaded before the menu is created, as the menu works on the run's
    // equipment. If the stored run is missing, the failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        progress = stored_run::PrepareStoredNormalRun(h);
        ASSERT_NE(progress, nullptr);
        progress->LoadCurrentData();
        menu = platform::SceneManager::Get().sceneRoot().CreateChild<FamilyItemMenuController>();
    }
    Harness h;
    PersistentDataManager* progress = nullptr;
    FamilyItemMenuController* menu = nullptr;
};

TEST_F(FamilyItemMenu, ChoosingTheSecondVariantTurnsTheRunsItemIntoItAndSaves) {
    // This points at the run's own item and not at a copy, so the change made by Mod can be read
    // through it later.
    Equipment* classItem = FamilyItemMenuController::RunClassItem();
    ASSERT_NE(classItem, nullptr);
    classItem->equipmentItem = Item::Whetstone3;
    const std::int32_t tier = classItem->tier;
    menu->Setup();
    h.Advance(1.5);
    ASSERT_EQ(menu->familyEquipmentVariants.size(), 4u);
    // The variants of Whetstone3 are 1, 2, 4 and 5, so index 1 is Whetstone2. Choosing it changes
    // the texts and the highlight; the item itself is changed by Mod.
    menu->UpdateUI(1);
    h.Advance(0.3);
    EXPECT_EQ(menu->currentActiveMod, 1);
    EXPECT_EQ(menu->modEquipmentText->text,
              FamilyItemMenuController::DescriptionOf(menu->familyEquipmentVariants[1]));
    EXPECT_EQ(menu->currentEquipmentText->text,
              FamilyItemMenuController::DescriptionOf(*classItem));
    EXPECT_FALSE(menu->modEquipmentText->text.empty()) << "the item's text shows";
    EXPECT_FLOAT_EQ(menu->highlights[1]->alpha(), 1);
    EXPECT_FLOAT_EQ(menu->highlights[0]->alpha(), 0);
    Screenshot(h, "class-item-variants");
    menu->Mod();
    EXPECT_EQ(classItem->equipmentItem, Item::Whetstone2);
    EXPECT_EQ(classItem->equipmentDescription,
              menu->familyEquipmentVariants[1].equipmentDescription);
    EXPECT_EQ(classItem->tier, tier) << "the other values stay";
    // A missing entry becomes an empty text, in which the search finds nothing, so a save that did
    // not happen fails the check below.
    const std::string stored =
        platform::PreferenceStore::Get().GetJsonText("persistenData").value_or("");
    EXPECT_NE(stored.find("Whetstone2"), std::string::npos) << "saved";
    h.Advance(1.2);
    EXPECT_TRUE(menu->isDone);
}

TEST_F(FamilyItemMenu, DoneChangesNothing) {
    Equipment* classItem = FamilyItemMenuController::RunClassItem();
    ASSERT_NE(classItem, nullptr);
    const Item before = classItem->equipmentItem;
    menu->Setup();
    h.Advance(1.5);
    menu->Done();
    h.Advance(1.2);
    EXPECT_TRUE(menu->isDone);
    EXPECT_EQ(classItem->equipmentItem, before);
}

// The class item is taken out of the run's live equipment before Setup. The menu must then end by
// itself, without a call to Done or Mod.
TEST_F(FamilyItemMenu, ARunWithoutAClassItemClosesAgainAtOnce) {
    auto& worn = progress->currentPlayerEquipment->equipment;
    std::erase_if(worn, [](const Equipment& e) {
        return e.equipmentType == Equipment::EquipmentType::ClassEquipment;
    });
    menu->Setup();
    h.Advance(1.5);
    EXPECT_TRUE(menu->isDone);
    EXPECT_TRUE(menu->familyEquipmentVariants.empty());
}

// Index 3 is a valid variant, since there are four, but with two highlights it has no slot. The
// call must leave the choice at 0, while index 1 still works.
TEST_F(FamilyItemMenu, MoreVariantsThanSlotsOffersOnlyTheSlotsThereAre) {
    Equipment* classItem = FamilyItemMenuController::RunClassItem();
    ASSERT_NE(classItem, nullptr);
    classItem->equipmentItem = Item::Whetstone3;
    // A layout with two slots.
    menu->highlights.resize(2);
    menu->Setup();
    h.Advance(1.5);
    menu->UpdateUI(3);
    EXPECT_EQ(menu->currentActiveMod, 0) << "no slot 3 to choose";
    menu->UpdateUI(1);
    EXPECT_EQ(menu->currentActiveMod, 1);
}

}  // namespace
