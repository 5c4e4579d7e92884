// The lesson's steps, chapter by chapter: what each step shows when it is performed, and what a
// tap on it does.

#include "board/BoardController.h"
#include "board/Card.h"
#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "progression/BonfireMenuController.h"
#include "progression/BonfireRewardItemController.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "shell/LoadManager.h"
#include "tutorial/TutorialController.h"
#include "view/UIController.h"
#include "view/UIUtility.h"

namespace {
using Type = TutorialController::TutorialType;
using Direction = TutorialController::TutorialHandDirection;
using CardName = TutorialController::CardName;

// An offset written in the reference layout, in world units.
platform::Vector3 Offset(float x, float y) {
    const float unit = TutorialController::ReferenceUnit();
    return {x * unit, y * unit, 0};
}

// A null object yields the world origin, so a caller adding an Offset still gets a position: with
// no discard icon, the hand of loop step 1 lands 150 reference units above the origin instead of
// the code dereferencing null.
platform::Vector3 PositionOf(const platform::SceneObject* object) {
    return object ? object->position() : platform::Vector3{};
}

void SetText(platform::Text* text, const std::string& value) {
    if (text) {
        text->text = value;
    }
}

// Reads a number back from a label. std::stoi takes the leading digits, so "3/3" gives 3; a
// missing label, text without leading digits and a number too large for int give 0, the last two
// through the exceptions stoi throws.
int ShownNumber(const platform::Text* text) {
    if (!text) {
        return 0;
    }
    try {
        return std::stoi(text->text);
    } catch (const std::exception&) {
        return 0;
    }
}

UIController* Display(GameController& game) {
    return game.uiController;
}
}  // namespace

// Plays one selection or deselection for the demonstration. x and y index cardGrid unchecked, so
// they must lie on the board. An empty cell logs a warning and returns early, leaving canTap as it
// was. The controller is fetched again after the await, because the game may be gone by the time
// the input routine ends.
platform::Routine TutorialController::CoSelect(int x, int y, bool select) {
    GameController* game = GameController::Instance();
    if (!game || !game->interactionController) {
        co_return;
    }
    Card* card = game->cardGrid[x][y];
    if (!card) {
        platform::Log::Warning("the tutorial's demonstration finds no card at [{}, {}]", x, y);
        co_return;
    }
    InteractionController& input = *game->interactionController;
    input.selectedCard = card;
    if (select) {
        co_await input.CoSelect();
    } else {
        co_await input.CoDeSelect();
    }
    // The selection gives the board its taps back; the player's own taps would tangle with
    // the demonstration, so the board stays closed until the lesson hands it over.
    if ((game = GameController::Instance())) {
        game->canTap = false;
    }
}

// ---- introduction and basics ----

platform::Routine TutorialController::CoPerformIntroductionOrBasics(GameController& game) {
    // The text key and the centre are both taken before the first await. Steps that wait for
    // something which may move the view or the board ask GridCentre() again.
    const std::string key = StepKey(currentTutorialType, currentTutorialStep);
    const platform::Vector3 centre = GridCentre();
    if (currentTutorialType == Type::introduction) {
        switch (currentTutorialStep) {
            case 1:
                Bubble(key, centre + Offset(0, 500));
                co_await CoOpenAfter(1);
                break;
            case 2:
            case 3:
                Swap(key);
                co_await CoOpenAfter(1);
                break;
            default:
                break;
        }
        // Introduction and basics both number their steps from 1, so this return keeps an
        // introduction step from also running the basics case of the same number.
        co_return;
    }
    switch (currentTutorialStep) {
        case 1:
            RemoveTutorialBubbles();
            Bubble(key, centre + Offset(0, 500));
            co_await CoOpenAfter(1);
            break;
        case 2:
            RemoveTutorialBubbles();
            if (game.tavernCharacterAnimationController) {
                co_await game.tavernCharacterAnimationController->CoToggleCameraPan(true);
            }
            Bubble(key, GridCentre());
            co_await CoOpenAfter(1);
            break;
        case 3:
        case 6:
            // Step 3 needs no clearing, since the tap on step 2 has already removed the bubbles;
            // step 6 follows the swapped text of step 5, whose tap leaves them.
            if (currentTutorialStep == 6) {
                RemoveTutorialBubbles();
            }
            Bubble(key, centre);
            co_await CoOpenAfter(1);
            break;
        case 4:
        case 8:
        case 9:
            RemoveTutorialBubbles();
            Bubble(key, centre + Offset(0, -600));
            co_await CoOpenAfter(1);
            break;
        case 5:
        case 7:
            Swap(key);
            co_await CoOpenAfter(1);
            break;
        default:
            break;
    }
}

