#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "board/CardTestBoard.h"
#include "data/SubtractiveRandom.h"
#include "equipment/EquipmentAbilityController.h"
#include "platform/App.h"
#include "platform/ObjectPool.h"
#include "platform/Sprite.h"
#include "shell/CameraResizeController.h"
#include "view/BoltAnimationController.h"
#include "view/CardUI.h"
#include "view/ShownCells.h"

namespace {

using namespace card_test;
using Class = Card::CardClass;

// A board of monsters drawn by their views, with the fire gem worn: at the turn start its bolt
// drops onto the card the turn's stream picks.
class FireGemBolt : public CardTestBoard {
protected:
    FireGemBolt() {
        CameraResizeController::FitMainCamera();
        h.app().camera().backgroundColor = {0.10f, 0.22f, 0.14f, 1};
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                Card* card = AddCard(Class::Monster, x, y, 6);
                card->cardName = Card::CardName::BigSlime1;
                platform::Destroy(card->cardAbilityController);
                card->cardAbilityController = card->CreateChild<CardAbilityController>(card);
                shown_cells::ShowInCell(*game, card, [this](Card* owner, platform::Routine setup) {
                    Run(owner, std::move(setup));
                });
            }
        }
        platform::Destroy(player->cardAbilityController);
        player->cardAbilityController = player->CreateChild<CardAbilityController>(player);
        Wear(Item::FireGem);
        game->seededTurnRandom = std::make_unique<SubtractiveRandom>(game->turnCounter);
    }

    BoltAnimationController* ShownBolt() const {
        for (const auto& child : game->BoardAnchor->children()) {
            auto* bolt = dynamic_cast<BoltAnimationController*>(child.get());
            if (bolt && platform::ObjectPool::Get("Game").IsSpawned(bolt)) {
                return bolt;
            }
        }
        return nullptr;
    }
};

TEST_F(FireGemBolt, TheBoltDropsOntoTheStruckCardStaysForTheStrikeAndFades) {
    SubtractiveRandom stream(game->turnCounter);
    Card* target = game->cards[static_cast<std::size_t>(stream.Next(0, 9))];
    game->StartRoutine(equipment->CoFireGem());

    // On its way down: straight above the card, still higher than where it comes to rest.
    h.Advance(0.2);
    BoltAnimationController* bolt = ShownBolt();
    ASSERT_NE(bolt, nullptr);
    EXPECT_FLOAT_EQ(bolt->position().x, target->position().x);
    EXPECT_FLOAT_EQ(bolt->bolt->position().x, target->position().x);
    const float falling = bolt->bolt->position().y;
    EXPECT_TRUE(bolt->boltTip0->activeInHierarchy());
    EXPECT_TRUE(target->damageRecievedThisTurn.empty()) << "struck before the bolt landed";

    // Landed and struck: the tip sits in the card, over the card's own picture.
    h.Advance(0.4);
    EXPECT_LT(bolt->bolt->position().y, falling);
    EXPECT_FALSE(bolt->boltTip0->activeInHierarchy());
    EXPECT_TRUE(bolt->boltTip1->activeInHierarchy());
    EXPECT_GT(bolt->bolt->sortingOrder, target->cardUI->cardBg->sortingOrder);
    EXPECT_GT(bolt->bolt->alpha(), 0.9f);
    ASSERT_EQ(target->damageRecievedThisTurn.size(), 1u);
    EXPECT_EQ(target->damageRecievedThisTurn[0].amount, 2);
    const std::filesystem::path file =
        testing_support::Harness::OutputFolder() / "fire-gem-bolt.png";
    ASSERT_TRUE(h.app().SaveScreenshot(file.string()));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);

    // A second after the strike it fades, and a second later it is back in the pool.
    h.Advance(1.5);
    EXPECT_LT(bolt->bolt->alpha(), 0.9f);
    h.Advance(1.0);
    EXPECT_EQ(ShownBolt(), nullptr);
    EXPECT_EQ(platform::ObjectPool::Get("Game").CountSpawned("BoltAnimation"), 0);
}

}  // namespace
