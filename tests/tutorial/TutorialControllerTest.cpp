#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "platform/App.h"
#include "platform/Colored.h"
#include "platform/DrawOrder.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/GameBoardState.h"
#include "run/StoredRun.h"
#include "shell/LoadManager.h"
#include "shell/SettingsMenuController.h"
#include "support/Harness.h"
#include "tutorial/TutorialBubbleController.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialHandController.h"
#include "tutorial/TutorialPlayer.h"
#include "view/UIController.h"

namespace {

using testing_support::Harness;
using Type = TutorialController::TutorialType;
using Phase = TutorialController::TouchPhase;
using Name = TutorialController::CardName;
using Touch = TutorialController::Touch;

// The game scene of a first play: the lesson takes it over at its first bubble.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        progress = stored_run::PrepareStoredNormalRun(h);
        ASSERT_NE(progress, nullptr);
        progress->generalSaveData.hasShownTutorialIntroduction = false;
        h.LoadScene("GameScene");
        game = GameBoardState::Instance();
        ASSERT_NE(game, nullptr);
        tutorial = game->tutorialController;
        ASSERT_NE(tutorial, nullptr);
        ASSERT_TRUE(tutorial_player::Until(
            h, [&] { return tutorial->canContinue; }, 10))
            << "the first bubble did not open";
    }

    void Lift(int fingers = 1) {
        std::vector<Touch> down(static_cast<std::size_t>(fingers),
                                Touch{0, {360, 640}, Phase::Began});
        std::vector<Touch> up(static_cast<std::size_t>(fingers),
                              Touch{0, {360, 640}, Phase::Ended});
        tutorial->ReadTouches(down);
        tutorial->ReadTouches(up);
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
    GameBoardState* game = nullptr;
    TutorialController* tutorial = nullptr;
};

TEST_F(TutorialTest, TheSetUpSavesTheMarkFirstAndDealsNothingOfARealRun) {
    EXPECT_TRUE(progress->generalSaveData.hasShownTutorialIntroduction);
    EXPECT_TRUE(game->isTutorial);
    EXPECT_FALSE(game->canTap);
    EXPECT_EQ(game->requiredTavernScore, 2);
    EXPECT_TRUE(game->cards.empty()) << "the board waits for the scripted deals";
    ASSERT_NE(progress->currentPlayerDeck, nullptr);
    const auto& cards = progress->currentPlayerDeck->cards;
    ASSERT_GE(cards.size(), 3u);
    EXPECT_EQ(cards[cards.size() - 3].card.cardName, Name::SharpDagger1);
    EXPECT_EQ(cards[cards.size() - 2].card.cardName, Name::Eviscerate1);
    EXPECT_EQ(cards.back().card.cardName, Name::Leech1);
    EXPECT_FALSE(game->uiController->pauseButton->activeSelf());
    EXPECT_FALSE(game->uiController->bossIcon->activeSelf());
    ASSERT_EQ(tutorial->tutorialBubbles.size(), 1u);
    EXPECT_NE(tutorial->tutorialBubbles.front()->floaterText->text.find("tavern"),
              std::string::npos)
        << "the step's words: " << tutorial->tutorialBubbles.front()->floaterText->text;
}

// A finger held on the glass does nothing until it lifts; the lift goes on exactly once, and
// a second finger makes the tutorial ignore the touch.
TEST_F(TutorialTest, OneLiftOfOneFingerContinuesOnce) {
    tutorial->ReadTouches({Touch{0, {360, 640}, Phase::Began}});
    tutorial->ReadTouches({Touch{0, {360, 640}, Phase::Moved}});
    h.Advance(2);
    EXPECT_EQ(tutorial->currentTutorialStep, 1) << "held, not lifted";
    tutorial->ReadTouches({Touch{0, {360, 640}, Phase::Ended}});
    tutorial->ReadTouches({Touch{0, {360, 640}, Phase::Ended}});
    h.StepFrames(2);
    EXPECT_EQ(tutorial->continues, std::vector<std::string>{"Tutorial:introduction:1"});
    EXPECT_EQ(tutorial->currentTutorialStep, 2);

    ASSERT_TRUE(tutorial_player::Until(
        h, [&] { return tutorial->canContinue; }, 5));
    Lift(2);
    h.Advance(2);
    EXPECT_EQ(tutorial->currentTutorialStep, 2) << "two fingers at once are not a tap";
    Lift(1);
    h.StepFrames(2);
    EXPECT_EQ(tutorial->currentTutorialStep, 3);
}

