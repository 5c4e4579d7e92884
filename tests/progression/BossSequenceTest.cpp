/*
 * Plays the scenes that the tavern characters perform around a boss: its arrival, its split or
 * defeat, and the barkeeper's reaction when a tavern ends. How a death is classified and which
 * slimes a split yields are checked through static calls; the scenes run on a stored game that the
 * fixture resumes and steps until the board is dealt. Each scene is a routine started on the
 * characters, and game time moves only when the harness advances it. Music fades over time, so the
 * moments at which volumes are read are part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../run/StoredRun.h"
#include "board/BoardController.h"
#include "board/Card.h"
#include "data/CardAbility.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "data/TavernTrait.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "progression/GnomiAnimationController.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/GameController.h"
#include "shell/AudioManager.h"
#include "support/Harness.h"

namespace {

using testing_support::Harness;
using Boss = Tavern::TavernBossName;
using CardName = Card::CardName;
using Kind = TavernCharacterAnimationController::BossDefeatKind;
using Mode = GameController::GameMode;
using Music = AudioManager::MusicEvent;
using Reaction = GnomiAnimationController::AnimationType;

// The volume of a playing piece; -1 when it does not play.
float VolumeOf(const AudioManager& audio, Music music) {
    for (const auto& [playing, volume] : audio.playingMusic) {
        if (playing == music) {
            return volume;
        }
    }
    // Below every real volume, so a piece that plays silently at 0 can be told from one that does
    // not play. The tests use this by asking for at least 0 or for less than 0.
    return -1;
}

TEST(BossDefeatKindTest, EachDeathIsClassifiedByNameShockAndWhatIsLeft) {
    struct Case {
        const char* name;
        CardName card;
        bool shocked;
        bool bossWasKilled;
        Kind kind;
    };
    // Shock only matters for a big slime, where it prevents the split. For a small slime the
    // answer depends on whether the boss counts as killed, that is, whether others are still left.
    const Case cases[] = {
        {"UnshockedBigSlimeSplits", CardName::BigSlime2, false, false, Kind::split},
        {"ShockedBigSlimeIsFinal", CardName::BigSlime1, true, true, Kind::final},
        {"SmallSlimeWithOthersLeft", CardName::SmallSlime3, false, false, Kind::slimeLeft},
        {"LastSmallSlimeIsFinal", CardName::SmallSlime3, false, true, Kind::final},
        {"ShockedSmallSlimeWithOthersLeft", CardName::SmallSlime1, true, false, Kind::slimeLeft},
        {"AnyOtherBossIsFinal", CardName::GoblinKing1, false, true, Kind::final},
    };
    // A card is a scene object, so it needs a loaded scene to live in; an empty one is enough, as
    // only its name and shock are read.
    Harness h;
    h.LoadScene(testing_support::kEmptyScene);
    auto* card = platform::SceneManager::Get().sceneRoot().CreateChild<Card>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both fields are written for each case, so nothing carries over on the shared card.
        card->cardName = c.card;
        card->isShocked = c.shocked;
        EXPECT_EQ(TavernCharacterAnimationController::ClassifyBossDefeat(*card, c.bossWasKilled),
                  c.kind);
    }
}

TEST(BigSlimeSplitTest, TheSeedGivesTheSameDistinctSlimesEveryTime) {
    const auto first = TavernCharacterAnimationController::SplitSlimeNames(14, 3);
    EXPECT_EQ(first, TavernCharacterAnimationController::SplitSlimeNames(14, 3))
        << "a replay of the same tavern splits the same";
    ASSERT_EQ(first.size(), 3u);
    // A set drops repeats, so a size of 3 means that all three names differ.
    EXPECT_EQ(std::set<CardName>(first.begin(), first.end()).size(), 3u);
    // More pieces than small slimes: each of the six once, nothing more.
    const auto all = TavernCharacterAnimationController::SplitSlimeNames(14, 9);
    EXPECT_EQ(all.size(), 6u);
    EXPECT_EQ(std::set<CardName>(all.begin(), all.end()).size(), 6u);
    // Compares only as many names as the shorter list has: the split into three must be the
    // beginning of the split into nine.
    EXPECT_TRUE(std::equal(first.begin(), first.end(), all.begin()))
        << "the first draws do not depend on the number of pieces";
    // Guards against a split that ignores its seed. One other seed could give the same three names
    // by chance, so any difference among ten is enough.
    bool someSeedDiffers = false;
    for (int seed = 0; seed < 10 && !someSeedDiffers; ++seed) {
        someSeedDiffers = TavernCharacterAnimationController::SplitSlimeNames(seed, 3) != first;
    }
    EXPECT_TRUE(someSeedDiffers);
}

// A dealt first tavern of a stored normal run.
class BossSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = stored_run::StartStoredTavernPastItsQuest(h, 21);
        ASSERT_NE(game, nullptr);
        // The wait is bounded, and the assertion after it reports a deal that never finished.
        for (int frame = 0; frame < 3000 && !(game->canTap && game->boardController &&
                                              game->boardController->dealCounter >= 1);
             ++frame) {
            h.StepFrames(1);
        }
        ASSERT_TRUE(game->canTap);
        progress = PersistentDataManager::Instance();
        characters = game->tavernCharacterAnimationController;
        audio = AudioManager::Instance();
        ASSERT_NE(characters, nullptr);
        ASSERT_NE(audio, nullptr);
    }

    // Returns a reference into the saved progress, so a test can change the boss or trait in
    // place. If no tavern has the current name the first one is used, which requires the list not
    // to be empty.
    Tavern& CurrentTavern() {
        for (Tavern& tavern : progress->currentTaverns->taverns) {
            if (tavern.tavernName == progress->currentTaverns->currentTavernName) {
                return tavern;
            }
        }
        return progress->currentTaverns->taverns.front();
    }

    // Runs the routine on the characters until it ends.
    void Play(platform::Routine routine, double limit = 30) {
        const platform::RoutineHandle handle = characters->StartRoutine(std::move(routine));
        for (double t = 0; t < limit && handle.IsRunning(); t += 0.1) {
            h.Advance(0.1);
        }
        ASSERT_FALSE(handle.IsRunning());
    }

    DeckData BossEntry(CardName name) {
        std::optional<CardData> card =
            GameDataManager::Instance()->GetCardDataFromCardDatabaseByCardName(name);
        EXPECT_TRUE(card.has_value());
        DeckData entry;
        // A placeholder that must not survive the spawn, where the board gives the card its own
        // next id.
        entry.cardID = 4242;
        entry.currentCardData = *card;
        entry.originalCardData = *card;
        return entry;
    }

    Harness h;
    GameController* game = nullptr;
    PersistentDataManager* progress = nullptr;
    TavernCharacterAnimationController* characters = nullptr;
    AudioManager* audio = nullptr;
};

// The theme falls silent under the family's cue while the card arrives, then comes back to the
// volume it had; the card joins the draw pile with the board's next id.
struct SpawnCase {
    const char* name;
    Mode mode;
    Boss boss;
    CardName card;
    Music theme;
    Music cue;
    // Whether the boss throws the card: if so it is not yet visible 1.35 seconds into the arrival,
    // but it is by 2.05 seconds.
    bool throwsTheCard;
};

class BossSpawnTest : public BossSequenceTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(BossSpawnTest, TheThemeIsDuckedUnderTheCueAndTheCardJoinsTheDrawPile) {
    const SpawnCase& c = GetParam();
    progress->currentGameMode = c.mode;
    CurrentTavern().tavernBossName = c.boss;
    audio->PlayMusicEvent(c.theme, true);
    audio->ChangeVolumeForMusicEvent(c.theme, 0.8f);
    // The theme reaches its volume over a second before the boss comes.
    h.Advance(1.1);
    // Deck size and next id are noted before the routine starts, since the arrival changes both.
    const std::size_t deckBefore = game->deck.size();
    const std::int32_t nextId = game->boardController->id;
    const platform::RoutineHandle spawn =
        characters->StartRoutine(characters->CoBossSpawnAnimation(BossEntry(c.card)));

    // The checks follow one running clock, at 1.05, 1.35 and 2.05 seconds after the start, with
    // the picture at 2.95. Changing one of the steps moves all later checks.
    h.Advance(1.05);
    EXPECT_LT(VolumeOf(*audio, c.theme), 0.8f) << "ducking once the view shows the tavern";
    EXPECT_GE(VolumeOf(*audio, c.cue), 0) << "the family's cue plays";
    // The card shows up in front of the characters at once, or after the boss's throw.
    h.Advance(0.3);
    platform::SceneObject* anchor = characters->animationUIAnchor;
    // Counts the children that really are cards, as other objects may hang on the same anchor; the
    // cast gives null for those.
    const auto shownCards = [anchor] {
        return std::count_if(anchor->children().begin(), anchor->children().end(),
                             [](const auto& child) { return dynamic_cast<Card*>(child.get()); });
    };
    EXPECT_EQ(shownCards(), c.throwsTheCard ? 0 : 1);
    h.Advance(0.7);
    EXPECT_EQ(shownCards(), 1);
    EXPECT_NEAR(VolumeOf(*audio, c.theme), 0, 1e-3) << "ducked once its fade is done";
    h.Advance(0.9);
    h.app().RenderNow();
    EXPECT_TRUE(h.app().SaveScreenshot(
        (Harness::OutputFolder() / (std::string("boss-arrival-") + c.name + ".png")).string()));

    // Lets the rest of the arrival play out, for at most 20 seconds, before the lasting results
    // are read.
    for (int n = 0; n < 200 && spawn.IsRunning(); ++n) {
        h.Advance(0.1);
    }
    ASSERT_FALSE(spawn.IsRunning());
    EXPECT_FLOAT_EQ(VolumeOf(*audio, c.theme), 0.8f) << "the theme's own volume comes back";
    ASSERT_EQ(game->deck.size(), deckBefore + 1);
    const DeckData& boss = game->deck.back();
    EXPECT_EQ(boss.currentCardData.cardName, c.card);
    EXPECT_EQ(boss.cardID, nextId) << "the caller's id is replaced by the board's next";
    EXPECT_EQ(boss.currentCardData.cardID, nextId);
    // Exactly one id is used up, so the next card cannot share the boss's.
    EXPECT_EQ(game->boardController->id, nextId + 1);
    EXPECT_EQ(shownCards(), 0) << "the card flew to the draw pile";
}

// The two cases differ in mode, theme and cue, and cover both ways of bringing the card in, with
// and without a throw.
INSTANTIATE_TEST_SUITE_P(
    Families, BossSpawnTest,
    ::testing::Values(SpawnCase{"GoblinKingNormal", Mode::normal, Boss::GoblinKing,
                                CardName::GoblinKing1, Music::GameTheme, Music::BossCueGoblinQueen,
                                false},
                      SpawnCase{"SleepySlimeWeekly", Mode::weekly, Boss::SleepySlime,
                                CardName::SleepySlime, Music::GameTheme1, Music::BossCueHoerni,
                                true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BossSequenceTest, AnUnshockedBigSlimeSplitsIntoSeededHalfHealthSlimesWithNewIds) {
    Tavern& tavern = CurrentTavern();
    tavern.tavernBossName = Boss::BigSlime;
    TavernTrait trait;
    trait.tavernTraitType = static_cast<TavernTrait::TavernTraitType>(12);
    tavern.tavernTrait = trait;
    progress->currentTaverns->currentTavernLevel = 2;
    // Trait type 12 and tavern level 2 give the seed 14. Asserting it here separates a wrong seed
    // from a wrong choice of slimes further down.
    ASSERT_EQ(TavernCharacterAnimationController::SplitSeed(), 14);
    const auto expected = TavernCharacterAnimationController::SplitSlimeNames(14, 3);

    Card* boss = platform::ObjectPool::Get("Game").Spawn<Card>("Card", game->CardAnchor);
    ASSERT_NE(boss, nullptr);
    CardData data =
        *GameDataManager::Instance()->GetCardDataFromCardDatabaseByCardName(CardName::BigSlime1);
    // An odd number on purpose: 9 / 2 shows that halving rounds down to 4.
    data.health = 9;
    data.maxHealth = 9;
    CardAbility split;
    split.abilityActionType = CardAbility::AbilityActionType::Split;
    // The amount on the ability decides the number of pieces, hence the three slimes expected in
    // the deck.
    split.abilityActionAmount = 3;
    data.cardAbilities = std::vector<CardAbility>{split};
    boss->StartRoutine(boss->CoSetup(data, false, false));
    h.StepFrames(2);
    // Written again once the setup has had two frames to run, so that the split works from these
    // numbers whatever the setup made of the card.
    boss->originalCardData = data;
    boss->cardAbilities = data.cardAbilities;
    // Together with a big slime that is not shocked, this makes the death a split and not a final
    // defeat.
    game->bossWasKilled = false;
    const std::size_t deckBefore = game->deck.size();
    const std::int32_t firstId = game->boardController->id;
    audio->PlayMusicEvent(Music::GameTheme, true);

    Play(characters->CoBossDefeatAnimation(boss));

    ASSERT_EQ(game->deck.size(), deckBefore + 3);
    for (std::size_t n = 0; n < 3; ++n) {
        // The new slimes are appended, so they start at the old deck size, in the order of the
        // names drawn.
        const DeckData& slime = game->deck[deckBefore + n];
        SCOPED_TRACE(n);
        EXPECT_EQ(slime.currentCardData.cardName, expected[n]);
        EXPECT_EQ(slime.currentCardData.health, 4) << "half of 9, rounded down";
        EXPECT_EQ(slime.currentCardData.maxHealth, 4);
        // The ids run on without a gap: with a first id of 50 the slimes would get 50, 51 and 52.
        EXPECT_EQ(slime.cardID, firstId + static_cast<std::int32_t>(n));
        EXPECT_EQ(slime.currentCardData.cardID, slime.cardID);
    }
    EXPECT_LT(VolumeOf(*audio, Music::BossDefeated), 0) << "a split plays no defeat music";
    EXPECT_EQ(characters->currentBarkeeperAnimation.Get(), nullptr) << "and brings no barkeeper";
}

// Volume changes fade over a second, so each level is read once its fade is done.
TEST_F(BossSequenceTest, TheDefeatMusicLowersTheThemeForFiveSeconds) {
    audio->PlayMusicEvent(Music::GameTheme, true);
    audio->ChangeVolumeForMusicEvent(Music::GameTheme, 0.6f);
    h.Advance(1.1);
    const platform::RoutineHandle music =
        characters->StartRoutine(characters->CoPlayBossDefeateMusic());
    // One frame is enough for the defeat music to be playing; the theme still needs its second to
    // fade down.
    h.StepFrames(1);
    EXPECT_GE(VolumeOf(*audio, Music::BossDefeated), 0);
    h.Advance(1.1);
    EXPECT_NEAR(VolumeOf(*audio, Music::GameTheme), 0.3f, 1e-3);
    // About 4.8 seconds in, the theme is still at half its volume, 0.3 of 0.6.
    h.Advance(3.7);
    EXPECT_NEAR(VolumeOf(*audio, Music::GameTheme), 0.3f, 1e-3);
    // About 6.1 seconds in, the five lowered seconds and the fade back of one second are both
    // over.
    h.Advance(1.3);
    EXPECT_NEAR(VolumeOf(*audio, Music::GameTheme), 0.6f, 1e-3);
    h.StepFrames(2);
    EXPECT_FALSE(music.IsRunning());
}

TEST_F(BossSequenceTest, AFinalDefeatBringsTheBarkeeperAndTheBossStepsBack) {
    CurrentTavern().tavernBossName = Boss::GoblinKing;
    Card* boss = platform::ObjectPool::Get("Game").Spawn<Card>("Card", game->CardAnchor);
    ASSERT_NE(boss, nullptr);
    boss->StartRoutine(
        boss->CoSetup(BossEntry(CardName::GoblinKing1).originalCardData, false, false));
    h.StepFrames(2);
    // With this set a goblin king's death is final, which is the kind that brings the barkeeper.
    game->bossWasKilled = true;
    audio->PlayMusicEvent(Music::GameTheme, true);
    Play(characters->CoBossDefeatAnimation(boss));
    platform::SkeletonAnimation* barkeeper = characters->currentBarkeeperAnimation.Get();
    ASSERT_NE(barkeeper, nullptr);
    EXPECT_EQ(barkeeper->sortingOrder, 9);
    EXPECT_NEAR(barkeeper->localPosition.x, 0, 0.01f);
    platform::SkeletonAnimation* figure = characters->currentBossAnimation.Get();
    ASSERT_NE(figure, nullptr);
    // The boss ends on a lower sorting order than the barkeeper, 7 against 9, and moves to x =
    // -360 while the barkeeper takes the middle.
    EXPECT_EQ(figure->sortingOrder, 7);
    EXPECT_NEAR(figure->localPosition.x, -360, 0.01f);
    // The figure is dimmed to 150 of 255. The tolerance is about half of one such step, so 149 or
    // 151 would already fail.
    EXPECT_NEAR(figure->color().r, 150.0f / 255.0f, 0.002f);
    // The sequence is over by now, so the proof that the music started comes from the audio log
    // and not from the current volumes.
    const auto& played = platform::Audio::Get().recording()->log;
    EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](const std::string& line) {
        return line.find("BossDefeated") != std::string::npos;
    })) << "the defeat music was played";
}

// The barkeeper's reaction to the end of a tavern, and its length.
TEST_F(BossSequenceTest, TheBarkeeperIsAngryAtAWonTavernAndLaughsAtALostRun) {
    // Without a barkeeper the reaction ends a frame later.
    const platform::RoutineHandle none =
        characters->StartRoutine(characters->CoGameOverAnimation(true));
    h.StepFrames(2);
    EXPECT_FALSE(none.IsRunning());

    game->bossWasKilled = true;
    // The lambda spawns the boss and steps two frames for its setup before the defeat routine is
    // created, since an argument is evaluated before the call. This final defeat is what puts a
    // barkeeper into the scene.
    Play(characters->CoBossDefeatAnimation([&] {
        Card* boss = platform::ObjectPool::Get("Game").Spawn<Card>("Card", game->CardAnchor);
        boss->StartRoutine(
            boss->CoSetup(BossEntry(CardName::GoblinKing1).originalCardData, false, false));
        h.StepFrames(2);
        return boss;
    }()));
    // The reactions belong to a child of the barkeeper's figure; the loop keeps the first child of
    // that type and ignores the rest.
    GnomiAnimationController* reactions = nullptr;
    for (const auto& child : characters->currentBarkeeperAnimation.Get()->children()) {
        reactions = reactions ? reactions : dynamic_cast<GnomiAnimationController*>(child.get());
    }
    ASSERT_NE(reactions, nullptr);
    struct Case {
        bool isWon;
        Reaction reaction;
        double seconds;
    };
    for (const Case c : {Case{true, Reaction::Anger, 3.5}, Case{false, Reaction::Happy, 2.5}}) {
        SCOPED_TRACE(c.isWon ? "won" : "lost");
        const platform::RoutineHandle end =
            characters->StartRoutine(characters->CoGameOverAnimation(c.isWon));
        h.StepFrames(2);
        EXPECT_EQ(reactions->currentAnimation, c.reaction);
        // The length is bracketed: still running 0.1 seconds before the expected end and finished
        // 0.1 seconds after it, so about 3.4 and 3.6 seconds for the angry reaction.
        h.Advance(c.seconds - 0.1);
        EXPECT_TRUE(end.IsRunning());
        EXPECT_EQ(reactions->currentAnimation, c.reaction);
        h.Advance(0.2);
        EXPECT_FALSE(end.IsRunning());
        // Falling back to idle also means that the second case starts from the same state as the
        // first.
        EXPECT_EQ(reactions->currentAnimation, Reaction::Idle);
    }
}

}  // namespace
