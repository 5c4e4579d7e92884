/*
 * Runs card abilities that take cards out of play, or end in doing so, on a small game board and
 * checks the marks, records and piles they leave behind. A test places cards, gives them abilities
 * built from a trigger, an action, an amount and target filters, then fires a trigger. RunTrigger
 * is used where only the outcome matters; StartTrigger hands back a routine handle, so a test can
 * step frames and look at the board midway. Destroy, Consume and Treasure are observed through
 * canKill, while discards are observed through the game's card list, grid and discard pile. The
 * derived fixtures build on one board and add the cards, tavern and seeds their tests share.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "abilities/CardFamilyBoard.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "progression/TreasureRewardMenuController.h"

namespace {

using namespace ability_test;
using F = card_test::Filter;

// Adds nothing to CardFamilyBoard; it gives these tests their suite name and serves as the base of
// Discards and TreasureAction.
class RemovalActions : public CardFamilyBoard {};

// Both neighbours match the monster filter, so only the indestructible flag can explain why the
// right one stays unmarked. The looted runs come first, and the later exact counts would also
// expose any activation or record they had left.
TEST_F(RemovalActions, DestroyAndConsumeMarkTheirTargetsExceptIndestructibleOnes) {
    Card* bomb = PlaceOnGrid(Name::FireBomb, Class::Obstacle, Type::Item, 1, 1);
    Card* left = PlaceOnGrid(Name::SmallSlime1, Class::Monster, Type::Minion, 0, 1);
    Card* right = PlaceOnGrid(Name::SmallSlime1, Class::Monster, Type::Minion, 2, 1);
    right->isIndestructible = true;
    GiveAbilities(bomb, {Ability(Trigger::OnSelect, Action::Destroy, 0, {F::Class_Monster}),
                         Ability(Trigger::OnTurnEnd, Action::Consume, 0, {F::Class_Monster})});

    bomb->wasLooted = true;
    RunTrigger(bomb, Trigger::OnSelect);
    EXPECT_FALSE(left->canKill) << "a looted bomb destroys nothing";
    // Hands the controller the Consume ability itself, at index 1, instead of going through
    // RunTrigger, so the looted check is also exercised on a direct call.
    RunOnGame(bomb->cardAbilityController->CoTriggerAbility(Trigger::OnTurnEnd, nullptr, true,
                                                            &(*bomb->cardAbilities)[1], 0));
    EXPECT_FALSE(left->canKill) << "a looted card runs no abilities at all";

    bomb->wasLooted = false;
    RunTrigger(bomb, Trigger::OnSelect);
    EXPECT_TRUE(left->canKill);
    EXPECT_FALSE(right->canKill);
    // Holds the index of the Destroy ability once: the looted attempts added no entry, and the
    // indestructible target got no record beside the left one's.
    EXPECT_EQ(bomb->activatedAbilityIDs, std::vector<std::int32_t>{0});
    EXPECT_EQ(bomb->affectedCards.size(), 1u) << "one record per mark";

    // Cleared by hand because Destroy has already set it; otherwise the Consume check below would
    // pass without Consume doing anything.
    left->canKill = false;
    RunTrigger(bomb, Trigger::OnTurnEnd);
    EXPECT_TRUE(left->canKill);
    EXPECT_FALSE(right->canKill);
}

// The potion targets itself, so it is both the affecting and the affected card. Deselecting
// therefore has to empty both of its record lists as well as its activation list and canKill.
TEST_F(RemovalActions, APotionTappedAndTappedAwayIsNotUsedUp) {
    Card* potion = PlaceOnGrid(Name::Potion, Class::Utility, Type::Item, 1, 1);
    GiveAbilities(potion, {Ability(Trigger::OnSelect, Action::Consume, 0,
                                   {F::Target_Card, F::Specific_Self})});
    Select(potion);
    EXPECT_TRUE(potion->canKill);
    Deselect(potion);
    EXPECT_FALSE(potion->canKill);
    EXPECT_TRUE(potion->affectedCards.empty());
    EXPECT_TRUE(potion->affectedByCards.empty());
    EXPECT_TRUE(potion->activatedAbilityIDs.empty());
}

// The effect lives on the interaction controller, not on a card, yet one record is still kept on
// the leap card. Deselecting must clear the flag and both record lists together.
TEST_F(RemovalActions, ALeapOpensThePathUntilItIsTakenBack) {
    Card* leap = PlaceOnGrid(Name::Leap, Class::Utility, Type::Spell, 0, 0);
    GiveAbilities(leap, {Ability(Trigger::OnSelect, Action::Leap, 0, {F::Specific_Self})});
    Select(leap);
    EXPECT_TRUE(game->interactionController->canLeap);
    ASSERT_EQ(leap->affectedCards.size(), 1u);
    Deselect(leap);
    EXPECT_FALSE(game->interactionController->canLeap);
    EXPECT_TRUE(leap->affectedCards.empty());
    EXPECT_TRUE(leap->affectedByCards.empty());
}

// Of the four cards, only the dagger and the sword can be discarded at random: the monster filter
// rules out the lich, and the exit is passed over although it matches. That makes the outcome of a
// random pick predictable. Placement order matters too, since the tests compare the names left in
// the game's card list in order.
class Discards : public RemovalActions {
protected:
    Discards() {
        lich = PlaceOnGrid(Name::LichKing1, Class::Monster, Type::Boss, 1, 1);
        exit = PlaceOnGrid(Name::Exit, Class::Utility, Type::Item, 0, 0);
        first = PlaceOnGrid(Name::Dagger, Class::Attack, Type::Item, 1, 0);
        second = PlaceOnGrid(Name::Sword, Class::Attack, Type::Item, 2, 0);
        GiveAbilities(first, {Ability(Trigger::OnDiscard, Action::Block, 0, {F::Specific_Self})});
    }
    Card* lich = nullptr;
    Card* exit = nullptr;
    Card* first = nullptr;
    Card* second = nullptr;
};

// A scripted discard reaction that notes the card it ran on and whether it was still in play.
std::vector<std::string>& DiscardReactions() {
    // Outlives a single test because it is static, so a test that reads it has to clear it first.
    static std::vector<std::string> reactions;
    return reactions;
}
// Searches for the card by pointer in the game's list at the moment the ability runs, which is how
// the test tells a reaction before removal from one after it.
platform::Routine CoNoteDiscard(AbilityRun& run) {
    const auto& cards = GameFeedbackHooks::Instance()->cards;
    const bool inPlay = std::find(cards.begin(), cards.end(), run.card) != cards.end();
    DiscardReactions().push_back(run.card->name + (inPlay ? " in play" : " gone"));
    // Without this the body would hold no coroutine keyword and would be an ordinary function that
    // returns nothing.
    co_return;
}

TEST_F(Discards, RandomDiscardsNeverTakeTheExitAndEachFiresItsOwnDiscardAbilities) {
    // Makes Block, the dagger's discard ability, run the recorder in this test, so the reaction
    // can be read from the list.
    AbilityActionTable::ScopedRow marker(Action::Block, &CoNoteDiscard, nullptr);
    DiscardReactions().clear();
    GiveAbilities(lich, {Ability(Trigger::OnSelect, Action::DiscardAmountOfRandomCards, 2,
                                 {F::Not_Class_Monster})});
    const platform::RoutineHandle run = StartTrigger(lich, Trigger::OnSelect);
    h.Advance(0.9);
    EXPECT_EQ(game->cards.size(), 4u) << "the first card is singled out for 0.8 s first";
    // The frame limit turns a routine that never finishes into a failed assertion below instead of
    // a hanging test.
    for (int frame = 0; frame < 1200 && run.IsRunning(); ++frame) {
        h.StepFrames(1);
    }
    ASSERT_FALSE(run.IsRunning());

    EXPECT_EQ(Names(game->cards), (std::vector<std::string>{"LichKing1", "Exit"}));
    EXPECT_EQ(game->discard.size(), 2u);
    EXPECT_EQ(game->cardGrid[1][0], nullptr);
    // A single entry is expected for two discards because the sword was given no discard ability.
    EXPECT_EQ(DiscardReactions(), std::vector<std::string>{"Dagger in play"})
        << "its discard ability ran before it left";
    // Two cards went, yet there is one record, and it stands in both of the lich's own lists: the
    // action notes itself on its owner, not once per discarded card.
    EXPECT_EQ(lich->affectedCards.size(), 1u);
    EXPECT_EQ(lich->affectedByCards.size(), 1u);
    EXPECT_EQ(lich->activatedAbilityIDs, std::vector<std::int32_t>{0});

    RunTrigger(lich, Trigger::OnSelect);
    EXPECT_EQ(game->cards.size(), 2u) << "already affected by its own discard";
}

// Asks for 5 with only 2 candidates: the action takes the dagger and the sword, then ends without
// touching the exit or the lich.
TEST_F(Discards, RandomDiscardsStopAfterTheLastTarget) {
    GiveAbilities(lich, {Ability(Trigger::OnSelect, Action::DiscardAmountOfRandomCards, 5,
                                 {F::Not_Class_Monster})});
    RunTrigger(lich, Trigger::OnSelect);
    EXPECT_EQ(Names(game->cards), (std::vector<std::string>{"LichKing1", "Exit"}));
    EXPECT_EQ(game->discard.size(), 2u);
    EXPECT_EQ(lich->affectedCards.size(), 1u);
}

// Contrasts two discards by one card. The dagger is still in play after 0.5 s and leaves later,
// while the fly is gone within two frames of its own trigger. Unlike the lich's random discard,
// the first leaves no record on the fly.
TEST_F(Discards, AFlyCarriesOtherCardsOffAndGoesItselfWithoutItsShow) {
    Card* fly = PlaceOnGrid(Name::AnnoyingFly, Class::Monster, Type::Minion, 2, 2);
    GiveAbilities(fly, {Ability(Trigger::OnTurnEnd, Action::Discard, 0, {F::Name_Dagger}),
                        Ability(Trigger::OnDraw, Action::Discard, 0, {F::Specific_Self})});
    const platform::RoutineHandle run = StartTrigger(fly, Trigger::OnTurnEnd);
    h.Advance(0.5);
    EXPECT_NE(std::find(game->cards.begin(), game->cards.end(), first), game->cards.end());
    for (int frame = 0; frame < 1200 && run.IsRunning(); ++frame) {
        h.StepFrames(1);
    }
    EXPECT_EQ(std::find(game->cards.begin(), game->cards.end(), first), game->cards.end());
    EXPECT_TRUE(fly->affectedCards.empty());

    const platform::RoutineHandle own = StartTrigger(fly, Trigger::OnDraw);
    h.StepFrames(2);
    EXPECT_EQ(std::find(game->cards.begin(), game->cards.end(), fly), game->cards.end())
        << "a fly discarding itself does not wait for its show";
    for (int frame = 0; frame < 1200 && own.IsRunning(); ++frame) {
        h.StepFrames(1);
    }
    // The dagger and the fly; the sword does not match the name filter.
    EXPECT_EQ(game->discard.size(), 2u);
}

// Draft and Consume share one trigger, so the merchant's canKill shows whether the second ability
// has started. It must stay false while the menu is open, however long that takes, and turn true
// by the time the routine ends.
TEST_F(RemovalActions, TheDraftWaitsForTheMerchantAndThenForTheMenu) {
    Card* merchant = PlaceOnGrid(Name::Merchant, Class::Utility, Type::Item, 1, 1);
    GiveAbilities(merchant,
                  {Ability(Trigger::OnPreDiscard, Action::Draft, 0, {F::Specific_Self}),
                   Ability(Trigger::OnPreDiscard, Action::Consume, 0, {F::Specific_Self})});
    const platform::RoutineHandle run = StartTrigger(merchant, Trigger::OnPreDiscard);
    // The pan to the tavern (1 s and a frame), then the entrance's 1.3 s.
    h.Advance(2.0);
    EXPECT_EQ(characters->merchantVisits, 1);
    EXPECT_EQ(OpenMenu("CardDraftMenu"), nullptr) << "the merchant is still coming in";
    // Brings the clock to 2.5 s, just past the roughly 2.3 s that the pan and the entrance need;
    // at 2.0 s the menu was still absent.
    h.Advance(0.5);
    StandInMenu* draft = OpenMenu("CardDraftMenu");
    ASSERT_NE(draft, nullptr);
    h.Advance(3);
    EXPECT_TRUE(run.IsRunning());
    EXPECT_FALSE(merchant->canKill) << "the next ability waits for the draft";
    // Answered as a player would: the merchant's draft is skipped.
    draft->Close();
    h.StepFrames(3);
    EXPECT_TRUE(run.IsRunning()) << "the merchant leaves first";
    // The carpet and the slide (1 s), the merchant's 1.2 s, the unload, the pan back.
    for (int frame = 0; frame < 600 && run.IsRunning(); ++frame) {
        h.StepFrames(1);
    }
    EXPECT_FALSE(run.IsRunning());
    EXPECT_TRUE(merchant->canKill);
}

// The action needs a current tavern, so one is stored and named as current; its collected flag is
// what the tests read back through taverns[0]. Fixed seeds keep the random offers the same from
// run to run.
class TreasureAction : public RemovalActions {
protected:
    TreasureAction() {
        chest = PlaceOnGrid(Name::KeyChest, Class::Treasure, Type::Item, 1, 1);
        GiveAbilities(chest,
                      {Ability(Trigger::OnPreDiscard, Action::Treasure, 0, {F::Specific_Self})});
        Tavern tavern;
        tavern.tavernName = Tavern::TavernName::ThievesHideout;
        progress->currentTaverns->taverns = {tavern};
        progress->currentTaverns->currentTavernName = Tavern::TavernName::ThievesHideout;
        game->SeedRandomStreams(1, 2, 3, 4, 5, 6);
    }
    Card* chest = nullptr;
};

TEST_F(TreasureAction, ALockedChestOpensNothing) {
    RunTrigger(chest, Trigger::OnPreDiscard);
    EXPECT_FALSE(chest->canKill);
    EXPECT_EQ(OpenMenu("TreasureRewardMenu"), nullptr);
}

TEST_F(TreasureAction, AnOpenedChestOffersThreeGoldTreasuresAndTheTakenOneJoinsTheDrawPileOnce) {
    chest->isUnlocked = true;
    const platform::RoutineHandle run = StartTrigger(chest, Trigger::OnPreDiscard);
    h.StepFrames(2);
    EXPECT_TRUE(chest->canKill);
    // The cast yields null both when no menu is open and when the open one is of another type, so
    // the assertion below covers both.
    auto* menu = dynamic_cast<TreasureRewardMenuController*>(OpenMenu("TreasureRewardMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->treasureCards.size(), 3u);
    // Sorted as a copy because std::unique only finds equal neighbours, and the menu's own order
    // must stay intact for the picks by index.
    std::vector<Name> offers = menu->treasureCards;
    std::sort(offers.begin(), offers.end());
    EXPECT_EQ(std::unique(offers.begin(), offers.end()), offers.end()) << "offers differ";
    const Name taken = menu->treasureCards[1];
    // Both picks come without a frame in between, so the second must be refused at once, before
    // the menu has had time to close.
    menu->SelectCardWithIndex(1);
    menu->SelectCardWithIndex(0);
    for (int frame = 0; frame < 1200 && run.IsRunning(); ++frame) {
        h.StepFrames(1);
    }
    ASSERT_FALSE(run.IsRunning());
    EXPECT_EQ(DeckNames(), std::vector<Name>{taken}) << "a second pick is ignored";
    EXPECT_TRUE(game->treasureEventCompleted);
    EXPECT_TRUE(progress->currentTaverns->taverns[0].tavernTreasureCollected);

    // A second chest of the same tavern opens nothing.
    Card* another = PlaceOnGrid(Name::Chest, Class::Treasure, Type::Item, 0, 0);
    // Unlocked, so the lock cannot be why it stays shut; what stops it is that the tavern's
    // treasure was already collected.
    another->isUnlocked = true;
    GiveAbilities(another,
                  {Ability(Trigger::OnPreDiscard, Action::Treasure, 0, {F::Specific_Self})});
    RunTrigger(another, Trigger::OnPreDiscard);
    EXPECT_FALSE(another->canKill);
    EXPECT_EQ(game->deck.size(), 1u);
}

TEST_F(TreasureAction,
       ASoulChestOnThePathOpensOnlyAsItLeavesAndTheEndlessModeGivesTheTavernReward) {
    Card* soul = PlaceOnGrid(Name::SoulChest, Class::Treasure, Type::Item, 0, 0);
    soul->isUnlocked = true;
    GiveAbilities(soul, {Ability(Trigger::OnMonsterKilled, Action::Treasure, 0, {F::Specific_Self}),
                         Ability(Trigger::OnPreDiscard, Action::Treasure, 0, {F::Specific_Self})});
    // Puts the chest on the path directly, without running its selection. It stays there for both
    // triggers, so the trigger alone decides whether it opens.
    game->selectedCards = {soul};
    RunTrigger(soul, Trigger::OnMonsterKilled);
    EXPECT_FALSE(soul->canKill);

    progress->currentGameMode = GameFeedbackHooks::GameMode::endless;
    const platform::RoutineHandle run = StartTrigger(soul, Trigger::OnPreDiscard);
    h.StepFrames(2);
    EXPECT_TRUE(soul->canKill);
    EXPECT_EQ(OpenMenu("TreasureRewardMenu"), nullptr);
    StandInMenu* reward = OpenMenu("TavernRewardMenu");
    ASSERT_NE(reward, nullptr);
    // The chest is marked as soon as it opens, but the event counts as completed only after the
    // reward menu closes.
    EXPECT_FALSE(game->treasureEventCompleted);
    reward->Close();
    h.StepFrames(3);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_TRUE(game->treasureEventCompleted);
    EXPECT_TRUE(progress->currentTaverns->taverns[0].tavernTreasureCollected);
}

}  // namespace