// Runs what a tap on the current step triggers and then picks the way on: Advance for the next
// step, GoTo for a jump to another lesson, or CoHandOver to give the board to the player. The
// demonstrations in basics 3 to 5 finish before Advance, so the next text comes after the last
// selection has ended.
platform::Routine TutorialController::CoTapIntroductionOrBasics(GameController& game) {
    if (currentTutorialType == Type::introduction) {
        if (currentTutorialStep == 3) {
            GoTo(Type::basics, 1);
        } else {
            Advance();
        }
        co_return;
    }
    UIController* ui = Display(game);
    switch (currentTutorialStep) {
        case 1:
            RemoveTutorialBubbles();
            SetText(ui ? ui->deckText : nullptr, "9");
            if (game.boardController) {
                co_await game.boardController->CoCreateDrawPile(5, false);
            }
            Advance();
            break;
        case 2:
            RemoveTutorialBubbles();
            // The deck label is written by hand: step 1 set it to 9, and the nine cards listed
            // below bring it to 0. Five are sticks and four are dummies, taking turns.
            SetText(ui ? ui->deckText : nullptr, "0");
            {
                std::vector<CardName> deal{
                    CardName::TutorialStick, CardName::TutorialDummy, CardName::TutorialStick,
                    CardName::TutorialDummy, CardName::TutorialStick, CardName::TutorialDummy,
                    CardName::TutorialStick, CardName::TutorialDummy, CardName::TutorialStick};
                co_await CoDealCards(deal, false);
            }
            ShowDisplayPart("pauseButton");
            Advance();
            break;
        case 3:
            for (int x = 0; x < 3; ++x) {
                co_await CoSelect(x, 0, true);
                co_await platform::WaitForSeconds{0.3f};
            }
            // CoSelect closes the board itself except when it returns early, for instance on an
            // empty cell; this covers that case.
            game.canTap = false;
            Advance();
            break;
        case 4:
            // x starts at 1: (1,1) and (2,1) join the three cards of row 0, which makes five
            // selected cards for step 5 to undo.
            for (int x = 1; x < 3; ++x) {
                co_await CoSelect(x, 1, true);
                co_await platform::WaitForSeconds{0.3f};
            }
            game.canTap = false;
            Advance();
            break;
        case 5: {
            // The exact reverse of the order in which steps 3 and 4 selected the five cards: last
            // in, first out. A change to either of those loops has to be mirrored here.
            const std::vector<std::pair<int, int>> back{{2, 1}, {1, 1}, {2, 0}, {1, 0}, {0, 0}};
            for (const auto& [x, y] : back) {
                co_await CoSelect(x, y, false);
                co_await platform::WaitForSeconds{0.3f};
            }
            if (GameController* now = GameController::Instance()) {
                now->canTap = false;
            }
            Advance();
            break;
        }
        case 8:
        case 9:
            co_await CoHandOver();
            break;
        default:
            Advance();
            break;
    }
}

// ---- loop ----

