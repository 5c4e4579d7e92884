/*
 * Checks which cards glow for a selected path and when the activation sound plays. A test picks
 * the tavern's treasure event, places cards and then calls Highlight, which runs the controller's
 * routine for one path and returns how many activation sounds that run added. The glow stays on
 * the cards between calls, so the order of paths inside a test matters: a later path is judged
 * against what an earlier one lit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "platform/SceneManager.h"
#include "run/GameController.h"
#include "shell/AudioManager.h"
#include "view/CardUI.h"

namespace {

using namespace card_test;
using EventType = TreasureEvent::TreasureEventType;
using CardName = Card::CardName;

class TreasureHighlight : public CardTestBoard {
protected:
    // The audio manager hangs under the scene root and records the sounds it plays. Key fragments
    // are the default event; a test of another event calls UseEvent again before it highlights.
    TreasureHighlight() {
        audio = platform::SceneManager::Get().sceneRoot().CreateChild<AudioManager>();
        UseEvent(EventType::KeyFragments);
    }

    // Replaces the whole tavern list with one tavern and makes its name the current one, so a
    // second call swaps the event instead of adding a tavern beside the first.
    void UseEvent(EventType type) {
        Tavern tavern;
        tavern.tavernName = Tavern::TavernName::OldHarpy;
        progress->currentTaverns->currentTavernName = tavern.tavernName;
        tavern.treasureEvent = TreasureEvent{};
        tavern.treasureEvent->treasureEventType = type;
        progress->currentTaverns->taverns = {tavern};
    }

    // The abilities are written only when some are given; otherwise the card keeps what AddCard
    // left there.
    Card* Add(CardName cardName, std::int32_t x, std::int32_t y,
              std::vector<CardAbility> abilities = {}) {
        Card* card = AddCard(Card::CardClass::Utility, x, y);
        card->cardName = cardName;
        if (!abilities.empty()) {
            card->cardAbilities = abilities;
        }
        return card;
    }

    // Runs the highlight for the path; the number of activation sounds it played.
    long Highlight(std::vector<Card*> path) {
        game->selectedCards = std::move(path);
        // The scene's own start may have begun the tutorial meanwhile.
        game->isTutorial = inTutorial;
        // An index and not an iterator, because the list may grow and move while the routine runs.
        // Sounds of earlier calls lie before it and are not counted again.
        const auto before = audio->playedSounds.size();
        RunOnGame(controller->CoUpateTreasureHighlight());
        return std::count(audio->playedSounds.begin() + static_cast<std::ptrdiff_t>(before),
                          audio->playedSounds.end(), AudioManager::SoundEvent::TreasureActivated);
    }

    static bool Lit(const Card* card) { return card->cardUI->treasureHighlight != nullptr; }

    AudioManager* audio = nullptr;
    // Copied into the game at each Highlight call, so a test sets it before the call and not on
    // the game itself.
    bool inTutorial = false;
};

TEST_F(TreasureHighlight, TwoKeyFragmentsLightTogetherAndGoDarkTogether) {
    Card* a = Add(CardName::KeyFragment, 0, 0);
    Card* b = Add(CardName::KeyFragment, 1, 0);

    EXPECT_EQ(Highlight({a, b}), 1);
    EXPECT_TRUE(Lit(a) && Lit(b));
    EXPECT_EQ(Highlight({a, b}), 0) << "nothing newly lit, no sound";

    // The second fragment is not in this path, yet it must go dark as well: the pair shares one
    // state.
    Highlight({a});
    EXPECT_FALSE(Lit(a) || Lit(b));
}

TEST_F(TreasureHighlight, AThirdFragmentDisablesTheFragmentRule) {
    Card* a = Add(CardName::KeyFragment, 0, 0);
    Card* b = Add(CardName::KeyFragment, 1, 0);
    // This fragment is never selected; its presence on the board is enough to stop the other two
    // from lighting.
    Add(CardName::KeyFragment, 2, 0);
    EXPECT_EQ(Highlight({a, b}), 0);
    EXPECT_FALSE(Lit(a));
}

TEST_F(TreasureHighlight, KeyChestOpensOnlyWhenTheKeyComesFirst) {
    Card* chest = Add(CardName::KeyChest, 0, 0);
    Card* key = Add(CardName::AssembledKey, 1, 0);

    EXPECT_EQ(Highlight({chest, key}), 0);
    EXPECT_FALSE(Lit(chest) || Lit(key));
    EXPECT_EQ(Highlight({key, chest}), 1);
    EXPECT_TRUE(Lit(chest) && Lit(key));
}

TEST_F(TreasureHighlight, TutorialUsesTheKeyRulesWhateverTheEvent) {
    // The event alone has no rule for fragments, so a glow here can only come from the tutorial
    // flag.
    UseEvent(EventType::NumberLockChest);
    inTutorial = true;
    Card* a = Add(CardName::KeyFragment, 0, 0);
    Card* b = Add(CardName::KeyFragment, 1, 0);
    Highlight({a, b});
    EXPECT_TRUE(Lit(a));
}

TEST_F(TreasureHighlight, MapFragmentLightsWhenReachedFromTheSideItNames) {
    UseEvent(EventType::MapFragments);
    // Direction 3: the card before it lies to its left.
    Card* fragment =
        Add(CardName::MapFragment, 1, 1,
            {Ability(Trigger::OnTurnStart, Action::CheckSelectedDirectionForCombine, 3)});
    Card* left = Add(CardName::Dagger, 0, 1);
    Card* above = Add(CardName::Dagger, 1, 0);

    EXPECT_EQ(Highlight({left, fragment}), 1);
    EXPECT_TRUE(Lit(fragment));
    Highlight({above, fragment});
    EXPECT_FALSE(Lit(fragment));
    // Lights the fragment again first, so that the dark result below comes from the reversed path
    // and not from the step before.
    Highlight({left, fragment});
    Highlight({fragment, left});
    EXPECT_FALSE(Lit(fragment)) << "a fragment that starts the path never matches";
}

TEST_F(TreasureHighlight, MechanicalChestOpensOnlyAsTheLastCardFromItsLockSide) {
    UseEvent(EventType::MechnicalLockChest);
    Card* chest = Add(CardName::MechanicalChest, 1, 1,
                      {Ability(Trigger::OnTurnStart, Action::CheckSelectedDirectionForUnlock, 0)});
    // Side 2 is the one below: the card at (1, 2) opens the chest at (1, 1), the one at (2, 1)
    // does not.
    chest->unlockDirectionsForMechanicalChest = {2};
    Card* below = Add(CardName::Dagger, 1, 2);
    Card* right = Add(CardName::Dagger, 2, 1);

    EXPECT_EQ(Highlight({chest}), 0);
    EXPECT_EQ(Highlight({right, chest}), 0);
    EXPECT_EQ(Highlight({chest, below}), 0);
    EXPECT_FALSE(Lit(chest));
    EXPECT_EQ(Highlight({below, chest}), 1);
    EXPECT_TRUE(Lit(chest));
    EXPECT_EQ(Highlight({below, chest}), 0) << "no path change, nothing plays";
}

struct NumberLockCase {
    int pathLength;
    bool lit;
};

class NumberLock : public TreasureHighlight,
                   public ::testing::WithParamInterface<NumberLockCase> {};

TEST_P(NumberLock, OpensWhenItEndsAPathOfExactlyItsNumber) {
    UseEvent(EventType::NumberLockChest);
    std::vector<Card*> path;
    // Places one dagger fewer than the path length, since the chest itself counts. Length 4 is
    // three daggers and the chest. The cells fill row by row, and the longest case ends at (0, 1),
    // clear of the chest at (2, 2).
    for (int n = 0; n < GetParam().pathLength - 1; ++n) {
        path.push_back(Add(CardName::Dagger, n % 3, n / 3));
    }
    Card* chest =
        Add(CardName::CursedNumberChest, 2, 2,
            {Ability(Trigger::OnTurnStart, Action::CheckSelectedCardsAmountForUnlock, 4)});
    path.push_back(chest);
    Highlight(path);
    EXPECT_EQ(Lit(chest), GetParam().lit);
}

// One below the chest's number 4, the number itself and one above, so neither "at least" nor "at
// most" would pass.
INSTANTIATE_TEST_SUITE_P(Lengths, NumberLock,
                         ::testing::Values(NumberLockCase{3, false}, NumberLockCase{4, true},
                                           NumberLockCase{5, false}));

TEST_F(TreasureHighlight, AltarOpensWhenThePathStartsThereAndHoldsAnOwnCard) {
    UseEvent(EventType::SacrificeChest);
    CardData own;
    own.cardName = CardName::Dagger;
    // The deck now holds a Dagger, which makes the dagger on the board an own card and leaves the
    // key fragment a stranger.
    progress->currentPlayerDeck->cards.emplace_back(own, 1);
    Card* altar = Add(CardName::AncientAltar, 0, 0);
    Card* dagger = Add(CardName::Dagger, 1, 0);
    Card* stranger = Add(CardName::KeyFragment, 2, 0);

    Highlight({altar, stranger});
    EXPECT_FALSE(Lit(altar));
    Highlight({dagger, altar});
    EXPECT_FALSE(Lit(altar));
    Highlight({altar, dagger});
    EXPECT_TRUE(Lit(altar));
}

TEST_F(TreasureHighlight, ThiefWithAnOpenChestPlaysTheSoundAndChangesNoGlow) {
    Card* a = Add(CardName::KeyFragment, 0, 0);
    Card* b = Add(CardName::KeyFragment, 1, 0);
    Card* chest = Add(CardName::KeyChest, 2, 0);
    Card* thief = Add(CardName::Thief, 2, 1);
    chest->isUnlocked = true;
    // Gives the board a glow that the thief's path could wrongly put out; without it the last
    // check would prove nothing.
    Highlight({a, b});
    ASSERT_TRUE(Lit(a));

    EXPECT_EQ(Highlight({thief, chest}), 1);
    EXPECT_TRUE(Lit(a) && Lit(b)) << "the fragments were not darkened";
}

TEST_F(TreasureHighlight, EventsWithoutAGlowChangeNothing) {
    for (EventType type : {EventType::TreasureImp, EventType::SoulChest}) {
        UseEvent(type);
        // The card matches the event, so it stays dark because of the event's kind and not because
        // its card is absent.
        Card* card =
            Add(type == EventType::TreasureImp ? CardName::TreasureImp : CardName::SoulChest, 0, 0);
        EXPECT_EQ(Highlight({card}), 0);
        EXPECT_FALSE(Lit(card));
    }
}

}  // namespace
