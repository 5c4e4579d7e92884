// The worn items that act when a card joins the path, at the turn's start and while the turn
// resolves: what each changes on the board, what it registers, and that the registry's undo
// gives the board back exactly where a deselection takes the item back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "equipment/ItemEffectsBoard.h"
#include "platform/EngineRandom.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace {

using namespace card_test;
using namespace item_test;
using Name = Card::CardName;

class ItemRoutines : public ItemEffects {
protected:
    ItemRoutines() {
        // Heals and energy gains are capped, so both maxima are fixed before a test sets the
        // current values. A maximum of 10 leaves room for a full gain; tests of the cap start
        // close to it or lower the energy maximum.
        player->originalCardData->maxHealth = 10;
        progress->currentPlayerDeck->playerEnergy = 10;
    }

    void WearAll(const std::vector<Item>& items) {
        for (Item item : items) {
            Wear(item);
        }
    }
    // The player's hits on the card, in order.
    std::vector<std::int32_t> PlayerHits(const Card* card) const {
        std::vector<std::int32_t> amounts;
        for (const auto& hit : HitsBy(card, player)) {
            amounts.push_back(hit.amount);
        }
        return amounts;
    }
    // Adds up the player's hits over all cards in game->cards. Checked together with PlayerHits on
    // the expected card, it shows that no other card on the board was struck.
    std::int32_t PlayerHitCount() const {
        std::int32_t count = 0;
        for (const Card* card : game->cards) {
            count += static_cast<std::int32_t>(HitsBy(card, player).size());
        }
        return count;
    }
    Card* AttackCard(std::int32_t x, std::int32_t y, Name name) {
        Card* card = AddCard(Class::Attack, x, y);
        card->cardName = name;
        return card;
    }
};

// ---- RageGem ----

struct RageCase {
    std::string name;
    bool attackSelectedBefore;  // another attack card leads the path
    bool isGoldenDagger;        // the selected card is the golden dagger, an item card
    bool dealsDamage;
    // True only where the card is the first attack card of the path and has a damage ability.
    bool acts;
};

class RageGem : public ItemRoutines, public ::testing::WithParamInterface<RageCase> {};