platform::Routine TutorialController::CoPerformLoop(GameController& game) {
    const std::string key = StepKey(currentTutorialType, currentTutorialStep);
    const platform::Vector3 centre = GridCentre();
    UIController* ui = Display(game);
    switch (currentTutorialStep) {
        case 1:
            // Hands are placed on the side opposite to where they point. This one points down, so
            // it sits 150 above the icon; the one at the draw icon in step 6 points up and sits
            // 150 below.
            DisplayTutorialHand(PositionOf(ui ? ui->discardIcon : nullptr) + Offset(0, 150),
                                nullptr, Direction::bottom);
            Bubble(key, centre + Offset(0, -600));
            co_await CoOpenAfter(1);
            break;
        case 2:
        case 9:
            Swap(key);
            co_await CoOpenAfter(1);
            break;
        case 3:
            RemoveTutorialBubbles();
            RemoveTutorialHands();
            co_await CoWipeBoard();
            ShowDisplayPart("playerUIIconsAnchor");
            if (ui) {
                DisplayTutorialHand(PositionOf(ui->playerHealthText) + Offset(0, 200), nullptr,
                                    Direction::bottom);
            }
            // The text number does not follow the step here: step 3 shows text 12 and step 4 shows
            // text 13, so key is passed over. Renumbering the steps does not renumber these.
            Bubble("tutorial.loop.step.12", GridCentre());
            co_await CoOpenAfter(1);
            break;
        case 4:
            RemoveTutorialHands();
            Swap("tutorial.loop.step.13");
            co_await CoOpenAfter(1);
            break;
        case 6:
            RemoveTutorialBubbles();
            RemoveTutorialHands();
            DisplayTutorialHand(PositionOf(ui ? ui->drawIcon : nullptr) + Offset(50, -150), nullptr,
                                Direction::up);
            ShowDisplayPart("levelIcon");
            ShowDisplayPart("levelText");
            // The level label is scripted: 0/3 here, 1/3 after the bonfire choice in step 11, and
            // 2/3 is passed to the rest in goals step 10.
            SetText(ui ? ui->levelText : nullptr, "0/3");
            Bubble(key, centre);
            co_await CoOpenAfter(1);
            break;
        case 7:
            RemoveTutorialBubbles();
            RemoveTutorialHands();
            co_await platform::WaitForSeconds{2};
            Bubble(key, GridCentre());
            co_await CoOpenAfter(1);
            break;
        case 8:
            RemoveTutorialBubbles();
            RemoveTutorialHands();
            co_await platform::WaitForSeconds{1};
            Bubble(key, PositionOf(bonfireMenu) + Offset(0, -800));
            co_await CoOpenAfter(1);
            break;
        case 10:
        case 11: {
            if (currentTutorialStep == 10) {
                co_await platform::WaitForSeconds{1};
            } else {
                RemoveTutorialHands();
            }
            std::vector<int> items =
                currentTutorialStep == 10 ? std::vector<int>{1, 2} : std::vector<int>{0};
            for (int item : items) {
                // A missing menu or a shorter item list costs hands, not the step: with two items,
                // step 10 points at item 1 and passes over item 2.
                if (bonfireMenu &&
                    static_cast<std::size_t>(item) < bonfireMenu->bonfireRewardItems.size()) {
                    auto* reward = bonfireMenu->bonfireRewardItems[static_cast<std::size_t>(item)];
                    DisplayTutorialHand(PositionOf(reward) + Offset(0, 300), nullptr,
                                        Direction::bottom);
                }
            }
            Swap(key);
            co_await CoOpenAfter(1);
            break;
        }
        default:
            break;
    }
}