TEST_F(TutorialTest, APauseMenuHoldsTheTapsAndGivesTheBoardItsFlagBack) {
    tutorial->pauseMenuOpen = true;
    game->canTap = true;
    tutorial->SaveCurrentInteractionState();
    game->canTap = false;
    Lift();
    h.Advance(2);
    EXPECT_EQ(tutorial->currentTutorialStep, 1) << "taps are ignored while the menu is open";
    auto* menu =
        platform::SceneManager::Get().sceneRoot().CreateChild<platform::SceneObject>("Menu");
    tutorial->StartRoutine(tutorial->CoClosePauseMenu(menu));
    h.Advance(3);
    EXPECT_FALSE(tutorial->pauseMenuOpen);
    EXPECT_TRUE(game->canTap) << "as the board stood when the menu opened";
    Lift();
    h.StepFrames(2);
    EXPECT_EQ(tutorial->currentTutorialStep, 2);
}

// A step that hands the board over while the pause menu is open still gives the board its taps
// when the menu closes: input is never left locked.
TEST_F(TutorialTest, AHandOverDuringThePauseReachesTheBoardWhenTheMenuCloses) {
    struct Case {
        Type type;
        int step;
    };
    const Case handOvers[] = {{Type::basics, 8},   {Type::character, 4}, {Type::cards, 9},
                              {Type::cards, 14},   {Type::goals, 9},     {Type::goals, 17},
                              {Type::merchant, 2}, {Type::end, 3}};
    for (const Case& c : handOvers) {
        SCOPED_TRACE(std::string(platform::EnumName(c.type)) + " " + std::to_string(c.step));
        game->canTap = false;
        tutorial->currentTutorialType = c.type;
        tutorial->currentTutorialStep = c.step;
        tutorial->canTap = true;
        tutorial->canContinue = true;
        Lift();
        tutorial->pauseMenuOpen = true;
        tutorial->SaveCurrentInteractionState();
        h.Advance(1);
        auto* menu =
            platform::SceneManager::Get().sceneRoot().CreateChild<platform::SceneObject>("Menu");
        tutorial->StartRoutine(tutorial->CoClosePauseMenu(menu));
        h.Advance(3);
        EXPECT_TRUE(game->canTap);
        EXPECT_FALSE(tutorial->canTap);
    }
}

// Where a sprite is drawn, in window pixels.
struct PixelRect {
    float left, top, right, bottom;
};

PixelRect OnScreen(Harness& h, const platform::Sprite& sprite) {
    const platform::Vector3 at = sprite.position();
    const platform::Vector3 scale = sprite.lossyScale();
    const float width = sprite.size.x * std::abs(scale.x);
    const float height = sprite.size.y * std::abs(scale.y);
    const float left = at.x - sprite.pivot.x * width;
    const float bottom = at.y - sprite.pivot.y * height;
    const platform::Camera& camera = h.app().camera();
    const platform::Vector2 topLeft = camera.WorldToScreen({left, bottom + height, 0});
    const platform::Vector2 bottomRight = camera.WorldToScreen({left + width, bottom, 0});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// The introduction talks while the view still shows the tavern room: its bubbles must stand
// inside the window, grown in, and be drawn over the room.
TEST_F(TutorialTest, TheIntroductionsBubblesStandInTheWindowOverTheRoom) {
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE("introduction step " + std::to_string(step));
        ASSERT_TRUE(tutorial_player::Until(
            h, [&] { return tutorial->canContinue && tutorial->currentTutorialStep == step; }, 5));
        h.Advance(0.5);
        ASSERT_EQ(tutorial->currentTutorialType, Type::introduction);
        ASSERT_EQ(tutorial->tutorialBubbles.size(), 1u);
        const TutorialBubbleController& bubble = *tutorial->tutorialBubbles.front();
        ASSERT_TRUE(bubble.bg->activeInHierarchy());
        EXPECT_GT(bubble.bg->alpha(), 0.9f);
        EXPECT_NEAR(bubble.lossyScale().x, 1, 0.05) << "grown in";
        const PixelRect rect = OnScreen(h, *bubble.bg);
        const auto& camera = h.app().camera();
        EXPECT_GE(rect.left, 0);
        EXPECT_GE(rect.top, 0);
        EXPECT_LE(rect.right, camera.pixelWidth());
        EXPECT_LE(rect.bottom, camera.pixelHeight());
        EXPECT_GT(rect.right - rect.left,
                  0.5f * static_cast<float>(std::min(camera.pixelWidth(), camera.pixelHeight())))
            << "readable at the window's size";

        std::vector<platform::SceneObject*> drawn = platform::CollectSceneObjects();
        platform::SortByDrawOrder(drawn);
        const auto placeOf = [&](const platform::SceneObject* object) {
            return std::find(drawn.begin(), drawn.end(), object) - drawn.begin();
        };
        const auto bubbleAt = placeOf(bubble.bg);
        ASSERT_LT(bubbleAt, static_cast<long>(drawn.size())) << "the bubble is not drawn";
        EXPECT_GT(placeOf(bubble.floaterText), bubbleAt) << "the words over their background";
        for (std::size_t n = static_cast<std::size_t>(bubbleAt) + 1; n < drawn.size(); ++n) {
            const platform::SceneObject* object = drawn[n];
            bool inRoom = false;
            for (const platform::SceneObject* up = object; up; up = up->parent()) {
                inRoom = inRoom || up == game->TavernUI;
            }
            if (inRoom && dynamic_cast<const platform::Colored*>(object)) {
                ADD_FAILURE() << "the room's " << object->name << " is drawn over the bubble";
            }
        }
        Lift();
        h.StepFrames(2);
    }
}

