#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/CardTestBoard.h"
#include "view/UIController.h"

namespace {

using card_test::Item;

struct HealthCase {
    std::string name;
    bool completedFirstGame = true;
    std::vector<Item> worn;
    std::int32_t health = 10;
    std::string shown;
};

class HudHealth : public card_test::CardTestBoard,
                  public ::testing::WithParamInterface<HealthCase> {};

// The maximum is the deck's health with the equipment's extra health, as the player card has it.
TEST_P(HudHealth, ShowsTheHealthAgainstTheMaximumWithTheEquipment) {
    const HealthCase& c = GetParam();
    auto* hud = game->CreateChild<UIController>();
    game->uiController = hud;
    progress->currentPlayerDeck->playerHealth = 12;
    progress->generalSaveData.hasCompletedFirstGame = c.completedFirstGame;
    for (Item item : c.worn) {
        Wear(item);
    }
    player->health = c.health;
    hud->UpdateUI();
    EXPECT_EQ(hud->healthText->text, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Maximum, HudHealth,
    ::testing::Values(HealthCase{"DeckHealthOnly", true, {}, 10, "10/12"},
                      HealthCase{"FirstGameAddsThree", false, {}, 15, "15/15"},
                      HealthCase{
                          "DragonScaleChestAddsThree", true, {Item::DragonScaleChest}, 14, "14/15"},
                      HealthCase{"MaxHpAndEnergyCancelsTheChest",
                                 true,
                                 {Item::DragonScaleChest, Item::MaxHpAndEnergy},
                                 12,
                                 "12/12"},
                      HealthCase{"BelowZeroShowsZero", true, {}, -4, "0/12"}),
    [](const ::testing::TestParamInfo<HealthCase>& health) { return health.param.name; });

}  // namespace