platform::Routine TutorialController::CoTapLoop(GameController& game) {
    switch (currentTutorialStep) {
        case 4:
            RemoveTutorialBubbles();
            {
                std::vector<CardName> deal{
                    CardName::Dagger,        CardName::DamageDealer1, CardName::DamageDealer1,
                    CardName::DamageDealer1, CardName::Apple,         CardName::Dagger,
                    CardName::Water,         CardName::Dagger,        CardName::ShortSword};
                co_await CoDealCards(deal, false);
            }
            ShowDisplayPart("pauseButton");
            GoTo(Type::character, 1);
            break;
        case 7:
            RemoveTutorialBubbles();
            // Both flags drop before the first await. What follows lasts many frames with the step
            // number still at 7, and another tap accepted in that time would start the same
            // sequence again.
            canTap = false;
            canContinue = false;
            co_await CoAddFourCardsToTheDeck();
            co_await platform::WaitForSeconds{1};
            co_await CoOpenBonfireMenu();
            UIUtility::ToggleButtons(true, "button");
            Advance();
            break;
        case 11: {
            RemoveTutorialBubbles();
            RemoveTutorialHands();
            co_await CoWaitForBonfireChoice();
            // The choice takes as long as the player likes, so the controller is looked up anew
            // instead of using game; if it is gone, the step ends without a jump.
            GameController* now = GameController::Instance();
            if (!now) {
                co_return;
            }
            SetText(now->uiController ? now->uiController->levelText : nullptr, "1/3");
            if (now->boardController) {
                co_await now->boardController->CoReshuffleDeck();
            }
            if ((now = GameController::Instance())) {
                now->discard.clear();
            }
            {
                std::vector<CardName> deal{
                    CardName::Freezer1, CardName::Shocker1, CardName::MonsterHealer1,
                    CardName::Dagger,   CardName::Apple,    CardName::Dagger,
                    CardName::Water,    CardName::Dagger,   CardName::Dagger};
                co_await CoDealCards(deal, false);
            }
            UIUtility::ToggleButtons(true, "button");
            canContinue = false;
            GoTo(Type::cards, 11);
            break;
        }
        default:
            (void)game;
            Advance();
            break;
    }
}

// ---- character and cards ----

platform::Routine TutorialController::CoPerformCharacterOrCards(GameController& game) {
    const std::string key = StepKey(currentTutorialType, currentTutorialStep);
    const platform::Vector3 centre = GridCentre();
    if (currentTutorialType == Type::character) {
        switch (currentTutorialStep) {
            case 1:
                RemoveTutorialBubbles();
                Bubble(key, centre + Offset(0, -600));
                co_await platform::WaitForSeconds{1};
                if (GameController* now = GameController::Instance()) {
                    for (Card* card : now->cards) {
                        if (card && card->currentEnergy() > 0) {
                            // The card is passed along and the position is a plain offset, not
                            // scaled by Offset(); calls with nullptr give a world position
                            // instead. One hand is made per card with energy above 0.
                            DisplayTutorialHand({-160, 380, 0}, card, Direction::bottom);
                        }
                    }
                }
                Open();
                break;
            case 2:
                RemoveTutorialHands();
                Swap(key);
                co_await CoOpenAfter(1);
                break;
            case 3:
                RemoveTutorialHands();
                if (Card* water = FirstBoardCard(CardName::Water)) {
                    DisplayTutorialHand({0, 380, 0}, water, Direction::bottom);
                }
                Swap(key);
                co_await CoOpenAfter(1);
                break;
            case 4:
                RemoveTutorialHands();
                Swap("tutorial.goals.step.17");
                co_await CoOpenAfter(1);
                break;
            default:
                break;
        }
        co_return;
    }
    switch (currentTutorialStep) {
        case 3:
        case 10:
            Bubble(key, centre);
            co_await CoOpenAfter(1);
            break;
        case 4:
        case 5:
        case 8:
        case 9:
        case 12:
        case 13:
            Swap(key);
            co_await CoOpenAfter(1);
            break;
        case 6:
            // The tap on step 13 jumps here without removing its bubble, which Swap can then
            // reuse; with no bubble on screen a new one is opened.
            if (tutorialBubbles.empty()) {
                Bubble(key, centre);
            } else {
                Swap(key);
            }
            co_await CoOpenAfter(1);
            break;
        case 7:
            co_await CoWipeBoard();
            {
                std::vector<CardName> deal{
                    CardName::Dagger,     CardName::DamageDealer1, CardName::DamageDealer1,
                    CardName::ShortSword, CardName::DamageDealer1, CardName::MonsterHealer1,
                    CardName::Apple,      CardName::Dagger,        CardName::Water};
                co_await CoDealCards(deal, true);
            }
            Bubble(key, GridCentre());
            co_await CoOpenAfter(1);
            // The board is closed after the fresh deal, so that the player reads the text before
            // tapping the new cards. The lookup is repeated because the controller may have gone
            // during the waits.
            if (GameController* now = GameController::Instance()) {
                now->canTap = false;
            }
            break;
        case 11:
            co_await platform::WaitForSeconds{2};
            Bubble(key, GridCentre());
            co_await CoOpenAfter(1);
            break;
        case 14:
            Bubble("tutorial.goals.step.17", centre);
            Open();
            break;
        default:
            (void)game;
            break;
    }
}