// After the first turn the lesson points below its bubble at where the path's cards went; the
// hand must point at a part of the display that is shown.
TEST_F(TutorialTest, TheDiscardPilesHandPointsAtAShownPartOfTheDisplay) {
    // As after the first turn: the view shows the table and the display is up to date.
    game->tavernCharacterAnimationController->StartRoutine(
        game->tavernCharacterAnimationController->CoToggleCameraPan(true));
    h.Advance(3);
    game->uiController->UpdateUI();
    tutorial->currentTutorialType = Type::loop;
    tutorial->currentTutorialStep = 1;
    tutorial->StartRoutine(tutorial->CoNextTutorialStep());
    ASSERT_TRUE(tutorial_player::Until(
        h, [&] { return tutorial->canContinue && !tutorial->tutorialHands.empty(); }, 5));
    ASSERT_EQ(tutorial->tutorialHands.size(), 1u);
    const platform::Vector3 tip = tutorial->tutorialHands.front()->position();
    std::vector<platform::SceneObject*> drawn = platform::CollectSceneObjects();
    std::vector<std::string> under;
    for (const platform::SceneObject* object : drawn) {
        const auto* colored = dynamic_cast<const platform::Colored*>(object);
        if (!colored || colored->color().a <= 0 || !object->activeInHierarchy()) {
            continue;
        }
        bool inDisplay = false;
        for (const platform::SceneObject* up = object; up; up = up->parent()) {
            inDisplay = inDisplay || up == game->uiController;
        }
        const platform::Vector3 at = object->position();
        if (inDisplay && std::abs(at.x - tip.x) < 40 && tip.y - at.y > 0 && tip.y - at.y < 120) {
            under.push_back(object->name);
        }
    }
    EXPECT_NE(std::find(under.begin(), under.end(), "discardIcon"), under.end())
        << "the hand points at nothing shown; under it: " << testing::PrintToString(under);
    const platform::Sprite& icon = *game->uiController->discardIcon;
    EXPECT_NE(icon.texture, nullptr) << "the mark has its picture";
    const PixelRect rect = OnScreen(h, icon);
    EXPECT_GE(rect.left, 0);
    EXPECT_LE(rect.right, h.app().camera().pixelWidth());
    EXPECT_LE(rect.bottom, h.app().camera().pixelHeight());

    // The hand itself is seen: most of it stands clear of the bubble, and its finger comes
    // down close to the mark.
    const PixelRect hand = OnScreen(h, *tutorial->tutorialHands.front()->icon);
    ASSERT_FALSE(tutorial->tutorialBubbles.empty());
    const PixelRect bubble = OnScreen(h, *tutorial->tutorialBubbles.back()->bg);
    const float overlap =
        std::max(0.0f, std::min(hand.bottom, bubble.bottom) - std::max(hand.top, bubble.top));
    EXPECT_LT(overlap, 0.25f * (hand.bottom - hand.top)) << "the bubble hides the hand";
    EXPECT_LT(rect.top - hand.bottom, 0.5f * (hand.bottom - hand.top))
        << "the finger stops far above the mark";
}

