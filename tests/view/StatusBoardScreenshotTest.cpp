/*
 * Checks that status effects reach a card's UI as icons, and leaves a picture of the board behind.
 * The fixture's constructor deals nine cards and has the HUD show them. The test then gives the
 * middle card four abilities, triggers them through that card's ability controller, advances the
 * harness past the animations and reads the targets' icon lists. The screenshot comes last, so it
 * shows the state the checks have just read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/CardSlotController.h"
#include "board/CardTestBoard.h"
#include "platform/App.h"
#include "platform/EnumNames.h"
#include "platform/Renderer.h"
#include "view/CardStatusIcon.h"
#include "view/CardUI.h"
#include "view/ShownCells.h"
#include "view/UIController.h"

namespace {

using namespace card_test;
using Class = Card::CardClass;
using Name = Card::CardName;
using IconType = CardStatusIcon::CardStatusIconType;

struct Placed {
    Class cardClass;
    Name name;
};

// A dealt board whose middle card freezes, burns, curses and shocks four others with the
// game's own ability engine; the cards show the statuses they were given.
class StatusBoardScreenshotTest : public CardTestBoard {
protected:
    StatusBoardScreenshotTest() {
        // Listed row by row from y = 0: entry y * 3 + x lands on cell (x, y), so Swordmaster,
        // entry 4, sits at (1, 1) and MechanicalChest, entry 5, at (2, 1). The test's filters and
        // expected cells depend on this order.
        const std::vector<Placed> cards{
            {Class::Monster, Name::GoblinKing1}, {Class::Attack, Name::RustyDagger},
            {Class::Monster, Name::BigSlime1},   {Class::Utility, Name::FireScroll},
            {Class::Ally, Name::Swordmaster},    {Class::Obstacle, Name::MechanicalChest},
            {Class::Ally, Name::Protector},      {Class::Treasure, Name::Gold},
            {Class::Defense, Name::Shield}};
        hud = game->CreateChild<UIController>();
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                const Placed& placed = cards[static_cast<std::size_t>(y * 3 + x)];
                Card* card = AddCard(placed.cardClass, x, y, 4, 1);
                card->cardName = placed.name;
                card->name = std::string(platform::EnumName(placed.name));
                // The controller is replaced after the card has its name. The field must be
                // pointed at the new object, since the old one is given up for destruction.
                platform::Destroy(card->cardAbilityController);
                card->cardAbilityController = card->CreateChild<CardAbilityController>(card);
                shown_cells::ShowInCell(*game, card, [this](Card* owner, platform::Routine setup) {
                    Run(owner, std::move(setup));
                });
            }
        }
        hud->UpdateUI();
    }

    // The grid is indexed by column first, unlike the row-by-row card list.
    Card* At(int x, int y) const {
        return game->cardGrid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }

    UIController* hud = nullptr;
};

TEST_F(StatusBoardScreenshotTest, FrozenBurningCursedAndShockedCardsShowTheirIcons) {
    Card* caster = At(1, 1);
    // The filters pick one card apiece. Two monsters are on the board, so Freeze selects by name:
    // a filter on the Monster class would fit BigSlime1 as well.
    caster->cardAbilities = std::vector{
        Ability(Trigger::OnTurnEnd, Action::Freeze, 0, {Filter::Name_GoblinKing1}),
        Ability(Trigger::OnTurnEnd, Action::Burn, 0, {Filter::Class_Attack}),
        Ability(Trigger::OnTurnEnd, Action::Cursed, 0, {Filter::Class_Utility}),
        Ability(Trigger::OnTurnEnd, Action::ShockWithAmount, 1, {Filter::Class_Obstacle})};
    Run(game, caster->cardAbilityController->CoTriggerAbility(Trigger::OnTurnEnd, nullptr, true,
                                                              nullptr, 0));
    // The floaters and the icons' entrance finish.
    h.Advance(3.0);

    const std::vector<std::pair<Card*, IconType>> expected{{At(0, 0), IconType::Freeze},
                                                           {At(1, 0), IconType::Burn},
                                                           {At(0, 1), IconType::Curse},
                                                           {At(2, 1), IconType::Shock}};
    for (const auto& [card, icon] : expected) {
        EXPECT_NE(card->cardUI->FindStatusIcon(icon, false), nullptr)
            << card->name << " lacks its icon";
        // A count of one also catches a status that spilled over from another ability.
        EXPECT_EQ(card->cardUI->cardStatusIcons.size(), 1u) << card->name;
    }
    // The Shield card fits none of the four filters.
    EXPECT_TRUE(At(2, 2)->cardUI->cardStatusIcons.empty());

    h.StepFrames(2);
    const std::filesystem::path file =
        testing_support::Harness::OutputFolder() / "status-board.png";
    ASSERT_TRUE(h.app().SaveScreenshot(file.string()));
    // The size shows that a picture was written; its content is not compared with anything.
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

}  // namespace