// The cards lesson is not walked straight through: 5 jumps to 14 and 13 jumps back to 6, while 6,
// 9, 10 and 14 end in the player's turn. Changing a step number means checking these jumps as well
// as the matching case in CoPerformCharacterOrCards.
platform::Routine TutorialController::CoTapCharacterOrCards(GameController&) {
    if (currentTutorialType == Type::character) {
        if (currentTutorialStep == 4) {
            co_await CoHandOver();
        } else {
            Advance();
        }
        co_return;
    }
    switch (currentTutorialStep) {
        case 5:
            RemoveTutorialBubbles();
            GoTo(Type::cards, 14);
            break;
        case 6: {
            RemoveTutorialBubbles();
            canTap = false;
            canContinue = false;
            // A frame passes before the board accepts taps, so the tap that closed this step is
            // not taken as a tap on a card too.
            co_await platform::NextFrame{};
            GiveBoardTaps();
            // The flag is reset and a routine still waiting from an earlier pass is stopped before
            // the new one starts; step 6 can be reached again, and two waiting routines would
            // otherwise run side by side.
            tooltipReminderStopped = false;
            WaitForTooltipRoutine.Stop();
            WaitForTooltipRoutine = StartRoutine(CoWaitForToolTip(), "CoWaitForToolTip");
            break;
        }
        case 9:
            RemoveTutorialBubbles();
            canTap = false;
            canContinue = false;
            co_await platform::WaitForSeconds{0.3f};
            co_await CoHandOver();
            break;
        case 10:
            // Step 10 counts back to 9 before the hand-over, so the player's turn begins under the
            // same step as after a tap on 9. The number is set directly rather than with GoTo, so
            // the text of step 9 is not requested again from here.
            currentTutorialStep = 9;
            co_await CoHandOver();
            break;
        case 13:
            GoTo(Type::cards, 6);
            break;
        case 14:
            co_await CoHandOver();
            break;
        default:
            Advance();
            break;
    }
}

// ---- goals ----

