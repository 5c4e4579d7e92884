/*
 * Drives the tavern quest popup inside a running game and checks what it shows and what it does to
 * the rest of the game. The fixture starts a stored run and waits until the board is dealt. A test
 * then writes quest, boss, tutorial or endless state straight into the live objects, and only
 * afterwards opens the popup, so that the opening sees that state. Results are read back from the
 * popup's texts, icons and active flags, and from two shared values: whether the board takes taps
 * and how many camera pans have been made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../run/StoredRun.h"
#include "board/BoardController.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "data/TavernQuest.h"
#include "platform/App.h"
#include "platform/Button.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "progression/TavernCharacterAnimationController.h"
#include "progression/TavernQuestMenuController.h"
#include "run/GameController.h"
#include "run/TavernQuestController.h"
#include "shell/LocManager.h"
#include "support/Harness.h"
#include "tutorial/TutorialController.h"
#include "view/AtlasManager.h"
#include "view/UIUtility.h"

namespace {

using testing_support::Harness;
using Mode = GameController::GameMode;
using Quest = TavernQuest::TavernQuestType;

// The size check has to come first: the sizes are unsigned, so a text shorter than the ending
// would wrap the start position and compare would throw. An empty ending matches every text.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// With position 0, rfind can match only at the very start, so the rest of the text is not
// searched.
bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

// The popup of a dealt first tavern of a stored normal run.
class TavernQuestMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = stored_run::StartStoredTavernPastItsQuest(h, 41);
        ASSERT_NE(game, nullptr);
        // Steps one frame at a time until taps are accepted and at least one deal is counted. The
        // cap of 3000 frames turns a deal that never finishes into a failed assertion instead of a
        // hang. A fatal failure in SetUp also keeps the test body from running.
        for (int frame = 0; frame < 3000 && !(game->canTap && game->boardController &&
                                              game->boardController->dealCounter >= 1);
             ++frame) {
            h.StepFrames(1);
        }
        ASSERT_TRUE(game->canTap);
        progress = PersistentDataManager::Instance();
        popup = game->tavernQuestMenu;
        characters = game->tavernCharacterAnimationController;
        // Kept as a pointer, not a copy, so that what the tests write lands in the tavern of the
        // run itself.
        tavern = TavernQuestController::GetCurrentTavern();
        ASSERT_NE(tavern, nullptr);
    }

    // Replaces the whole quest, so fields not set here fall back to their defaults. The default
    // reward of 7 serves tests that do not check the amount.
    void SetQuest(Quest type, std::int32_t reward = 7) {
        TavernQuest quest;
        quest.tavernQuestType = type;
        quest.reward = reward;
        tavern->tavernQuest = quest;
    }

    // The popup opened with the arguments and slid in.
    void Open(bool isSetup, bool iFG) {
        // Close leaves isDone true, so it is cleared before each opening; the endless test opens
        // the same popup three times.
        popup->isDone = false;
        popup->Setup(isSetup, iFG);
        h.Advance(1.1);
        ASSERT_TRUE(popup->isOpen);
    }

    static std::string Text(const char* key) { return LocManager::GetText(key); }

    // The fixture owns only the harness. The pointers below are borrowed, filled in by SetUp and
    // never deleted here. Each test gets a new fixture and with it a new harness.
    Harness h;
    GameController* game = nullptr;
    PersistentDataManager* progress = nullptr;
    TavernQuestMenuController* popup = nullptr;
    TavernCharacterAnimationController* characters = nullptr;
    Tavern* tavern = nullptr;
};

TEST_F(TavernQuestMenuTest, TheRunStartShowsOkWithoutAPanAndTheBountiesInGold) {
    SetQuest(Quest::SelectAllCardsInOneTurn, 6);
    const int pansBefore = characters->cameraPans;
    Open(true, true);
    EXPECT_TRUE(popup->okButton->activeSelf());
    EXPECT_FALSE(popup->closeButton->activeSelf());
    EXPECT_EQ(characters->cameraPans, pansBefore);
    EXPECT_TRUE(StartsWith(popup->questBountyText->text, Text("tavernquestmenu.reward") + ": "));
    // Looks for the end of the colour tag, so a reward of 6 has to be the last thing inside the
    // coloured part, whatever the colour is.
    EXPECT_NE(popup->questBountyText->text.find(">6</color>"), std::string::npos)
        << popup->questBountyText->text;
    EXPECT_NE(popup->bossBountyText->text.find("</color>"), std::string::npos);
    EXPECT_EQ(popup->questText->text.find("<br>"), std::string::npos) << "no progress line";
    EXPECT_TRUE(StartsWith(popup->bossText->text, Text("menu.boss") + "\n"));
    EXPECT_NE(popup->bossCard, nullptr) << "the boss shows as its card";
    h.app().RenderNow();
    EXPECT_TRUE(
        h.app().SaveScreenshot((Harness::OutputFolder() / "tavern-quest-popup.png").string()));
    popup->Close();
    EXPECT_TRUE(popup->isDone);
    EXPECT_EQ(characters->cameraPans, pansBefore);
    // Close sets isDone at once, but the card is released only after time has passed, hence the
    // advance before the next check.
    h.Advance(1);
    EXPECT_EQ(popup->bossCard, nullptr) << "the card goes back to the pool once the popup is away";
}

// What the quest line says after its description, by quest and progress.
struct ProgressCase {
    const char* name;
    Quest quest;
    std::function<void(GameController&)> progress;
    // Either the literal ending or, after a leading '#', a text key that the test body looks up
    // while running.
    std::string ending;
};

class TavernQuestProgressTest : public TavernQuestMenuTest,
                                public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(TavernQuestProgressTest, DuringPlayTheQuestLineEndsWithItsProgress) {
    const ProgressCase& c = GetParam();
    SetQuest(c.quest);
    c.progress(*game);
    const int pansBefore = characters->cameraPans;
    Open(false, false);
    EXPECT_FALSE(game->canTap) << "the board waits while the popup is open";
    EXPECT_TRUE(popup->closeButton->activeSelf());
    EXPECT_FALSE(popup->okButton->activeSelf());
    // Pans are counted relative to the value before opening: one on opening, a second on closing.
    // The run start popup makes none.
    EXPECT_EQ(characters->cameraPans, pansBefore + 1) << "the view pans to the tavern";
    std::string ending = c.ending;
    if (StartsWith(ending, "#")) {
        ending = Text(ending.substr(1).c_str());
    }
    EXPECT_TRUE(EndsWith(popup->questText->text, ending)) << popup->questText->text;
    popup->Close();
    EXPECT_TRUE(game->canTap) << "closing gives the board back";
    EXPECT_EQ(characters->cameraPans, pansBefore + 2);
}

// The leading space in endings such as " 12" makes the whole number count, since "12" alone would
// also match "112". The last case sets the turn counter too, yet expects the bare description, so
// the counter must not show up for other quests. The final lambda turns each name into part of the
// test name, so names must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Quests, TavernQuestProgressTest,
    ::testing::Values(
        ProgressCase{"FifteenTurnsAtTurnSeven", Quest::CompleteATavernInLessThan15Turns,
                     [](GameController& game) { game.turnCounter = 7; },
                     "<br>" + LocManager::GetText("tavernquestmenu.currentturn") + " 7"},
        ProgressCase{"TwentyTurnsAtTurnTwelve", Quest::CompleteATavernInLessThan20Turns,
                     [](GameController& game) { game.turnCounter = 12; }, " 12"},
        ProgressCase{"HealthLostToEnergy", Quest::Lose7HealthFromEnergyInOneTavern,
                     [](GameController& game) {
                         game.tavernQuestController->amountOfHealthLostFromEnergy = 3;
                     },
                     " 3"},
        ProgressCase{"NoProgressLineOtherwise", Quest::SelectAllCardsInOneTurn,
                     [](GameController& game) { game.turnCounter = 7; },
                     "#SelectAllCardsInOneTurn.desc"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TavernQuestMenuTest, ABeatenBossAndACompletedQuestAreStruckThrough) {
    SetQuest(Quest::SelectAllCardsInOneTurn);
    game->bossWasKilled = true;
    tavern->tavernQuestCompleted = true;
    Open(false, false);
    EXPECT_TRUE(StartsWith(popup->bossText->text, "<s>")) << popup->bossText->text;
    EXPECT_TRUE(StartsWith(popup->questText->text, "<s>")) << popup->questText->text;
    AtlasManager* atlases = AtlasManager::Instance();
    ASSERT_NE(atlases, nullptr);
    EXPECT_EQ(popup->bossIcon->texture,
              atlases->GetSpriteByNameFromAtlas("medalIcon", "GameUIAtlas"));
    EXPECT_EQ(popup->questIcon->texture,
              atlases->GetSpriteByNameFromAtlas("questIconComplete", "GameUIAtlas"));
    // Two failed lookups would compare equal as null, so this makes sure the boss icon really has
    // a texture.
    EXPECT_NE(popup->bossIcon->texture, nullptr);
    popup->Close();
}

TEST_F(TavernQuestMenuTest, AtItsQuestStepTheTutorialTakesTheBoardBackOnClosing) {
    SetQuest(Quest::SelectAllCardsInOneTurn);
    game->isTutorial = true;
    TutorialController& tutorial = *game->tutorialController;
    tutorial.currentTutorialType = TutorialController::TutorialType::goals;
    tutorial.currentTutorialStep = 12;
    Open(false, false);
    popup->Close();
    // The step change is checked one frame after closing: step 12 becomes 13, and that same step
    // must be the last one requested.
    h.StepFrames(1);
    EXPECT_EQ(tutorial.currentTutorialStep, 13);
    ASSERT_FALSE(tutorial.requestedSteps.empty());
    EXPECT_EQ(tutorial.requestedSteps.back(),
              std::make_pair(TutorialController::TutorialType::goals, 13));
    EXPECT_FALSE(game->canTap) << "the tutorial gives taps back itself";
}

TEST_F(TavernQuestMenuTest, EndlessTavernsShowTheirNumberAndBeyondTheFifthTheChallenge) {
    SetQuest(Quest::SelectAllCardsInOneTurn);
    progress->currentGameMode = Mode::endless;
    progress->currentTaverns->currentTavernLevel = 3;
    Open(true, true);
    EXPECT_TRUE(EndsWith(popup->tavernText->text, " (3)")) << popup->tavernText->text;
    const std::string bounty = Text("tavernquestmenu.reward") + ": " + Text("bountymenu.headline");
    EXPECT_EQ(popup->bossBountyText->text, bounty);
    EXPECT_EQ(popup->questBountyText->text, bounty);
    EXPECT_FALSE(popup->challengeText->activeSelf());
    // Positions at level 3 serve as the baseline for the shifted layout at level 6 and for the
    // return at level 4.
    const float tavernY = popup->tavernText->localPosition.y;
    const float traitY = popup->traitUI->localPosition.y;
    popup->Close();
    h.Advance(1);

    progress->currentTaverns->currentTavernLevel = 6;
    Open(true, true);
    EXPECT_TRUE(EndsWith(popup->tavernText->text, " (6)"));
    EXPECT_TRUE(popup->challengeText->activeSelf());
    EXPECT_TRUE(StartsWith(popup->challengeText->text, Text("button.challenge") + "<br>"));
    EXPECT_FALSE(popup->infoText->activeSelf());
    EXPECT_TRUE(popup->questText->text.empty());
    EXPECT_TRUE(popup->bossBountyText->text.empty());
    EXPECT_TRUE(popup->questBountyText->text.empty());
    // Offsets are given in reference units and scaled to the view: at half the reference height,
    // 80 becomes 40.
    const float reference = UIUtility::viewHeight / UIUtility::referenceHeight;
    EXPECT_NEAR(popup->tavernText->localPosition.y, tavernY - 80 * reference, 0.01f);
    EXPECT_NEAR(popup->traitUI->localPosition.y, traitY - 100 * reference, 0.01f);
    popup->Close();
    h.Advance(1);
    // The next opening stands where the layout puts it again.
    progress->currentTaverns->currentTavernLevel = 4;
    Open(true, true);
    // Compared with the first baseline, so a shift left over from level 6, or one added up across
    // openings, would fail here.
    EXPECT_FLOAT_EQ(popup->tavernText->localPosition.y, tavernY);
    EXPECT_TRUE(popup->infoText->activeSelf());
    popup->Close();
}

}  // namespace