TEST(TutorialScript, ListsLoseTheirLastNamesDownToTheEmptyCells) {
    struct Case {
        const char* name;
        std::size_t empty;
        std::vector<Name> expected;
    };
    const std::vector<Name> exit{Name::Exit, Name::Barkeeper1, Name::Dagger};
    const Case cases[] = {
        {"AllFit", 5, exit}, {"TwoCells", 2, {Name::Exit, Name::Barkeeper1}}, {"FullBoard", 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Name> names = exit;
        TutorialController::TrimToCount(names, c.empty);
        EXPECT_EQ(names, c.expected);
    }
}

TEST(TutorialScript, TheSlimeLessonDealsTheSwordNextToTheSlimeWhateverTheThinningLeft) {
    const auto neighbours = [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
        const int dx = std::abs(a.first - b.first);
        const int dy = std::abs(a.second - b.second);
        return dx <= 1 && dy <= 1 && (dx != 0 || dy != 0);
    };
    const std::vector<std::pair<int, int>> usual{{2, 2}, {1, 2}, {0, 2}, {2, 1}, {1, 1},
                                                 {0, 1}, {2, 0}, {1, 0}, {0, 0}};
    int layouts = 0;
    // Every board the thinning can leave: three cards kept on any three cells.
    for (int mask = 0; mask < 512; ++mask) {
        if (__builtin_popcount(static_cast<unsigned>(mask)) != 3) {
            continue;
        }
        ++layouts;
        std::array<std::array<bool, 3>, 3> taken{};
        std::vector<std::pair<int, int>> empty;
        for (const auto& [x, y] : usual) {
            taken[x][y] = (mask >> (x * 3 + y)) & 1;
            if (!taken[x][y]) {
                empty.emplace_back(x, y);
            }
        }
        const auto order = TutorialController::SlimeLessonDealOrder(taken);
        ASSERT_EQ(order.size(), 6u) << "mask " << mask;
        EXPECT_TRUE(neighbours(order[0], order[1])) << "mask " << mask;
        EXPECT_EQ(std::set(order.begin(), order.end()), std::set(empty.begin(), empty.end()));
        if (neighbours(empty[0], empty[1])) {
            EXPECT_EQ(order, empty) << "the usual order is kept where it already works";
        }
    }
    EXPECT_EQ(layouts, 84);
}

TEST(TutorialScript, TheMerchantsSecondDealStartsWithTheKeyOnlyWhenOneWaits) {
    DeckData key;
    key.currentCardData.cardName = Name::AssembledKey;
    DeckData dagger;
    dagger.currentCardData.cardName = Name::Dagger;
    EXPECT_EQ(TutorialController::MerchantSecondDeal({dagger}).front(), Name::MonsterHealer1);
    EXPECT_EQ(TutorialController::MerchantSecondDeal({dagger, key}).front(), Name::AssembledKey);
    EXPECT_EQ(TutorialController::MerchantSecondDeal({}).size(), 7u);
}

TEST_F(TutorialTest, AScriptedDealFillsTheTopRowFirstConsumesItsListAndAdjustsTheLesson) {
    std::vector<Name> names{Name::SleepySlime, Name::Sword, Name::Dagger};
    game->cardGrid[2][2] = nullptr;
    tutorial->StartRoutine(tutorial->CoDealCards(names, false));
    h.Advance(6);
    EXPECT_TRUE(names.empty());
    ASSERT_NE(game->cardGrid[2][2], nullptr);
    ASSERT_NE(game->cardGrid[1][2], nullptr);
    ASSERT_NE(game->cardGrid[0][2], nullptr);
    const Card& slime = *game->cardGrid[2][2];
    EXPECT_EQ(slime.cardName, Name::SleepySlime);
    EXPECT_EQ(slime.currentCardData->health, 3);
    EXPECT_EQ(slime.currentCardData->maxHealth, 3);
    EXPECT_NE(slime.originalCardData->health, 3) << "the database's own slime";
    EXPECT_EQ(game->cardGrid[0][2]->cardName, Name::Dagger);
    std::vector<std::int32_t> ids;
    for (const Card* card : game->cards) {
        ids.push_back(card->cardID);
        ids.push_back(card->originalCardData->cardID);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "every id is its own";
    EXPECT_GT(ids.front(), game->boardController->id) << "clear of the board's counter";

    std::vector<Name> overflow(9, Name::Dagger);
    tutorial->StartRoutine(tutorial->CoDealCards(overflow, false));
    h.Advance(8);
    EXPECT_EQ(game->cards.size(), 9u);
    EXPECT_EQ(overflow.size(), 3u) << "names left without a cell stay in the list";
}

TEST_F(TutorialTest, HandsPointTheirWayAndStopWhenCleared) {
    tutorial->DisplayTutorialHand({0, 0, 0}, nullptr,
                                  TutorialController::TutorialHandDirection::left);
    tutorial->DisplayTutorialHand({0, 0, 0}, nullptr,
                                  TutorialController::TutorialHandDirection::right);
    ASSERT_EQ(tutorial->tutorialHands.size(), 2u);
    TutorialHandController* left = tutorial->tutorialHands[0];
    TutorialHandController* right = tutorial->tutorialHands[1];
    EXPECT_EQ(left->localScale.x, -1) << "mirrored";
    EXPECT_EQ(right->localScale.x, 1);
    EXPECT_FLOAT_EQ(left->localRotation, -90);
    EXPECT_FLOAT_EQ(right->localRotation, 90);
    h.Advance(0.7);
    tutorial->RemoveTutorialHands();
    EXPECT_TRUE(tutorial->tutorialHands.empty());
    EXPECT_FALSE(left->canPoint);
    const platform::ObjectRef<TutorialHandController> gone(left);
    h.Advance(0.5);
    EXPECT_FALSE(gone) << "back in the pool 0.4 s after the clear";
}

TEST_F(TutorialTest, ALongTextMakesATallerBubbleOfTheSameWidth) {
    tutorial->DisplayTutorialBubble("short", {0, 0, 0});
    tutorial->DisplayTutorialBubble(std::string(400, 'x') + " " + std::string(400, 'y'), {0, 0, 0});
    h.Advance(0.5);
    ASSERT_EQ(tutorial->tutorialBubbles.size(), 3u);
    const TutorialBubbleController& small = *tutorial->tutorialBubbles[1];
    const TutorialBubbleController& tall = *tutorial->tutorialBubbles[2];
    EXPECT_FLOAT_EQ(small.bg->size.x, TutorialBubbleController::Width());
    EXPECT_FLOAT_EQ(tall.bg->size.x, TutorialBubbleController::Width());
    EXPECT_GT(tall.bg->size.y, small.bg->size.y);
    EXPECT_FLOAT_EQ(tall.bg->size.y, tall.FittedHeight());
    tutorial->UpdateTutorialBubbleText("swapped");
    h.Advance(0.6);
    for (const TutorialBubbleController* bubble : tutorial->tutorialBubbles) {
        EXPECT_EQ(bubble->floaterText->text, "swapped") << "a swap changes every bubble";
    }
}

// The settings' replay starts the lesson again from its first bubble.
TEST(TutorialReplay, TheSettingsReplayStartsTheLessonAgain) {
    Harness h;
    PersistentDataManager* progress = stored_run::PrepareStoredNormalRun(h);
    ASSERT_NE(progress, nullptr);
    progress->generalSaveData.hasShownTutorialIntroduction = true;
    h.LoadScene("MainScene");
    h.Advance(1);
    auto* settings =
        platform::SceneManager::Get().sceneRoot().CreateChild<SettingsMenuController>();
    settings->Tutorial();
    ASSERT_TRUE(tutorial_player::Until(
        h,
        [] {
            const GameBoardState* game = GameBoardState::Instance();
            return game && game->isTutorial && game->tutorialController &&
                   game->tutorialController->canContinue;
        },
        20));
    const TutorialController& tutorial = *GameBoardState::Instance()->tutorialController;
    EXPECT_EQ(tutorial.currentTutorialType, Type::introduction);
    EXPECT_EQ(tutorial.currentTutorialStep, 1);
    EXPECT_TRUE(PersistentDataManager::Instance()->generalSaveData.hasShownTutorialIntroduction);
}

}  // namespace
