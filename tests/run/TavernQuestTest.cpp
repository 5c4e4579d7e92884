/*
 * Drives a TavernQuestController through scripted play and checks what it counts, when it judges a
 * quest and how the result is announced. StartTavern installs one tavern with the wanted quest and
 * clears what earlier play left, PlayTurn calls the controller's hooks in a fixed order, and
 * ExpectOutcome reads the result from the tavern's flags, the object pool and the sound log. The
 * largest test is a table of quests tried around their limits. The others cover the counters, the
 * single banner per tavern, the banner's timing and reuse, and the round trip through a GameState.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "online/GameState.h"
#include "platform/Json.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "run/GameFeedbackHooks.h"
#include "run/TavernQuestController.h"
#include "shell/AudioManager.h"
#include "view/TavernQuestNotificationController.h"

namespace {

using card_test::CardTestBoard;
using QuestType = TavernQuest::TavernQuestType;
using CardClass = Card::CardClass;

// Open means that nothing was announced. Failed differs from it only by the banner, because the
// completion flags are false in both.
enum class Outcome { Open, Completed, Failed };

class TavernQuestTest : public CardTestBoard {
protected:
    // The controller is both a child of the game and stored in its tavernQuestController pointer,
    // so the tests and the game work on the same object.
    TavernQuestTest() {
        quests = game->CreateChild<TavernQuestController>();
        game->tavernQuestController = quests;
        audio = platform::SceneManager::Get().sceneRoot().CreateChild<AudioManager>();
        monster = AddCard(CardClass::Monster, 0, 0, 20);
    }

    // A new tavern carrying the quest.
    void StartTavern(QuestType type) {
        // The whole tavern list is replaced, so the current tavern is the only entry, and its
        // quest starts with questCompleted at its default.
        Tavern tavern;
        tavern.tavernName = Tavern::TavernName::OldHarpy;
        tavern.tavernQuest = TavernQuest{};
        tavern.tavernQuest->tavernQuestType = type;
        tavern.tavernQuest->reward = 12;
        progress->currentTaverns->taverns = {tavern};
        progress->currentTaverns->currentTavernName = Tavern::TavernName::OldHarpy;
        // Banners of an earlier row go back to the pool here. Otherwise Banners() would count them
        // for the new tavern as well.
        platform::ObjectPool::Get("Game").DespawnAll();
        audio->playedSounds.clear();
        // Sets the counters to their start values and clears notificationWasShown, without which
        // the new tavern could not announce anything.
        quests->SetupQuestTracker();
        // The table rows change these fields on the shared game and player, so they are put back
        // before each row.
        game->cycle = 1;
        game->exitWasActivated = false;
        player->health = 10;
        player->energy = 10;
    }

    // StartTavern must have run first, since front() needs an entry. The reference does not
    // outlive the next StartTavern, which replaces the vector.
    Tavern& CurrentTavern() { return progress->currentTaverns->taverns.front(); }

    // Banners on screen; a scripted row never lets one run out its 4 s.
    int Banners() const {
        return platform::ObjectPool::Get("Game").CountSpawned("TavernQuestNotification");
    }

    // Counts entries in the sound log, which StartTavern empties, so the figure covers the current
    // tavern only.
    int CompletionSounds() const {
        return static_cast<int>(std::count(audio->playedSounds.begin(), audio->playedSounds.end(),
                                           AudioManager::SoundEvent::QuestCompleted));
    }

    // Completion is stored twice, on the quest and on the tavern, and both must agree here. A
    // failed quest is recognised by one banner and a set notificationWasShown with both flags
    // still false and no completion sound.
    void ExpectOutcome(Outcome outcome) {
        const bool completed = outcome == Outcome::Completed;
        EXPECT_EQ(CurrentTavern().tavernQuest->questCompleted, completed);
        EXPECT_EQ(CurrentTavern().tavernQuestCompleted, completed);
        EXPECT_EQ(Banners(), outcome == Outcome::Open ? 0 : 1);
        EXPECT_EQ(CompletionSounds(), completed ? 1 : 0);
        EXPECT_EQ(quests->notificationWasShown, outcome != Outcome::Open);
    }

    // One confirmed turn as the turn resolution feeds it: the path, the kills, the damage the
    // monster took, the energy drain on the player, then the turn end with the player's health.
    struct Turn {
        // Three cards stay below the path limits of 5 and 9 used in the table, so a turn with
        // default values advances no path quest.
        int path = 3;
        int kills = 0;
        int damage = 0;
        int drained = 0;
        // Ten lies above the limits of the health quests, so a row has to name a lower value to
        // endanger one.
        int healthAtEnd = 10;
        bool takesExit = false;
    };
    // The order matters: the counters have to be fed before CheckAtTurnEnd looks at them, and the
    // per-turn ones may be cleared only after that check.
    void PlayTurn(const Turn& turn) {
        quests->OnTurnConfirmed(turn.path);
        for (int n = 0; n < turn.kills; ++n) {
            quests->OnMonsterKilled();
        }
        // The list belongs to one turn. Hits left from the turn before would otherwise still be on
        // the card that OnDamageRecorded gets.
        monster->damageRecievedThisTurn.clear();
        if (turn.damage > 0) {
            monster->damageRecievedThisTurn.emplace_back(turn.damage, card_test::DamageType::fire);
            quests->OnDamageRecorded(*monster);
        }
        if (turn.drained > 0) {
            quests->OnHealthLostFromEnergy(turn.drained, false);
        }
        // Set before the turn-end calls, because the stay-above quests are judged as completed
        // only on a turn that takes the exit.
        game->exitWasActivated = turn.takesExit;
        // The health is passed as an argument; player->health keeps its own value, which the depth
        // 3 rows set separately.
        quests->OnTurnEndHealth(turn.healthAtEnd);
        quests->CheckAtTurnEnd();
        // A turn that takes the exit ends the tavern, so the completion check replaces the reset
        // and still finds the counters of this last turn.
        if (turn.takesExit) {
            quests->CheckAtTavernCompletion();
        } else {
            quests->ResetQuestTracker();
        }
    }
    void PlayTurns(int count, const Turn& turn) {
        for (int n = 0; n < count; ++n) {
            PlayTurn(turn);
        }
    }

    TavernQuestController* quests = nullptr;
    AudioManager* audio = nullptr;
    // The card PlayTurn writes its hits on. It stays the same through all StartTavern calls of a
    // test, including its list of hits.
    Card* monster = nullptr;
};

// ResetQuestTracker clears what belongs to one turn, while SetupQuestTracker starts a tavern from
// scratch. Mixing them up would either lose progress each turn or carry it into the next tavern.
TEST_F(TavernQuestTest, SetupAndResetTouchTheirOwnCounters) {
    quests->amountOfMonstersKilled = 4;
    quests->lowestHealthAmount = 2;
    quests->bossSpawnedInDepth = 3;
    quests->amountOfTurnsTaken = 7;
    quests->notificationWasShown = true;
    quests->amountOfDamageDealtinATurn = 5;
    quests->amountOfMonstersKilledThisTurn = 2;
    quests->amountOfCardsSelectedThisTurn = 6;
    quests->amountOfHealthLostFromEnergyInOneTurn = 1;
    quests->amountOfHealthLostFromEnergy = 3;

    // The four per-turn counters drop to 0; kills, drained health and turns of the tavern keep
    // their 4, 3 and 7.
    quests->ResetQuestTracker();
    EXPECT_EQ(quests->amountOfDamageDealtinATurn, 0);
    EXPECT_EQ(quests->amountOfMonstersKilledThisTurn, 0);
    EXPECT_EQ(quests->amountOfCardsSelectedThisTurn, 0);
    EXPECT_EQ(quests->amountOfHealthLostFromEnergyInOneTurn, 0);
    EXPECT_EQ(quests->amountOfMonstersKilled, 4);
    EXPECT_EQ(quests->amountOfHealthLostFromEnergy, 3);
    EXPECT_EQ(quests->amountOfTurnsTaken, 7);

    quests->SetupQuestTracker();
    // The start values are read through the snapshot, which also shows that the quest flag is
    // written under its GameState name, questNotificationWasShown.
    GameState fresh;
    quests->WriteToGameState(fresh);
    EXPECT_EQ(fresh.amountOfMonstersKilled, 0);
    // The lowest health starts at 99, above any health used in these tests, so the first turn end
    // can lower it. A start of 0 would look like a player who had already dropped to 0.
    EXPECT_EQ(fresh.lowestHealthAmount, 99);
    EXPECT_EQ(fresh.bossSpawnedInDepth, 99);
    EXPECT_EQ(fresh.amountOfTurnsTaken, 0);
    EXPECT_EQ(fresh.amountOfHealthLostFromEnergy, 0);
    EXPECT_FALSE(fresh.questNotificationWasShown);
}

// Every quest type against scripted turns, deals, boss spawns, bonfire picks and the tavern's
// completion: its outcome, the banner and the completion sound.
TEST_F(TavernQuestTest, EachQuestAgainstScriptedPlay) {
    // play runs after StartTavern(type) and may hold expectations of its own for states halfway
    // through a row.
    struct Case {
        std::string name;
        QuestType type;
        std::function<void()> play;
        Outcome outcome;
    };
    // Many rows come in pairs around a limit, such as 3 x 3 = 9 kills against 2 x 3 = 6 for a
    // quest that needs 7. The lambdas capture by reference and are called only inside this test
    // body.
    const std::vector<Case> cases = {
        {"no quest", QuestType::None, [&] { PlayTurns(20, {.path = 9, .kills = 9, .damage = 9}); },
         Outcome::Open},
        {"7 kills over several turns", QuestType::Kill7MonstersInOneTavern,
         [&] { PlayTurns(3, {.kills = 3}); }, Outcome::Completed},
        {"6 kills", QuestType::Kill7MonstersInOneTavern, [&] { PlayTurns(2, {.kills = 3}); },
         Outcome::Open},
        {"10 kills", QuestType::Kill10MonstersInOneTavern, [&] { PlayTurns(5, {.kills = 2}); },
         Outcome::Completed},
        {"5 damage in one turn", QuestType::Deal5DamageInOneTurn, [&] { PlayTurn({.damage = 5}); },
         Outcome::Completed},
        {"4 damage a turn for many turns", QuestType::Deal5DamageInOneTurn,
         [&] { PlayTurns(4, {.damage = 4}); }, Outcome::Open},
        {"7 damage in one turn", QuestType::Deal7DamageInOneTurn,
         [&] {
             // Two turns of 6 make 12 in total and still do not count, since the quest looks at
             // one turn. The following 7 does.
             PlayTurns(2, {.damage = 6});
             PlayTurn({.damage = 7});
         },
         Outcome::Completed},
        {"2 kills then 1 kill", QuestType::Kill3MonsternsInOneTurn,
         [&] {
             // The kills add up to 3, but the reset between the turns leaves the second turn with
             // a count of 1.
             PlayTurn({.kills = 2});
             PlayTurn({.kills = 1});
         },
         Outcome::Open},
        {"3 kills in one turn", QuestType::Kill3MonsternsInOneTurn, [&] { PlayTurn({.kills = 3}); },
         Outcome::Completed},
        {"5 kills in one turn", QuestType::Kill5MonsternsInOneTurn,
         [&] {
             // Four kills leave the quest open, and they are cleared before the next turn, which
             // has to bring all 5 by itself.
             PlayTurn({.kills = 4});
             PlayTurn({.kills = 5});
         },
         Outcome::Completed},
        {"stay above 1 without the exit", QuestType::StayAbove1HealthInOneTavern,
         [&] { PlayTurns(10, {.healthAtEnd = 10}); }, Outcome::Open},
        {"stay above 1 to the exit", QuestType::StayAbove1HealthInOneTavern,
         [&] {
             // The lowest value stays 2 although the second turn ends at 9, and 2 is still above
             // 1. The result comes with the exit.
             PlayTurn({.healthAtEnd = 2});
             PlayTurn({.healthAtEnd = 9, .takesExit = true});
         },
         Outcome::Completed},
        {"down to 1", QuestType::StayAbove1HealthInOneTavern,
         [&] {
             // One is not above 1, so the quest fails. The second turn ends at 10 and takes the
             // exit, yet neither lifts the lowest value nor shows a second banner.
             PlayTurn({.healthAtEnd = 1});
             PlayTurn({.takesExit = true});
         },
         Outcome::Failed},
        {"lowest exactly 3", QuestType::StayAbove3HealthInOneTavern,
         [&] {
             // This limit is inclusive, unlike the one for 1 health: a lowest value of 3 passes
             // here and 2 fails.
             PlayTurn({.healthAtEnd = 3});
             PlayTurn({.takesExit = true});
         },
         Outcome::Completed},
        {"down to 2", QuestType::StayAbove3HealthInOneTavern, [&] { PlayTurn({.healthAtEnd = 2}); },
         Outcome::Failed},
        {"negative health counts as 0", QuestType::StayAbove3HealthInOneTavern,
         [&] {
             // The stored value is clamped, so -4 becomes 0. The failure shows at the end of this
             // turn, without waiting for the exit.
             PlayTurn({.healthAtEnd = -4});
             EXPECT_EQ(quests->lowestHealthAmount, 0);
         },
         Outcome::Failed},
        {"boss in cycle 2", QuestType::SpawnBossBeforeDepth2,
         [&] {
             // The limit includes its own number when compared with game->cycle: cycle 2 passes
             // for depth 2, and cycle 3 is the first to fail.
             game->cycle = 2;
             quests->CheckAtBossSpawn();
         },
         Outcome::Completed},
        {"boss in cycle 3", QuestType::SpawnBossBeforeDepth2,
         [&] {
             game->cycle = 3;
             quests->CheckAtBossSpawn();
         },
         Outcome::Failed},
        {"boss in cycle 3, depth 3", QuestType::SpawnBossBeforeDepth3,
         [&] {
             game->cycle = 3;
             quests->CheckAtBossSpawn();
         },
         Outcome::Completed},
        {"boss in cycle 4, depth 3", QuestType::SpawnBossBeforeDepth3,
         [&] {
             game->cycle = 4;
             quests->CheckAtBossSpawn();
         },
         Outcome::Failed},
        {"left before the boss", QuestType::SpawnBossBeforeDepth3,
         [&] { PlayTurn({.takesExit = true}); }, Outcome::Open},
        {"paths of 8", QuestType::SelectAllCardsInOneTurn, [&] { PlayTurns(5, {.path = 8}); },
         Outcome::Open},
        {"a path of 9", QuestType::SelectAllCardsInOneTurn,
         [&] {
             // Eight cards leave the quest open; the second turn shows that an earlier miss does
             // not spoil it.
             PlayTurn({.path = 8});
             PlayTurn({.path = 9});
         },
         Outcome::Completed},
        {"three paths of 5 or more", QuestType::Select5Cards3Times,
         [&] {
             // Paths of 4 do not count. The paths of 5, 9 and 6 count once each, and that tally
             // has to survive the reset after each turn.
             PlayTurns(4, {.path = 4});
             PlayTurn({.path = 5});
             PlayTurn({.path = 9});
             PlayTurn({.path = 6});
         },
         Outcome::Completed},
        {"two paths of 5", QuestType::Select5Cards3Times, [&] { PlayTurns(2, {.path = 5}); },
         Outcome::Open},
        {"3 health drained in one turn", QuestType::Lose3HealthFromEnergyInOneTurn,
         [&] { PlayTurn({.drained = 3}); }, Outcome::Completed},
        {"2 drained each turn", QuestType::Lose3HealthFromEnergyInOneTurn,
         [&] { PlayTurns(3, {.drained = 2}); }, Outcome::Open},
        {"7 drained over the tavern, seen at a deal", QuestType::Lose7HealthFromEnergyInOneTavern,
         [&] {
             // Three turns of 2 drain 6, so the first deal check finds the quest open. One more
             // makes 7, and the total is kept across the per-turn resets.
             PlayTurns(3, {.drained = 2});
             quests->CheckAtDealEnd(1);
             EXPECT_FALSE(quests->notificationWasShown);
             PlayTurn({.drained = 1});
             quests->CheckAtDealEnd(1);
         },
         Outcome::Completed},
        {"7 drained, seen at the completion", QuestType::Lose7HealthFromEnergyInOneTavern,
         [&] { PlayTurn({.drained = 7, .takesExit = true}); }, Outcome::Completed},
        {"a revoked heal does not count", QuestType::Heal10HealthInOneTavern,
         [&] {
             // The second argument marks a heal as revoked, which takes its amount off again: 10 -
             // 10 + 9 = 9, one short of the goal.
             quests->OnPlayerHealed(10, false);
             quests->OnPlayerHealed(10, true);
             quests->OnPlayerHealed(9, false);
             quests->CheckAtDealEnd(2);
             EXPECT_EQ(quests->amountOfHealthHealed, 9);
         },
         Outcome::Open},
        {"10 healed", QuestType::Heal10HealthInOneTavern,
         [&] {
             // Heals are added up over the tavern, 6 + 4 = 10, and the quest is looked at when the
             // deal ends.
             quests->OnPlayerHealed(6, false);
             quests->OnPlayerHealed(4, false);
             quests->CheckAtDealEnd(2);
         },
         Outcome::Completed},
        {"one bonfire card", QuestType::Select1BonfireCardInOneTavern,
         [&] { quests->OnBonfireCardSelected(); }, Outcome::Completed},
        {"one of two bonfire cards", QuestType::Select2BonfireCardInOneTavern,
         [&] { quests->OnBonfireCardSelected(); }, Outcome::Open},
        {"two bonfire cards", QuestType::Select2BonfireCardInOneTavern,
         [&] {
             quests->OnBonfireCardSelected();
             quests->OnBonfireCardSelected();
         },
         Outcome::Completed},
        {"depth 3 with 4 energy", QuestType::StartDepth3WithLessThan5Energy,
         [&] {
             // Four energy would pass, but a deal with argument 3 is not judged yet. The judgement
             // falls at the deal with argument 4.
             player->energy = 4;
             quests->CheckAtDealEnd(3);
             EXPECT_FALSE(quests->notificationWasShown);
             quests->CheckAtDealEnd(4);
         },
         Outcome::Completed},
        {"depth 3 with 5 energy", QuestType::StartDepth3WithLessThan5Energy,
         [&] {
             // Five is not less than 5, so the first deal fails the quest. Dropping to 1 energy
             // afterwards must not turn that into a completion.
             player->energy = 5;
             quests->CheckAtDealEnd(4);
             player->energy = 1;
             quests->CheckAtDealEnd(4);
         },
         Outcome::Failed},
        {"tavern ends before depth 3", QuestType::StartDepth3WithLessThan5Health,
         [&] {
             // One health would meet the condition, but this deal comes too early. Leaving the
             // tavern then keeps the quest open instead of failing it.
             player->health = 1;
             quests->CheckAtDealEnd(2);
             PlayTurn({.takesExit = true});
         },
         Outcome::Open},
        {"depth 3 with 5 health", QuestType::StartDepth3WithLessThan5Health,
         [&] {
             player->health = 5;
             quests->CheckAtDealEnd(4);
         },
         Outcome::Failed},
        {"depth 3 with 4 health", QuestType::StartDepth3WithLessThan5Health,
         [&] {
             player->health = 4;
             quests->CheckAtDealEnd(4);
         },
         Outcome::Completed},
        {"14 turns", QuestType::CompleteATavernInLessThan15Turns,
         [&] {
             // The turn with the exit counts too: 13 + 1 = 14 turns, which is below 15.
             PlayTurns(13, {});
             PlayTurn({.takesExit = true});
         },
         Outcome::Completed},
        {"15 turns", QuestType::CompleteATavernInLessThan15Turns,
         [&] {
             // 14 + 1 = 15 turns, which is no longer below 15.
             PlayTurns(14, {});
             PlayTurn({.takesExit = true});
         },
         Outcome::Failed},
        {"19 turns", QuestType::CompleteATavernInLessThan20Turns,
         [&] {
             PlayTurns(18, {});
             PlayTurn({.takesExit = true});
         },
         Outcome::Completed},
        {"20 turns", QuestType::CompleteATavernInLessThan20Turns,
         [&] {
             // 19 + 1 = 20 turns reach the limit and fail, while the row before stops at 18 + 1 =
             // 19.
             PlayTurns(19, {});
             PlayTurn({.takesExit = true});
         },
         Outcome::Failed},
    };
    // One fixture serves the whole table, so the rows depend on StartTavern for a fresh state, and
    // the trace names the row that failed.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        StartTavern(row.type);
        row.play();
        ExpectOutcome(row.outcome);
    }
}

// The counter holds the largest figure of a single enemy. Monster 4 and obstacle 3 would make 7 if
// added, and the ally's 9 is larger than both, yet the counter has to stay at 4.
TEST_F(TavernQuestTest, DamageCounterKeepsTheHighestOfOneEnemy) {
    StartTavern(QuestType::Deal7DamageInOneTurn);
    Card* obstacle = AddCard(CardClass::Obstacle, 1, 0);
    Card* ally = AddCard(CardClass::Ally, 2, 0);
    monster->damageRecievedThisTurn.emplace_back(4, card_test::DamageType::physical);
    quests->OnDamageRecorded(*monster);
    obstacle->damageRecievedThisTurn.emplace_back(3, card_test::DamageType::physical);
    quests->OnDamageRecorded(*obstacle);
    ally->damageRecievedThisTurn.emplace_back(9, card_test::DamageType::physical);
    quests->OnDamageRecorded(*ally);
    EXPECT_EQ(quests->amountOfDamageDealtinATurn, 4);

    // StartTavern does not touch the monster's hits, so its 4 damage is still recorded on it. The
    // counter stays 0 because the current quest does not ask for damage.
    StartTavern(QuestType::Kill7MonstersInOneTavern);
    quests->OnDamageRecorded(*monster);
    EXPECT_EQ(quests->amountOfDamageDealtinATurn, 0) << "only fed while a damage quest runs";
}

// The tavern-wide turn and kill counters move only when the current quest needs them, so their
// value says nothing while another quest runs.
TEST_F(TavernQuestTest, TurnCountersAreFedOnlyForTheirQuestAndNotInTheTutorial) {
    StartTavern(QuestType::Kill3MonsternsInOneTurn);
    PlayTurn({.path = 9, .kills = 2});
    EXPECT_EQ(quests->amountOfTurnsTaken, 0);
    EXPECT_EQ(quests->amountOfMonstersKilled, 0);
    // PlayTurn ended with a reset that cleared its 2 kills, so this single kill must give 1 and
    // not 3.
    quests->OnMonsterKilled();
    EXPECT_EQ(quests->amountOfMonstersKilledThisTurn, 1) << "counted whatever the quest";

    StartTavern(QuestType::CompleteATavernInLessThan15Turns);
    // The quest is one that counts turns, so only the tutorial flag can keep the counter at 0
    // here.
    game->isTutorial = true;
    PlayTurns(3, {});
    EXPECT_EQ(quests->amountOfTurnsTaken, 0);
    game->isTutorial = false;
    PlayTurns(3, {});
    EXPECT_EQ(quests->amountOfTurnsTaken, 3);
    EXPECT_FALSE(quests->notificationWasShown) << "no check before the tavern is completed";
}

// One banner per tavern: a later outcome changes the flag but shows nothing; a completed quest
// is never evaluated again.
TEST_F(TavernQuestTest, OnlyTheFirstOutcomeIsAnnounced) {
    StartTavern(QuestType::SpawnBossBeforeDepth2);
    // Cycle 3 is too late for this quest, so the fail banner uses up the tavern's one
    // announcement.
    game->cycle = 3;
    quests->CheckAtBossSpawn();
    // With cycle 2 the same check succeeds and sets the quest's flag. The banner was already
    // shown, so neither the tavern's flag nor the sound follows.
    game->cycle = 2;
    quests->CheckIfQuestComplete();
    EXPECT_TRUE(CurrentTavern().tavernQuest->questCompleted);
    EXPECT_FALSE(CurrentTavern().tavernQuestCompleted) << "set only by a completion banner";
    EXPECT_EQ(Banners(), 1);
    EXPECT_EQ(CompletionSounds(), 0);

    // Cycle 5 would fail the quest if it were judged again; the flag staying true shows that it is
    // not.
    game->cycle = 5;
    quests->CheckIfQuestComplete();
    EXPECT_TRUE(CurrentTavern().tavernQuest->questCompleted);
}

TEST_F(TavernQuestTest, StayAboveBannerIsShownAtTheCompletionWhenStillDue) {
    StartTavern(QuestType::StayAbove3HealthInOneTavern);
    // Sets the state of a quest that is completed but not yet announced. CheckAtTavernCompletion
    // has to show the banner then, and a second call must not add another.
    CurrentTavern().tavernQuest->questCompleted = true;
    quests->CheckAtTavernCompletion();
    EXPECT_EQ(Banners(), 1);
    EXPECT_TRUE(CurrentTavern().tavernQuestCompleted);
    quests->CheckAtTavernCompletion();
    EXPECT_EQ(Banners(), 1);
}

// Steps through the banner's life of about 4 seconds: the slide from y 700 to 0, the wait, and the
// return to the pool.
TEST_F(TavernQuestTest, BannerSlidesInWaitsAndLeaves) {
    StartTavern(QuestType::Select1BonfireCardInOneTavern);
    quests->OnBonfireCardSelected();
    auto& pool = platform::ObjectPool::Get("Game");
    ASSERT_EQ(pool.CountSpawned("TavernQuestNotification"), 1);
    auto* banner = dynamic_cast<TavernQuestNotificationController*>(
        platform::SceneManager::Get().sceneRoot().FindChild("TavernQuestNotification"));
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isDone);
    EXPECT_FALSE(banner->questText.empty());
    EXPECT_NE(banner->questDescText.find("Take a card at the bonfire"), std::string::npos);
    // Read before time advances, so this is the position the slide starts from.
    EXPECT_FLOAT_EQ(banner->localPosition.y, 700);

    h.Advance(0.55);
    EXPECT_NEAR(banner->localPosition.y, 0, 0.01);
    EXPECT_EQ(banner->playedAnimation, "questCompleteAnimation");
    // The clock now stands at 0.55 + 3.0 = 3.55 s, and the banner must still be there. The next
    // step brings it to 4.15 s, past its end.
    h.Advance(3.0);
    EXPECT_FALSE(banner->isDone);
    h.Advance(0.6);
    EXPECT_TRUE(banner->isDone);
    EXPECT_EQ(pool.CountSpawned("TavernQuestNotification"), 0);
}

TEST_F(TavernQuestTest, FailBannerHasItsOwnHeadlineAndNoAnimation) {
    StartTavern(QuestType::StayAbove3HealthInOneTavern);
    PlayTurn({.healthAtEnd = 2});
    auto* failed = dynamic_cast<TavernQuestNotificationController*>(
        platform::SceneManager::Get().sceneRoot().FindChild("TavernQuestNotification"));
    ASSERT_NE(failed, nullptr);
    // The headline is copied because the pool may hand the same object out again for the second
    // banner, which would overwrite the text behind this pointer.
    const std::string failHeadline = failed->questText;
    // Five seconds cover the whole life of a banner, so an animation starting late would be
    // noticed as well.
    h.Advance(5);
    EXPECT_TRUE(failed->playedAnimation.empty());

    StartTavern(QuestType::StayAbove3HealthInOneTavern);
    PlayTurn({.healthAtEnd = 3, .takesExit = true});
    auto* completed = dynamic_cast<TavernQuestNotificationController*>(
        platform::SceneManager::Get().sceneRoot().FindChild("TavernQuestNotification"));
    ASSERT_NE(completed, nullptr);
    EXPECT_NE(completed->questText, failHeadline);
}

// Each counter gets a different number, so two fields swapped while writing or reading would make
// the comparison fail.
TEST_F(TavernQuestTest, CountersSurviveTheRunSnapshot) {
    quests->amountOfMonstersKilled = 1;
    quests->amountOfDamageDealtinATurn = 2;
    quests->lowestHealthAmount = 3;
    quests->amountOfMonstersKilledThisTurn = 4;
    quests->bossSpawnedInDepth = 5;
    quests->amountOfCardsSelectedThisTurn = 6;
    quests->amountOf5CardsSelectedInOneTurn = 7;
    quests->amountOfHealthLostFromEnergyInOneTurn = 8;
    quests->amountOfHealthLostFromEnergy = 9;
    quests->amountOfHealthHealed = 10;
    quests->amountOfBonfireCardsSelected = 11;
    quests->amountOfTurnsTaken = 12;
    quests->notificationWasShown = true;
    GameState state;
    quests->WriteToGameState(state);
    // The state passes through JSON and not just through memory, so a field missing from the
    // conversion is lost and shows up below.
    const nlohmann::json json = state;
    EXPECT_EQ(json.at("amountOfDamageDealtinATurn"), 2);
    EXPECT_EQ(json.at("questNotificationWasShown"), true);

    // A second controller takes the values, so nothing can be left over from the one that wrote
    // them.
    TavernQuestController* resumed = game->CreateChild<TavernQuestController>();
    resumed->ReadFromGameState(json.get<GameState>());
    GameState again;
    resumed->WriteToGameState(again);
    EXPECT_EQ(again, state);
}

TEST_F(TavernQuestTest, ABannerTakenBackFromThePoolPlaysNoEarlierAnimation) {
    StartTavern(QuestType::Select1BonfireCardInOneTavern);
    quests->OnBonfireCardSelected();
    // Lets the completion banner run out after it has played its animation, so that the pool has a
    // used object to give back.
    h.Advance(5);
    ASSERT_EQ(Banners(), 0);

    StartTavern(QuestType::StayAbove3HealthInOneTavern);
    PlayTurn({.healthAtEnd = 2});
    auto* failed = dynamic_cast<TavernQuestNotificationController*>(
        platform::SceneManager::Get().sceneRoot().FindChild("TavernQuestNotification"));
    ASSERT_NE(failed, nullptr);
    // One second is beyond the slide, the point at which a completion banner has its animation
    // set. A name left from the earlier use would show here.
    h.Advance(1);
    EXPECT_TRUE(failed->playedAnimation.empty()) << failed->playedAnimation;
}

}  // namespace
