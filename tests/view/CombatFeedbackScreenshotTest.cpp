/*
 * Sets off many kinds of combat feedback at once on a three by three board, lets 0.3 s pass and
 * saves the frame as a picture. The constructor readies camera, atlas and text layer before it
 * fills the cells. The test then starts the effects, counts the spawned objects while they are
 * still out, and only then takes the screenshot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "board/CardTestBoard.h"
#include "data/SubtractiveRandom.h"
#include "platform/App.h"
#include "platform/CosmeticRandom.h"
#include "platform/EngineRandom.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "run/GameController.h"
#include "shell/CameraResizeController.h"
#include "view/AtlasManager.h"
#include "view/CardUI.h"
#include "view/ShownCells.h"
#include "view/TextUtility.h"

namespace {

using namespace card_test;
using Class = Card::CardClass;
using DamageType = DamageRecievedThisTurn::DamageType;

// A board of monsters drawn by their views, struck in the middle of a turn: the game's own
// damage and healing raise their floaters, a projectile flies to the player, a hit bursts on a
// card and a killed monster's tooth is in the air.
class CombatFeedbackScreenshot : public CardTestBoard {
protected:
    CombatFeedbackScreenshot() {
        CameraResizeController::FitMainCamera();
        h.app().camera().backgroundColor = {0.10f, 0.22f, 0.14f, 1};
        platform::SceneManager::Get().sceneRoot().CreateChild<AtlasManager>();
        TextUtility::InstallTextLayer();
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                Card* card = AddCard(Class::Monster, x, y, 6);
                card->cardName = Card::CardName::BigSlime1;
                shown_cells::ShowInCell(*game, card, [this](Card* owner, platform::Routine setup) {
                    Run(owner, std::move(setup));
                });
            }
        }
        game->requiredTavernScore = 10;
    }

    // The grid is indexed by column first, then row, and both must be 0 to 2 here.
    Card* At(int x, int y) const {
        return game->cardGrid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
};

TEST_F(CombatFeedbackScreenshot, ATurnMidHitShowsItsFloatersParticlesAndATooth) {
    // Rules and looks draw from separate streams, so both need a fixed seed for the picture to
    // repeat.
    platform::EngineRandom::ScopedSource fixed(21u);
    platform::CosmeticRandom::ScopedSource fixedLooks(21u);
    // Each monster was added with 6 health, so hits of 3, 2 and 1 are too small to kill.
    At(0, 0)->ChangeValue(-3, DamageType::physical, false);
    At(1, 0)->ChangeValue(-2, DamageType::fire, false);
    At(2, 1)->ChangeValue(4, DamageType::physical, false);
    At(1, 1)->ChangeValue(-1, DamageType::ice, false);
    game->CreateSlashParticle(At(1, 1), At(1, 1)->position(), DamageType::ice, true);
    game->CreateFloater("<size=7>#BurnIcon</size>", At(0, 2), "neutral");
    game->CreateFloaterWithIcon("2", Floater::FloaterType::gold, At(2, 2));
    game->CreatePathParticle(At(0, 1), At(2, 0), platform::Color{0.95f, 0.45f, 0.20f, 1});
    game->StartRoutine(controller->CoCreateLootCardFromMonsterCard(At(2, 2)));

    h.Advance(0.3);
    // Four value changes and two floaters made directly give 6.
    EXPECT_EQ(platform::ObjectPool::Get("Game").CountSpawned("Floater"), 6);
    EXPECT_EQ(platform::ObjectPool::Get("Game").CountSpawned("PathParticle"), 1);
    ASSERT_EQ(game->bossTeeth.size(), 1u);
    const std::filesystem::path file =
        testing_support::Harness::OutputFolder() / "combat-feedback-mid-hit.png";
    // This must stop the test on failure, since file_size throws when the file does not exist. The
    // size check after it shows only that something was written, not that the picture is right.
    ASSERT_TRUE(h.app().SaveScreenshot(file.string()));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

}  // namespace
