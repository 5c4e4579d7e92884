/*
 * Covers the card details menu from its text helpers up to the open menu on a dealt board. The
 * first tests feed bare cards to the functions that fill in placeholders, list glossary keywords
 * and pick the type icon, and need no game running. The later ones start a stored run, pick a
 * monster and open the menu either from the board or as a reward menu does, which differ in
 * whether the card's frozen and shocked states are carried over. They also check that the menu
 * shows a copy, leaves the original card and the database untouched, and undoes its locking of
 * buttons on closing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "platform/App.h"
#include "platform/Button.h"
#include "platform/EngineRandom.h"
#include "platform/EnumNames.h"
#include "platform/Localisation.h"
#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/Text.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "run/StoredRun.h"
#include "support/Harness.h"
#include "view/CardUI.h"
#include "view/ToolTipMenuController.h"

namespace {

using testing_support::Harness;
using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;
using Name = Card::CardName;

// Builds an ability from the three fields these tests vary and leaves the others at their
// defaults.
CardAbility Ability(Action action, int amount, std::vector<Filter> filters = {}) {
    CardAbility ability;
    ability.abilityActionType = action;
    ability.abilityActionAmount = amount;
    ability.abilityTargetFilters = std::move(filters);
    return ability;
}

// ---- the rules text ----

struct DescriptionCase {
    // Becomes part of the test's name, so it must be unique among the cases and made of letters,
    // digits and underscores.
    const char* name;
    Name cardName;
    std::vector<CardAbility> abilities;
    // Copied to the card's chest directions; the cases that leave it empty do not deal with
    // unlocking.
    std::vector<std::int32_t> unlockDirections;
    // Matters for abilities that add cards based on energy. There the card's energy replaces the
    // ability's own amount: energy -4 with amount 1 reads as 4.
    std::int32_t energy;
    const char* text;
    const char* expected;
};

class DetailsDescription : public ::testing::TestWithParam<DescriptionCase> {
protected:
    Harness h;
};

// The card gets just the fields the text depends on, with no saved record and no board, so
// composing the text must not need either.
TEST_P(DetailsDescription, FillsThePlaceholdersWithPlainValues) {
    const DescriptionCase& c = GetParam();
    Card* card = platform::SceneManager::Get().sceneRoot().CreateChild<Card>();
    card->cardName = c.cardName;
    card->cardAbilities = c.abilities;
    card->unlockDirectionsForMechanicalChest = c.unlockDirections;
    card->energy = c.energy;
    EXPECT_EQ(ToolTipMenuController::ComposeDescription(*card, c.text), c.expected);
}

// A placeholder #n takes the amount of ability n without its sign, so -3 and 2 turn "#0, then #1"
// into "3, then 2"; one with no matching ability stays as written. Directions become words, with
// Top as the fallback for amounts or chests without a match. A chest whose counter has reached 4
// gives an empty text. A blocker's filter swaps the damage type in the text: fire replaces the
// physical colour and both icons, not just the icon beside its own number.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetailsDescription,
    ::testing::Values(
        DescriptionCase{"NumbersWithoutSignOrBrackets",
                        Name::FlameBolt1,
                        {Ability(Action::DealDamage, -3), Ability(Action::DealDamage, 2)},
                        {},
                        0,
                        "Deal #0, then #1, then #0 again.",
                        "Deal 3, then 2, then 3 again."},
        DescriptionCase{"EnergyCardShowsItsEnergy",
                        Name::FlameBolt1,
                        {Ability(Action::AddCardBasedOnEnergy, 1)},
                        {},
                        -4,
                        "Adds #0 cards.",
                        "Adds 4 cards."},
        DescriptionCase{"CombineLeft",
                        Name::FlameBolt1,
                        {Ability(Action::CheckSelectedDirectionForCombine, 1)},
                        {},
                        0,
                        "From #0.",
                        "From #Left."},
        DescriptionCase{"CombineOtherAmountReadsTop",
                        Name::FlameBolt1,
                        {Ability(Action::CheckSelectedDirectionForCombine, 2)},
                        {},
                        0,
                        "From #0.",
                        "From #Top."},
        DescriptionCase{"UnlockByItsDirection",
                        Name::MechanicalChest,
                        {Ability(Action::IncreaseUnlockCounter, 1),
                         Ability(Action::CheckSelectedDirectionForUnlock, 1)},
                        {0, 3},
                        0,
                        "Enter it from #1.",
                        "Enter it from #Right."},
        DescriptionCase{"UnlockWithoutItsDirectionReadsTop",
                        Name::MechanicalChest,
                        {Ability(Action::IncreaseUnlockCounter, 1),
                         Ability(Action::CheckSelectedDirectionForUnlock, 2)},
                        {1},
                        0,
                        "Enter it from #1.",
                        "Enter it from #Top."},
        DescriptionCase{"OpenedChestSaysNothing",
                        Name::MechanicalChest,
                        {Ability(Action::IncreaseUnlockCounter, 4),
                         Ability(Action::CheckSelectedDirectionForUnlock, 0)},
                        {0},
                        0,
                        "Enter it from #1.",
                        ""},
        DescriptionCase{"UnmatchedPlaceholderStays",
                        Name::FlameBolt1,
                        {Ability(Action::DealDamage, 5)},
                        {},
                        0,
                        "Deal #0 and #3.",
                        "Deal 5 and #3."},
        DescriptionCase{
            "FireBlocker",
            Name::Blocker1,
            {Ability(Action::DealDamage, 2),
             Ability(Action::PreventDamageAmount, 3, {Filter::DamageType_Fire})},
            {},
            0,
            "#ColorPhysicalDamage #0 #PhysicalDamageIcon, blocks #1 #PhysicalDamageIcon",
            "#ColorFireDamage 2 #FireDamageIcon, blocks 3 #FireDamageIcon"},
        DescriptionCase{
            "IceImmuneBlocker",
            Name::Blocker3,
            {Ability(Action::DealDamage, 2), Ability(Action::Immune, 0, {Filter::Immune_Ice})},
            {},
            0,
            "#Immune to #LightningDamageIcon.",
            "#Immune to #IceDamageIcon."}),
    [](const ::testing::TestParamInfo<DescriptionCase>& param) { return param.param.name; });

// ---- the glossary ----

class DetailsGlossary : public ::testing::Test {
protected:
    Card* MakeCard() { return platform::SceneManager::Get().sceneRoot().CreateChild<Card>(); }
    Harness h;
};

TEST_F(DetailsGlossary, FollowsTheKeywordListThenTheStatesEachOnce) {
    Card* card = MakeCard();
    card->hasBurn = true;
    // The text names burning first and twice, and the card burns as well, yet the result has
    // #Consume first and #BurnIcon once: the order comes from the keyword list, and duplicates are
    // dropped.
    EXPECT_EQ(ToolTipMenuController::GlossaryEntries(
                  *card, "Sets a #BurnIcon and then #Consume. #BurnIcon again."),
              (std::vector<std::string>{"#Consume", "#BurnIcon"}));

    // Cleared so that the next lists hold the newly set states and nothing left from the burn.
    card->hasBurn = false;
    card->isFrozen = true;
    card->hasBleed = true;
    card->isImmune = true;
    // Keywords found in the text come first, then the card's states in a fixed order of their own.
    EXPECT_EQ(ToolTipMenuController::GlossaryEntries(*card, "#Hit: nothing else."),
              (std::vector<std::string>{"#Hit", "#FreezeIcon", "#BleedIcon", "#Immune"}));
    // An empty text adds no keywords, but the states are still listed.
    EXPECT_EQ(ToolTipMenuController::GlossaryEntries(*card, ""),
              (std::vector<std::string>{"#FreezeIcon", "#BleedIcon", "#Immune"}));
}

TEST_F(DetailsGlossary, ShippedCardsListTheirKeywordsInTheListsOrder) {
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases{
        {"FlameBolt1", {"#MonsterOrObstacleIcon", "#FireDamageIcon"}},
        {"Blocker1", {"#Start", "#PhysicalDamageIcon"}},
        {"Blocker3", {"#Immune", "#PhysicalDamageIcon", "#LightningDamageIcon"}},
    };
    // One card without any state serves the whole loop, so what is listed comes from the shipped
    // text alone.
    Card* card = MakeCard();
    for (const auto& [key, expected] : cases) {
        // The English text is asked for by name, so the result does not hang on the language
        // currently set.
        const std::string english = platform::Localisation::Get().Text(key, "English");
        EXPECT_EQ(ToolTipMenuController::GlossaryEntries(*card, english), expected) << key;
    }
}

TEST(DetailsTypeIcon, FollowsTypeThenClassThenGroup) {
    Harness h;
    Card* card = platform::SceneManager::Get().sceneRoot().CreateChild<Card>();
    // Sets the three fields together on one shared card, so nothing carries over from the check
    // before.
    const auto icon = [card](Card::CardType type, Card::CardClass cardClass,
                             Card::CardGroup group) {
        card->cardType = type;
        card->cardClass = cardClass;
        card->cardGroup = group;
        return ToolTipMenuController::TypeIconName(*card);
    };
    using T = Card::CardType;
    using C = Card::CardClass;
    using G = Card::CardGroup;
    // The spell type wins over the attack class. An item's type decides nothing, so the class is
    // used, and for an obstacle the treasure chest group then changes the icon. A boss is of the
    // monster class, but its type gives it an icon of its own. The player has none, which is an
    // empty name.
    EXPECT_EQ(icon(T::Spell, C::Attack, G::Character), "SpellIcon");
    EXPECT_EQ(icon(T::Item, C::Obstacle, G::Neutral), "ObstacleIcon");
    EXPECT_EQ(icon(T::Item, C::Obstacle, G::TreasureChest), "ChestIcon");
    EXPECT_EQ(icon(T::Gold, C::Treasure, G::Treasure), "TreasureIcon");
    EXPECT_EQ(icon(T::Minion, C::Monster, G::Neutral), "MonsterIcon");
    EXPECT_EQ(icon(T::Boss, C::Monster, G::Neutral), "BossIconTavernUI");
    EXPECT_EQ(icon(T::Player, C::Player, G::Character), "");
}

// ---- the menu over a dealt tavern ----

class CardDetailsMenu : public ::testing::Test {
protected:
    void SetUp() override {
        game = stored_run::StartStoredTavernPastItsQuest(h, 7);
        ASSERT_NE(game, nullptr);
        // Waits until the cards are dealt and taps are accepted, for at most 3600 frames, a minute
        // of play. If that never happens, the search below finds no monster and the set-up fails
        // there.
        for (int frame = 0; frame < 3600 && !(game->canTap && !game->cards.empty()); ++frame) {
            h.StepFrames(1);
        }
        // The board's list can hold empty places, so entries are checked before use.
        for (Card* card : game->cards) {
            if (!card) {
                continue;
            }
            // One whose own text does not speak of freezing, which the state adds.
            const std::string english = platform::Localisation::Get().Text(
                platform::EnumNameString(card->cardName), "English");
            // The monster also needs a saved record, because the tests change and compare it.
            if (card != game->playerCard && card->currentCardData &&
                card->cardClass == Card::CardClass::Monster &&
                english.find("#FreezeIcon") == std::string::npos) {
                monster = card;
                break;
            }
        }
        // A fatal failure in SetUp keeps the test body from running with a null monster.
        ASSERT_NE(monster, nullptr);
    }

    // Goes through the interaction controller, which holds the open menu. The pointer returned is
    // that controller's, and it becomes null there once the menu closes.
    ToolTipMenuController* OpenFromTheBoard(Card* card) {
        // Taps are switched off first, as they are while a menu is up, so that a test can see
        // closing the menu switch them on again.
        game->canTap = false;
        game->interactionController->DisplayToolTip(card);
        h.StepFrames(1);
        return game->interactionController->tooltipMenu;
    }

    // As a reward menu opens it: spawned from the pool under the game's anchor.
    ToolTipMenuController* OpenFromAMenu(Card* card) {
        auto* menu = platform::ObjectPool::Get("Game").Spawn<ToolTipMenuController>(
            "ToolTipMenu", game->GameAnchor);
        // With false the copy starts without the frozen and shocked states, which is the
        // difference from opening on the board that several tests rely on.
        menu->Display(card, false);
        h.StepFrames(1);
        return menu;
    }

    // The card frozen as a freeze would leave it: on the card and in its saved values.
    void Freeze(Card* card) {
        // Both places are set because the menu builds its copy from the record, while the board
        // reads the card itself.
        card->isFrozen = true;
        card->currentCardData->isFrozen = true;
    }

    // The deal draws from the engine's random too: one board every time.
    platform::EngineRandom::ScopedSource engine{7u};
    // Declared after the random source, so the source is already in place when the harness is
    // built and goes away only after the harness has gone.
    Harness h;
    GameController* game = nullptr;
    Card* monster = nullptr;
};

TEST_F(CardDetailsMenu, TheCopyHasItsOwnRecordAndTheShownCardAndDatabaseStayAsTheyWere) {
    Freeze(monster);
    monster->isShocked = true;
    monster->currentCardData->isShocked = true;
    // A full copy of the record, taken before the menu opens, so a write through to the original
    // would show up in the comparison at the end.
    const CardData savedBefore = *monster->currentCardData;
    const GameDataManager* database = GameDataManager::Instance();
    ASSERT_NE(database, nullptr);
    // The database row is compared as well, since a copy that shared its record with the database
    // would change that card for the rest of the run.
    const std::optional<CardData> rowBefore =
        database->GetCardDataFromCardDatabaseByCardName(monster->cardName);
    ASSERT_TRUE(rowBefore);

    // From a reward menu the copy starts without the frozen and shocked state; its set-up
    // clears them in the record it was given, which must be its own.
    ToolTipMenuController* menu = OpenFromAMenu(monster);
    ASSERT_NE(menu->card, nullptr);
    EXPECT_NE(menu->card, monster);
    EXPECT_FALSE(menu->card->isFrozen);
    // The state must be cleared in the copy's record too, not just on the copied card, or a later
    // set-up from that record would freeze it again.
    EXPECT_FALSE(menu->card->currentCardData->isFrozen);
    // Half a second lets the opening finish, so anything it changes late is covered by the
    // comparisons below.
    h.Advance(0.5);
    menu->Close();
    h.StepFrames(2);

    EXPECT_EQ(*monster->currentCardData, savedBefore);
    EXPECT_TRUE(monster->isFrozen);
    EXPECT_TRUE(monster->isShocked);
    EXPECT_EQ(database->GetCardDataFromCardDatabaseByCardName(monster->cardName), rowBefore);
}

TEST_F(CardDetailsMenu, AFrozenBoardCardListsFreezingOnlyWhenOpenedFromTheBoard) {
    Freeze(monster);
    ToolTipMenuController* fromBoard = OpenFromTheBoard(monster);
    ASSERT_NE(fromBoard, nullptr);
    ASSERT_NE(fromBoard->card, nullptr);
    EXPECT_TRUE(fromBoard->card->isFrozen);
    // The monster was chosen for a text that does not mention freezing, so this entry can come
    // from the frozen state alone.
    EXPECT_NE(std::find(fromBoard->glossary.begin(), fromBoard->glossary.end(), "#FreezeIcon"),
              fromBoard->glossary.end());
    // One item is shown per glossary entry.
    EXPECT_EQ(fromBoard->items.size(), fromBoard->glossary.size());
    fromBoard->Close();
    // Closing must do three things at once: let go of the controller's pointer, return the menu to
    // the pool and accept taps again. A pointer kept here would refer to a pooled menu.
    EXPECT_EQ(game->interactionController->tooltipMenu, nullptr);
    EXPECT_EQ(platform::ObjectPool::Get("Game").CountSpawned("ToolTipMenu"), 0);
    EXPECT_TRUE(game->canTap);
    h.StepFrames(1);

    // The monster is still frozen at this point; what differs is the way the menu is opened.
    ToolTipMenuController* fromMenu = OpenFromAMenu(monster);
    ASSERT_NE(fromMenu->card, nullptr);
    EXPECT_EQ(std::find(fromMenu->glossary.begin(), fromMenu->glossary.end(), "#FreezeIcon"),
              fromMenu->glossary.end());
    fromMenu->Close();
}

TEST_F(CardDetailsMenu, ShowsTheCardsLinesAndLocksTheButtonsBeneathWhileOpen) {
    std::vector<platform::Button*> locked;
    for (std::string_view tag : ToolTipMenuController::lockedButtonTags) {
        for (platform::Button* button : platform::Button::FindWithTag(tag)) {
            // Buttons already off are left out, since the menu has not locked them and must not
            // switch them on when it closes.
            if (button->interactable) {
                locked.push_back(button);
            }
        }
    }
    // A menu beneath had switched this one off already: it stays off after the details close.
    ASSERT_FALSE(locked.empty());
    // Switched off before the menu opens and taken out of the list, so it plays the part of a
    // button that another menu had disabled.
    platform::Button* offBeforehand = locked.back();
    locked.pop_back();
    offBeforehand->interactable = false;
    ToolTipMenuController* menu = OpenFromAMenu(monster);
    const std::string key = platform::EnumNameString(monster->cardName);
    EXPECT_EQ(menu->headlineText->text, platform::Localisation::Get().Text(key + ".name"));
    EXPECT_EQ(menu->classText->text, "Class: Monster");
    // Searching backwards from position 0 can match just at the start, so this tests that the line
    // begins with "Type: ".
    EXPECT_EQ(menu->typeText->text.rfind("Type: ", 0), 0u);
    EXPECT_EQ(menu->cardDescText->text.find('['), std::string::npos)
        << "numbers stay in the normal font";
    EXPECT_EQ(menu->card->cardUI->layer, ToolTipMenuController::cardLayer);
    for (platform::Button* button : locked) {
        EXPECT_FALSE(button->interactable) << button->name;
    }
    // It slides into place from above.
    h.Advance(0.3);
    // The resting place is the world's origin expressed in the parent's own coordinates, so the
    // check holds whatever the anchor's position and scale.
    EXPECT_NEAR(menu->localPosition.y, menu->parent()->InverseTransformPoint({0, 0, 0}).y, 0.5);
    EXPECT_TRUE(menu->isOpen);
    menu->Close();
    EXPECT_TRUE(menu->isDone);
    for (platform::Button* button : locked) {
        EXPECT_TRUE(button->interactable) << button->name;
    }
    // The menu has to remember which buttons it locked. Switching on everything with a matching
    // tag would wake this one as well.
    EXPECT_FALSE(offBeforehand->interactable);
}

TEST_F(CardDetailsMenu, ABonfireCardIsPutOnTheMenusLayerAgainAMomentLater) {
    // A copy of the monster's record is changed, not the record itself, so the card on the board
    // keeps its group.
    CardData bonfire = *monster->currentCardData;
    bonfire.cardGroup = Card::CardGroup::Bonfire;
    // The shown card carries nothing but the record, so the group the menu acts on must come from
    // there.
    Card* shown = platform::SceneManager::Get().sceneRoot().CreateChild<Card>();
    shown->currentCardData = bonfire;
    ToolTipMenuController* menu = OpenFromAMenu(shown);
    ASSERT_NE(menu->card, nullptr);
    // Moves the copy off the menu's layer after it has opened. Just a second, delayed move by the
    // menu can bring it back, which is what the wait of 0.15 s checks.
    menu->card->cardUI->MoveToLayer(40);
    h.Advance(0.15);
    EXPECT_EQ(menu->card->cardUI->layer, ToolTipMenuController::cardLayer);
    menu->Close();
}

TEST_F(CardDetailsMenu, PictureOfTheDetails) {
    Freeze(monster);
    ToolTipMenuController* menu = OpenFromTheBoard(monster);
    ASSERT_NE(menu, nullptr);
    h.Advance(0.5);
    // Checks that the picture could be written; what it shows is not compared with anything.
    EXPECT_TRUE(
        h.app().SaveScreenshot((Harness::OutputFolder() / "card-details-menu.png").string()));
    menu->Close();
}

}  // namespace
