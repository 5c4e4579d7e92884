#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/PersistentDataManager.h"
#include "online/GameState.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "run/GameController.h"
#include "support/Harness.h"
#include "view/AtlasManager.h"
#include "view/UIController.h"

namespace {

using testing_support::Harness;

constexpr float kToView = UIUtility::viewHeight / UIUtility::referenceHeight;

struct ShapeCase {
    std::string name;
    int width = 720;
    int height = 1280;
    // How far the top of the display, its marks and the draw pile go down, and the button
    // pictures go up, from where they were made.
    float topDrop = 0;
    float markDrop = 0;
    float drawPileDrop = 0;
    float buttonIconRise = 0;
};

// The display on a screen of the case's shape, with a draw pile and one button picture.
class HudLayout : public ::testing::TestWithParam<ShapeCase> {
protected:
    HudLayout() : h(60, GetParam().width, GetParam().height) {
        platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
        progress = root.CreateChild<PersistentDataManager>();
        game = root.CreateChild<GameController>();
        game->DrawPileAnchor = game->CreateChild<platform::SceneObject>("DrawPileAnchor");
        game->DrawPileAnchor->localPosition = {-400, 0, 0};
        hud = root.CreateChild<UIController>();
        hud->buttonIcons.push_back(hud->CreateChild<platform::Sprite>("buttonIcon"));
        made = Positions();
        h.StepFrames(1);
    }

    // Runs one layout, as a window resize does, to its end.
    void Layout(bool canMoveGameBoard = false) {
        hud->StartRoutine(hud->CoUpdateLayout(canMoveGameBoard));
        h.Advance(5.0);
    }

    std::vector<platform::Vector3> Positions() const {
        std::vector<platform::Vector3> at;
        for (const platform::SceneObject* object :
             std::initializer_list<const platform::SceneObject*>{
                 hud->dungeonText, hud->bossText, hud->uiBG, hud->questCompleteIcon,
                 hud->deckIconAndTextAnchor, game->DrawPileAnchor, hud->buttonIcons[0],
                 hud->playerHealthText}) {
            at.push_back(object->localPosition);
        }
        return at;
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
    GameController* game = nullptr;
    UIController* hud = nullptr;
    std::vector<platform::Vector3> made;
};

TEST_P(HudLayout, MovesTheDisplayForTheScreenShape) {
    const ShapeCase& c = GetParam();
    Layout();
    const std::vector<platform::Vector3> at = Positions();
    // The top of the display keeps its distance to the window's top edge before it drops: on a
    // tall window that edge lies above the least view's.
    const float topEdge = h.app().camera().ScreenToWorld({0, 0}).y;
    const float topRise = topEdge - UIUtility::viewHeight / 2;
    EXPECT_GE(topRise, 0);
    EXPECT_NEAR(at[0].y, made[0].y + topRise - c.topDrop, 0.01f) << "dungeonText";
    EXPECT_NEAR(at[1].y, made[1].y + topRise - c.topDrop, 0.01f) << "bossText";
    EXPECT_NEAR(at[2].y, made[2].y + topRise - c.topDrop, 0.01f) << "uiBG";
    EXPECT_NEAR(at[3].y, made[3].y + topRise - c.markDrop, 0.01f) << "questCompleteIcon";
    EXPECT_NEAR(at[4].y, made[4].y + topRise - c.markDrop, 0.01f) << "deckIconAndTextAnchor";
    EXPECT_NEAR(at[5].y, made[5].y - c.drawPileDrop, 0.01f) << "DrawPileAnchor";
    EXPECT_NEAR(at[6].y, made[6].y + c.buttonIconRise, 0.01f) << "button icon";
    EXPECT_EQ(at[7], made[7]) << "the player's stats stay";
    for (std::size_t n = 0; n < at.size(); ++n) {
        EXPECT_EQ(at[n].x, made[n].x) << n;
    }
}

// Each resize runs the layout again; the moves start from where the display was made, so ten
// resizes leave it where one put it.
TEST_P(HudLayout, TenResizesLeaveTheDisplayWhereOnePutIt) {
    Layout();
    const std::vector<platform::Vector3> once = Positions();
    for (int resize = 0; resize < 9; ++resize) {
        Layout();
    }
    EXPECT_EQ(Positions(), once);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HudLayout,
    ::testing::Values(ShapeCase{"TallPhone", 720, 1560, 115 * kToView, 100 * kToView, 150 * kToView,
                                60 * kToView},
                      ShapeCase{"Portrait", 720, 1280, 0, 0, 0, 60 * kToView},
                      ShapeCase{"ThreeByFour", 960, 1280, 0, 0, 0, 60 * kToView}),
    [](const ::testing::TestParamInfo<ShapeCase>& shape) { return shape.param.name; });

struct ResumeCase {
    std::string name;
    bool hasState = true;
    GameState::ResultState resultState = GameState::ResultState::None;
    bool isTutorial = false;
    bool moves = true;
};

class HudOpeningMove : public ::testing::TestWithParam<ResumeCase> {
protected:
    Harness h;
};

// The opening slides the board up from below; a run resumed at a screen after the tavern (and
// the tutorial) starts without it.
TEST_P(HudOpeningMove, PlaysUnlessTheRunResumesAtAScreenAfterTheTavern) {
    const ResumeCase& c = GetParam();
    platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
    auto* progress = root.CreateChild<PersistentDataManager>();
    auto* game = root.CreateChild<GameController>();
    if (c.hasState) {
        progress->currentGameState->currentResultState = c.resultState;
    } else {
        progress->currentGameState.reset();
    }
    auto* hud = root.CreateChild<UIController>();
    hud->GameUI = root.CreateChild<platform::SceneObject>("GameUI");
    hud->GameUI->localPosition = {0, -1080, 0};
    h.StepFrames(1);
    // The game's own start has looked at the progress by now; the case decides the mode.
    game->isTutorial = c.isTutorial;
    hud->StartRoutine(hud->CoUpdateLayout(true));
    h.Advance(5.0);
    EXPECT_EQ(hud->GameUI->localPosition.y, c.moves ? 0.0f : -1080.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Resume, HudOpeningMove,
    ::testing::Values(ResumeCase{"NewRun", false, GameState::ResultState::None, false, true},
                      ResumeCase{"ResumedOnTheBoard", true, GameState::ResultState::None, false,
                                 true},
                      ResumeCase{"ResumedAtTheResultScreen", true,
                                 GameState::ResultState::TavernResult, false, false},
                      ResumeCase{"ResumedAtTheBountyShop", true,
                                 GameState::ResultState::BountyReward, false, false},
                      ResumeCase{"Tutorial", false, GameState::ResultState::None, true, false}),
    [](const ::testing::TestParamInfo<ResumeCase>& resume) { return resume.param.name; });

// The display's icons have their pictures from the start, before any refresh of the numbers
// (the tutorial shows the display a while before its first): none is a blank square.
TEST(HudIcons, HaveTheirPicturesBeforeTheFirstRefresh) {
    Harness h;
    platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
    root.CreateChild<AtlasManager>();
    auto* hud = root.CreateChild<UIController>();
    h.StepFrames(2);
    for (const platform::Sprite* icon :
         {hud->drawIcon, hud->discardIcon, hud->bossIcon, hud->levelIcon, hud->bossCompleteIcon,
          hud->questCompleteIcon}) {
        ASSERT_NE(icon, nullptr);
        EXPECT_NE(icon->texture, nullptr) << icon->name;
    }
}

}  // namespace
