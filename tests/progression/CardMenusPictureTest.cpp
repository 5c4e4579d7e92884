/*
 * Opens the card menus inside a real stored run, saves screenshots of them and checks that the
 * chosen card reaches the deck. The fixture starts the tavern, opens a menu through the same
 * routine the game uses, and waits for that routine to end before the deck is read. The last test
 * goes without the fixture: it plays turns until the merchant's draft opens and then answers it
 * with injected mouse input. The pictures are saved for people to look at; the assertions cover
 * state only.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/PersistentDataManager.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Sprite.h"
#include "progression/CardDraftMenuController.h"
#include "progression/CardModificationController.h"
#include "progression/CardUpgradeMenuController.h"
#include "run/GameController.h"
#include "run/StoredRun.h"
#include "support/TavernPlayer.h"

namespace {

using testing_support::Harness;

// The card menus over the first tavern of a stored Rogue run, with the shipped cards.
class CardMenuPictures : public ::testing::Test {
protected:
    // A failed assertion in here keeps the test body from running, so the tests can use the game
    // without checking it again.
    void SetUp() override {
        game = stored_run::StartStoredTavernPastItsQuest(h, 7);
        ASSERT_NE(game, nullptr);
        progress = PersistentDataManager::Instance();
        h.Advance(3);
    }

    // Starts the opener as a routine and keeps its handle for WaitUntilDone, then gives it two
    // frames to bring the menu up. The menu is found by name among the open ones. The result is
    // null when none opened or when it has another type, so callers assert it.
    template <typename Menu, typename... Args>
    Menu* Open(const char* templateName, Args... args) {
        opened = game->StartRoutine(CoShowMenu<Menu>(templateName, game->GameAnchor, args...));
        h.StepFrames(2);
        for (StandInMenu* menu : StandInMenu::All()) {
            if (menu->name == templateName && menu->isOpen) {
                return dynamic_cast<Menu*>(menu);
            }
        }
        ADD_FAILURE() << templateName << " did not open";
        return nullptr;
    }

    // The frame limit turns a menu that never answers into a failed expectation instead of a
    // hanging test.
    void WaitUntilDone() {
        for (int frame = 0; frame < 2400 && opened.IsRunning(); ++frame) {
            h.StepFrames(1);
        }
        EXPECT_FALSE(opened.IsRunning());
    }

    // Checks that the file could be written; the image itself is not compared with anything.
    void Picture(const char* file) {
        EXPECT_TRUE(h.app().SaveScreenshot((Harness::OutputFolder() / file).string()));
    }

    // Compares names only; ids and changed values of the entries play no part.
    bool DeckHolds(Card::CardName name) const {
        const auto& cards = progress->currentPlayerDeck->cards;
        return std::any_of(cards.begin(), cards.end(),
                           [name](const auto& entry) { return entry.card.cardName == name; });
    }

    // Declared first and therefore destroyed last, after the routine handle below. The two raw
    // pointers refer to objects the fixture does not own.
    Harness h;
    GameController* game = nullptr;
    PersistentDataManager* progress = nullptr;
    platform::RoutineHandle opened;
};

TEST_F(CardMenuPictures, TheDraftDropsInAndItsCardJoinsTheDeckAndTheDiscardPile) {
    // Both flags are false, which makes it a merchant draft: its card goes to the discard pile as
    // well as the deck, where a bounty draft fills the deck only.
    auto* draft = Open<CardDraftMenuController>("CardDraftMenu", false, false);
    ASSERT_NE(draft, nullptr);
    // Early enough to catch the cards still on their way down; the later wait lets them land and
    // the carpet go.
    h.Advance(0.3);
    Picture("card-draft-dropping.png");
    h.Advance(3.5);
    ASSERT_EQ(draft->cards.size(), 3u);
    EXPECT_FALSE(draft->carpetAnimation->activeSelf()) << "the carpet has rolled away";
    Picture("card-draft.png");
    // The name is copied before the choice, so the checks after the wait do not need the menu any
    // more.
    const Card::CardName taken = draft->offers[0].cardName;
    draft->SelectCardWithIndex(0);
    WaitUntilDone();
    EXPECT_TRUE(DeckHolds(taken));
    EXPECT_TRUE(std::any_of(
        game->discard.begin(), game->discard.end(),
        [taken](const DeckData& entry) { return entry.currentCardData.cardName == taken; }));
}

TEST_F(CardMenuPictures, TheForgeShowsTheClassCardsAboveTheirUpgrades) {
    auto* forge = Open<CardUpgradeMenuController>("CardUpgradeMenu", true);
    ASSERT_NE(forge, nullptr);
    h.Advance(1.5);
    Picture("card-forge.png");
    ASSERT_EQ(forge->currentCharCards.size(), 3u)
        << "three columns for the Rogue's four class cards";
    // A column's upgrade has the same index as its deck card, so index 0 here and in the selection
    // below mean the same column.
    const Card::CardName upgraded = forge->upgradeCards[0]->cardName;
    forge->SelectCardWithIndex(0);
    WaitUntilDone();
    EXPECT_TRUE(DeckHolds(upgraded));
}

// Confirms without selecting anything, so the card marked at the start is the one duplicated and
// the deck grows by exactly one.
TEST_F(CardMenuPictures, TheModificationListShowsTheDeckWithTheFirstCardMarked) {
    BountyReward reward;
    reward.bountyRewardType = BountyReward::BountyRewardType::Duplicate;
    auto* menu = Open<CardModificationController>("CardModificationMenu", reward);
    ASSERT_NE(menu, nullptr);
    h.Advance(1.5);
    Picture("card-modification.png");
    EXPECT_EQ(menu->cards.size(), progress->currentPlayerDeck->cards.size());
    const std::size_t before = progress->currentPlayerDeck->cards.size();
    menu->Confirm();
    WaitUntilDone();
    EXPECT_EQ(progress->currentPlayerDeck->cards.size(), before + 1);
}

}  // namespace

namespace {

// A whole first tavern played until its merchant comes with the first reshuffle; the player
// clicks the draft's second select button as anyone would.
TEST(MerchantDraft, APlayerPicksACardThatJoinsTheDeckAndTheTavernsPiles) {
    // Plays many turns, so it runs on the fast-forward clock with a harness of its own.
    Harness h{testing_support::Clock::FastForward};
    GameController* game = stored_run::StartStoredTavernPastItsQuest(h, 7);
    ASSERT_NE(game, nullptr);
    PersistentDataManager* progress = PersistentDataManager::Instance();
    tavern_player::Player player(h.app(), game);
    auto openDraft = []() -> CardDraftMenuController* {
        for (StandInMenu* menu : StandInMenu::All()) {
            if (menu->name == "CardDraftMenu" && menu->isOpen) {
                return dynamic_cast<CardDraftMenuController*>(menu);
            }
        }
        return nullptr;
    };
    // Declared before waitFor, which captures it by reference and sets it. After each wait,
    // non-null means the merchant has come.
    CardDraftMenuController* draft = nullptr;
    // Steps until the draft opens or the table takes taps after the given deal; other screens
    // are answered on sight.
    auto waitFor = [&](std::int32_t dealsBefore) {
        for (int frame = 0; frame < 20000; ++frame) {
            // The assignment is intended: it stores the open draft, or null, on each frame.
            if ((draft = openDraft())) {
                return;
            }
            if (game->canTap && !game->cards.empty() &&
                game->boardController->dealCounter > dealsBefore) {
                return;
            }
            for (StandInMenu* menu : StandInMenu::All()) {
                // The draft is left out because closing it would answer it before the test can
                // click.
                if (menu->isOpen && menu->name != "CardDraftMenu") {
                    menu->Close();
                }
            }
            h.StepFrames(1);
        }
    };
    waitFor(1);
    for (int turn = 0; turn < 80 && !draft; ++turn) {
        // Refills the health before each play, so damage cannot add up over as many as 80 turns
        // and end the run before the merchant comes.
        game->playerCard->health = game->playerCard->currentCardData->maxHealth;
        ASSERT_TRUE(player.SelectTwo()) << "turn " << turn;
        // Read before the long press plays the selection. With the counter at 4, waitFor then
        // returns on the fifth deal or on the draft.
        const std::int32_t deals = game->boardController->dealCounter;
        game->interactionController->OnLongPress(game->selectedCards.back());
        waitFor(deals);
    }
    ASSERT_NE(draft, nullptr) << "no merchant came";
    // The draft drops in, so it gets time to settle before the button's position is read for the
    // click.
    h.Advance(3.5);
    EXPECT_TRUE(h.app().SaveScreenshot((Harness::OutputFolder() / "merchant-draft.png").string()));
    const std::size_t deckBefore = progress->currentPlayerDeck->cards.size();
    const Card::CardName taken = draft->offers[1].cardName;
    platform::Input& input = platform::Input::Get();
    // Input takes screen points while objects lie in world space, hence the conversion through the
    // camera.
    const platform::Vector2 at =
        h.app().camera().WorldToScreen(draft->selectButtons[1]->position());
    input.InjectMouseMove(at);
    // Frames pass between move, press and release so that each is handled as a separate event.
    h.StepFrames(1);
    input.InjectMouseDown(at);
    h.StepFrames(2);
    input.InjectMouseUp(at);
    h.StepFrames(2);
    ASSERT_TRUE(draft->hasChosen) << "the click took the card";
    // The choice counts at once, but the menu reports isDone only later, so the deck is checked
    // after this wait.
    for (int frame = 0; frame < 3000 && !draft->isDone; ++frame) {
        h.StepFrames(1);
    }
    ASSERT_TRUE(draft->isDone);
    // Fatal on purpose: it also makes sure the deck is not empty before its last entry is read.
    ASSERT_EQ(progress->currentPlayerDeck->cards.size(), deckBefore + 1);
    EXPECT_EQ(progress->currentPlayerDeck->cards.back().card.cardName, taken);
    // Either pile will do, since a reshuffle can carry the card from the discard pile into the
    // deck.
    const auto inPiles = [&] {
        auto named = [taken](const DeckData& entry) {
            return entry.currentCardData.cardName == taken;
        };
        return std::any_of(game->discard.begin(), game->discard.end(), named) ||
               std::any_of(game->deck.begin(), game->deck.end(), named);
    };
    EXPECT_TRUE(inPiles()) << "the tavern deals it later";
}

}  // namespace