platform::Routine TutorialController::CoPerformGoals(GameController& game) {
    const std::string key = StepKey(currentTutorialType, currentTutorialStep);
    const platform::Vector3 centre = GridCentre();
    UIController* ui = Display(game);
    switch (currentTutorialStep) {
        case 1:
            // Shocked cards are released before the new lesson. Each one runs its own routine and
            // none is awaited, so they recover side by side while the step goes on to the deal.
            for (Card* card : game.cards) {
                if (card && card->isShocked) {
                    card->StartRoutine(card->CoToggleShocked(false), "CoToggleShocked");
                }
            }
            RemoveTutorialBubbles();
            {
                std::vector<CardName> deal{
                    CardName::Dagger,     CardName::Apple,         CardName::DamageDealer1,
                    CardName::ShortSword, CardName::DamageDealer1, CardName::MonsterHealer1,
                    CardName::Apple,      CardName::DamageDealer1, CardName::Water};
                co_await CoDealCards(deal, false);
            }
            Bubble(key, GridCentre());
            co_await CoOpenAfter(1);
            break;
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 8:
        case 14:
        case 15:
        case 16:
        case 17:
            RemoveTutorialHands();
            Swap(key);
            co_await CoOpenAfter(1);
            break;
        case 7:
            RemoveTutorialBubbles();
            RemoveTutorialHands();
            ShowDisplayPart("bossIcon");
            ShowDisplayPart("bossText");
            SetText(ui ? ui->bossText : nullptr, "3/3");
            DisplayTutorialHand(PositionOf(ui ? ui->bossIcon : nullptr) + Offset(50, -150), nullptr,
                                Direction::up);
            Bubble(key, centre + Offset(0, 600));
            co_await CoOpenAfter(1);
            break;
        case 9:
        case 11:
            Bubble(key, centre);
            co_await CoOpenAfter(1);
            break;
        case 10:
            RemoveTutorialBubbles();
            RemoveTutorialHands();
            // Four parts run strictly one after another: the board is thinned, five cards are
            // dealt for the slime lesson, the bonfire rest follows and seven more cards come in.
            // Each is awaited, so a later deal does not start while an earlier one is still under
            // way.
            co_await CoThinBoard(3);
            {
                std::vector<CardName> deal{CardName::SleepySlime, CardName::Sword, CardName::Dagger,
                                           CardName::DamageDealer1, CardName::Dagger};
                // Whatever the thinning left, the sword lands next to the slime.
                co_await CoDealSlimeLesson(deal);
            }
            co_await CoBonfireRest("2/3");
            {
                std::vector<CardName> deal{
                    CardName::MonsterHealer1, CardName::Dagger, CardName::Apple, CardName::Dagger,
                    CardName::Water,          CardName::Dagger, CardName::Dagger};
                co_await CoDealCards(deal, false);
            }
            // Given last, when no further deal or rest in this step can change the board around
            // the sword; the tap on step 11 gives it again for a new try.
            GiveEnergyFor(CardName::Sword);
            Bubble(key, GridCentre());
            co_await CoOpenAfter(1);
            break;
        case 12:
            ShowDisplayPart("tavernButton");
            DisplayTutorialHand(PositionOf(ui ? ui->tavernButton : nullptr) + Offset(50, -150),
                                nullptr, Direction::up);
            Bubble(key, centre);
            co_await CoOpenAfter(1);
            break;
        case 13:
            RemoveTutorialBubbles();
            RemoveTutorialHands();
            co_await platform::WaitForSeconds{2};
            co_await CoDealKeyCards();
            UIUtility::ToggleButtons(true, "button");
            Bubble(key, GridCentre());
            co_await CoOpenAfter(1);
            break;
        default:
            break;
    }
}

platform::Routine TutorialController::CoTapGoals(GameController& game) {
    switch (currentTutorialStep) {
        case 8: {
            RemoveTutorialBubbles();
            co_await game.CoAddTavernBoss();
            GameController* now = GameController::Instance();
            if (now && now->uiController) {
                // The label is raised by hand once the boss has been added: "4" becomes "5", and a
                // label that cannot be read becomes "1", since ShownNumber gives 0 for it.
                SetText(now->uiController->deckText,
                        std::to_string(ShownNumber(now->uiController->deckText) + 1));
            }
            Advance();
            break;
        }
        case 9:
        case 10:
        case 12:
        case 17:
            co_await CoHandOver();
            break;
        case 11:
            // The player goes back to the turn of step 10. The step is set before CoHandOver, and
            // the thinning, deals and rest of step 10 are not requested again from here.
            currentTutorialStep = 10;
            // The failed try may have spent the energy the sword still needs.
            GiveEnergyFor(CardName::Sword);
            co_await CoHandOver();
            break;
        default:
            Advance();
            break;
    }
}

