/*
 * Checks what UIController writes on the display for a given board state, and what its buttons
 * open. Most tests set fields on the game, the player and the saved progress, call UpdateUI once
 * and read the texts, colours and active flags back; nothing is shown until that call. The
 * parameter structs pair such a state with the expected reading. The death warning and the menus
 * also need time or frames to pass, so those tests step the harness between their checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "data/PersistentDataManager.h"
#include "data/TavernData.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "run/GameFeedbackHooks.h"
#include "shell/AudioManager.h"
#include "view/GameOverOverlayController.h"
#include "view/StandInMenu.h"
#include "view/TextUtility.h"
#include "view/UIController.h"

namespace {

using card_test::Item;
using TavernName = Tavern::TavernName;

// A board with the display on it.
class HudBoard : public card_test::CardTestBoard {
protected:
    // The game is given the same display and board controller that the tests keep, so a flag set
    // through board is set on the controller the game holds.
    HudBoard() {
        hud = game->CreateChild<UIController>();
        game->uiController = hud;
        board = game->CreateChild<BoardController>();
        game->boardController = board;
    }

    // The figures behind the stat's icon: "10<size=6>/12</size>" of the health text.
    static std::string AfterIcon(const platform::RichText& stat) {
        const std::string& text = stat.text;
        // The search includes the space after the tag, so it finds the end of the icon and not the
        // closing tag after the maximum. The tag and the space are 8 characters, which are
        // skipped. Without an icon the whole text comes back, and a failed comparison then shows
        // it in full.
        const std::size_t at = text.find("</size> ");
        return at == std::string::npos ? text : text.substr(at + 8);
    }

    UIController* hud = nullptr;
    BoardController* board = nullptr;
};

// The expected text starts after the icon, as AfterIcon returns it.
struct HealthCase {
    std::string name;
    bool completedFirstGame = true;
    std::vector<Item> worn;
    std::int32_t health = 10;
    std::string shown;
};

class HudHealth : public HudBoard, public ::testing::WithParamInterface<HealthCase> {};

// The maximum is the deck's health with the equipment's extra health, as the player card has it.
TEST_P(HudHealth, ShowsTheHealthAgainstTheMaximumWithTheEquipment) {
    const HealthCase& c = GetParam();
    // Every case starts from 12, so a shown maximum of 15 means that exactly one bonus of three
    // was added.
    progress->currentPlayerDeck->playerHealth = 12;
    progress->generalSaveData.hasCompletedFirstGame = c.completedFirstGame;
    for (Item item : c.worn) {
        Wear(item);
    }
    // Set after the equipment is on, so the current health is the case's own figure whatever
    // wearing an item does to it.
    player->health = c.health;
    hud->UpdateUI();
    EXPECT_EQ(AfterIcon(*hud->playerHealthText), c.shown);
}

// The first game gives 12 + 3 = 15, and so does the chest in a later game. With MaxHpAndEnergy
// worn as well the maximum is back at 12. Health of -4 reads 0, while the maximum beside it is
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Maximum, HudHealth,
    ::testing::Values(HealthCase{"DeckHealthOnly", true, {}, 10, "10<size=6>/12</size>"},
                      HealthCase{"FirstGameAddsThree", false, {}, 15, "15<size=6>/15</size>"},
                      HealthCase{"DragonScaleChestAddsThree",
                                 true,
                                 {Item::DragonScaleChest},
                                 14,
                                 "14<size=6>/15</size>"},
                      HealthCase{"MaxHpAndEnergyCancelsTheChest",
                                 true,
                                 {Item::DragonScaleChest, Item::MaxHpAndEnergy},
                                 12,
                                 "12<size=6>/12</size>"},
                      HealthCase{"BelowZeroShowsZero", true, {}, -4, "0<size=6>/12</size>"}),
    [](const ::testing::TestParamInfo<HealthCase>& health) { return health.param.name; });

// The three stats carry their icons in the markup, in the colours of the text tags.
TEST_F(HudBoard, StatTextsCarryTheirIconsAndSitOnTheirLayer) {
    // Without this the first game's three extra health would make the maximum 15 instead of 12.
    progress->generalSaveData.hasCompletedFirstGame = true;
    progress->currentPlayerDeck->playerHealth = 12;
    progress->currentPlayerDeck->playerEnergy = 4;
    progress->currentPlayerDeck->gold = 9;
    player->health = 7;
    player->energy = 2;
    hud->UpdateUI();
    // The icon has its own size and colour inside the tag; the current figure follows at the
    // text's normal size and the maximum in a smaller one.
    EXPECT_EQ(hud->playerHealthText->text, "<size=5.5><sprite=\"cardTextIcons\" index=0 color=" +
                                               TextUtility::GetColorByTag("#ColorHealth") +
                                               "></size> 7<size=6>/12</size>");
    EXPECT_EQ(hud->playerEnergyText->text,
              "<size=5.2><sprite=\"cardTextIcons\" index=23 color=#FFFFFF></size> "
              "2<size=6>/4</size>");
    // Gold has no maximum, so the text ends with the figure.
    EXPECT_EQ(hud->playerGoldText->text, "<size=5><sprite=\"cardTextIcons\" index=22 color=" +
                                             TextUtility::GetColorByTag("#ColorGold") +
                                             "></size> 9");
    for (const platform::RichText* stat :
         {hud->playerHealthText, hud->playerEnergyText, hud->playerGoldText}) {
        // The stats sort one step above their layer constant; a change to either has to keep this
        // distance.
        EXPECT_EQ(stat->sortingOrder, UIController::statTextLayer + 1) << stat->name;
    }
}

TEST_F(HudBoard, TheEndlessModeShowsTheTavernLevelInWhiteInsteadOfTheGold) {
    progress->currentGameMode = GameFeedbackHooks::GameMode::endless;
    progress->currentTaverns->currentTavernLevel = 6;
    // The gold differs from the tavern level, so a display that still showed gold would read 9 and
    // fail.
    progress->currentPlayerDeck->gold = 9;
    hud->UpdateUI();
    EXPECT_EQ(hud->playerGoldText->text, "<size=5><sprite=\"cardTextIcons\" index=6></size> 6");
    // The markup here names no colour, so the white has to be on the text object itself.
    EXPECT_EQ(hud->playerGoldText->color(), platform::Color::White());
}

// One board state and what the counters of the display read in it.
struct CountCase {
    std::string name;
    std::int32_t cycle = 1;
    std::size_t drawPile = 5;
    std::size_t discardPile = 0;
    bool barkeeperSpawned = false;
    bool exitOnBoard = false;
    bool isTutorial = false;
    // The expected texts; "untouched" means that the refresh must not write to that text at all.
    std::string deck;
    std::string level;
    std::string discard;
};

class HudCounts : public HudBoard, public ::testing::WithParamInterface<CountCase> {};

TEST_P(HudCounts, ReadTheDeckCycleAndDiscard) {
    const CountCase& c = GetParam();
    game->cycle = c.cycle;
    // Only the sizes of the two piles matter here; their entries are left as resize makes them.
    game->deck.resize(c.drawPile);
    game->discard.resize(c.discardPile);
    game->isTutorial = c.isTutorial;
    board->barkeeperSpawned = c.barkeeperSpawned;
    // One card on the board carries the name that decides whether the exit is out. The other name
    // only has to be something that is not Exit.
    AddCard(Card::CardClass::Monster, 0, 0)->cardName =
        c.exitOnBoard ? Card::CardName::Exit : Card::CardName::Player;
    // Marker texts, so that a counter the refresh leaves alone can be told from one it writes.
    hud->deckText->text = "untouched";
    hud->levelText->text = "untouched";
    hud->UpdateUI();
    EXPECT_EQ(hud->deckText->text, c.deck);
    EXPECT_EQ(hud->levelText->text, c.level);
    EXPECT_EQ(hud->discardText->text, c.discard);
}

// The cycle text is one behind the cycle number: cycle 3 reads 2/3. In cycle 4 the deck also
// counts the barkeeper and the exit while they are still to come, so a pile of 5 reads 5 + 1 + 1 =
// 7, then 6 once either is out. With both out only the pile counts. The tutorial still writes the
// discard.
INSTANTIATE_TEST_SUITE_P(
    Board, HudCounts,
    ::testing::Values(
        CountCase{"FirstCycleReadsNoneOfThree", 1, 5, 0, false, false, false, "5", "0/3", "0"},
        CountCase{"ThirdCycleCountsOnlyThePile", 3, 5, 2, false, false, false, "5", "2/3", "2"},
        CountCase{"LastCycleAddsTheBarkeeperAndTheExit", 4, 5, 0, false, false, false, "7", "3/3",
                  "0"},
        CountCase{"LastCycleAfterTheBarkeeper", 4, 5, 0, true, false, false, "6", "3/3", "0"},
        CountCase{"LastCycleWithTheExitOut", 4, 5, 0, false, true, false, "6", "3/3", "0"},
        CountCase{"LastCycleWithBothOut", 4, 0, 4, true, true, false, "0", "3/3", "4"},
        CountCase{"TheTutorialLeavesDeckAndCycle", 2, 5, 1, false, false, true, "untouched",
                  "untouched", "1"}),
    [](const ::testing::TestParamInfo<CountCase>& count) { return count.param.name; });

// iconBefore is the state the icon is put in before the refresh, iconShown the state expected
// after it.
struct BossCase {
    std::string name;
    std::int32_t score = 0;
    std::int32_t required = 0;
    bool isTutorial = false;
    bool iconBefore = true;
    std::string text;
    bool iconShown = true;
};

class HudBossScore : public HudBoard, public ::testing::WithParamInterface<BossCase> {};

TEST_P(HudBossScore, ShowsTheScoreUntilTheRequirementIsMet) {
    const BossCase& c = GetParam();
    game->currentTavernScore = c.score;
    game->requiredTavernScore = c.required;
    game->isTutorial = c.isTutorial;
    // Outside the tutorial each case starts the icon in the opposite state, so a refresh that
    // never touched it would fail.
    hud->bossIcon->SetActive(c.iconBefore);
    hud->UpdateUI();
    EXPECT_EQ(hud->bossText->text, c.text);
    EXPECT_EQ(hud->bossIcon->activeSelf(), c.iconShown);
}

// Reaching the requirement exactly already counts as met: at 10 of 10 the text is emptied and the
// icon hidden, just as at 12 of 10.
INSTANTIATE_TEST_SUITE_P(
    Score, HudBossScore,
    ::testing::Values(BossCase{"OnTheWay", 4, 10, false, false, "4/10", true},
                      BossCase{"RequirementMet", 10, 10, false, true, "", false},
                      BossCase{"BeyondTheRequirement", 12, 10, false, true, "", false},
                      // The tutorial shows the score but leaves the icon as it is (hidden).
                      BossCase{"TutorialKeepsTheIconHidden", 1, 3, true, false, "1/3", false}),
    [](const ::testing::TestParamInfo<BossCase>& boss) { return boss.param.name; });

struct NameCase {
    std::string name;
    std::string enumName;
    std::string shown;
};

class TavernNameWords : public ::testing::TestWithParam<NameCase> {};

// The split is a static function of the name alone, so this suite needs no board or display.
TEST_P(TavernNameWords, SplitsTheEnumNameIntoWords) {
    EXPECT_EQ(UIController::SplitTavernName(GetParam().enumName), GetParam().shown);
}

// In OXTavern the break comes before the T, because a small letter follows it; the O and X stay
// joined. In InnB the break comes where a small letter meets a capital. An empty name stays empty.
INSTANTIATE_TEST_SUITE_P(
    Names, TavernNameWords,
    ::testing::Values(NameCase{"ThreeWords", "TheDrinkingOx", "The Drinking Ox"},
                      NameCase{"TwoWords", "NightingalesRest", "Nightingales Rest"},
                      NameCase{"OneWord", "Tavern", "Tavern"},
                      // A run of capitals stays together; the last starts the next word.
                      NameCase{"CapitalsBeforeAWord", "OXTavern", "OX Tavern"},
                      NameCase{"TrailingCapital", "InnB", "Inn B"}, NameCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<NameCase>& n) { return n.param.name; });

struct MarkCase {
    std::string name;
    bool bossKilled = false;
    bool questCompleted = false;
};

class HudMarks : public HudBoard, public ::testing::WithParamInterface<MarkCase> {};

// The marks and the name follow the tavern the run stands in, not the first of the set.
TEST_P(HudMarks, ShowTheTavernNameAndTintTheEarnedMarksWhite) {
    const MarkCase& c = GetParam();
    TavernData& taverns = *progress->currentTaverns;
    // Two taverns, with the run standing in the second. The quest flag is set only there, so a
    // display that read the first entry would show the wrong name and miss the completed quest.
    taverns.taverns.resize(2);
    taverns.taverns[0].tavernName = TavernName::TheDrinkingOx;
    taverns.taverns[1].tavernName = TavernName::WintersInn;
    taverns.taverns[1].tavernQuestCompleted = c.questCompleted;
    taverns.currentTavernName = TavernName::WintersInn;
    // The boss mark follows the game's flag, while the quest mark follows the tavern's entry.
    game->bossWasKilled = c.bossKilled;
    hud->UpdateUI();
    // Both expected colours go through the same hex conversion, so the exact comparison is not
    // upset by rounding.
    const platform::Color white = TextUtility::HexToColor("#FFFFFF");
    const platform::Color dark = TextUtility::HexToColor(UIController::markNotEarnedHex);
    EXPECT_EQ(hud->dungeonText->text, "Winters Inn");
    EXPECT_EQ(hud->bossCompleteIcon->color(), c.bossKilled ? white : dark);
    EXPECT_EQ(hud->questCompleteIcon->color(), c.questCompleted ? white : dark);
}

// All four combinations, so that neither mark can follow the other's flag unnoticed.
INSTANTIATE_TEST_SUITE_P(Marks, HudMarks,
                         ::testing::Values(MarkCase{"NoneEarned", false, false},
                                           MarkCase{"BossKilled", true, false},
                                           MarkCase{"QuestCompleted", false, true},
                                           MarkCase{"BothEarned", true, true}),
                         [](const ::testing::TestParamInfo<MarkCase>& m) { return m.param.name; });

// Follows the warning through a fall to zero, a recovery and a second fall. UpdateUI may be called
// any number of times at the same health, so the fade and the sound have to hang on the change and
// not on the call.
TEST_F(HudBoard, TheDeathWarningFadesInOnceAndOutWhenTheHealthComesBack) {
    auto* audio = platform::SceneManager::Get().sceneRoot().CreateChild<AudioManager>();
    auto* overlay = game->CreateChild<GameOverOverlayController>();
    game->gameOverOverlayController = overlay;
    // Counts the warning in the list of sounds played so far; the list keeps growing, so the later
    // checks expect totals.
    const auto warnings = [audio] {
        return std::count(audio->playedSounds.begin(), audio->playedSounds.end(),
                          AudioManager::SoundEvent::GameoverWarning);
    };
    player->health = 0;
    // Five refreshes a tenth of a second apart, so that some may land while the fade is still
    // running.
    for (int n = 0; n < 5; ++n) {
        hud->UpdateUI();
        h.Advance(0.1);
    }
    h.Advance(1.0);
    // Refreshes at the same health start no further fade, warning sound or shake.
    EXPECT_EQ(warnings(), 1);
    EXPECT_TRUE(overlay->overlayIsActive);
    for (const platform::Sprite* sprite :
         {overlay->overlayTop, overlay->overlay, overlay->overlayBottom}) {
        EXPECT_FLOAT_EQ(sprite->alpha(), 1) << sprite->name << " fades in to full";
    }

    player->health = 3;
    // The second call checks that a repeated refresh does not upset the fade out either.
    hud->UpdateUI();
    hud->UpdateUI();
    // The flag drops with the refresh itself; the sprites need the second that follows to fade.
    EXPECT_FALSE(overlay->overlayIsActive);
    h.Advance(1.0);
    for (const platform::Sprite* sprite :
         {overlay->overlayTop, overlay->overlay, overlay->overlayBottom}) {
        EXPECT_EQ(sprite->alpha(), 0) << sprite->name;
    }
    // Recovering plays no warning, so the total is still one.
    EXPECT_EQ(warnings(), 1);

    // Health below zero counts as a fall too, and the sound is due in the refresh itself, without
    // any time passing.
    player->health = -2;
    hud->UpdateUI();
    EXPECT_EQ(warnings(), 2) << "a second fall to zero warns again";
}

// An active object of the scene with that name (a menu that was opened), searched from the
// scene's root; a stand-in screen counts while it is open.
const platform::SceneObject* FindActive(const platform::SceneObject& object,
                                        std::string_view name) {
    // Searches depth first and returns the first match. The object passed in is not compared
    // itself, only what lies below it.
    for (const auto& child : object.children()) {
        // An inactive or dying object hides everything under it, so its children are not searched.
        if (!child->activeSelf() || child->isBeingDestroyed()) {
            continue;
        }
        if (child->name == name) {
            const auto* standIn = dynamic_cast<const StandInMenu*>(child.get());
            if (!standIn || standIn->isOpen) {
                return child.get();
            }
        }
        if (const platform::SceneObject* found = FindActive(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Null means that no such menu is open. The scene owns the object, so the pointer is for a check
// on the spot and not for keeping.
const platform::SceneObject* OpenMenu(std::string_view name) {
    return FindActive(platform::SceneManager::Get().sceneRoot(), name);
}

struct ButtonCase {
    std::string name;
    // The cases are made before any fixture exists, so each press is handed the display of the
    // running test.
    std::function<void(UIController&)> press;
    std::string menu;
};

class HudButtons : public HudBoard, public ::testing::WithParamInterface<ButtonCase> {};

// A press while a turn runs (no taps) does nothing; while the board waits it opens its screen.
TEST_P(HudButtons, OpenTheirScreenOnlyWhileTheBoardTakesTaps) {
    const ButtonCase& c = GetParam();
    // The tutorial's pause does not ask for taps, so the refusal below holds only outside it.
    game->isTutorial = false;
    game->canTap = false;
    c.press(*hud);
    h.StepFrames(2);
    // The refused press comes first: a menu found at the end can then only be due to the second
    // press.
    EXPECT_EQ(OpenMenu(c.menu), nullptr);
    game->canTap = true;
    c.press(*hud);
    h.StepFrames(2);
    EXPECT_NE(OpenMenu(c.menu), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, HudButtons,
    ::testing::Values(ButtonCase{"Pause", [](UIController& ui) { ui.Pause(); }, "PauseMenu"},
                      ButtonCase{"Deck", [](UIController& ui) { ui.DisplayPlayerDeck(); },
                                 "PlayerDeckMenu"}),
    [](const ::testing::TestParamInfo<ButtonCase>& button) { return button.param.name; });

// Taps stay off throughout, so the selected card is the only thing that changes between the
// refused press and the accepted one.
TEST_F(HudBoard, TheTutorialPauseRefusesWhileACardIsSelected) {
    game->isTutorial = true;
    game->canTap = false;
    game->selectedCards.push_back(AddCard(Card::CardClass::Monster, 0, 0));
    hud->Pause();
    h.StepFrames(2);
    EXPECT_EQ(OpenMenu("PauseMenu"), nullptr);
    game->selectedCards.clear();
    hud->Pause();
    h.StepFrames(2);
    EXPECT_NE(OpenMenu("PauseMenu"), nullptr) << "the tutorial's pause needs no taps";
}

}  // namespace
