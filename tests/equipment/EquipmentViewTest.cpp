/*
 * Plays the equipment view and the loot menu inside a running tavern, with injected mouse input
 * and stepped frames. The fixture brings a stored run to the point where the board takes taps; a
 * test then opens a menu by the display's button, by the UI controller or by starting the opening
 * routine itself, and finds it under the scene root by its template name. Opening and closing are
 * animations, so the waits between the expectations are part of what is tested. The board's canTap
 * flag is the shared sign of whether the board or a menu has the input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentMenuController.h"
#include "equipment/EquipmentUIController.h"
#include "equipment/InventoryTestScene.h"
#include "equipment/PlayerEquipmentInventoryRollAnimation.h"
#include "platform/Button.h"
#include "platform/ObjectPool.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "progression/TavernQuestMenuController.h"
#include "run/GameController.h"
#include "shell/AudioManager.h"
#include "support/TavernPlayer.h"
#include "view/CardUI.h"
#include "view/UIController.h"

namespace {

using namespace inventory_test;
using testing_support::Harness;

// The first tavern of a stored Rogue run, dealt, its quest popup closed, waiting for the player.
class EquipmentView : public ::testing::Test {
protected:
    void SetUp() override {
        game = stored_run::StartStoredTavernPastItsQuest(h, 7);
        ASSERT_NE(game, nullptr);
        progress = PersistentDataManager::Instance();
        for (int frame = 0; frame < 1200 && !game->canTap; ++frame) {
            h.StepFrames(1);
        }
        ASSERT_TRUE(game->canTap);
        audio = AudioManager::Instance();
        ASSERT_NE(audio, nullptr);
    }

    // Null when the root has no such child or when it is of another type, so the tests use it to
    // show both that a menu is up and that it has gone.
    EquipmentMenuController* Find(const char* templateName) {
        return dynamic_cast<EquipmentMenuController*>(
            platform::SceneManager::Get().sceneRoot().FindChild(templateName));
    }

    // Moves, presses and releases with frames between, so the game sees separate input states. The
    // screen position is read once, before the first frame: an object that is still sliding can
    // leave the spot before the press lands.
    void ClickAt(const platform::SceneObject& object) {
        platform::Input& input = platform::Input::Get();
        const platform::Vector2 at = h.app().camera().WorldToScreen(object.position());
        input.InjectMouseMove(at);
        h.StepFrames(1);
        input.InjectMouseDown(at);
        h.StepFrames(2);
        input.InjectMouseUp(at);
        h.StepFrames(2);
    }

    // Opens the view with the display's button and waits until its roll has opened.
    EquipmentMenuController* OpenFromTheDisplay() {
        ClickAt(*game->uiController->equipmentButton);
        h.StepFrames(1);
        EquipmentMenuController* view = Find(EquipmentMenuController::viewTemplate);
        // ASSERT_NE would not compile here, since it leaves the function without a value. The
        // callers therefore have to check the result for null themselves.
        EXPECT_NE(view, nullptr);
        h.Advance(3);
        return view;
    }

    // Searches all sounds kept so far, so a hit tells that the event happened at some time, not
    // when or how often.
    bool Played(AudioManager::SoundEvent event) const {
        return std::find(audio->playedSounds.begin(), audio->playedSounds.end(), event) !=
               audio->playedSounds.end();
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
    GameController* game = nullptr;
    AudioManager* audio = nullptr;
};

TEST_F(EquipmentView, TheDisplaysButtonOpensTheViewWithTheDeckAndClosingGivesTheBoardBack) {
    EquipmentMenuController* view = OpenFromTheDisplay();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(game->canTap) << "the board waits while the view is open";
    const auto& deck = progress->currentPlayerDeck->cards;
    // The sizes are asserted, not just expected, because the loop below indexes both lists by the
    // deck's positions.
    ASSERT_EQ(view->deckCards.size(), deck.size());
    ASSERT_EQ(view->cardHolders.size(), deck.size());
    for (std::size_t i = 0; i < deck.size(); ++i) {
        SCOPED_TRACE(i);
        const Card* card = view->deckCards[i];
        EXPECT_EQ(card->cardName, deck[i].card.cardName) << "the list keeps the deck's order";
        EXPECT_EQ(card->parent()->parent(), view->cardHolders[i]);
        ASSERT_NE(card->cardUI, nullptr);
        EXPECT_FALSE(card->cardUI->col.enabled) << "a listed card takes no taps";
        ASSERT_TRUE(card->currentCardData);
        // Names can repeat within a deck; the id ties the listed card to its exact deck entry.
        EXPECT_EQ(card->currentCardData->playerDeckCardID, deck[i].playerDeckCardID);
    }
    ASSERT_TRUE(
        h.app().SaveScreenshot((Harness::OutputFolder() / "equipment-view-deck.png").string()));

    ClickAt(*view->closeButton);
    // Half a second falls inside the closing animation, when the view still exists and may be
    // read. After the longer wait below it is gone, so from there on it is looked up by name
    // instead of through the pointer.
    h.Advance(0.5);
    EXPECT_FALSE(view->isDone) << "the roll closes over the grid first";
    EXPECT_TRUE(Played(AudioManager::SoundEvent::PlayerInventoryClosed));
    h.Advance(3);
    EXPECT_EQ(Find(EquipmentMenuController::viewTemplate), nullptr);
    EXPECT_TRUE(game->canTap);
    EXPECT_TRUE(game->uiController->equipmentButton->interactable);
}

// The view shows the maximum health the board holds the player to, the first game's bonus
// included.
class EquipmentViewHealth : public EquipmentView, public ::testing::WithParamInterface<bool> {};

TEST_P(EquipmentViewHealth, IsTheBoardsMaximum) {
    // Set before the maximum is worked out and before the view opens, so both are computed under
    // the same flag.
    progress->generalSaveData.hasCompletedFirstGame = GetParam();
    const int maximum = progress->currentPlayerDeck->playerHealth +
                        EquipmentAbilityController::GetPlayerMaxHealthOffset();
    EquipmentMenuController* view = OpenFromTheDisplay();
    ASSERT_NE(view, nullptr);
    const std::string& text = view->playerHealthText->text;
    // The leading space keeps a longer number from passing: with a maximum of 50 the ending is "
    // 50/50", which "150/50" does not have.
    const std::string expected = " " + std::to_string(maximum) + "/" + std::to_string(maximum);
    EXPECT_TRUE(text.ends_with(expected)) << text << " (the board's maximum is " << maximum << ")";
}

INSTANTIATE_TEST_SUITE_P(FirstGame, EquipmentViewHealth, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Completed" : "NotYetCompleted";
                         });

// A path being chosen is taken back before the view opens over the board, and a second press
// while the view comes up opens no second view.
TEST_F(EquipmentView, TakesBackAChosenPathFirstAndOpensOnlyOnce) {
    tavern_player::Player player(h.app(), game);
    ASSERT_TRUE(player.SelectTwo());
    game->uiController->ShowPlayerEquipment();
    EXPECT_FALSE(game->canTap) << "the board refuses taps from the press on";
    // No frame runs between the two calls, so the second meets canTap already cleared by the
    // first.
    game->uiController->ShowPlayerEquipment();
    h.Advance(3);
    EXPECT_TRUE(game->selectedCards.empty());
    const std::function<int(const platform::SceneObject&)> count =
        [&count](const platform::SceneObject& object) {
            // Inactive objects and those already being destroyed do not count, so a hidden
            // template or a view on its way out is not taken for a second one.
            int found = object.name == EquipmentMenuController::viewTemplate &&
                                object.activeSelf() && !object.isBeingDestroyed()
                            ? 1
                            : 0;
            for (const auto& child : object.children()) {
                found += count(*child);
            }
            return found;
        };
    EXPECT_EQ(count(platform::SceneManager::Get().sceneRoot()), 1);
    EquipmentMenuController* view = Find(EquipmentMenuController::viewTemplate);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(game->canTap) << "the board waits while the view is open";
    ClickAt(*view->closeButton);
    h.Advance(4);
    EXPECT_TRUE(game->canTap);
}

TEST_F(EquipmentView, TheDisplaysButtonDoesNothingWhileTheBoardRefusesTaps) {
    game->canTap = false;
    game->uiController->ShowPlayerEquipment();
    h.StepFrames(2);
    EXPECT_EQ(Find(EquipmentMenuController::viewTemplate), nullptr);
}

TEST_F(EquipmentView, TheDeckListScrollsAndShowsOnlyTheCardsInItsWindow) {
    // Copies of the deck's first card make the list longer than its window; they must be in the
    // deck before the view opens and lists it.
    for (int i = 0; i < 8; ++i) {
        progress->currentPlayerDeck->AddNewCard(progress->currentPlayerDeck->cards.front().card);
    }
    EquipmentMenuController* view = OpenFromTheDisplay();
    ASSERT_NE(view, nullptr);
    auto shown = [view] {
        return std::count_if(
            view->cardHolders.begin(), view->cardHolders.end(),
            [](const platform::SceneObject* holder) { return holder->activeSelf(); });
    };
    const auto atStart = shown();
    EXPECT_LT(atStart, static_cast<long>(view->cardHolders.size()));
    EXPECT_TRUE(view->cardHolders.front()->activeSelf());
    EXPECT_FALSE(view->cardHolders.back()->activeSelf());

    // Two drags to the left along the list.
    platform::Input& input = platform::Input::Get();
    const platform::Camera& camera = h.app().camera();
    // The drag runs from 200 units right of the list's centre to 250 left of it, 450 units in all,
    // given in world space and then turned into screen points.
    const platform::Vector3 centre = view->scrollUI->position();
    const platform::Vector2 from = camera.WorldToScreen(centre + platform::Vector3{200, 0, 0});
    const platform::Vector2 to = camera.WorldToScreen(centre + platform::Vector3{-250, 0, 0});
    for (int drag = 0; drag < 2; ++drag) {
        input.InjectMouseMove(from);
        h.StepFrames(1);
        input.InjectMouseDown(from);
        h.StepFrames(1);
        for (int step = 1; step <= 10; ++step) {
            // Ten even steps, one per frame: the first covers a tenth of the way, 45 units, and
            // the last lands on the end point, so the scroll view sees a drag and not a jump.
            input.InjectMouseMove(from + (to - from) * (static_cast<float>(step) / 10));
            h.StepFrames(1);
        }
        input.InjectMouseUp(to);
        h.Advance(1);
        if (drag == 0) {
            EXPECT_LT(view->scrollUI->content->localPosition.x, view->scrollUI->maxX)
                << "the first drag moved the list";
        }
    }
    EXPECT_GE(view->scrollUI->content->localPosition.x, view->scrollUI->minX);
    EXPECT_TRUE(view->cardHolders.back()->activeSelf()) << "the last cards came into view";
    EXPECT_FALSE(view->cardHolders.front()->activeSelf());
}

TEST_F(EquipmentView, TheRollUncoversTheGridWhenTheViewOpensAndCoversItWhenItCloses) {
    game->StartRoutine(EquipmentMenuController::CoOpen(EquipmentMenuController::viewTemplate,
                                                       game->GameAnchor, false, false, false));
    // One frame is enough for the routine to create the view but not for it to slide in, so the
    // covered state can be seen.
    h.StepFrames(1);
    EquipmentMenuController* view = Find(EquipmentMenuController::viewTemplate);
    ASSERT_NE(view, nullptr);
    PlayerEquipmentInventoryRollAnimation* roll = view->playerEquipmentInventoryRollAnimation;
    ASSERT_NE(roll, nullptr);
    EXPECT_TRUE(roll->depthMask->activeSelf()) << "the grid is covered while the view slides in";
    EXPECT_EQ(roll->rollSprite, "playerInventoryRoll0");
    // The roll opens once the view has slid in.
    for (int frame = 0; frame < 600 && !Played(AudioManager::SoundEvent::PlayerInventoryOpened);
         ++frame) {
        // Waiting for the sound fixes the start of the roll: the times below count from here. The
        // loop gives up after 600 frames and leaves the failure to the assertion.
        h.StepFrames(1);
    }
    ASSERT_TRUE(Played(AudioManager::SoundEvent::PlayerInventoryOpened));
    // At 1.3 seconds the roll shows its last picture and has left topHeight but is still there; a
    // second later mask and roll are switched off and the anchor rests at bottomHeight.
    h.Advance(1.3);
    EXPECT_EQ(roll->smokePlayed, 1);
    EXPECT_EQ(roll->rollSprite, "playerInventoryRoll2");
    EXPECT_LT(roll->rollAnchor->localPosition.y, PlayerEquipmentInventoryRollAnimation::topHeight);
    EXPECT_EQ(view->equipmentUIController->localPosition.z, 2) << "the grid lies behind the roll";
    h.Advance(1);
    EXPECT_FALSE(roll->depthMask->activeSelf());
    EXPECT_FALSE(roll->roll->activeSelf());
    EXPECT_EQ(view->equipmentUIController->localPosition.z, -1);
    EXPECT_FLOAT_EQ(roll->rollAnchor->localPosition.y,
                    PlayerEquipmentInventoryRollAnimation::bottomHeight);

    // Closing runs the pictures backwards: number 1 after half a second, number 0 after 1.1
    // seconds, with the mask covering the grid again from the first frame.
    view->Close();
    h.StepFrames(1);
    EXPECT_TRUE(roll->depthMask->activeSelf());
    h.Advance(0.5);
    EXPECT_EQ(roll->rollSprite, "playerInventoryRoll1");
    ASSERT_TRUE(
        h.app().SaveScreenshot((Harness::OutputFolder() / "equipment-view-roll.png").string()));
    h.Advance(0.6);
    EXPECT_EQ(roll->rollSprite, "playerInventoryRoll0");
    EXPECT_TRUE(view->isDone);
}

TEST_F(EquipmentView, TheLootMenusEquipmentButtonShowsTheViewOverItAndComesBack) {
    game->StartRoutine(EquipmentMenuController::CoOpen(EquipmentMenuController::lootTemplate,
                                                       game->GameAnchor, true, false, true));
    h.StepFrames(1);
    EquipmentMenuController* loot = Find(EquipmentMenuController::lootTemplate);
    ASSERT_NE(loot, nullptr);
    h.Advance(2);
    const platform::Vector3 shownAt = loot->position();
    ClickAt(*loot->equipmentButton);
    h.Advance(1);
    EXPECT_GT(loot->position().y, shownAt.y + 1000) << "the loot menu moved out of the way";
    EquipmentMenuController* view = Find(EquipmentMenuController::viewTemplate);
    ASSERT_NE(view, nullptr);
    h.Advance(3);
    // Closing the upper view must not finish the loot menu beneath it: that one slides back and
    // keeps its item.
    view->Close();
    h.Advance(3);
    EXPECT_FALSE(loot->isDone);
    EXPECT_NEAR(loot->position().y, h.app().camera().position.y, 1) << "back in the view";
    EXPECT_EQ(loot->lootInventory->items.size(), 1u) << "the offer is still there";
}

}  // namespace