// ---- merchant and end ----

platform::Routine TutorialController::CoPerformMerchantOrEnd(GameController&) {
    const std::string key = StepKey(currentTutorialType, currentTutorialStep);
    // Puts a hand 300 above the first card of that name and the bubble at an offset chosen by the
    // card's row. If the card is missing, the step still gets its text, at the grid centre and
    // without a hand. key is captured by reference, which holds because the lambda and the string
    // live in the same coroutine frame.
    const auto pointAt = [this, &key](CardName cardName) {
        Card* card = FirstBoardCard(cardName);
        if (!card) {
            platform::Log::Warning("the tutorial points at {}, which is not on the board",
                                   platform::EnumName(cardName));
            Bubble(key, GridCentre());
            return;
        }
        DisplayTutorialHand(card->position() + Offset(0, 300), nullptr, Direction::bottom);
        Bubble(key, GridCentre() + RowOffset(card->y));
    };
    if (currentTutorialType == Type::merchant) {
        switch (currentTutorialStep) {
            case 1:
                RemoveTutorialBubbles();
                RemoveTutorialHands();
                // Has to finish before pointAt, which looks the merchant up on the board and falls
                // back to a bubble without a hand if it is not there yet.
                co_await CoMerchantSetup();
                pointAt(CardName::Merchant);
                co_await CoOpenAfter(1);
                break;
            case 2:
                RemoveTutorialHands();
                Swap(key);
                co_await CoOpenAfter(1);
                break;
            case 3:
                Bubble(key, GridCentre());
                co_await CoOpenAfter(1);
                break;
            default:
                break;
        }
        co_return;
    }
    switch (currentTutorialStep) {
        case 1:
            RemoveTutorialBubbles();
            RemoveTutorialHands();
            co_await CoExitDeal();
            UIUtility::ToggleButtons(true, "button");
            pointAt(CardName::Exit);
            co_await CoOpenAfter(1);
            break;
        case 2:
            RemoveTutorialBubbles();
            RemoveTutorialHands();
            pointAt(CardName::Barkeeper1);
            co_await CoOpenAfter(1);
            break;
        // No hands are removed in this case, so the one step 2 put at the barkeeper is left for
        // the tap on step 3 to clear.
        case 3:
        case 6:
        case 7:
            Swap(key);
            co_await CoOpenAfter(1);
            break;
        case 4:
            RemoveTutorialBubbles();
            RemoveTutorialHands();
            Bubble(key, GridCentre());
            co_await CoOpenAfter(1);
            break;
        case 5:
            RemoveTutorialBubbles();
            RemoveTutorialHands();
            Bubble(key, GridCentre() + Offset(0, 300));
            co_await CoOpenAfter(1);
            break;
        default:
            break;
    }
}

// Merchant step 1 advances; a tap on step 2 or 3 leaves the step at 2 and hands over, so step 3
// leads back into the same turn. End step 4 goes back to 3 in the same way.
platform::Routine TutorialController::CoTapMerchantOrEnd(GameController&) {
    if (currentTutorialType == Type::merchant) {
        if (currentTutorialStep == 1) {
            Advance();
        } else {
            currentTutorialStep = 2;
            co_await CoHandOver();
        }
        co_return;
    }
    switch (currentTutorialStep) {
        case 3:
            RemoveTutorialHands();
            co_await CoHandOver();
            break;
        case 4:
            currentTutorialStep = 3;
            co_await CoHandOver();
            break;
        case 7:
            RemoveTutorialBubbles();
            RemoveTutorialHands();
            co_await platform::WaitForSeconds{1};
            // No Advance or GoTo follows, because the scene is left at this point. Without a
            // loader the tap clears the bubbles and hands and nothing else happens.
            if (LoadManager* loader = LoadManager::Instance()) {
                loader->LoadScene("MainScene", 350);
            }
            break;
        default:
            Advance();
            break;
    }
}
