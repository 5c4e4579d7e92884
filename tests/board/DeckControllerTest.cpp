/*
 * Checks how the deck controller picks a tavern's boss, builds and consumes its pool of neutral
 * monsters, raises card difficulty and ability values, tops up the monsters of a cycle and chooses
 * the cards of a deal. The fixture wires a small scene by hand, and tests steer it through the
 * progress store, the card database and the draw list before calling the controller. Plain methods
 * are called directly, while routines go through Run, which steps frames until they end.
 * Randomness comes from the game controller's seeded monster stream and from the engine's random
 * source, so a test that compares exact results has to fix both. Expected draws are recomputed
 * with a second generator started from the same seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "board/DeckController.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "platform/EngineRandom.h"
#include "platform/SceneManager.h"
#include "run/GameController.h"
#include "support/Harness.h"

namespace {

using CardName = CardEnumerations::CardName;
using CardClass = CardEnumerations::CardClass;
using CardGroup = CardEnumerations::CardGroup;
using CardType = CardEnumerations::CardType;
using Family = DeckController::NeutralMonsterCardType;
using SeedType = GameController::RandomSeedType;
using GameMode = GameController::GameMode;
using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;
using testing_support::LogCapture;

// Carries one DealDamage ability of amount 1, so a test may dereference cardAbilities and change
// the first ability without checking it. Difficulty and complexity are set apart because the pool
// limits look at both, and the score defaults to 1 because a minion without score is not eligible
// for the pool.
CardData Minion(CardName name, float difficulty, float complexity, std::int32_t score = 1) {
    CardData card;
    card.cardName = name;
    card.cardGroup = CardGroup::Neutral;
    card.cardClass = CardClass::Monster;
    card.cardType = CardType::Minion;
    card.health = 3;
    card.maxHealth = 3;
    card.energy = 1;
    card.score = score;
    card.difficulty = difficulty;
    card.complexity = complexity;
    CardAbility ability;
    ability.abilityActionType = Action::DealDamage;
    ability.abilityActionAmount = 1;
    card.cardAbilities = std::vector<CardAbility>{ability};
    return card;
}

// Sets neither score nor abilities, since the draw-list tests look at the class alone. Cards made
// with the default name are alike, so those tests tell entries apart by class or by cardID, not by
// name.
CardData OfClass(CardClass cardClass, CardName name = CardName::Dagger) {
    CardData card;
    card.cardName = name;
    card.cardClass = cardClass;
    card.cardType = CardType::Item;
    card.health = 1;
    return card;
}

// The thirty neutral minions with the difficulty and complexity of their tier, plus cards that
// must never be picked: a unique monster, a minion without score and a boss.
std::vector<CardData> MonsterDatabase() {
    // The three numbers belong to tiers 1, 2 and 3 and serve as both difficulty and complexity.
    // Freezer at tier 2, for example, becomes Freezer2 with 1.25 for both and a score of 2.
    const std::vector<std::pair<std::string, std::array<float, 3>>> families = {
        {"DamageDealer", {0.5f, 1.25f, 2}},     {"MonsterSpawner", {1, 1.75f, 2.75f}},
        {"MonsterHealer", {0.75f, 1.5f, 2.5f}}, {"MonsterEnergy", {0.75f, 1.75f, 2.75f}},
        {"Freezer", {0.75f, 1.25f, 2.25f}},     {"Shocker", {0.75f, 1.25f, 2.25f}},
        {"Curser", {1, 1.5f, 2.75f}},           {"Burner", {1, 1.5f, 2.75f}},
        {"Blocker", {1, 1.75f, 2.5f}},          {"ExtraDamageDealer", {1, 1.75f, 2.75f}}};
    std::vector<CardData> cards;
    for (const auto& [family, difficulties] : families) {
        for (int tier = 1; tier <= 3; ++tier) {
            // The enumerator is looked up by its text and the result is dereferenced at once, so a
            // family added to the table needs a CardName for each of the digits 1 to 3.
            const auto name = platform::EnumFromName<CardName>(family + std::to_string(tier));
            const float d = difficulties[static_cast<std::size_t>(tier - 1)];
            cards.push_back(Minion(*name, d, d, tier));
        }
    }
    // The cards from here on have values low enough to pass a difficulty limit, so it must be
    // their group, score or type that keeps them out of the pool. The boss differs from an
    // eligible minion in its type alone.
    CardData unique = Minion(CardName::FireSprite, 0.1f, 0.1f);
    unique.cardGroup = CardGroup::Unique;
    unique.score = 0;
    cards.push_back(unique);
    cards.push_back(Minion(CardName::TavernGhost, 0, 0, 0));
    CardData boss = Minion(CardName::GoblinKing1, 0.1f, 0.1f);
    boss.cardType = CardType::Boss;
    cards.push_back(boss);
    return cards;
}

// A game scene reduced to what the deck generator reads: the progress store with one tavern,
// a card database set in code, the game controller's lists and streams, and the board.
class DeckControllerTest : public ::testing::Test {
protected:
    // Builds the scene in the order the links need: the board exists before the game controller
    // points to it, and the deck controller is created as the board's child before the board
    // points back. Tests start at level 1 in normal mode, with the first game completed and the
    // monster stream at seed 606.
    DeckControllerTest() {
        platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
        progress = root.CreateChild<PersistentDataManager>();
        database = root.CreateChild<GameDataManager>();
        database->progressStoreIsInit = [] { return false; };
        // The cards are assigned directly, so no data file is read and a test can replace the
        // whole list before it runs a routine.
        database->cardDatabase = MonsterDatabase();
        game = root.CreateChild<GameController>();
        board = root.CreateChild<BoardController>();
        game->boardController = board;
        deck = board->CreateChild<DeckController>();
        board->deckController = deck;
        Tavern tavern;
        tavern.tavernName = Tavern::TavernName::BlueFlame;
        tavern.tavernBossName = Tavern::TavernBossName::GoblinKing;
        progress->currentTaverns->taverns = {tavern};
        // This name has to equal the name of the one tavern in the list, because the boss is
        // written to the tavern found by it.
        progress->currentTaverns->currentTavernName = Tavern::TavernName::BlueFlame;
        SetLevel(1, true);
        // Tests that replay the monster stream rely on this exact seed and start their own
        // generator from 606.
        Seed(606);
    }

    // Writes all three inputs on each call. A call without a mode therefore returns the game to
    // normal, even if an earlier step of the same test had switched to endless.
    void SetLevel(std::int32_t level, bool firstGameDone, GameMode mode = GameMode::normal) {
        progress->currentTaverns->currentTavernLevel = level;
        progress->generalSaveData.hasCompletedFirstGame = firstGameDone;
        progress->currentGameMode = mode;
    }

    // The other five streams keep fixed seeds, so a change of result between two calls can come
    // from the monster stream but not from them.
    void Seed(std::int32_t monsterSeed) { game->SeedRandomStreams(1, 2, 3, 4, 5, monsterSeed); }

    // Clears the deck first, so the count is exact when a test calls this repeatedly, and a count
    // of 0 leaves the player without cards.
    void GivePlayerCards(int count) {
        progress->currentPlayerDeck->cards.clear();
        for (int n = 0; n < count; ++n) {
            progress->currentPlayerDeck->AddNewCard(OfClass(CardClass::Attack));
        }
    }

    // Runs the routine on the deck controller until it ends.
    void Run(platform::Routine routine) {
        // The deck controller runs the routine, and the loop lets it advance one frame at a time.
        // The limit of 600 frames turns a routine that never ends into a failure instead of a
        // hang.
        platform::RoutineHandle handle = deck->StartRoutine(std::move(routine));
        for (int frame = 0; frame < 600 && handle.IsRunning(); ++frame) {
            h.StepFrames(1);
        }
        // A fatal assertion leaves only the function it stands in, so the calling test goes on
        // after a failure here. It also needs a void function, which is why Generate collects its
        // result outside and returns it itself.
        ASSERT_FALSE(handle.IsRunning());
    }

    // The routine hands its cards to a callback, which moves them into the local vector. Capturing
    // that vector by reference relies on Run waiting for the routine. The result is empty both
    // when nothing was generated and when the callback was not reached.
    std::vector<DeckData> Generate() {
        std::vector<DeckData> generated;
        Run(deck->CoGenerateNextCards(
            [&](std::vector<DeckData> cards) { generated = std::move(cards); }));
        return generated;
    }

    // Reads the original data because pool entries leave currentCardData at its defaults.
    std::vector<CardName> PoolNames() const {
        std::vector<CardName> names;
        for (const DeckData& entry : deck->neutralMonsterPool) {
            names.push_back(entry.originalCardData.cardName);
        }
        return names;
    }

    // Counts by the current data, which draw-list entries have filled, unlike those of the pool.
    int MonstersInDeck() const {
        return static_cast<int>(
            std::count_if(game->deck.begin(), game->deck.end(), [](const DeckData& entry) {
                return entry.currentCardData.cardClass == CardClass::Monster;
            }));
    }

    // Takes its ids from the board's running counter, so they are unique across calls and the next
    // generated card continues after them. Entries are appended, which lets a test mix classes by
    // calling this several times.
    void FillDrawList(CardClass cardClass, int count) {
        for (int n = 0; n < count; ++n) {
            DeckData entry;
            entry.cardID = board->id++;
            entry.currentCardData = OfClass(cardClass);
            entry.originalCardData = entry.currentCardData;
            game->deck.push_back(entry);
        }
    }

    // Declared first so that it is constructed before the constructor body asks the scene manager
    // for its root, and destroyed after the other members.
    testing_support::Harness h;
    // These pointers do not own anything: the objects are children in the scene tree, and the
    // fixture never deletes them.
    PersistentDataManager* progress = nullptr;
    GameDataManager* database = nullptr;
    GameController* game = nullptr;
    BoardController* board = nullptr;
    DeckController* deck = nullptr;
};

// ---- The tavern boss ----

TEST_F(DeckControllerTest, TheBossCardFollowsTheTavernLevel) {
    // Level 1 has a boss of its own, level 2 takes tier 1 of the tavern's boss, levels 3 and 4
    // take tier 2, and level 5 takes tier 3. Level 9 and the out-of-range level 0 end in the same
    // case as level 5.
    const std::vector<std::pair<std::int32_t, CardName>> cases = {
        {1, CardName::SleepySlime}, {2, CardName::GoblinKing1}, {3, CardName::GoblinKing2},
        {4, CardName::GoblinKing2}, {5, CardName::GoblinKing3}, {9, CardName::GoblinKing3},
        {0, CardName::GoblinKing3}};
    for (const auto& [level, boss] : cases) {
        progress->currentTaverns->currentTavernLevel = level;
        deck->GetDungeonBoss();
        EXPECT_EQ(progress->currentTaverns->taverns[0].tavernBoss, boss) << "level " << level;
    }
}

TEST_F(DeckControllerTest, ABossNameThatIsNoCardFallsBackToTheSleepySlime) {
    progress->currentTaverns->taverns[0].tavernBossName = Tavern::TavernBossName::SleepySlime;
    // Level 3 asks for tier 2, so the text looked up is SleepySlime2. No card has that name, and
    // the log has to show the text that failed.
    progress->currentTaverns->currentTavernLevel = 3;
    LogCapture log;
    deck->GetDungeonBoss();
    EXPECT_EQ(progress->currentTaverns->taverns[0].tavernBoss, CardName::SleepySlime);
    EXPECT_TRUE(log.Contains("SleepySlime2"));
}

TEST_F(DeckControllerTest, AMissingCurrentTavernIsReportedAndLeftAlone) {
    // The list still holds only BlueFlame, so the search for the current tavern finds nothing.
    progress->currentTaverns->currentTavernName = Tavern::TavernName::OldHarpy;
    LogCapture log;
    deck->GetDungeonBoss();
    // The fixture never sets tavernBoss, so Player is the value a new tavern starts with, and
    // finding it here proves that nothing was written.
    EXPECT_EQ(progress->currentTaverns->taverns[0].tavernBoss, CardName::Player);
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 1);
}

// ---- The neutral monster pool ----

TEST_F(DeckControllerTest, APoolHoldsTenNeutralMinionsWithTheirFamilies) {
    Run(deck->CoCreatNeutralMonsterPool());
    ASSERT_EQ(deck->neutralMonsterPool.size(), 10u);
    // The two lists run in parallel: the family at index n belongs to the pool entry at index n,
    // which the loop below checks pair by pair.
    ASSERT_EQ(deck->neutralMonsterCardFamilies.size(), 10u);
    for (std::size_t n = 0; n < 10; ++n) {
        const DeckData& entry = deck->neutralMonsterPool[n];
        // Pool entries have no id yet. Ids are handed out when a top-up takes monsters from the
        // pool, so unused entries consume none.
        EXPECT_EQ(entry.cardID, 0);
        EXPECT_EQ(entry.currentCardData, CardData{}) << "only the original data is filled";
        EXPECT_EQ(entry.originalCardData.cardGroup, CardGroup::Neutral);
        EXPECT_EQ(entry.originalCardData.cardType, CardType::Minion);
        EXPECT_EQ(deck->neutralMonsterCardFamilies[n],
                  deck->GetMonsterFamiliy(entry.originalCardData.cardName));
    }
}

// The allowed names are an upper bound. The test fails on a name outside the list but does not
// demand that each listed name appears.
struct FirstGameCase {
    std::int32_t level;
    std::vector<CardName> allowed;
};

TEST_F(DeckControllerTest, BeforeTheFirstCompletedGameOnlyTheLevelsMonstersAppear) {
    // The lists do not follow the tiers. Level 1 allows Freezer2 but not Freezer1, and level 5
    // adds Curser2 without its other two tiers, so a check by tier digit or difficulty alone could
    // not replace them.
    const std::vector<FirstGameCase> cases = {
        {1,
         {CardName::DamageDealer1, CardName::MonsterHealer1, CardName::MonsterHealer2,
          CardName::Freezer2, CardName::Shocker2}},
        {2,
         {CardName::DamageDealer1, CardName::DamageDealer2, CardName::MonsterHealer1,
          CardName::MonsterHealer2, CardName::Freezer1, CardName::Freezer2, CardName::Shocker1,
          CardName::Shocker2}},
        {5,
         {CardName::DamageDealer1, CardName::DamageDealer2, CardName::DamageDealer3,
          CardName::MonsterHealer1, CardName::MonsterHealer2, CardName::MonsterHealer3,
          CardName::Freezer1, CardName::Freezer2, CardName::Freezer3, CardName::Shocker1,
          CardName::Shocker2, CardName::Shocker3, CardName::Curser2, CardName::Burner2,
          CardName::Blocker3, CardName::ExtraDamageDealer1}},
    };
    for (const FirstGameCase& c : cases) {
        SetLevel(c.level, false);
        // One pool is ten random picks and may miss a forbidden name by luck, so each level is
        // tried with several seeds.
        for (std::int32_t seed : {1, 77, 4242}) {
            Seed(seed);
            Run(deck->CoCreatNeutralMonsterPool());
            for (CardName name : PoolNames()) {
                EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), name), c.allowed.end())
                    << platform::EnumName(name) << " at level " << c.level;
            }
        }
    }
}

TEST_F(DeckControllerTest, AtTheFirstLevelAFamilyAppearsAtMostTwiceWhileOthersRemain) {
    // Five names of four families that always fit: eight picks keep to two of each family,
    // after which every candidate is a repeat and all of them stay in the choice.
    database->cardDatabase.clear();
    // The healers reach their two picks through either of two names, while the other families have
    // to repeat the same card. The limit therefore counts families, not card names. The shared
    // value of 0.5 keeps the difficulty limits from narrowing the choice.
    for (CardName name : {CardName::DamageDealer1, CardName::MonsterHealer1,
                          CardName::MonsterHealer2, CardName::Freezer2, CardName::Shocker2}) {
        database->cardDatabase.push_back(Minion(name, 0.5f, 0.5f));
    }
    SetLevel(1, false);
    for (std::int32_t seed : {3, 19, 512, 9001}) {
        Seed(seed);
        Run(deck->CoCreatNeutralMonsterPool());
        std::map<Family, int> families;
        // The last two of the ten picks are left out because by then all four families stand at
        // two and a third appearance is legal.
        for (std::size_t n = 0; n < 8; ++n) {
            ++families[deck->neutralMonsterCardFamilies[n]];
        }
        // Four families with at most two picks each give exactly eight, so each must reach two. If
        // one family were absent, another would have had to appear three times.
        for (const auto& [family, count] : families) {
            EXPECT_EQ(count, 2) << platform::EnumName(family) << " with seed " << seed;
        }
    }
}

TEST_F(DeckControllerTest, TheSameSeedsGiveTheSamePool) {
    SetLevel(3, true);
    // Returns a copy of the pool, so the next call can rebuild it without touching the earlier
    // result. The engine source restarts at 1234 in each call, which leaves the monster seed as
    // the only difference between two pools.
    auto poolFor = [&](std::int32_t seed) {
        platform::EngineRandom::ScopedSource engine(1234u);
        Seed(seed);
        Run(deck->CoCreatNeutralMonsterPool());
        return deck->neutralMonsterPool;
    };
    const std::vector<DeckData> first = poolFor(606);
    EXPECT_EQ(poolFor(606), first);
    EXPECT_NE(poolFor(607), first);
}

TEST_F(DeckControllerTest, AStreamReseededAndReplayedToItsCountGivesTheSameNextPool) {
    SetLevel(4, true);
    platform::EngineRandom::ScopedSource engine(99u);
    Run(deck->CoCreatNeutralMonsterPool());
    // The number of draws so far is what a resumed run needs besides the seed. A count of zero
    // would make the replay below trivial, hence the assertion.
    const std::int32_t count = game->monsterGenerationSeedCalledAmount;
    ASSERT_GT(count, 0);

    // The stream as a resumed run rebuilds it, then the next pool from both.
    platform::EngineRandom::SetSeed(5u);
    Run(deck->CoCreatNeutralMonsterPool());
    const std::vector<DeckData> continued = deck->neutralMonsterPool;

    Seed(606);
    // Has to follow the reseeding, which puts the stream back to its start. Restoring then moves
    // it forward by the recorded number of draws, to the point where the second pool began.
    game->RestoreRandomStream(SeedType::MonsterGenerationSeed, 606, count);
    // The pool also depends on the engine's source, so it gets the same seed as before the
    // continued pool. Otherwise a difference would say nothing about the monster stream.
    platform::EngineRandom::SetSeed(5u);
    Run(deck->CoCreatNeutralMonsterPool());
    EXPECT_EQ(deck->neutralMonsterPool, continued);
}

TEST_F(DeckControllerTest, APoolDrawsOnlyFromTheMonsterStreamInItsOrder) {
    // One candidate, a Blocker1 far above the level's targets: the limits are set aside, no
    // raising step is taken, and each monster takes exactly six draws, the filter a seventh:
    // weight and value of the difficulty modifier, the complexity index, the candidate, the
    // filter, weight and value of the energy cap.
    CardData blocker = Minion(CardName::Blocker1, 9, 9);
    (*blocker.cardAbilities)[0].abilityActionType = Action::PreventDamageAmount;
    (*blocker.cardAbilities)[0].abilityTargetFilters = {Filter::Target_Card,
                                                        Filter::DamageType_Physical};
    // With a single card in the database the candidate draw cannot change the outcome, but it
    // still has to be made and counted.
    database->cardDatabase = {blocker};
    SetLevel(2, false);
    Run(deck->CoCreatNeutralMonsterPool());

    // Ten monsters with seven draws each make 70. An added or dropped draw would shift everything
    // a resumed run generates later, so the total is pinned down exactly.
    EXPECT_EQ(game->monsterGenerationSeedCalledAmount, 70);
    // Walks the counters of the other streams through member pointers. A draw from one of them
    // would disturb merchants, rewards or treasure that should not depend on the monsters.
    for (std::int32_t GameController::*count :
         {&GameController::merchantSeedCalledAmount, &GameController::bonfireRewardCalledAmount,
          &GameController::tavernRewardSeedCalledAmount,
          &GameController::bountyRewardSeedCalledAmount,
          &GameController::treasureSeedCalledAmount}) {
        EXPECT_EQ(game->*count, 0);
    }
    const std::array<Filter, 4> filters = {Filter::DamageType_Physical, Filter::DamageType_Fire,
                                           Filter::DamageType_Ice, Filter::DamageType_Lightning};
    // Starts from the fixture's seed and makes the same draws in step with the controller,
    // including those whose values are thrown away.
    SubtractiveRandom replica(606);
    for (const DeckData& entry : deck->neutralMonsterPool) {
        for (int skipped = 0; skipped < 4; ++skipped) {
            replica.Next();
        }
        // The upper bound is exclusive, so the draw gives an index from 0 to 3 into the four
        // damage filters. Their order in the array is part of the expectation.
        const Filter expected = filters[static_cast<std::size_t>(replica.Next(0, 4))];
        replica.Next();
        replica.Next();
        const auto& abilityFilters =
            (*entry.originalCardData.cardAbilities)[0].abilityTargetFilters;
        ASSERT_EQ(abilityFilters.size(), 2u);
        // The target filter in front stays as it was. Only the damage type behind it is replaced,
        // and the list does not grow.
        EXPECT_EQ(abilityFilters[0], Filter::Target_Card);
        EXPECT_EQ(abilityFilters[1], expected);
        EXPECT_FLOAT_EQ(entry.originalCardData.difficulty, 9) << "no raising step";
    }
}

TEST_F(DeckControllerTest, NoFittingMonsterWidensTheChoiceInsteadOfFailing) {
    struct Case {
        const char* name;
        std::int32_t level;
        bool firstGameDone;
        std::vector<CardData> cards;
        // A part of the log message that tells which restriction was dropped, so a case cannot
        // pass by way of the other fallback.
        const char* logged;
    };
    // The first-game lists do not reach level 6, so that case has no list to choose from. In the
    // second case the single candidate stands at 8, far above what level 1 permits.
    const std::vector<Case> cases = {
        {"above level 5 before the first game", 6, false, MonsterDatabase(), "first-game list"},
        {"only monsters above the limits", 1, true, {Minion(CardName::Curser3, 8, 8)}, "limits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database->cardDatabase = c.cards;
        SetLevel(c.level, c.firstGameDone);
        LogCapture log;
        Run(deck->CoCreatNeutralMonsterPool());
        EXPECT_EQ(deck->neutralMonsterPool.size(), 10u);
        EXPECT_TRUE(log.Contains(c.logged));
        // Widening drops the list or the limits but not the basic conditions: the database of the
        // first case also holds a boss, which still must not appear.
        for (const DeckData& entry : deck->neutralMonsterPool) {
            EXPECT_EQ(entry.originalCardData.cardType, CardType::Minion);
        }
    }
}

TEST_F(DeckControllerTest, ADatabaseWithoutMinionsGivesPlainStandIns) {
    database->cardDatabase = {OfClass(CardClass::Attack)};
    LogCapture log;
    Run(deck->CoCreatNeutralMonsterPool());
    // The pool keeps its size even without a usable card, so code that takes entries from it does
    // not meet an empty list. The entry is named DamageDealer1 although the database holds no such
    // card, and the log reports an error.
    ASSERT_EQ(deck->neutralMonsterPool.size(), 10u);
    EXPECT_EQ(deck->neutralMonsterPool[0].originalCardData.cardName, CardName::DamageDealer1);
    EXPECT_GE(log.Count(platform::Log::Level::Error), 1);
}

TEST_F(DeckControllerTest, EndlessFreezersStayAwayWhileAFreezerIsInPlay) {
    SetLevel(8, true, GameMode::endless);
    DeckData freezer;
    // Only the current data is filled, so the check for freezers in play has to read that part.
    // The card lies in the discard list, which counts as in play just like the other lists would
    // have to.
    freezer.currentCardData = Minion(CardName::Freezer1, 1, 1);
    game->discard.push_back(freezer);
    for (std::int32_t seed : {1, 2, 3}) {
        Seed(seed);
        Run(deck->CoCreatNeutralMonsterPool());
        for (Family family : deck->neutralMonsterCardFamilies) {
            EXPECT_NE(family, Family::Freezer);
        }
    }
}

// ---- Raising a monster ----

TEST_F(DeckControllerTest, RaisingWithoutTheStreamAddsWholeSteps) {
    // Raising with false leaves the monster stream untouched, so the steps are whole and can be
    // worked out by hand.
    SetLevel(1, false);
    deck->difficultyModifier = 1;
    CardData card = Minion(CardName::DamageDealer1, 0, 0);
    card.health = 0;
    deck->IncreaseMonsterCardDifficulty(card, false);
    // Target 2, step 0.75: steps while d + 0.75 < 2, so d = 0.75, 1.5.
    EXPECT_FLOAT_EQ(card.difficulty, 1.5f);
    EXPECT_EQ(card.health, 0) << "a card at zero gains nothing from health steps";
    EXPECT_EQ(game->monsterGenerationSeedCalledAmount, 0);

    // Here 1.3 + 0.75 = 2.05 is no longer below 2, so not even one step is taken and the whole
    // card must stay as it was.
    CardData strong = Minion(CardName::DamageDealer3, 1.3f, 1.3f);
    const CardData before = strong;
    deck->IncreaseMonsterCardDifficulty(strong, false);
    EXPECT_EQ(strong, before) << "already within one step of the target";
}

TEST_F(DeckControllerTest, TheEndlessEnergyFloorRisesWithTheLevel) {
    // The pairs stand around the points where the floor changes: 7 has none and 8 has 2, 10 still
    // has 2 and 11 has 3, 15 still has 4 and 16 has 5. Level 30 shows that it stops at 5.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
        {7, 0}, {8, 2}, {10, 2}, {11, 3}, {13, 4}, {15, 4}, {16, 5}, {30, 5}};
    for (const auto& [level, floor] : cases) {
        SetLevel(level, true, GameMode::endless);
        // So low a modifier keeps the raising steps out of the result. The card starts without
        // energy, so what it has at the end comes from the floor alone.
        deck->difficultyModifier = -100;
        CardData card = Minion(CardName::DamageDealer1, 0, 0);
        card.energy = 0;
        deck->IncreaseMonsterCardDifficulty(card, false);
        EXPECT_EQ(card.energy, floor) << "level " << level;
    }
}

TEST_F(DeckControllerTest, AbilityRaisesFollowTheCardsTable) {
    // The amounts stay at their default of 0, so after one raise the list of amounts shows
    // directly which abilities were touched.
    auto withAbilities = [](CardName name, std::vector<Action> actions) {
        CardData card;
        card.cardName = name;
        std::vector<CardAbility> abilities;
        for (Action action : actions) {
            CardAbility ability;
            ability.abilityActionType = action;
            abilities.push_back(ability);
        }
        card.cardAbilities = abilities;
        return card;
    };
    auto amounts = [](const CardData& card) {
        std::vector<std::int32_t> result;
        for (const CardAbility& ability : *card.cardAbilities) {
            result.push_back(ability.abilityActionAmount);
        }
        return result;
    };
    CardData lich =
        withAbilities(CardName::LichKing2, {Action::DealDamage, Action::DiscardAmountOfRandomCards,
                                            Action::DiscardAmountOfRandomCards});
    // Two abilities share the same action, yet only the first of them is raised.
    deck->IncreaseBossCardAbilityValues(lich, false);
    EXPECT_EQ(amounts(lich), (std::vector<std::int32_t>{0, 1, 0}));

    CardData ogre =
        withAbilities(CardName::OgreKing1, {Action::DealDamage, Action::HealPercentage});
    deck->IncreaseBossCardAbilityValues(ogre, false);
    EXPECT_EQ(amounts(ogre), (std::vector<std::int32_t>{1, 1}));

    CardData ghoul = withAbilities(CardName::GhoulKing1, {Action::DealDamage});
    // The same DealDamage that was raised for OgreKing1 stays at 0 here, so the choice depends on
    // the card's name and not on the action alone.
    deck->IncreaseBossCardAbilityValues(ghoul, false);
    EXPECT_EQ(amounts(ghoul), (std::vector<std::int32_t>{0}));

    CardData mimic = withAbilities(CardName::Mimic, {Action::DealDamage, Action::DealRandomDamage});
    deck->IncreaseUniqueCardAbilityValues(mimic, false);
    EXPECT_EQ(amounts(mimic), (std::vector<std::int32_t>{0, 1}));

    CardData extra =
        withAbilities(CardName::ExtraDamageDealer2, {Action::DealDamage, Action::DealDamage});
    deck->IncreaseCardAbilityValues(extra, false);
    EXPECT_EQ(amounts(extra), (std::vector<std::int32_t>{1, 0})) << "the first without the stream";
}

TEST_F(DeckControllerTest, TheFamilyIsTheNameWithoutItsTierDigit) {
    // This name contains DamageDealer as well, so the lookup has to compare the whole text before
    // the digit and not search for a part of it.
    EXPECT_EQ(deck->GetMonsterFamiliy(CardName::ExtraDamageDealer3), Family::ExtraDamageDealer);
    EXPECT_EQ(deck->GetMonsterFamiliy(CardName::Freezer2), Family::Freezer);
    EXPECT_EQ(deck->GetMonsterFamiliy(CardName::MonsterSpawner1), Family::MonsterSpawner);
}

// ---- Topping up the monsters of a cycle ----

struct TopUpCase {
    std::int32_t level;
    bool firstGameDone;
    GameMode mode;
    std::int32_t cycle;
    int lowest;
    int highest;
};

TEST_F(DeckControllerTest, TheTopUpKeepsTheMonsterCountOfTheLevel) {
    // Three player cards and one monster already in the draw list.
    const std::vector<TopUpCase> cases = {
        {1, false, GameMode::normal, 1, 7, 7},   {1, true, GameMode::normal, 1, 6, 7},
        {2, true, GameMode::normal, 1, 7, 7},    {3, true, GameMode::normal, 1, 8, 8},
        {4, true, GameMode::normal, 2, 9, 9},    {5, true, GameMode::normal, 3, 10, 10},
        {5, false, GameMode::normal, 1, 7, 7},   {8, true, GameMode::endless, 1, 13, 14},
        {12, true, GameMode::endless, 5, 17, 18}};
    for (const TopUpCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " cycle " + std::to_string(c.cycle));
        SetLevel(c.level, c.firstGameDone, c.mode);
        GivePlayerCards(3);
        // Emptied for each case, while the board's id counter runs on. That is why the expected
        // ids start from the counter's value and not from 1.
        game->deck.clear();
        game->cycle = c.cycle;
        FillDrawList(CardClass::Attack, 3);
        FillDrawList(CardClass::Monster, 1);
        const std::int32_t firstID = board->id;
        const std::vector<DeckData> generated = Generate();
        // The generated cards are handed to the callback and not put in the draw list, so adding
        // the two does not count a card twice. At level 2 the total of 7 means six new monsters
        // beside the one already there.
        const int total = MonstersInDeck() + static_cast<int>(generated.size());
        EXPECT_GE(total, c.lowest);
        EXPECT_LE(total, c.highest);
        for (std::size_t n = 0; n < generated.size(); ++n) {
            EXPECT_EQ(generated[n].cardID, firstID + static_cast<std::int32_t>(n));
            // Unlike pool entries, generated ones have both copies filled and equal, so later
            // changes in play can be measured against the original.
            EXPECT_EQ(generated[n].currentCardData, generated[n].originalCardData);
            EXPECT_EQ(generated[n].currentCardData.cardClass, CardClass::Monster);
        }
        if (!generated.empty()) {
            EXPECT_EQ(deck->neutralMonsterCardFamilies.back(),
                      deck->GetMonsterFamiliy(generated.back().originalCardData.cardName));
        }
    }
}

TEST_F(DeckControllerTest, EnoughMonstersAddNothing) {
    GivePlayerCards(2);
    FillDrawList(CardClass::Monster, 12);
    EXPECT_TRUE(Generate().empty());
    // No family was recorded, so the routine ended before it built a pool and used up no draws for
    // one.
    EXPECT_TRUE(deck->neutralMonsterCardFamilies.empty());
}

TEST_F(DeckControllerTest, ThePoolEmptyingDuringATopUpIsRefilledAndItsFamiliesKept) {
    SetLevel(5, true);
    GivePlayerCards(0);
    Run(deck->CoCreatNeutralMonsterPool());
    // Cuts the pool behind the controller's back while the family list keeps its ten entries, so
    // the top-up of ten runs dry after three monsters.
    deck->neutralMonsterPool.resize(3);
    const std::vector<DeckData> generated = Generate();
    ASSERT_EQ(generated.size(), 10u);
    EXPECT_EQ(deck->neutralMonsterPool.size(), 3u) << "ten taken: three old, seven new";
    // The refill must not discard the history: ten families from the first pool remain, and seven
    // follow for the new monsters that were taken.
    EXPECT_EQ(deck->neutralMonsterCardFamilies.size(), 10u + 7u);
}

TEST_F(DeckControllerTest, MonstersGainHealthFromTheItemThatStrengthensThem) {
    Equipment item;
    item.equipmentItem = Equipment::EquipmentItem::Add3HealthToMonster;
    progress->currentPlayerEquipment->equipment = {item};
    GivePlayerCards(0);
    Run(deck->CoCreatNeutralMonsterPool());
    // Copied before the top-up, which takes this entry out of the pool. The comparison uses its
    // own health because building the pool may already have raised it.
    const CardData first = deck->neutralMonsterPool[0].originalCardData;
    const std::vector<DeckData> generated = Generate();
    ASSERT_FALSE(generated.empty());
    EXPECT_EQ(generated[0].originalCardData.health, first.health + 3);
    EXPECT_EQ(generated[0].currentCardData.maxHealth, first.maxHealth + 3);
}

// ---- Choosing the cards of a deal ----

TEST_F(DeckControllerTest, ADealFillsTheEmptyCellsByTheClassQuotas) {
    FillDrawList(CardClass::Monster, 20);
    FillDrawList(CardClass::Attack, 20);
    FillDrawList(CardClass::Utility, 20);
    FillDrawList(CardClass::Treasure, 20);
    // Keeps the full list of 80 entries, since each deal removes nine and the next seed has to
    // start from the same cards.
    const std::vector<DeckData> all = game->deck;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        platform::EngineRandom::ScopedSource engine(seed);
        game->deck = all;
        const std::vector<DeckData> chosen = deck->GetNextCardsToDeal();
        ASSERT_EQ(chosen.size(), 9u);
        EXPECT_EQ(game->deck.size(), all.size() - 9);
        std::map<CardClass, int> classes;
        for (const DeckData& entry : chosen) {
            ++classes[entry.currentCardData.cardClass];
            // A chosen entry has to leave the draw list, or the same card could be dealt twice.
            // Ids are compared because cards of one class are otherwise identical.
            EXPECT_TRUE(
                std::none_of(game->deck.begin(), game->deck.end(),
                             [&](const DeckData& left) { return left.cardID == entry.cardID; }));
        }
        // With 20 cards of each class no quota has to fall back on another class, so these lower
        // limits must hold for all 40 seeds.
        EXPECT_GE(classes[CardClass::Monster], 3) << "seed " << seed;
        EXPECT_GE(classes[CardClass::Attack] + classes[CardClass::Utility], 1) << "seed " << seed;
    }
}

TEST_F(DeckControllerTest, AFullBoardTakesNothing) {
    for (auto& column : game->cardGrid) {
        // Taken as a reference to the pointer, so the assignment fills the grid itself. A cell
        // that is not null counts as occupied.
        for (Card*& cell : column) {
            cell = board->CreateChild<Card>();
        }
    }
    FillDrawList(CardClass::Monster, 5);
    EXPECT_TRUE(deck->GetNextCardsToDeal().empty());
    EXPECT_EQ(game->deck.size(), 5u);
    EXPECT_EQ(deck->CountEmptySlots(), 0);
}

TEST_F(DeckControllerTest, AShortDrawListDealsWhatItHoldsAndSaysSo) {
    // Four entries meet nine empty cells, so five cells stay empty and a single warning has to
    // cover them all.
    FillDrawList(CardClass::Monster, 4);
    LogCapture log;
    EXPECT_EQ(deck->GetNextCardsToDeal().size(), 4u);
    EXPECT_TRUE(game->deck.empty());
    EXPECT_EQ(log.Count(platform::Log::Level::Warning), 1);
}

TEST_F(DeckControllerTest, AMissingClassTakesAnyEntry) {
    FillDrawList(CardClass::Monster, 5);
    // Lambdas rather than member-function pointers: g++ 12's UndefinedBehaviorSanitizer checks
    // a call through a member-function pointer against the wrong object and reports a fault.
    const std::vector<std::pair<const char*, std::function<DeckData()>>> takes = {
        {"AddTreasure", [this] { return deck->AddTreasure(); }},
        {"AddObstacle", [this] { return deck->AddObstacle(); }},
        {"AddUtitily", [this] { return deck->AddUtitily(); }},
        {"AddAlly", [this] { return deck->AddAlly(); }},
        {"AddAttack", [this] { return deck->AddAttack(); }}};
    // Each call removes one entry, so the five monsters are just enough for the five methods and
    // the last one empties the list.
    for (const auto& [name, take] : takes) {
        const std::size_t before = game->deck.size();
        EXPECT_EQ(take().currentCardData.cardClass, CardClass::Monster) << name;
        EXPECT_EQ(game->deck.size(), before - 1) << name;
    }
}

TEST_F(DeckControllerTest, TheTallyCountsEachClassAndObstaclesAsEither) {
    const std::vector<std::pair<CardClass, int DeckController::*>> cases = {
        {CardClass::Monster, &DeckController::amountOfMonstersOnBoard},
        {CardClass::Attack, &DeckController::amountOfAttacksOnBoard},
        {CardClass::Utility, &DeckController::amountOfUtilityOnBoard},
        {CardClass::Treasure, &DeckController::amountOfTreasureOnBoard},
        {CardClass::Ally, &DeckController::amountOfAlliesOnBoard}};
    for (const auto& [cardClass, tally] : cases) {
        DeckData entry;
        entry.currentCardData = OfClass(cardClass);
        // The entry is passed twice so that the expected 2 shows a count of entries, not merely
        // that the class was seen.
        deck->UpdateCurrentBoard({entry, entry});
        EXPECT_EQ((*deck).*tally, 2) << platform::EnumName(cardClass);
    }
    DeckData defense;
    defense.currentCardData = OfClass(CardClass::Defense);
    deck->UpdateCurrentBoard({defense});
    // Defense has no counter of its own. The sum of zero also shows that each update starts
    // afresh, since the call before left two allies counted.
    EXPECT_EQ(deck->amountOfMonstersOnBoard + deck->amountOfAttacksOnBoard +
                  deck->amountOfUtilityOnBoard + deck->amountOfTreasureOnBoard +
                  deck->amountOfObstaclesOnBoard + deck->amountOfAlliesOnBoard,
              0);

    DeckData obstacle;
    obstacle.currentCardData = OfClass(CardClass::Obstacle);
    // Each obstacle is put at random under monsters or obstacles, so the two counters must add up
    // to 200. An even split gives about 100 each with a spread of about 7, which leaves the bound
    // of 50 a wide margin.
    const std::vector<DeckData> obstacles(200, obstacle);
    deck->UpdateCurrentBoard(obstacles);
    EXPECT_EQ(deck->amountOfMonstersOnBoard + deck->amountOfObstaclesOnBoard, 200);
    EXPECT_GT(deck->amountOfMonstersOnBoard, 50);
    EXPECT_GT(deck->amountOfObstaclesOnBoard, 50);
}

}  // namespace
