/*
 * Checks how the board controller assembles the deck of a tavern and creates the player card.
 * CoCreateDeck joins the player's cards, the dungeon's cards, generated monsters and the treasure
 * event's cards under running ids, with the tavern trait and worn equipment changing the entries.
 * The fixture supplies a small card database and a wired scene, tests alter the trait, equipment
 * or treasure event, and Run steps frames until the board's routine ends. The treasure tests call
 * the event controller's Setup directly and compare it with a generator started from the same
 * seed. The last suite loads the real game data and compares whole shuffled decks, so it seeds
 * three separate random sources.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "board/DeckController.h"
#include "data/ExtensionMethods.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "data/VectorExtensionMethods.h"
#include "platform/EngineRandom.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "progression/TreasureEventController.h"
#include "run/GameController.h"
#include "shell/GameTemplates.h"
#include "support/Harness.h"

namespace {

using CardName = CardEnumerations::CardName;
using CardClass = CardEnumerations::CardClass;
using CardGroup = CardEnumerations::CardGroup;
using CardType = CardEnumerations::CardType;
using TraitType = TavernTrait::TavernTraitType;
using EventType = TreasureEvent::TreasureEventType;
using GameMode = GameController::GameMode;
using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;
using Item = Equipment::EquipmentItem;
using testing_support::LogCapture;

CardAbility Ability(Action action, std::vector<Filter> filters = {}, std::int32_t amount = 1) {
    CardAbility ability;
    ability.abilityActionType = action;
    ability.abilityTargetFilters = std::move(filters);
    ability.abilityActionAmount = amount;
    return ability;
}

// Health, energy and score get small known values that the tests calculate with: an ally raised by
// one ends at 4, and a card with one extra energy ends at 2.
CardData MakeCard(CardName name, CardClass cardClass, CardType cardType,
                  std::vector<CardAbility> abilities = {}) {
    CardData card;
    card.cardName = name;
    card.cardClass = cardClass;
    card.cardType = cardType;
    card.health = 3;
    card.maxHealth = 3;
    card.energy = 1;
    card.score = 1;
    card.difficulty = 0.5f;
    card.complexity = 0.5f;
    // Without abilities the optional stays empty instead of holding an empty vector, so code that
    // reads the abilities of such a card has to handle the optional having no value.
    if (!abilities.empty()) {
        card.cardAbilities = std::move(abilities);
    }
    return card;
}

std::vector<CardData> FixtureCards() {
    // The one card here that the monster pool can pick. Generated monsters therefore all carry
    // this name, and tests can count them with CountNamed.
    CardData minion = MakeCard(CardName::DamageDealer1, CardClass::Monster, CardType::Minion,
                               {Ability(Action::DealDamage)});
    minion.cardGroup = CardGroup::Neutral;
    // The order matters, because the constructor takes the card at index 1, Gold, for the dungeon
    // deck. Some ability amounts exist to be overwritten: MechanicalChest starts at 7 and has to
    // end at 0. MapFragment has two abilities because each fragment receives two directions.
    return {
        minion,
        MakeCard(CardName::Gold, CardClass::Treasure, CardType::Gold),
        MakeCard(CardName::KeyFragment, CardClass::Treasure, CardType::Item),
        MakeCard(CardName::KeyChest, CardClass::Treasure, CardType::Item),
        MakeCard(CardName::SoulChest, CardClass::Treasure, CardType::Item,
                 {Ability(Action::CheckDefeatedAdjacentEnemies)}),
        MakeCard(CardName::MechanicalChest, CardClass::Treasure, CardType::Item,
                 {Ability(Action::CheckSelectedDirectionForUnlock, {}, 7)}),
        MakeCard(CardName::MapFragment, CardClass::Treasure, CardType::Item,
                 {Ability(Action::CheckSelectedDirectionForCombine),
                  Ability(Action::CheckSelectedDirectionForCombine)}),
    };
}

// A tavern start reduced to the board's side: the progress store with one tavern and a player
// deck, a card database set in code, the game controller, the board with its deck generator
// and the treasure event.
class DeckCreationTest : public ::testing::Test {
protected:
    // Creates the managers first, then the game controller with its board, deck generator,
    // treasure event and anchors, and fills the progress store last. Tests begin with an empty
    // player deck, a default trait, level 1 and the first game completed, so bonuses and traits
    // act only where a test asks for them.
    DeckCreationTest() {
        // The pool is looked up by name and outlives the fixture, so cards from an earlier test
        // are removed before the templates are registered again.
        platform::ObjectPool::Get("Game").Clear();
        RegisterGameTemplates(platform::ObjectPool::Get("Game"));
        platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
        progress = root.CreateChild<PersistentDataManager>();
        database = root.CreateChild<GameDataManager>();
        database->progressStoreIsInit = [] { return false; };
        database->cardDatabase = FixtureCards();
        DungeonDeck dungeon;
        dungeon.dungeonDeckID = 1;
        dungeon.cards = {database->cardDatabase[1], database->cardDatabase[1]};
        database->dungeonDecks = {dungeon};
        PlayerDeck starting;
        // The energy of 3 and the health of 10 are the base for all expected values in the player
        // card tests.
        starting.playerEnergy = 3;
        starting.playerHealth = 10;
        database->playerDecks = {starting};

        game = root.CreateChild<GameController>();
        board = root.CreateChild<BoardController>();
        game->boardController = board;
        board->deckController = board->CreateChild<DeckController>();
        game->treasureEventController = root.CreateChild<TreasureEventController>();
        game->CardAnchor = root.CreateChild<platform::SceneObject>("CardAnchor");
        game->GameAnchor = root.CreateChild<platform::SceneObject>("GameAnchor");
        game->DrawPileAnchor = root.CreateChild<platform::SceneObject>("DrawPileAnchor");
        game->DiscardPileAnchor = root.CreateChild<platform::SceneObject>("DiscardPileAnchor");

        Tavern tavern;
        tavern.tavernName = Tavern::TavernName::BlueFlame;
        // The trait is optional and SetTrait dereferences it, so it needs a value here even for
        // tests that never choose a trait.
        tavern.tavernTrait = TavernTrait{};
        progress->currentTaverns->taverns = {tavern};
        progress->currentTaverns->currentTavernName = Tavern::TavernName::BlueFlame;
        progress->currentTaverns->currentTavernLevel = 1;
        progress->generalSaveData.hasCompletedFirstGame = true;
        *progress->currentPlayerDeck = starting;
        // The fifth seed, 505, belongs to the treasure stream and the sixth, 606, to the monsters.
        // The treasure tests start their own generator from 505.
        game->SeedRandomStreams(1, 2, 3, 4, 505, 606);
    }

    ~DeckCreationTest() override { platform::ObjectPool::Get("Game").Clear(); }

    // Refers to an element of the vector, so the reference must not be kept across a push_back to
    // the list of taverns.
    Tavern& CurrentTavern() { return progress->currentTaverns->taverns[0]; }
    void SetTrait(TraitType trait) { CurrentTavern().tavernTrait->tavernTraitType = trait; }
    // Adds to what is already worn, so items combine within a test. A test that goes through
    // several outfits has to clear the equipment in between.
    void Wear(Item item) {
        Equipment worn;
        worn.equipmentItem = item;
        progress->currentPlayerEquipment->equipment.push_back(worn);
    }
    void AddPlayerCard(const CardData& card) { progress->currentPlayerDeck->AddNewCard(card); }

    // The board controller runs the routine here, with up to 1200 frames to finish. As the
    // assertion ends only this helper, a test continues after a routine that did not finish.
    void Run(platform::Routine routine) {
        platform::RoutineHandle handle = board->StartRoutine(std::move(routine));
        for (int frame = 0; frame < 1200 && handle.IsRunning(); ++frame) {
            h.StepFrames(1);
        }
        ASSERT_FALSE(handle.IsRunning());
    }

    // The entry with that id in the draw list.
    const DeckData* Entry(std::int32_t id) const {
        // The deck is shuffled, so a position says nothing about where a card came from, while the
        // id shows the order of creation. The result is null for an unknown id, and the pointer
        // holds only until the draw list changes.
        const auto found = std::find_if(game->deck.begin(), game->deck.end(),
                                        [id](const DeckData& entry) { return entry.cardID == id; });
        return found == game->deck.end() ? nullptr : &*found;
    }

    int CountNamed(CardName name) const {
        return static_cast<int>(std::count_if(
            game->deck.begin(), game->deck.end(),
            [name](const DeckData& entry) { return entry.currentCardData.cardName == name; }));
    }

    testing_support::Harness h;
    PersistentDataManager* progress = nullptr;
    GameDataManager* database = nullptr;
    GameController* game = nullptr;
    BoardController* board = nullptr;
};

// ---- The tavern's deck ----

TEST_F(DeckCreationTest, TheDeckHoldsPlayerDungeonMonsterAndTreasureCardsWithRunningIds) {
    const CardData dagger = MakeCard(CardName::Dagger, CardClass::Attack, CardType::Item);
    AddPlayerCard(dagger);
    AddPlayerCard(dagger);
    CurrentTavern().treasureEvent = TreasureEvent{EventType::KeyFragments, 1};
    // Leftovers as from an earlier tavern. Building the deck has to put both counters back, or the
    // ids below would start at 40 instead of 1.
    board->id = 40;
    board->dealCounter = 7;
    Run(board->CoCreateDeck());

    // Two player cards, two dungeon cards, seven monsters (a first level keeps at least
    // 6 + 0..1), three treasure cards.
    const auto monsters = static_cast<std::int32_t>(CountNamed(CardName::DamageDealer1));
    EXPECT_GE(monsters, 6);
    EXPECT_LE(monsters, 7);
    // The treasure event adds two key fragments and a chest. With six monsters the total is 13,
    // with seven it is 14, and the next free id is one more.
    const std::int32_t total = 2 + 2 + monsters + 3;
    ASSERT_EQ(static_cast<std::int32_t>(game->deck.size()), total);
    EXPECT_EQ(board->id, total + 1);
    EXPECT_EQ(board->dealCounter, 1);
    ASSERT_EQ(board->currentPlayerDeckCards.size(), 2u);
    EXPECT_EQ(board->currentPlayerDeckCards[1].cardID, 2);
    // Goes through the ids in the order of creation. With six monsters, 1 and 2 are daggers, 3 and
    // 4 gold, 5 to 10 monsters, 11 and 12 fragments and 13 the chest. Together with the size check
    // this also proves that no id is used twice.
    for (std::int32_t id = 1; id <= total; ++id) {
        const DeckData* entry = Entry(id);
        ASSERT_NE(entry, nullptr) << "id " << id;
        const CardName expected = id <= 2              ? CardName::Dagger
                                  : id <= 4            ? CardName::Gold
                                  : id <= 4 + monsters ? CardName::DamageDealer1
                                  : id == total        ? CardName::KeyChest
                                                       : CardName::KeyFragment;
        EXPECT_EQ(entry->currentCardData.cardName, expected) << "id " << id;
    }
    // The fragments come just before the chest and differ by their image number. One is read from
    // the current and one from the original data, as the image has to be set in both.
    EXPECT_EQ(Entry(total - 2)->currentCardData.cardImage, "keyPart0");
    EXPECT_EQ(Entry(total - 1)->originalCardData.cardImage, "keyPart1");
}

TEST_F(DeckCreationTest, EntriesNeverShareTheirDataWithEachOtherOrTheDatabase) {
    AddPlayerCard(MakeCard(CardName::Dagger, CardClass::Attack, CardType::Item));
    Run(board->CoCreateDeck());
    DeckData& player = *std::find_if(game->deck.begin(), game->deck.end(),
                                     [](const DeckData& e) { return e.cardID == 1; });
    // Damage or healing in play changes this copy. Had the entry shared its data, the change would
    // show up in its own original, in the player's stored deck or in the board's list, which are
    // checked in turn.
    player.currentCardData.health = 99;
    EXPECT_EQ(player.originalCardData.health, 3);
    EXPECT_EQ(progress->currentPlayerDeck->cards[0].card.health, 3);
    EXPECT_EQ(board->currentPlayerDeckCards[0].currentCardData.health, 3);
}

// The gain is what the trait adds to the current energy of the player's card, 0 where the
// abilities do not match.
struct TraitCase {
    const char* name;
    TraitType trait;
    std::vector<CardAbility> abilities;
    std::int32_t energyGain;
};

// Parameterised over TraitCase, so each row runs on a newly built scene and no trait or card
// carries over from another.
class EnergyTraitTest : public DeckCreationTest, public ::testing::WithParamInterface<TraitCase> {};

TEST_P(EnergyTraitTest, OnlyThePlayersMatchingCardsGainOneEnergy) {
    const TraitCase& c = GetParam();
    SetTrait(c.trait);
    AddPlayerCard(MakeCard(CardName::Fireball, CardClass::Attack, CardType::Spell, c.abilities));
    Run(board->CoCreateDeck());
    // The player's only card gets id 1 and starts with one energy, so a match gives 2. The
    // original keeps 1, which leaves the trait's change visible as the difference between the two
    // copies.
    EXPECT_EQ(Entry(1)->currentCardData.energy, 1 + c.energyGain);
    EXPECT_EQ(Entry(1)->originalCardData.energy, 1);
    // With a single player card, id 2 is the first card of the dungeon.
    EXPECT_EQ(Entry(2)->currentCardData.energy, 1) << "dungeon cards keep their energy";
}

// The bleed and lightning rows hold two matching abilities but gain 1, so the gain is per card and
// not per ability. The burn row has the fire filter on an action that is not damage and gains
// nothing. The row names become part of the test names and therefore must be unique and use
// letters and digits alone.
INSTANTIATE_TEST_SUITE_P(
    Traits, EnergyTraitTest,
    ::testing::Values(TraitCase{"bleed",
                                TraitType::BleedDamageCardIncreaseEnergy,
                                {Ability(Action::Bleed), Ability(Action::Bleed)},
                                1},
                      TraitCase{"fireByDamage",
                                TraitType::FireDamageCardIncreaseEnergy,
                                {Ability(Action::DealDamage,
                                         {Filter::Target_Card, Filter::DamageType_Fire})},
                                1},
                      TraitCase{"fireByRandomDamage",
                                TraitType::FireDamageCardIncreaseEnergy,
                                {Ability(Action::DealRandomDamage, {Filter::DamageType_Fire})},
                                1},
                      TraitCase{"fireFilterOnOtherAction",
                                TraitType::FireDamageCardIncreaseEnergy,
                                {Ability(Action::Burn, {Filter::DamageType_Fire})},
                                0},
                      TraitCase{"iceNotFire",
                                TraitType::IceDamageCardIncreaseEnergy,
                                {Ability(Action::DealDamage, {Filter::DamageType_Fire})},
                                0},
                      TraitCase{"lightning",
                                TraitType::LightningDamageCardIncreaseEnergy,
                                {Ability(Action::DealDamage, {Filter::DamageType_Lightning}),
                                 Ability(Action::DealRandomDamage, {Filter::DamageType_Lightning})},
                                1},
                      TraitCase{"noAbilities", TraitType::BleedDamageCardIncreaseEnergy, {}, 0}),
    [](const ::testing::TestParamInfo<TraitCase>& param) { return param.param.name; });

TEST_F(DeckCreationTest, AllyGemAndTheAllyTraitTogetherLeaveAlliesOneStronger) {
    Wear(Item::AllyGem);
    SetTrait(TraitType::AllyHealthDecrease);
    AddPlayerCard(MakeCard(CardName::Archer, CardClass::Ally, CardType::Ally));
    AddPlayerCard(MakeCard(CardName::Dagger, CardClass::Attack, CardType::Item));
    Run(board->CoCreateDeck());
    // The gem adds 2 and the trait takes 1, so 3 becomes 3 + 2 - 1 = 4, for health and maximum
    // alike. The original stays at 3.
    EXPECT_EQ(Entry(1)->currentCardData.health, 4);
    EXPECT_EQ(Entry(1)->currentCardData.maxHealth, 4);
    EXPECT_EQ(Entry(1)->originalCardData.health, 3);
    EXPECT_EQ(Entry(2)->currentCardData.health, 3) << "only allies";
}

TEST_F(DeckCreationTest, TheListedPlayerCardsCarryTheChangesOfTheirDeckEntries) {
    Wear(Item::AllyGem);
    // The trait picks either of the two cards at random, so both listed cards are compared below
    // and the test holds for either choice.
    SetTrait(TraitType::IncreaseEnergyForRandomPlayerCard);
    AddPlayerCard(MakeCard(CardName::Archer, CardClass::Ally, CardType::Ally));
    AddPlayerCard(MakeCard(CardName::Dagger, CardClass::Attack, CardType::Item));
    Run(board->CoCreateDeck());
    ASSERT_EQ(board->currentPlayerDeckCards.size(), 2u);
    for (const DeckData& listed : board->currentPlayerDeckCards) {
        ASSERT_NE(Entry(listed.cardID), nullptr);
        // Compares the whole entry, current and original data included. A list copied before the
        // gem and the trait were applied would differ from the deck.
        EXPECT_EQ(listed, *Entry(listed.cardID));
    }
    // Without the health trait the gem's full 2 points remain, 3 + 2 = 5.
    EXPECT_EQ(board->currentPlayerDeckCards[0].currentCardData.health, 5);
}

TEST_F(DeckCreationTest, TheRemovedPlayerCardStaysListedButIsNotInTheDeck) {
    SetTrait(TraitType::RemoveRandomPlayerCard);
    AddPlayerCard(MakeCard(CardName::Dagger, CardClass::Attack, CardType::Item));
    AddPlayerCard(MakeCard(CardName::Sword, CardClass::Attack, CardType::Item));
    Run(board->CoCreateDeck());
    // Which of the two cards goes is random, so the name is taken from the board, which records
    // it. The assertion then rules out a dungeon card or a record that was never written.
    const CardName removed = board->cardThatGotRemovedFromTavernTrait;
    ASSERT_TRUE(removed == CardName::Dagger || removed == CardName::Sword);
    EXPECT_EQ(CountNamed(removed), 0);
    EXPECT_EQ(CountNamed(CardName::Dagger) + CountNamed(CardName::Sword), 1);
    // The list still shows the player's full selection, so one listed id has no entry in the deck.
    // Code that looks up listed cards in the draw list has to expect that while this trait is
    // active.
    EXPECT_EQ(board->currentPlayerDeckCards.size(), 2u);
}

TEST_F(DeckCreationTest, OneRandomPlayerCardGainsTwoEnergy) {
    SetTrait(TraitType::IncreaseEnergyForRandomPlayerCard);
    AddPlayerCard(MakeCard(CardName::Dagger, CardClass::Attack, CardType::Item));
    AddPlayerCard(MakeCard(CardName::Sword, CardClass::Attack, CardType::Item));
    Run(board->CoCreateDeck());
    // Both cards start at 1 and one of them rises to 3. The sum of 4 holds whichever card was
    // picked.
    EXPECT_EQ(Entry(1)->currentCardData.energy + Entry(2)->currentCardData.energy, 1 + 3);
}

TEST_F(DeckCreationTest, TraitsThatPickAPlayerCardSkipAnEmptyPlayerDeck) {
    for (TraitType trait :
         {TraitType::RemoveRandomPlayerCard, TraitType::IncreaseEnergyForRandomPlayerCard}) {
        SCOPED_TRACE(platform::EnumName(trait));
        SetTrait(trait);
        // Player can never be the card removed, so finding it unchanged afterwards shows that no
        // removal was recorded.
        board->cardThatGotRemovedFromTavernTrait = CardName::Player;
        LogCapture log;
        Run(board->CoCreateDeck());
        EXPECT_EQ(board->cardThatGotRemovedFromTavernTrait, CardName::Player);
        // With no player card to choose, the trait must not fall back on the dungeon's cards, so
        // both gold cards have to be there.
        EXPECT_EQ(CountNamed(CardName::Gold), 2) << "the dungeon cards are all there";
        EXPECT_TRUE(log.Contains("no player card"));
    }
}

// ---- The treasure event ----

TEST_F(DeckCreationTest, EndlessTavernsAboveFiveHaveNoTreasureAndLeaveTheStream) {
    progress->currentGameMode = GameMode::endless;
    CurrentTavern().treasureEvent = TreasureEvent{EventType::SoulChest, 1};
    // Level 5 is the last endless level with a treasure event. The number beside each level serves
    // as the count of chests and also as the count of draws, since a soul chest takes exactly one.
    for (const auto& [level, chests] : std::vector<std::pair<std::int32_t, int>>{{5, 1}, {6, 0}}) {
        progress->currentTaverns->currentTavernLevel = level;
        // Reseeding also puts the draw counters back to zero, without which the second level would
        // still show the draw of the first.
        game->SeedRandomStreams(1, 2, 3, 4, 505, 606);
        Run(board->CoCreateDeck());
        EXPECT_EQ(CountNamed(CardName::SoulChest), chests) << "level " << level;
        EXPECT_EQ(game->treasureSeedCalledAmount, chests) << "level " << level;
    }
}

TEST_F(DeckCreationTest, TreasurePuzzlesDrawTheirValuesFromTheTreasureStream) {
    // The draws are the number of values the event may take from the treasure stream. More or
    // fewer would shift the results of a run restored by its draw count.
    struct Case {
        EventType event;
        std::int32_t level;
        int draws;
    };
    for (const Case& c : std::vector<Case>{{EventType::SoulChest, 1, 1},
                                           {EventType::SoulChest, 2, 1},
                                           {EventType::MechnicalLockChest, 1, 3},
                                           {EventType::MapFragments, 1, 6}}) {
        SCOPED_TRACE(std::string(platform::EnumName(c.event)) + " level " +
                     std::to_string(c.level));
        CurrentTavern().treasureEvent = TreasureEvent{c.event, 1};
        progress->currentTaverns->currentTavernLevel = c.level;
        game->SeedRandomStreams(1, 2, 3, 4, 505, 606);
        // Setup appends to the draw list and takes ids from the board, and it is called here
        // without the deck routine that would reset them. Each case therefore starts both anew.
        game->deck.clear();
        board->id = 1;
        // Called directly, so the list holds only the treasure cards in the order they were made,
        // and they can be checked by index.
        game->treasureEventController->Setup();
        EXPECT_EQ(game->treasureSeedCalledAmount, c.draws);
        SubtractiveRandom replica(505);
        switch (c.event) {
            case EventType::SoulChest: {
                ASSERT_EQ(game->deck.size(), 1u);
                // The upper bound is exclusive: level 1 asks for 3 to 5 defeated enemies and level
                // 2 for 5 to 9.
                const std::int32_t expected =
                    c.level == 1 ? replica.Next(3, 6) : replica.Next(5, 10);
                EXPECT_EQ((*game->deck[0].currentCardData.cardAbilities)[0].abilityActionAmount,
                          expected);
                break;
            }
            case EventType::MechnicalLockChest: {
                ASSERT_EQ(game->deck.size(), 1u);
                // Three of the four directions are drawn without repetition. The bounds shrink
                // from 4 to 3 to 2, and an index refers to what is left: drawing index 1 twice
                // gives direction 1 and then 2.
                std::vector<std::int32_t> directions = {0, 1, 2, 3};
                std::vector<std::int32_t> expected;
                for (int n = 0; n < 3; ++n) {
                    const auto index = static_cast<std::size_t>(
                        replica.Next(0, static_cast<std::int32_t>(directions.size())));
                    expected.push_back(directions[index]);
                    // Erasing keeps the order of the remaining directions. Swapping in the last
                    // one instead would read later indices differently and no longer match the
                    // controller.
                    directions.erase(directions.begin() + static_cast<std::ptrdiff_t>(index));
                }
                EXPECT_EQ(game->deck[0].originalCardData.unlockDirectionsForMechanicalChest,
                          expected);
                // The database gives this ability an amount of 7, so the 0 shows that the chest
                // starts with no direction unlocked, whatever the card data says.
                EXPECT_EQ((*game->deck[0].currentCardData.cardAbilities)[0].abilityActionAmount, 0);
                break;
            }
            default: {
                // Three fragments with two directions each account for the six draws of this case.
                ASSERT_EQ(game->deck.size(), 3u);
                for (std::size_t k = 0; k < 3; ++k) {
                    const CardData& fragment = game->deck[k].currentCardData;
                    EXPECT_EQ(fragment.cardImage, "mapFragment" + std::to_string(k) + "Image");
                    // A fragment whose two sides pointed the same way could not join two
                    // neighbours, so its directions must differ.
                    EXPECT_NE((*fragment.cardAbilities)[0].abilityActionAmount,
                              (*fragment.cardAbilities)[1].abilityActionAmount);
                }
                break;
            }
        }
        // One id per card: the counter ends at 2 after a single chest and at 4 after three map
        // fragments.
        EXPECT_EQ(board->id, 1 + static_cast<std::int32_t>(game->deck.size()));
    }
}

TEST_F(DeckCreationTest, AMissingTreasureCardIsReportedAndLeftOut) {
    // This event needs the card AncientAltar, which FixtureCards does not contain. The log has to
    // name it, and no empty entry may reach the draw list.
    CurrentTavern().treasureEvent = TreasureEvent{EventType::SacrificeChest, 1};
    LogCapture log;
    game->treasureEventController->Setup();
    EXPECT_TRUE(game->deck.empty());
    EXPECT_TRUE(log.Contains("AncientAltar"));
}

// ---- The player card ----

TEST_F(DeckCreationTest, ThePlayerCardIsKeptOffTheBoardWithTheDecksValues) {
    Run(board->CoCreatePlayerCard());
    Card* player = game->playerCard;
    ASSERT_NE(player, nullptr);
    // The card exists as an object but takes no cell of the board: it stands far outside and is
    // scaled to nothing.
    EXPECT_EQ(player->position(), (platform::Vector3{5000, 5000, 0}));
    EXPECT_EQ(player->localScale, (platform::Vector3{0, 0, 0}));
    EXPECT_EQ(player->cardClass, CardClass::Player);
    EXPECT_EQ(player->health, 10);
    EXPECT_EQ(player->energy, 3);
    EXPECT_FALSE(player->cardAbilities.has_value());
    EXPECT_EQ(player->name, "Player Card");

    Run(board->CoCreatePlayerCard());
    // Creating the card a second time must release the first one, so one spawned card remains
    // instead of two.
    EXPECT_EQ(platform::ObjectPool::Get("Game").CountSpawned("Card"), 1)
        << "the old player card went back to the pool";
}

TEST_F(DeckCreationTest, TheFirstGameEnergyBonusIsGivenOncePerRun) {
    progress->generalSaveData.hasCompletedFirstGame = false;
    Run(board->CoCreatePlayerCard());
    // The bonus of 3 is added to the stored deck itself and not just to the card, so 3 becomes 6
    // and stays 6 for the rest of the run. The flag beside it records that this has happened.
    EXPECT_EQ(progress->currentPlayerDeck->playerEnergy, 6);
    EXPECT_TRUE(progress->currentPlayerDeck->firstGameEnergyBonusGiven);
    EXPECT_EQ(game->playerCard->energy, 6);
    // The same tavern started again, also from a saved copy of the deck.
    Run(board->CoCreatePlayerCard());
    *progress->currentPlayerDeck = VectorExtensionMethods::Clone(*progress->currentPlayerDeck);
    // The copy has to carry the flag along. Without it this call would add the bonus again and end
    // at 9.
    Run(board->CoCreatePlayerCard());
    EXPECT_EQ(progress->currentPlayerDeck->playerEnergy, 6);

    // A deck saved before the bonus gets it, whatever energy it starts with: a run's deck need
    // not be the database's starting deck.
    for (const std::int32_t energy : {3, 7}) {
        *progress->currentPlayerDeck = database->playerDecks[0];
        // Assigning the database's deck has cleared the flag, so the bonus is due again: 3 becomes
        // 6 and 7 becomes 10. A check against a fixed starting energy would miss the second value.
        progress->currentPlayerDeck->playerEnergy = energy;
        Run(board->CoCreatePlayerCard());
        EXPECT_EQ(progress->currentPlayerDeck->playerEnergy, energy + 3);
    }

    progress->currentTaverns->currentTavernLevel = 2;
    *progress->currentPlayerDeck = database->playerDecks[0];
    Run(board->CoCreatePlayerCard());
    EXPECT_EQ(progress->currentPlayerDeck->playerEnergy, 3) << "only at the first tavern";
    // The flag must stay unset when no bonus was given, as it stands for the bonus itself and not
    // for a started tavern.
    EXPECT_FALSE(progress->currentPlayerDeck->firstGameEnergyBonusGiven);
}

TEST_F(DeckCreationTest, ThePlayersHealthCarriesTheItemsAndFirstGameBonus) {
    struct Case {
        const char* name;
        std::vector<Item> worn;
        bool firstGameDone;
        std::int32_t talisman;
        // Each part can be read off the single cases: 3 for the first game, 3 for the chest, the
        // talisman's value plus 1, and minus 1 for the boss left alive. All together, with a
        // talisman value of 0, that is 10 + 3 + 3 + 1 - 1 = 16.
        std::int32_t expected;
    };
    // The deck's health is 10; the second tavern was left with its boss alive, the first not.
    const std::vector<Case> cases = {
        {"nothing", {}, true, 0, 10},
        {"first game", {}, false, 0, 13},
        {"dragon scale chest", {Item::DragonScaleChest}, true, 0, 13},
        {"chest cancelled", {Item::DragonScaleChest, Item::MaxHpAndEnergy}, true, 0, 10},
        {"talisman", {Item::Talisman}, true, 2, 13},
        {"boss fails", {Item::MaxHpForBossFail}, true, 0, 9},
        {"all together",
         {Item::DragonScaleChest, Item::Talisman, Item::MaxHpForBossFail},
         false,
         0,
         16},
    };
    // A copy and not a reference, because the push_back calls below may move the list's elements.
    Tavern won = CurrentTavern();
    won.tavernCompleted = true;
    won.tavernBossDefeated = true;
    Tavern lost = won;
    // Completed with the boss undefeated, which is the combination that MaxHpForBossFail charges
    // for. The other completed tavern has its boss defeated and must cost nothing.
    lost.tavernBossDefeated = false;
    progress->currentTaverns->taverns.push_back(won);
    progress->currentTaverns->taverns.push_back(lost);
    progress->currentTaverns->currentTavernLevel = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wear only adds, so without clearing, the items of the previous case would count again.
        progress->currentPlayerEquipment->equipment.clear();
        for (const Item item : c.worn) {
            Wear(item);
        }
        progress->generalSaveData.hasCompletedFirstGame = c.firstGameDone;
        // Set in each case, also to 0, so the talisman's value of 2 does not reach the cases after
        // it.
        progress->unlocks.currentTalismanValue = c.talisman;
        Run(board->CoCreatePlayerCard());
        EXPECT_EQ(game->playerCard->health, c.expected);
        // The maximum has to follow the bonuses too, or the player would start above or below full
        // health.
        EXPECT_EQ(game->playerCard->currentCardData->maxHealth, c.expected);
    }
}

// ---- A golden table on the shipped database ----

struct GoldenCase {
    std::int32_t level;
    // Feeds the monster stream, the engine's source and the generator in ExtensionMethods alike,
    // so one number fixes the whole deck.
    std::uint32_t seed;
    // The card names in their final shuffled order, so a change in the shuffle fails the test even
    // if the same cards are in the deck.
    std::vector<std::string> deck;
};

// Reuses the scene of the fixture but replaces its card data with the real database, so a change
// to that data can change the expected decks as well.
class ShippedDeckTest : public DeckCreationTest,
                        public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(ShippedDeckTest, FixedSeedsGiveTheSameDeck) {
    const GoldenCase& c = GetParam();
    const auto text = GameDataManager::ReadGameDataFile(GameDataManager::DefaultGameDataPath());
    ASSERT_TRUE(text.has_value());
    // The order is fixed: the text is stored, then parsed, and only then are the cards and decks
    // created from it. The assertions stop the test at the step that failed, before a deck is read
    // from a list that may be empty.
    database->gameDataJson = *text;
    ASSERT_TRUE(database->ParseGameData());
    database->CreateGameData();
    ASSERT_FALSE(database->playerDecks.empty());
    *progress->currentPlayerDeck = VectorExtensionMethods::Clone(database->playerDecks[0]);
    CurrentTavern().tavernBossName = Tavern::TavernBossName::GoblinKing;
    CurrentTavern().treasureEvent = TreasureEvent{EventType::KeyFragments, 1};
    progress->currentTaverns->currentTavernLevel = c.level;
    progress->generalSaveData.hasCompletedFirstGame = true;
    // The other streams keep the fixture's seeds. Of the seeded streams only the one for monsters
    // differs between the cases.
    game->SeedRandomStreams(1, 2, 3, 4, 505, static_cast<std::int32_t>(c.seed));

    platform::EngineRandom::ScopedSource engine(c.seed);
    // A static generator shared by the whole program, so its state depends on what ran before. It
    // has to be set right before the deck is built for the result to be repeatable.
    ExtensionMethods::rng = SubtractiveRandom(static_cast<std::int32_t>(c.seed));
    Run(board->CoCreateDeck());
    std::vector<std::string> names;
    for (const DeckData& entry : game->deck) {
        names.emplace_back(platform::EnumName(entry.currentCardData.cardName));
    }
    // Prints the actual list on failure, which shows the full new order next to the expected one.
    EXPECT_EQ(names, c.deck) << ::testing::PrintToString(names);
}

// Both decks contain two KeyFragment and one KeyChest from the treasure event set in the test. The
// lists are recorded results: adding, dropping or reordering a single random draw during deck
// creation can change everything after it.
INSTANTIATE_TEST_SUITE_P(Seeds, ShippedDeckTest,
                         ::testing::Values(GoldenCase{1,
                                                      11u,
                                                      {"LockedFountain",
                                                       "ExtraDamageDealer1",
                                                       "Potion",
                                                       "KeyFragment",
                                                       "Water",
                                                       "Shocker1",
                                                       "KeyFragment",
                                                       "Apple",
                                                       "Gold",
                                                       "KeyChest",
                                                       "Curser2",
                                                       "Gold",
                                                       "Gold",
                                                       "Key",
                                                       "ShortSword",
                                                       "Dagger",
                                                       "ExtraDamageDealer1",
                                                       "Apple",
                                                       "Water",
                                                       "Shocker1",
                                                       "MonsterEnergy1",
                                                       "Curser2",
                                                       "Shield",
                                                       "MonsterHealer1",
                                                       "SmallVase",
                                                       "Dagger",
                                                       "SpikeTrap"}},
                                           GoldenCase{3,
                                                      2026u,
                                                      {"Gold",
                                                       "KeyFragment",
                                                       "Burner2",
                                                       "BurningContainer",
                                                       "HeavyGoldCoin",
                                                       "DamageDealer3",
                                                       "ShortSword",
                                                       "Gold",
                                                       "Dagger",
                                                       "MonsterEnergy2",
                                                       "Apple",
                                                       "OldWeaponBox",
                                                       "Key",
                                                       "KeyChest",
                                                       "Shocker1",
                                                       "Gold",
                                                       "Water",
                                                       "Shield",
                                                       "LockedFountain",
                                                       "KeyFragment",
                                                       "SpikeTrap",
                                                       "ExtraDamageDealer2",
                                                       "Potion",
                                                       "Dagger",
                                                       "Burner1",
                                                       "Blocker2",
                                                       "Blocker2",
                                                       "Water",
                                                       "Apple"}}));

}  // namespace
