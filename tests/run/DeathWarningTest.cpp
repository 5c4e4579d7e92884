/*
 * Pins down the check that runs between confirming a path and playing the turn: when it opens the
 * death warning, which damage sources it lists, and what each answer does. Cases describe boards
 * as rows of Placed, which Build turns into cards and a selected path. Confirm then starts the
 * check and Menu fetches the warning, or null. Health, energy, worn items and cards have to be in
 * place before Confirm, because the check reaches its decision inside that call. Simulated time is
 * advanced afterwards to see whether the turn was played or input came back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "data/EndOfTurnWarningData.h"
#include "data/PersistentDataManager.h"
#include "equipment/ActiveEquipmentEffect.h"
#include "equipment/EquipmentAbilityController.h"
#include "platform/Input.h"
#include "platform/ObjectPool.h"
#include "run/GameController.h"
#include "run/InputTestBoard.h"
#include "run/InteractionController.h"
#include "shell/GameOverWarningMenuController.h"
#include "view/GameOverOverlayController.h"
#include "view/LayerManager.h"
#include "view/PathUIController.h"

namespace {

using card_test::Ability;
using card_test::Item;
using CardClass = Card::CardClass;
using CardName = Card::CardName;
using Trigger = CardAbility::AbilityTrigger;
using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;

// One board card of a case.
struct Placed {
    // The defaults describe a living, unselected monster with no status, so a case spells out only
    // what differs from that.
    CardName name = CardName::AnnoyingFly;
    std::vector<CardAbility> abilities;
    bool selected = false;
    std::int32_t health = 5;
    bool frozen = false;
    bool shocked = false;
    bool blocked = false;
    bool permanent = false;
    bool bleeding = false;
    CardClass cardClass = CardClass::Monster;
};

// The Target_Player filter is what makes a hit count here; the same damage built without it is
// expected to add nothing to the prediction.
CardAbility HitsPlayer(Trigger trigger, std::int32_t amount, Action action = Action::DealDamage) {
    return Ability(trigger, action, amount, {Filter::Target_Player});
}

// A board with the input behaviour and the overlay; the confirmed turn's check is started as
// the hold starts it, with input closed.
class DeathWarning : public card_test::InputTestBoard {
protected:
    // The overlay is wired into the game by hand, and the fixture keeps the same pointer so that a
    // test can read overlayIsActive or preset it before the check runs.
    DeathWarning() {
        overlay = game->CreateChild<GameOverOverlayController>();
        game->gameOverOverlayController = overlay;
    }

    std::vector<Card*> Build(const std::vector<Placed>& placements) {
        std::vector<Card*> built;
        int cell = 0;
        for (const Placed& placed : placements) {
            // Cells fill three to a row in the order of the placements: the fourth one (cell 3)
            // gets 0 and 1, the fifth (cell 4) gets 1 and 1.
            Card* card = AddCard(placed.cardClass, cell % 3, cell / 3, placed.health);
            ++cell;
            card->cardName = placed.name;
            // An empty list leaves the card with whatever abilities AddCard gave it, rather than
            // clearing them.
            if (!placed.abilities.empty()) {
                card->cardAbilities = placed.abilities;
            }
            card->isFrozen = placed.frozen;
            card->isShocked = placed.shocked;
            card->isBlocked = placed.blocked;
            card->isPermanent = placed.permanent;
            card->hasBleed = placed.bleeding;
            if (placed.selected) {
                // The path is filled directly, in placement order and without the rules a tap goes
                // through. The first selected placement is therefore the start of the path and the
                // last its end, which the GrumpyTavernDweller and CursedGold cases depend on.
                game->selectedCards.push_back(card);
            }
            built.push_back(card);
        }
        return built;
    }

    // The routine runs up to its first wait inside StartRoutine, so the tests can ask for Menu()
    // on the very next line without stepping a frame.
    void Confirm() {
        game->canTap = false;
        game->StartRoutine(controller->CoCheckForEndOfTurnDeath());
    }

    // Asking the pool for its spawned count first makes a closed warning read as null, so the
    // tests can use one call both to reach the menu and to prove that none is open.
    GameOverWarningMenuController* Menu() {
        auto& pool = platform::ObjectPool::Get("Game");
        if (pool.CountSpawned("GameOverWarningMenu") == 0) {
            return nullptr;
        }
        return dynamic_cast<GameOverWarningMenuController*>(
            game->GameAnchor->FindChild("GameOverWarningMenu"));
    }

    GameOverOverlayController* overlay = nullptr;
};

struct PredictionCase {
    std::string name;
    std::vector<Placed> board;
    std::int32_t damage = 0;
    // Compared in order and with repeats, so two flies that both hit give two entries, not one.
    std::vector<CardName> listed;
    // Kept last so that cases where energy plays no part can leave it off and start the player at
    // 0.
    std::int32_t playerEnergy = 0;
};

class Prediction : public DeathWarning, public ::testing::WithParamInterface<PredictionCase> {};

// The player stands at 0 health, so every check opens the warning and shows its prediction.
TEST_P(Prediction, WarningListsTheSourcesAndTheTotal) {
    const PredictionCase& c = GetParam();
    player->health = 0;
    player->energy = c.playerEnergy;
    Build(c.board);
    Confirm();
    GameOverWarningMenuController* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->damageAmount, c.damage);
    std::vector<CardName> listed;
    for (const EndOfTurnWarningData& warning : menu->endOfTurnWarnings) {
        listed.push_back(warning.cardName);
    }
    EXPECT_EQ(listed, c.listed);
}

// Two abilities on one card, 2 and 1, give a total of 3 but a single entry in the list.
const CardName kFly = CardName::AnnoyingFly;
const std::vector<CardAbility> kTurnEnd{
    HitsPlayer(Trigger::OnTurnEnd, 2), HitsPlayer(Trigger::OnTurnEnd, 1, Action::DealRandomDamage)};
// The two amounts differ so that the total tells which trigger was counted: 4 means the discard, 2
// the turn end, and 6 would mean both.
const std::vector<CardAbility> kDiscardAndTurnEnd{HitsPlayer(Trigger::OnDiscard, 4),
                                                  HitsPlayer(Trigger::OnTurnEnd, 2)};

Placed Fly(std::vector<CardAbility> abilities) {
    Placed placed;
    placed.abilities = std::move(abilities);
    return placed;
}
// The pointer to member lets one helper set whichever bool a case needs, and calls can be nested
// to set several. Placed is taken by value, so each call changes its own copy.
Placed With(Placed placed, bool Placed::*flag) {
    placed.*flag = true;
    return placed;
}
// Gives no abilities, so a case built with it expects damage or none from the card's name and its
// place on the board or path.
Placed Named(CardName name, bool selected = false) {
    Placed placed;
    placed.name = name;
    placed.selected = selected;
    return placed;
}
Placed AtHealth(Placed placed, std::int32_t health) {
    placed.health = health;
    return placed;
}

// Numbers behind the less obvious cases: a mosquito beside two flies counts 3 monsters, itself
// included, so 1 energy leaves 2 damage and 3 energy leaves none. A selected fly leaves the board
// and drops out of that count, while a frozen one stays and keeps it at 2. RevengeBoss1 gets 2
// from the two flies at zero health, not from the living one. RevengeBoss2 gets 2 from the
// selected flies that are not frozen. The case name becomes the test name, so it has to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Board, Prediction,
    ::testing::Values(
        PredictionCase{"UnselectedCardHitsAtTurnEnd", {Fly(kTurnEnd)}, 3, {kFly}},
        PredictionCase{
            "TwoCardsOfOneNameAreListedTwice", {Fly(kTurnEnd), Fly(kTurnEnd)}, 6, {kFly, kFly}},
        PredictionCase{"SelectedCardHitsThroughItsDiscard",
                       {With(Fly(kDiscardAndTurnEnd), &Placed::selected)},
                       4,
                       {kFly}},
        PredictionCase{"FrozenSelectedCardStaysAndHitsAtTurnEnd",
                       {With(With(Fly(kDiscardAndTurnEnd), &Placed::selected), &Placed::frozen)},
                       2,
                       {kFly}},
        PredictionCase{"FrozenSelectedCardHittingTheRestPredictsNothing",
                       {With(With(Fly({Ability(Trigger::OnTurnEnd, Action::DealDamage, 3,
                                               {Filter::Target_Player, Filter::Specific_Rest})}),
                                  &Placed::selected),
                             &Placed::frozen)},
                       0,
                       {}},
        PredictionCase{"BleedingCardAtOneHealthDiesFirst",
                       {AtHealth(With(Fly(kTurnEnd), &Placed::bleeding), 1)},
                       0,
                       {}},
        PredictionCase{"ShockedCardIsSkipped", {With(Fly(kTurnEnd), &Placed::shocked)}, 0, {}},
        PredictionCase{"BlockedCardIsSkipped", {With(Fly(kTurnEnd), &Placed::blocked)}, 0, {}},
        PredictionCase{"CardAtZeroIsSkipped", {AtHealth(Fly(kTurnEnd), 0)}, 0, {}},
        PredictionCase{"PermanentCardAtZeroStillHits",
                       {AtHealth(With(Fly(kTurnEnd), &Placed::permanent), 0)},
                       3,
                       {kFly}},
        PredictionCase{"DamageToOtherCardsIsNotCounted",
                       {Fly({Ability(Trigger::OnTurnEnd, Action::DealDamage, 3)})},
                       0,
                       {}},
        PredictionCase{
            "GrumpyDwellerInTheMiddleOfThePath",
            {Named(kFly, true), Named(CardName::GrumpyTavernDweller, true), Named(kFly, true)},
            0,
            {}},
        PredictionCase{"GrumpyDwellerAtTheStartOfThePath",
                       {Named(CardName::GrumpyTavernDweller, true), Named(kFly, true)},
                       5,
                       {CardName::GrumpyTavernDweller}},
        PredictionCase{"GrumpyDwellerAtTheEndOfThePath",
                       {Named(kFly, true), Named(CardName::GrumpyTavernDweller, true)},
                       5,
                       {CardName::GrumpyTavernDweller}},
        PredictionCase{"CursedGoldFirstOfThePath",
                       {Named(CardName::CursedGold, true), Named(kFly, true)},
                       0,
                       {}},
        PredictionCase{"CursedGoldLastOfThePath",
                       {Named(kFly, true), Named(CardName::CursedGold, true)},
                       5,
                       {CardName::CursedGold}},
        PredictionCase{"MosquitoDrainsMoreThanThePlayerHas",
                       {Named(CardName::AnnoyingMosquito), Named(kFly), Named(kFly)},
                       2,
                       {CardName::AnnoyingMosquito},
                       1},
        PredictionCase{"MosquitoWithEnoughEnergy",
                       {Named(CardName::AnnoyingMosquito), Named(kFly), Named(kFly)},
                       0,
                       {},
                       3},
        PredictionCase{"SelectedMosquitoLeavesTheBoard",
                       {Named(CardName::AnnoyingMosquito, true), Named(kFly), Named(kFly)},
                       0,
                       {}},
        PredictionCase{"MosquitoCountsOnlyMonstersLeftStanding",
                       {Named(CardName::AnnoyingMosquito), Named(kFly, true),
                        With(Named(kFly, true), &Placed::frozen)},
                       2,
                       {CardName::AnnoyingMosquito}},
        PredictionCase{"RevengeBossCountsMonstersAtZero",
                       {Named(CardName::RevengeBoss1), AtHealth(Named(kFly), 0),
                        AtHealth(Named(kFly), 0), Named(kFly)},
                       2,
                       {CardName::RevengeBoss1}},
        PredictionCase{"SecondRevengeBossCountsLivingSelectedMonsters",
                       {Named(CardName::RevengeBoss2), Named(kFly, true),
                        With(Named(kFly, true), &Placed::frozen), Named(kFly, true), Named(kFly)},
                       2,
                       {CardName::RevengeBoss2}}),
    [](const ::testing::TestParamInfo<PredictionCase>& param) { return param.param.name; });

// The hit is 3, so 4 health leaves 1, the smallest amount that must pass without a question.
TEST_F(DeathWarning, ExactlyOneHealthLeftPlaysWithoutAWarning) {
    player->health = 4;
    Build({Fly(kTurnEnd)});
    Confirm();
    EXPECT_EQ(Menu(), nullptr);
    h.Advance(3);
    EXPECT_EQ(game->turnCounter, 1) << "the turn was played";
}

// The other side of that boundary: 3 health minus 3 damage is exactly 0, and that already counts
// as death.
TEST_F(DeathWarning, NoHealthLeftOpensTheWarningOverTheDarkenedBoard) {
    player->health = 3;
    Build({Fly(kTurnEnd)});
    Confirm();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(overlay->overlayIsActive);
    EXPECT_EQ(Menu()->text, "This turn will be your last!\n\nAnnoying Fly\nTotal damage: 3");
    EXPECT_TRUE(Menu()->confirmButtonVisible);
}

// The fly hits for 6. An unspent helmet takes off 3 and the armor 2, so both together leave 1. A
// helmet already used this turn takes off nothing, which leaves 6. In the last case the spent
// helmet is not worn, and the armor alone brings the hit to 4.
TEST_F(DeathWarning, ItemsTakeOffWhatTheyHaveNotSpentThisTurn) {
    struct Case {
        std::vector<Item> worn;
        std::vector<Item> alreadyUsed;
        std::int32_t expectedDamage;
    };
    const Case cases[] = {
        {{Item::IronHelmet}, {}, 3},
        {{Item::IronHelmet}, {Item::IronHelmet}, 6},
        {{Item::IronHelmet, Item::ReflectingArmor}, {}, 1},
        {{Item::ReflectingArmor}, {Item::IronHelmet}, 4},
    };
    // Built once for all the cases, because a cancelled warning leaves the board standing for the
    // next round.
    Build({Fly({HitsPlayer(Trigger::OnTurnEnd, 6)})});
    player->health = 0;
    for (const Case& c : cases) {
        // Both lists have to be emptied: the first holds what the previous case wore, the second
        // what it had marked as used.
        progress->currentPlayerEquipment->equipment.clear();
        equipment->activeEquipmentEffects.clear();
        for (Item item : c.worn) {
            Wear(item);
        }
        for (Item item : c.alreadyUsed) {
            // An entry in activeEquipmentEffects is what marks an item as already used this turn.
            equipment->activeEquipmentEffects.emplace_back(99, item, std::nullopt, -1);
        }
        // Health that the prediction leaves at exactly 0 opens the warning.
        player->health = c.expectedDamage;
        Confirm();
        ASSERT_NE(Menu(), nullptr) << c.expectedDamage;
        EXPECT_EQ(Menu()->damageAmount, c.expectedDamage);
        Menu()->Cancle();
        // Long enough to get past the one-second pause after a cancel, so the next round does not
        // start its check while this one is still finishing.
        h.Advance(1.5);
        EXPECT_EQ(Menu(), nullptr);
    }
}

TEST_F(DeathWarning, BatteryHealsForEachShockedCardThatStays) {
    Wear(Item::Battery3);
    Build({Fly({HitsPlayer(Trigger::OnTurnEnd, 4)}), With(Named(kFly, true), &Placed::shocked),
           With(With(Named(kFly, true), &Placed::shocked), &Placed::frozen),
           With(AtHealth(Named(kFly, true), 0), &Placed::shocked)});
    // 4 damage, 2 healed back: 2 health is exactly lethal, 3 is not.
    player->health = 2;
    Confirm();
    ASSERT_NE(Menu(), nullptr);
    // The healing counts when deciding whether the player survives, but it is not taken off the
    // total shown, which stays at 4 instead of dropping to 2.
    EXPECT_EQ(Menu()->damageAmount, 4);
}

// Nothing hits the player here, so the helmet's 3 would push the total below zero. Even at 1
// health that must not be taken for a lethal turn.
TEST_F(DeathWarning, NegativeTotalNeverWarns) {
    Wear(Item::IronHelmet);
    player->health = 1;
    Build({Named(kFly)});
    Confirm();
    EXPECT_EQ(Menu(), nullptr);
}

TEST_F(DeathWarning, CancelHandsThePathBackAndOpensInputAfterASecond) {
    player->health = 1;
    std::vector<Card*> board = Build({Named(kFly, true), Named(kFly, true), Fly(kTurnEnd)});
    // Cleared first, so that finding board[1] here later proves that the cancel put the end of the
    // path back.
    interaction->lastSelectedCard = nullptr;
    Confirm();
    ASSERT_NE(Menu(), nullptr);
    Menu()->Cancle();
    h.StepFrames(1);
    EXPECT_FALSE(overlay->overlayIsActive);
    EXPECT_EQ(interaction->lastSelectedCard, board[1]);
    EXPECT_EQ(game->selectedCards, (std::vector<Card*>{board[0], board[1]}));
    // The two steps bracket the one-second pause: input is still closed after 0.9 seconds and open
    // after 1.1.
    h.Advance(0.9);
    EXPECT_FALSE(game->canTap);
    h.Advance(0.2);
    EXPECT_TRUE(game->canTap);
    EXPECT_EQ(game->turnCounter, 0);
}

TEST_F(DeathWarning, ConfirmPlaysTheTurnAfterASecond) {
    player->health = 1;
    Build({Named(kFly, true), Named(kFly, true), Fly(kTurnEnd)});
    Confirm();
    ASSERT_NE(Menu(), nullptr);
    Menu()->Confirm();
    h.StepFrames(1);
    EXPECT_FALSE(overlay->overlayIsActive);
    // The turn has to wait out the same pause as a cancel: nothing is played after 0.9 seconds,
    // and the further 3 seconds leave room for the pause to end and the turn to be counted.
    h.Advance(0.9);
    EXPECT_EQ(game->turnCounter, 0);
    h.Advance(3);
    EXPECT_EQ(game->turnCounter, 1);
}

// An overlay that is already active keeps the warning shut even at 0 health, where the prediction
// cases above get one.
TEST_F(DeathWarning, OverlayAlreadyOnPlaysTheTurnAtOnce) {
    player->health = 0;
    overlay->overlayIsActive = true;
    Build({Fly(kTurnEnd)});
    Confirm();
    EXPECT_EQ(Menu(), nullptr);
}

struct MouseAnswerCase {
    std::string name;
    // Where the click lands: "confirm", "cancel" or "beside" the buttons.
    std::string click;
    bool tutorial = false;
    // No case sets both this and turnPlayed. With neither set the turn was cancelled, and input
    // must be open again.
    bool stillOpen = false;
    bool turnPlayed = false;
};

class MouseAnswer : public DeathWarning, public ::testing::WithParamInterface<MouseAnswerCase> {
protected:
    // The press and the release get a frame each, so that the game sees them as two separate
    // events. The position is converted because input takes screen coordinates while the buttons
    // report world ones.
    void Click(platform::Vector3 world) {
        const platform::Vector2 at = h.app().camera().WorldToScreen(world);
        platform::Input::Get().InjectMouseDown(at);
        h.StepFrames(1);
        platform::Input::Get().InjectMouseUp(at);
        h.StepFrames(1);
    }
};

// The warning shows what will hurt and waits for a click on one of its buttons.
TEST_P(MouseAnswer, TheWarningWaitsForAButton) {
    const MouseAnswerCase& c = GetParam();
    game->isTutorial = c.tutorial;
    // The fly's 3 damage against 2 health makes the turn lethal, so the warning is sure to open.
    player->health = 2;
    Build({Named(kFly, true), Named(kFly, true), Fly(kTurnEnd)});
    Confirm();
    GameOverWarningMenuController* menu = Menu();
    ASSERT_NE(menu, nullptr);
    h.StepFrames(1);
    EXPECT_NE(menu->PanelText().find("Annoying Fly"), std::string::npos) << menu->PanelText();
    EXPECT_NE(menu->PanelText().find("Total damage: 3"), std::string::npos) << menu->PanelText();
    if (c.tutorial) {
        EXPECT_FALSE(menu->confirmButton()->activeSelf());
        EXPECT_NEAR(menu->cancleButton()->position().x,
                    menu->PanelBounds().x + menu->PanelBounds().width / 2, 0.5f)
            << "the cancel button stands alone in the middle";
    }
    h.Advance(5);
    EXPECT_TRUE(menu->isOpen) << "the warning waits for the answer";

    const platform::Rect panel = menu->PanelBounds();
    // The default target lies 6 units in from a corner of the panel, so it is on the panel but
    // away from the buttons. "beside" matches neither branch below and keeps it.
    platform::Vector3 target{panel.x + 6, panel.y + panel.height - 6, 0};
    if (c.click == "confirm") {
        target = menu->confirmButton()->position();
    } else if (c.click == "cancel") {
        target = menu->cancleButton()->position();
    }
    Click(target);
    EXPECT_EQ(menu->isOpen, c.stillOpen);
    // Covers the one-second pause and the turn after it, so a turn that should not have been
    // played would show up in the counter.
    h.Advance(4);
    EXPECT_EQ(game->turnCounter, c.turnPlayed ? 1 : 0);
    // Input is expected open only after a cancel. It stays closed while the warning waits, and
    // also after the confirmed turn, in which 3 damage meets 2 health.
    EXPECT_EQ(game->canTap, !c.stillOpen && !c.turnPlayed);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, MouseAnswer,
    ::testing::Values(MouseAnswerCase{"ConfirmPlaysTheTurn", "confirm", false, false, true},
                      MouseAnswerCase{"CancelHandsTheTurnBack", "cancel", false, false, false},
                      MouseAnswerCase{"BesideTheButtonsKeepsWaiting", "beside", false, true, false},
                      MouseAnswerCase{"TutorialOffersOnlyCancel", "cancel", true, false, false}),
    [](const ::testing::TestParamInfo<MouseAnswerCase>& answer) { return answer.param.name; });

}  // namespace