TEST_P(RageGem, TheFirstAttackCardOfThePathHitsHarderUntilTheUndo) {
    const RageCase& c = GetParam();
    Wear(Item::RageGem);
    if (c.attackSelectedBefore) {
        game->selectedCards.push_back(AttackCard(0, 0, Name::Sword));
    }
    // A monster ahead of the card on the path is no attack card, so the card can still count as
    // the first one.
    game->selectedCards.push_back(AddCard(Class::Monster, 1, 0));
    Card* card =
        c.isGoldenDagger ? AddCard(Class::Treasure, 2, 0) : AttackCard(2, 0, Name::CurvedAxe);
    if (c.isGoldenDagger) {
        card->cardName = Name::GoldenDagger;
    }
    // The amounts start at 2, 3 and 1. With damage abilities the first two each rise by one, to 3,
    // 4 and 1, while ChangeHealth keeps its 1. Without them nothing may rise, not even the Bleed.
    card->cardAbilities = std::vector<CardAbility>{
        Ability(Trigger::OnSelect, c.dealsDamage ? Action::DealDamage : Action::ChangeHealth, 2),
        Ability(Trigger::OnSelect, c.dealsDamage ? Action::DealRandomDamage : Action::Bleed, 3),
        Ability(Trigger::OnSelect, Action::ChangeHealth, 1)};
    game->selectedCards.push_back(card);
    // Reads the amounts from the card anew on each call, so the same lambda shows the raise and
    // then the undo.
    auto amounts = [&] {
        std::vector<std::int32_t> all;
        for (const CardAbility& ability : *card->cardAbilities) {
            all.push_back(ability.abilityActionAmount);
        }
        return all;
    };

    RunOnGame(equipment->CoRageGem(card));

    const std::vector<std::int32_t> before{2, 3, 1};
    EXPECT_EQ(amounts(), c.acts ? (std::vector<std::int32_t>{3, 4, 1}) : before);
    EXPECT_EQ(equipment->CheckIfCardHasActiveEquipmentEffect(card, Item::RageGem), c.acts);
    EXPECT_EQ(Shown(Item::RageGem), c.acts ? 1 : 0);

    // The undo also runs where nothing was registered and must then leave the amounts alone.
    // Lowering them without an entry would turn 2 and 3 into 1 and 2.
    Run(card, equipment->CoRevokeActiveEquipmentEffect(card, Item::RageGem, false));
    EXPECT_EQ(amounts(), before);
    EXPECT_EQ(Entries(Item::RageGem), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RageGem,
    ::testing::Values(RageCase{"FirstAttackCardOfThePath", false, false, true, true},
                      RageCase{"GoldenDaggerCountsAsAnAttack", false, true, true, true},
                      RageCase{"ASecondAttackCardGainsNothing", true, false, true, false},
                      RageCase{"WithoutADamageAbilityNothingChanges", false, false, false, false}),
    [](const auto& param) { return param.param.name; });

// ---- IronBoots ----

struct BootsCase {
    std::string name;
    Class cardClass;
    std::int32_t health;
    std::vector<Item> worn;
    // One for the kick, plus three from FocusCap on a healthy card (1 + 3 = 4) or plus one from
    // Whetstone2 on a bleeding card (1 + 1 = 2).
    std::int32_t damage;  // 0: the boots do not act
    bool bleeds;
};

class IronBoots : public ItemRoutines, public ::testing::WithParamInterface<BootsCase> {};

TEST_P(IronBoots, KickTheSelectedCardAndTheUndoTakesTheKickBack) {
    const BootsCase& c = GetParam();
    Wear(Item::IronBoots);
    WearAll(c.worn);
    Card* card = AddCard(c.cardClass, 1, 1, c.health);
    game->selectedCards = {card};

    RunOnGame(equipment->CoIronBoots(card));

    // A dead monster and an ally get neither a hit nor an entry, so these cases have nothing to
    // undo and end here.
    if (c.damage == 0) {
        EXPECT_TRUE(equipment->activeEquipmentEffects.empty());
        EXPECT_TRUE(PlayerHits(card).empty());
        return;
    }
    // Whetstone1 has to act before the damage is worked out. Only because the card already bleeds
    // by then does Whetstone2 raise this same kick from 1 to 2.
    EXPECT_EQ(PlayerHits(card), std::vector<std::int32_t>{c.damage});
    EXPECT_TRUE(HitsBy(card, player).front().wasStrikeAttack);
    ASSERT_EQ(Entries(Item::IronBoots), 1);
    EXPECT_EQ(EntryOf(Item::IronBoots)->cardID, card->cardID);
    EXPECT_EQ(Shown(Item::IronBoots), 1);
    EXPECT_EQ(card->hasBleed, c.bleeds);
    if (c.bleeds) {
        // The bleed is the player's doing.
        EXPECT_EQ(EntryOf(Item::Whetstone1)->cardID, player->cardID);
    }

    // Once per card: a second start does nothing.
    RunOnGame(equipment->CoIronBoots(card));
    EXPECT_EQ(PlayerHits(card).size(), 1u);

    // Taking back the boots must also take back the bleed their kick set off, with Whetstone1's
    // entry and its task count. No separate undo of Whetstone1 follows.
    Run(card, equipment->CoRevokeActiveEquipmentEffect(card, Item::IronBoots, false));
    EXPECT_TRUE(PlayerHits(card).empty());
    // The hit is recorded on both sides, in the card's damage entries and in the player's
    // affectedCards, and the undo has to clear both.
    EXPECT_TRUE(player->affectedCards.empty());
    EXPECT_EQ(Entries(Item::IronBoots), 0);
    EXPECT_FALSE(card->hasBleed);
    EXPECT_EQ(Entries(Item::Whetstone1), 0);
    EXPECT_EQ(tasks->amountOfMonstersWithBleedThisTurn, 0);
    EXPECT_EQ(card->currentHealth(), c.health);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, IronBoots,
    ::testing::Values(
        BootsCase{"KickAMonsterForOne", Class::Monster, 3, {}, 1, false},
        BootsCase{"KickAnObstacle", Class::Obstacle, 3, {}, 1, false},
        BootsCase{"FocusCapOnAHealthyCard", Class::Monster, 5, {Item::FocusCap}, 4, false},
        BootsCase{"Whetstone1BleedsFirst", Class::Monster, 3, {Item::Whetstone1}, 1, true},
        BootsCase{"Whetstone2AddsToTheFreshBleed",
                  Class::Monster,
                  3,
                  {Item::Whetstone1, Item::Whetstone2},
                  2,
                  true},
        BootsCase{"NotADeadMonster", Class::Monster, 0, {}, 0, false},
        BootsCase{"NotAnAlly", Class::Ally, 5, {}, 0, false}),
    [](const auto& param) { return param.param.name; });

// ---- BlacksmithGloves ----

struct GlovesCase {
    std::string name;
    std::int32_t energy;
    bool firstOfPath;
    bool acts;
};

class BlacksmithGloves : public ItemRoutines, public ::testing::WithParamInterface<GlovesCase> {};

TEST_P(BlacksmithGloves, TheFirstCardOfThePathCostsOneLessUntilTheUndo) {
    const GlovesCase& c = GetParam();
    // Both cards have the same cost, so only their place on the path tells the first card from the
    // second.
    Card* first = AddCard(Class::Attack, 0, 0, 5, c.energy);
    Card* second = AddCard(Class::Attack, 1, 0, 5, c.energy);
    game->selectedCards = {first, second};
    Card* card = c.firstOfPath ? first : second;

    RunOnGame(equipment->CoBlackSmithGloves(card));

    // A cost of 2 becomes 1 for the first card. A card that costs 0 is passed over, which keeps
    // its cost from going to -1.
    EXPECT_EQ(card->energy, c.acts ? c.energy - 1 : c.energy);
    EXPECT_EQ(Entries(Item::BlacksmithGloves), c.acts ? 1 : 0);
    EXPECT_EQ(Shown(Item::BlacksmithGloves), c.acts ? 1 : 0);
    if (c.acts) {
        EXPECT_EQ(EntryOf(Item::BlacksmithGloves)->targetCardID, card->cardID);
    }

    // This undo runs without an entry too. Adding the energy back regardless would leave the
    // second card at 3 instead of 2.
    Run(card, equipment->CoRevokeActiveEquipmentEffect(card, Item::BlacksmithGloves, false));
    EXPECT_EQ(card->energy, c.energy);
    EXPECT_EQ(Entries(Item::BlacksmithGloves), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, BlacksmithGloves,
                         ::testing::Values(GlovesCase{"FirstCardCostsOneLess", 2, true, true},
                                           GlovesCase{"NotTheSecondCard", 2, false, false},
                                           GlovesCase{"NotAFreeCard", 0, true, false}),
                         [](const auto& param) { return param.param.name; });

// ---- Battery1 ----

struct ShockMoveCase {
    std::string name;
    bool othersShocked;
};

class Battery1 : public ItemRoutines, public ::testing::WithParamInterface<ShockMoveCase> {};

TEST_P(Battery1, TheShockMovesToASeededCardAndTheUndoMovesItBack) {
    const ShockMoveCase& c = GetParam();
    // At (1, 1) the card seeds the draw below with 2. The seed comes from the place of the card
    // and not from the turn, so the same place gives the same draw again.
    Card* card = AddCard(Class::Monster, 1, 1);
    card->isShocked = true;
    Card* monster = AddCard(Class::Monster, 0, 1);
    AddCard(Class::Ally, 1, 0);
    Card* obstacle = AddCard(Class::Obstacle, 2, 1, 0);  // a card at zero may take the shock
    // With the monster and the obstacle both shocked no candidate is left, since the ally is not
    // one, and the card keeps its own shock without an entry.
    monster->isShocked = c.othersShocked;
    obstacle->isShocked = c.othersShocked;
    game->selectedCards = {card};

    RunOnGame(equipment->CoBattery1(card));

    if (c.othersShocked) {
        EXPECT_TRUE(card->isShocked);
        EXPECT_EQ(Entries(Item::Battery1), 0);
        return;
    }
    SubtractiveRandom seeded(card->x + card->y);
    // Next(0, 2) gives 0 or 1, an index into the candidates in the order they were added: first
    // the monster, then the obstacle.
    Card* chosen = seeded.Next(0, 2) == 0 ? monster : obstacle;
    Card* other = chosen == monster ? obstacle : monster;
    EXPECT_FALSE(card->isShocked);
    EXPECT_TRUE(chosen->isShocked);
    EXPECT_FALSE(other->isShocked);
    ASSERT_EQ(Entries(Item::Battery1), 1);
    EXPECT_EQ(EntryOf(Item::Battery1)->cardID, card->cardID);
    // The entry names both ends of the move: cardID is the card that gets the shock back in the
    // undo, targetCardID the one that loses it.
    EXPECT_EQ(EntryOf(Item::Battery1)->targetCardID, chosen->cardID);
    EXPECT_EQ(Shown(Item::Battery1), 1);

    Run(card, equipment->CoRevokeActiveEquipmentEffect(card, Item::Battery1, false));
    EXPECT_TRUE(card->isShocked);
    EXPECT_FALSE(chosen->isShocked);
    EXPECT_EQ(Entries(Item::Battery1), 0);
}

INSTANTIATE_TEST_SUITE_P(Boards, Battery1,
                         ::testing::Values(ShockMoveCase{"MovesTheShock", false},
                                           ShockMoveCase{"EveryOtherCardShockedKeepsIt", true}),
                         [](const auto& param) { return param.param.name; });

// ---- CultistRobe1 and CultistRobe2 ----

struct RobeStrikeCase {
    std::string name;
    Item item;
    // The base of the strike, handed to the routine: the healed amount for CultistRobe1, the
    // unpaid energy for CultistRobe2.
    std::int32_t value;
    std::int32_t targetHealth;
    bool targetsBleed;
    std::vector<Item> worn;
    // The value plus what the worn items add: 2 + 3 = 5 with FocusCap on a healthy card, 1 + 1 = 2
    // with Whetstone2 on a bleeding one.
    std::int32_t damage;
};

class RobeStrike : public ItemRoutines, public ::testing::WithParamInterface<RobeStrikeCase> {};

TEST_P(RobeStrike, StrikesASeededLivingCardOncePerSourceAndTheUndoTakesItBack) {
    const RobeStrikeCase& c = GetParam();
    WearAll(c.worn);
    std::vector<Card*> living{AddCard(Class::Monster, 0, 0, c.targetHealth),
                              AddCard(Class::Obstacle, 1, 0, c.targetHealth)};
    // The dead monster and the ally are no candidates. If the routine counted them, the range of
    // the draw would grow from two to as many as four and the index could point elsewhere.
    AddCard(Class::Monster, 2, 0, 0);
    AddCard(Class::Ally, 0, 2);
    // Both candidates get the same mark, so the expected damage does not depend on which of them
    // is drawn.
    for (Card* card : living) {
        card->hasBleed = c.targetsBleed;
    }
    Card* source = AddCard(Class::Attack, 2, 2);
    auto run = [&] {
        Run(source, c.item == Item::CultistRobe1 ? equipment->CoCultistRobe1(source, c.value)
                                                 : equipment->CoCultistRobe2(source, c.value));
    };

    run();
    // A repeated start from the same source must neither strike again nor add a second entry.
    run();

    // The source stands at (2, 2), so the seed is 4. It has to be built from the source's place,
    // as the routine does not use the turn here.
    SubtractiveRandom seeded(source->x + source->y);
    Card* chosen = living[static_cast<std::size_t>(seeded.Next(0, 2))];
    EXPECT_EQ(PlayerHits(chosen), std::vector<std::int32_t>{c.damage});
    EXPECT_EQ(PlayerHitCount(), 1);
    EXPECT_TRUE(HitsBy(chosen, player).front().wasStrikeAttack);
    ASSERT_EQ(Entries(c.item), 1);
    EXPECT_EQ(EntryOf(c.item)->cardID, source->cardID);
    EXPECT_EQ(EntryOf(c.item)->targetCardID, chosen->cardID);
    const bool countsDamage = c.item == Item::CultistRobe1;
    // The entry and the task counter hold the healed value, not the damage that landed: with
    // FocusCap 5 lands but 2 is counted. CultistRobe2 leaves both at 0, as its strike does not
    // come from healing.
    EXPECT_EQ(EntryOf(c.item)->damageDealt, countsDamage ? c.value : 0);
    EXPECT_EQ(tasks->amountOfDamageByHealing, countsDamage ? c.value : 0);
    EXPECT_EQ(Shown(c.item), 1);

    Run(source, equipment->CoRevokeActiveEquipmentEffect(source, c.item, false));
    EXPECT_TRUE(PlayerHits(chosen).empty());
    EXPECT_EQ(tasks->amountOfDamageByHealing, 0);
    EXPECT_EQ(Entries(c.item), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, RobeStrike,
    ::testing::Values(
        RobeStrikeCase{"Robe1StrikesTheHealedAmount", Item::CultistRobe1, 2, 3, false, {}, 2},
        RobeStrikeCase{"Robe1WithFocusCapOnAHealthyCard",
                       Item::CultistRobe1,
                       2,
                       5,
                       false,
                       {Item::FocusCap},
                       5},
        RobeStrikeCase{"Robe2StrikesTheUnpaidEnergy", Item::CultistRobe2, 3, 3, false, {}, 3},
        RobeStrikeCase{"Robe2OnABleedingCardWithWhetstone2",
                       Item::CultistRobe2,
                       1,
                       3,
                       true,
                       {Item::Whetstone2},
                       2}),
    [](const auto& param) { return param.param.name; });

// With only a dead monster and an ally to choose from, both routines must end before they
// register, strike or count anything.
TEST_F(ItemRoutines, RobesWithNoLivingMonsterOrObstacleStrikeNothing) {
    AddCard(Class::Monster, 0, 0, 0);
    AddCard(Class::Ally, 1, 0);
    Card* source = AddCard(Class::Attack, 2, 2);
    Run(source, equipment->CoCultistRobe1(source, 3));
    Run(source, equipment->CoCultistRobe2(source, 3));
    EXPECT_TRUE(equipment->activeEquipmentEffects.empty());
    EXPECT_EQ(PlayerHitCount(), 0);
    EXPECT_EQ(tasks->amountOfDamageByHealing, 0);
}

// ---- FireGem ----

struct BoltCase {
    std::string name;
    std::int32_t health;
    bool bleeding;
    std::vector<Item> worn;
    std::int32_t damage;
};

class FireGem : public ItemRoutines, public ::testing::WithParamInterface<BoltCase> {};

TEST_P(FireGem, StrikesACardOfTheTurnsStreamThatNoUndoTakesBack) {
    const BoltCase& c = GetParam();
    WearAll(c.worn);
    game->turnCounter = 3;
    // The routine draws from this stream of the turn and not from a generator of its own, so the
    // stream has to be set before the run. The reference below starts from the same seed, 3.
    game->seededTurnRandom = std::make_unique<SubtractiveRandom>(3);
    std::vector<Card*> living{AddCard(Class::Monster, 0, 0, c.health),
                              AddCard(Class::Obstacle, 1, 0, c.health)};
    AddCard(Class::Monster, 2, 0, 0);
    for (Card* card : living) {
        card->hasBleed = c.bleeding;
    }
    SubtractiveRandom stream(3);
    // The reference makes the same draw over the same range of two. That keeps both streams level,
    // so their next values can be compared after the run.
    Card* chosen = living[static_cast<std::size_t>(stream.Next(0, 2))];

    RunOnGame(equipment->CoFireGem());

    EXPECT_EQ(PlayerHits(chosen), std::vector<std::int32_t>{c.damage});
    EXPECT_EQ(PlayerHitCount(), 1);
    EXPECT_EQ(Shown(Item::FireGem), 1);
    // No entry is made, so the registry holds nothing through which the strike could be undone.
    EXPECT_TRUE(equipment->activeEquipmentEffects.empty());
    // The draw was the stream's: its next value is the reference's second.
    EXPECT_EQ(game->seededTurnRandom->Next(0, 1000), stream.Next(0, 1000));

    // Even the player's own attack undo, run with no card given, has to leave the bolt's hit in
    // place.
    Run(player, player->cardAbilityController->CoRevokeAttackOtherCard(nullptr));
    EXPECT_EQ(PlayerHits(chosen), std::vector<std::int32_t>{c.damage});
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, FireGem,
    ::testing::Values(BoltCase{"TwoOnAWeakCard", 3, false, {}, 2},
                      BoltCase{"FocusCapOnAHealthyCard", 5, false, {Item::FocusCap}, 5},
                      BoltCase{"Whetstone2OnABleedingCard", 3, true, {Item::Whetstone2}, 3}),
    [](const auto& param) { return param.param.name; });

TEST_F(ItemRoutines, FireGemWithNoLivingTargetDrawsNothing) {
    game->seededTurnRandom = std::make_unique<SubtractiveRandom>(0);
    AddCard(Class::Monster, 0, 0, 0);
    AddCard(Class::Ally, 1, 0);
    RunOnGame(equipment->CoFireGem());
    EXPECT_EQ(PlayerHitCount(), 0);
    EXPECT_EQ(Shown(Item::FireGem), 0);
    SubtractiveRandom untouched(0);
    // Equal first values show that the routine made no draw. A draw without a target would move
    // the stream on and change what its later users get.
    EXPECT_EQ(game->seededTurnRandom->Next(0, 1000), untouched.Next(0, 1000));
}

// The strike keeps the bolt's pace whether or not a bolt can be shown.
TEST_F(ItemRoutines, FireGemStrikesOnTheSameStepWithNoBoltToShow) {
    std::int64_t steps[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        // The template is registered only before the second run, so the first run has no bolt to
        // show and the second has one.
        if (run == 1) {
            platform::ObjectPool::Get("Game").RegisterTemplate("BoltAnimation", [] {
                return std::make_unique<platform::SceneObject>("BoltAnimation");
            });
        }
        game->seededTurnRandom = std::make_unique<SubtractiveRandom>(3);
        // The only living card on the board, so the draw has a single possible result in both
        // runs.
        Card* target = AddCard(Class::Monster, run, 0, 9);
        // The frame count runs on across both runs, so only the difference around the routine can
        // be compared.
        const std::int64_t before = platform::Time::frameCount();
        RunOnGame(equipment->CoFireGem());
        steps[run] = platform::Time::frameCount() - before;
        EXPECT_EQ(PlayerHits(target), std::vector<std::int32_t>{2}) << "run " << run;
        // Without this the second run would have two candidates and might strike the card left
        // from the first.
        TakeOffBoard(target);
    }
    EXPECT_EQ(steps[1], steps[0]);
}

// ---- MasterGloves ----

TEST_F(ItemRoutines, MasterGlovesStrikeOneLivingMortalNeighbourOfThePathsLastCard) {
    Card* first = AddCard(Class::Attack, 2, 2);
    Card* last = AddCard(Class::Attack, 1, 1);
    Card* monster = AddCard(Class::Monster, 0, 1, 6);
    Card* obstacle = AddCard(Class::Obstacle, 1, 0, 6);
    Card* permanent = AddCard(Class::Monster, 2, 1);
    // The card at (2, 1) is alive and next to the last card, so this flag alone keeps it from
    // being struck. The ally added below shares its cell and is left out for its class.
    permanent->isPermanent = true;
    AddCard(Class::Monster, 1, 2, 0);
    AddCard(Class::Monster, 0, 0);  // diagonal
    AddCard(Class::Ally, 2, 1);
    game->selectedCards = {first, last};
    // FocusCap raises this strike as well, which is why the rounds below expect 6.
    Wear(Item::FocusCap);

    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        for (Card* card : game->cards) {
            // Hits of the round before would add to PlayerHitCount, which must be exactly 1 in
            // each round.
            card->damageRecievedThisTurn.clear();
        }
        // This draw comes from the engine's random source and not from a seed of the turn or the
        // place. The scoped source fixes it for one round and has to stay alive while the routine
        // runs.
        platform::EngineRandom::ScopedSource source(seed);
        RunOnGame(equipment->CoMasterGloves());
        EXPECT_EQ(PlayerHitCount(), 1);
        const std::vector<std::int32_t> expected{6};
        // Either neighbour is a valid pick, so the test names no card. Comparing whole lists also
        // demands one hit of 6, not several that add up to it.
        EXPECT_TRUE(PlayerHits(monster) == expected || PlayerHits(obstacle) == expected);
    }
    EXPECT_TRUE(equipment->activeEquipmentEffects.empty());
}

TEST_F(ItemRoutines, MasterGlovesWithoutALastCardOrANeighbourDoNothing) {
    Card* last = AddCard(Class::Attack, 0, 0);
    AddCard(Class::Monster, 2, 2);
    // selectedCards is still empty here, so the routine must stop before it reads a last card. In
    // the second run there is one, but the monster at (2, 2) is two columns and two rows away.
    RunOnGame(equipment->CoMasterGloves());
    game->selectedCards = {last};
    RunOnGame(equipment->CoMasterGloves());
    EXPECT_EQ(PlayerHitCount(), 0);
    EXPECT_EQ(Shown(Item::MasterGloves), 0);
}

// ---- BlacksmithHelmet ----

struct HelmetCase {
    std::string name;
    std::vector<Name> attacks;
    std::int32_t energy;
    std::int32_t maximum;
    // The smaller of 5 and the room below the maximum: energy 1 of 10 takes all 5, energy 3 of 5
    // takes only 2. Zero means that the helmet does not act.
    std::int32_t gain;
};

class BlacksmithHelmet : public ItemRoutines, public ::testing::WithParamInterface<HelmetCase> {};

TEST_P(BlacksmithHelmet, ThreeDifferentAttackCardsOnThePathGiveEnergy) {
    const HelmetCase& c = GetParam();
    progress->currentPlayerDeck->playerEnergy = c.maximum;
    player->energy = c.energy;
    std::int32_t x = 0;
    for (Name name : c.attacks) {
        game->selectedCards.push_back(AttackCard(x % 3, x / 3, name));
        ++x;
    }
    // On the path but no attack card. In the case with two attacks it makes the path three cards
    // long, which must still not count as three attacks.
    game->selectedCards.push_back(AddCard(Class::Monster, 2, 2));

    RunOnGame(equipment->CoBlackSmithHelmet());

    EXPECT_EQ(player->currentEnergy(), c.energy + c.gain);
    EXPECT_EQ(Shown(Item::BlacksmithHelmet), c.gain > 0 ? 1 : 0);
    EXPECT_TRUE(equipment->activeEquipmentEffects.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BlacksmithHelmet,
    ::testing::Values(
        HelmetCase{"ThreeDifferentAttacks", {Name::Sword, Name::CurvedAxe, Name::Dagger}, 1, 10, 5},
        HelmetCase{"CappedAtTheMaximum", {Name::Sword, Name::CurvedAxe, Name::Dagger}, 3, 5, 2},
        HelmetCase{"TwoShareAName", {Name::Sword, Name::Sword, Name::CurvedAxe}, 1, 10, 0},
        HelmetCase{"OnlyTwoAttacks", {Name::Sword, Name::CurvedAxe}, 1, 10, 0}),
    [](const auto& param) { return param.param.name; });

// ---- RageBoots ----

struct RageBootsCase {
    std::string name;
    std::vector<Class> killed;
    bool acts;
};

class RageBoots : public ItemRoutines, public ::testing::WithParamInterface<RageBootsCase> {};

TEST_P(RageBoots, AfterThreeMonsterKillsEveryCardOffThePathStrikesItself) {
    const RageBootsCase& c = GetParam();
    // The kills are put in killedCards directly, as cards off the board. Three monsters meet the
    // condition; two monsters and an obstacle do not, though the list is as long.
    for (Class cardClass : c.killed) {
        game->killedCards.push_back(MakeCard(cardClass, 0));
    }
    Card* onPath = AddCard(Class::Monster, 0, 0);
    Card* monster = AddCard(Class::Monster, 1, 0);
    // At zero health and still struck. Of the cards here, only the ally and the one on the path
    // are passed over.
    Card* obstacle = AddCard(Class::Obstacle, 2, 0, 0);
    Card* ally = AddCard(Class::Ally, 0, 1);
    game->selectedCards = {onPath};

    RunOnGame(equipment->CoRageBoots());

    const std::vector<std::int32_t> none;
    const std::vector<std::int32_t> three{3};
    for (Card* card : {monster, obstacle}) {
        std::vector<std::int32_t> own;
        // Each struck card is the source of its own hit, so HitsBy gets the same card twice, and
        // the player's hit count stays at 0.
        for (const auto& hit : HitsBy(card, card)) {
            own.push_back(hit.amount);
        }
        EXPECT_EQ(own, c.acts ? three : none);
    }
    EXPECT_TRUE(onPath->damageRecievedThisTurn.empty());
    EXPECT_TRUE(ally->damageRecievedThisTurn.empty());
    // The item is shown once for each struck card, here the monster and the obstacle, and not once
    // for the whole routine.
    EXPECT_EQ(Shown(Item::RageBoots), c.acts ? 2 : 0);
    EXPECT_EQ(PlayerHitCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kills, RageBoots,
    ::testing::Values(
        RageBootsCase{"ThreeMonsters", {Class::Monster, Class::Monster, Class::Monster}, true},
        RageBootsCase{"TwoMonsters", {Class::Monster, Class::Monster}, false},
        RageBootsCase{
            "AnObstacleIsNoMonster", {Class::Monster, Class::Monster, Class::Obstacle}, false}),
    [](const auto& param) { return param.param.name; });

// ---- Whetstone3 and Battery3: heals of the player ----

struct HealCase {
    std::string name;
    Item item;
    std::int32_t health;  // of a maximum of 10
    // The smaller of the item's measure, 3 for Whetstone3 and 2 for Battery3, and the room below
    // 10. At 9 both heal 1; at 4 they heal 3 and 2.
    std::int32_t heal;
};

class PlayerHeal : public ItemRoutines, public ::testing::WithParamInterface<HealCase> {};

TEST_P(PlayerHeal, HealsUpToItsMeasureWithoutPassingTheMaximum) {
    const HealCase& c = GetParam();
    player->health = c.health;
    // A dead card off the board stands as the source, while the heal goes to the player.
    Card* source = MakeCard(Class::Monster, 0);

    Run(source, c.item == Item::Whetstone3 ? equipment->CoWhetstone3(source)
                                           : equipment->CoBattery3(source));

    EXPECT_EQ(player->currentHealth(), c.health + c.heal);
    if (c.item == Item::Whetstone3) {
        // This turn's gain, logged as a heal; the task counts the whole measure every time.
        EXPECT_EQ(player->healthIncreasedThisTurn, c.heal);
        // A heal of zero must leave no record in the log, even though the task counter below still
        // goes up.
        EXPECT_EQ(player->amountHealedThisTurnByAbility.size(), c.heal > 0 ? 1u : 0u);
        EXPECT_EQ(tasks->amountOfHealthReplenishedByDefeatedMonstersWithBleed, 3);
    } else {
        // The base health: it lasts beyond the turn.
        EXPECT_EQ(player->health, c.health + c.heal);
        EXPECT_EQ(player->healthIncreasedThisTurn, 0);
    }
    EXPECT_EQ(Shown(c.item), c.heal > 0 ? 1 : 0);
    // Neither heal leaves an entry, so the registry has nothing to take back later.
    EXPECT_TRUE(equipment->activeEquipmentEffects.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, PlayerHeal,
    ::testing::Values(HealCase{"Whetstone3OneBelowHealsOne", Item::Whetstone3, 9, 1},
                      HealCase{"Whetstone3FarBelowHealsThree", Item::Whetstone3, 4, 3},
                      HealCase{"Whetstone3AtTheMaximumHealsNothing", Item::Whetstone3, 10, 0},
                      HealCase{"Battery3OneBelowHealsOne", Item::Battery3, 9, 1},
                      HealCase{"Battery3FarBelowHealsTwo", Item::Battery3, 4, 2},
                      HealCase{"Battery3AtTheMaximumHealsNothing", Item::Battery3, 10, 0}),
    [](const auto& param) { return param.param.name; });

TEST_F(ItemRoutines, AHealOfAClassItemSetsCultistRobe1OffFromTheDeadCard) {
    Wear(Item::CultistRobe1);
    // Two below the maximum of 10, so Whetstone3 heals 2 of its 3, and CultistRobe1 must strike
    // for the 2 really healed.
    player->health = 8;
    Card* target = AddCard(Class::Monster, 0, 0);
    Card* killed = MakeCard(Class::Monster, 0);
    Run(killed, equipment->CoWhetstone3(killed));
    ASSERT_EQ(Entries(Item::CultistRobe1), 1);
    // The heal's source is passed on to the robe, so the entry stands under a card that is dead
    // and no longer on the board.
    EXPECT_EQ(EntryOf(Item::CultistRobe1)->cardID, killed->cardID);
    EXPECT_EQ(EntryOf(Item::CultistRobe1)->damageDealt, 2);
    EXPECT_EQ(PlayerHits(target), std::vector<std::int32_t>{2});
}

// ---- CultistRobe4 ----

TEST_F(ItemRoutines, CultistRobe4GivesABloodSacrificeToTheDrawPileAndResetsTheLoss) {
    auto* database = platform::SceneManager::Get().sceneRoot().CreateChild<GameDataManager>();
    database->SetActive(false);
    // The new card comes from the database, which must hold a BloodSacrifice before the routine
    // runs. Here it is the only card in it.
    CardData sacrifice;
    sacrifice.cardName = Name::BloodSacrifice;
    database->cardDatabase.push_back(sacrifice);
    auto* board = game->CreateChild<BoardController>();
    game->boardController = board;
    game->playerHealthLost = 6;

    RunOnGame(equipment->CoCultistRobe4());

    ASSERT_EQ(game->deck.size(), 1u);
    EXPECT_EQ(game->deck.front().currentCardData.cardName, Name::BloodSacrifice);
    EXPECT_TRUE(game->discard.empty());
    // The loss is used up by the gift. If it stayed at 6, the same loss could count again the next
    // time the routine runs.
    EXPECT_EQ(game->playerHealthLost, 0);
    EXPECT_EQ(Shown(Item::CultistRobe4), 1);
}

}  // namespace
