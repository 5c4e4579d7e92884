#pragma once

// A first-time player of the tutorial for the tests: clicks where the bubbles ask, plays the
// turns each step hands over, and leaves a picture of every chapter it meets.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/Card.h"
#include "platform/App.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "progression/BonfireMenuController.h"
#include "progression/TavernQuestMenuController.h"
#include "run/GameBoardState.h"
#include "run/InteractionController.h"
#include "shell/LoadManager.h"
#include "support/Harness.h"
#include "support/TavernPlayer.h"
#include "tutorial/TutorialController.h"
#include "view/StandInMenu.h"
#include "view/ToolTipMenuController.h"
#include "view/UIController.h"

namespace tutorial_player {

using testing_support::Harness;
using Type = TutorialController::TutorialType;

inline void Press(Harness& h, platform::Vector2 at) {
    platform::Input::Get().InjectMouseDown(at);
    h.StepFrames(1);
}

inline void Release(Harness& h, platform::Vector2 at) {
    platform::Input::Get().InjectMouseUp(at);
    h.StepFrames(1);
}

inline platform::Vector2 ScreenOf(Harness& h, const platform::SceneObject* object) {
    return h.app().camera().WorldToScreen(object->position());
}

inline void ClickAt(Harness& h, platform::Vector2 at) {
    Press(h, at);
    Release(h, at);
}

inline void ClickObject(Harness& h, const platform::SceneObject* object) {
    ClickAt(h, ScreenOf(h, object));
}

// The finger rests on the object until the hold to confirm has run.
inline void Hold(Harness& h, const platform::SceneObject* object) {
    const platform::Vector2 at = ScreenOf(h, object);
    Press(h, at);
    h.Advance(1.8);
    Release(h, at);
}

inline bool Until(Harness& h, const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int frame = 0; frame < frames && !done(); ++frame) {
        h.StepFrames(1);
    }
    return done();
}

inline bool MainSceneIsUp() {
    const LoadManager* loader = LoadManager::Instance();
    return platform::SceneManager::Get().activeSceneName() == "MainScene" && loader &&
           !loader->isLoading();
}

class Player {
public:
    Player(Harness& harness, std::string picturePrefix)
        : h(harness), prefix(std::move(picturePrefix)) {}

    // Plays from wherever the tutorial stands to the main screen; false when it got stuck.
    bool PlayToTheEnd(double gameSeconds = 1500) {
        const int rounds = static_cast<int>(gameSeconds * 10);
        for (int round = 0; round < rounds; ++round) {
            if (MainSceneIsUp()) {
                return true;
            }
            GameBoardState* game = GameBoardState::Instance();
            TutorialController* tutorial = game ? game->tutorialController : nullptr;
            if (!game || !tutorial || !game->isTutorial) {
                h.Advance(0.1);
                continue;
            }
            Picture(*tutorial);
            if (tutorial->canTap && tutorial->canContinue && !tutorial->pauseMenuOpen) {
                idle = 0;
                ContinueStep(*game, *tutorial);
                continue;
            }
            if (game->canTap && !tutorial->canTap && HandsOver(*tutorial)) {
                idle = 0;
                if (tutorial->currentTutorialType == Type::goals &&
                    tutorial->currentTutorialStep == 10 && !slimeLessonWinnable) {
                    slimeLessonWinnable = SwordCanFellTheSlime(*game);
                }
                PlayHandedOverStep(*game, *tutorial);
                continue;
            }
            h.Advance(0.1);
            if (++idle > 50) {
                AnswerScreens();
                idle = 0;
            }
        }
        return MainSceneIsUp();
    }

    std::vector<std::string> pictures;
    // Whether the slime lesson's board, as first handed over, had the sword on a cell next to
    // the slime and the energy the sword costs; empty when the lesson never got there.
    std::optional<bool> slimeLessonWinnable;
    // The paths the steps refused before one was accepted.
    int refusedPaths = 0;

private:
    static bool SwordCanFellTheSlime(const GameBoardState& game) {
        const auto find = [&game](Card::CardName name) -> const Card* {
            for (const Card* card : game.cards) {
                if (card && card->cardName == name) {
                    return card;
                }
            }
            return nullptr;
        };
        const Card* sword = find(Card::CardName::Sword);
        const Card* slime = find(Card::CardName::SleepySlime);
        return sword && slime && game.playerCard && game.interactionController &&
               game.interactionController->CheckIfSelectedCardIsAdjacent(sword, slime) &&
               game.playerCard->currentEnergy() >= sword->energy;
    }

    // The steps whose bubble gives the board to the player.
    static bool HandsOver(const TutorialController& tutorial) {
        const std::set<std::pair<Type, int>> steps{
            {Type::basics, 8}, {Type::basics, 9}, {Type::character, 4}, {Type::cards, 6},
            {Type::cards, 9},  {Type::cards, 14}, {Type::goals, 9},     {Type::goals, 10},
            {Type::goals, 12}, {Type::goals, 17}, {Type::merchant, 2},  {Type::end, 3}};
        return steps.count({tutorial.currentTutorialType, tutorial.currentTutorialStep}) > 0;
    }

    void Picture(const TutorialController& tutorial) {
        const std::string chapter(platform::EnumName(tutorial.currentTutorialType));
        if (!seen.insert(chapter).second) {
            return;
        }
        // The chapter's first bubble has grown in.
        h.Advance(0.5);
        const std::string file =
            (Harness::OutputFolder() /
             (prefix + "-" + std::to_string(seen.size()) + "-" + chapter + ".png"))
                .string();
        h.app().RenderNow();
        h.app().SaveScreenshot(file);
        pictures.push_back(file);
    }

    void ContinueStep(GameBoardState& game, TutorialController& tutorial) {
        (void)game;
        const auto type = tutorial.currentTutorialType;
        const int step = tutorial.currentTutorialStep;
        if (type == Type::loop && step == 11 && tutorial.bonfireMenu &&
            !tutorial.bonfireMenu->selectButtons.empty()) {
            // The bubble asks for the meal: its button is the tap that goes on.
            ClickObject(h, tutorial.bonfireMenu->selectButtons.front());
        } else {
            ClickAt(h, {360, 640});
        }
        h.Advance(0.2);
    }

    void PlayHandedOverStep(GameBoardState& game, TutorialController& tutorial) {
        const auto type = tutorial.currentTutorialType;
        const int step = tutorial.currentTutorialStep;
        if (type == Type::goals && step == 12) {
            ClickObject(h, game.uiController->tavernButton);
            Until(
                h, [&] { return game.tavernQuestMenu->isOpen; }, 5);
            h.Advance(1.5);
            game.tavernQuestMenu->Close();
            h.Advance(0.5);
            return;
        }
        if (type == Type::cards && step == 6) {
            Hold(h, game.cards.front());
            InteractionController& input = *game.interactionController;
            Until(
                h, [&] { return input.tooltipMenu && input.tooltipMenu->isOpen; }, 3);
            h.Advance(0.5);
            if (input.tooltipMenu && input.tooltipMenu->isOpen) {
                input.tooltipMenu->Close();
            }
            h.Advance(0.5);
            return;
        }
        if (type == Type::basics && step == 9 && !game.selectedCards.empty()) {
            // Taps are refused now; the hold on the path's last card plays it.
            Hold(h, game.selectedCards.back());
            Until(
                h, [&] { return tutorial.canContinue; }, 60);
            return;
        }
        ClearSelection(game);
        if (type == Type::basics && step == 8) {
            // The snake the bubble asks for: six neighbouring cards.
            const std::pair<int, int> snake[] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}};
            for (const auto& [x, y] : snake) {
                if (Card* card = game.cardGrid[x][y]) {
                    ClickObject(h, card);
                    Until(
                        h, [&] { return game.canTap || tutorial.currentTutorialStep != 8; }, 3);
                }
            }
            h.Advance(0.2);
            return;
        }
        PlayAPath(game, tutorial);
    }

    // Taps back whatever path stands from an earlier try.
    void ClearSelection(GameBoardState& game) {
        if (!game.selectedCards.empty()) {
            ClickObject(h, game.selectedCards.front());
            Until(
                h, [&] { return game.canTap; }, 3);
        }
    }

    std::vector<std::vector<Card*>> Paths(GameBoardState& game,
                                          const TutorialController& tutorial) {
        InteractionController& input = *game.interactionController;
        std::vector<std::vector<Card*>> paths;
        const auto type = tutorial.currentTutorialType;
        // Where the step asks for kills, paths through many monsters first, and longer ones;
        // elsewhere the safe ones, which leave the player alive for the next lesson.
        const bool wantsKills = (type == Type::cards && tutorial.currentTutorialStep == 9) ||
                                (type == Type::goals && tutorial.currentTutorialStep == 10);
        const std::size_t maxLength = wantsKills ? 6 : 4;
        std::function<void(std::vector<Card*>&)> grow = [&](std::vector<Card*>& path) {
            if (path.size() >= 2) {
                paths.push_back(path);
            }
            if (path.size() == maxLength) {
                return;
            }
            for (Card* next : game.cards) {
                if (std::find(path.begin(), path.end(), next) != path.end() ||
                    !input.CheckIfSelectedCardIsAdjacent(next, path.back())) {
                    continue;
                }
                path.push_back(next);
                grow(path);
                path.pop_back();
            }
        };
        for (Card* first : game.cards) {
            std::vector<Card*> path{first};
            grow(path);
        }
        auto has = [](const std::vector<Card*>& path, Card::CardName name) {
            return std::any_of(path.begin(), path.end(),
                               [name](const Card* c) { return c->cardName == name; });
        };
        // What the bubbles ask for: the exit last at the end, the merchant at the merchant, and
        // otherwise a path that does not leave through the exit.
        std::erase_if(paths, [&](const std::vector<Card*>& path) {
            if (type == Type::end) {
                return path.back()->cardName != Card::CardName::Exit;
            }
            if (type == Type::merchant && !has(path, Card::CardName::Merchant)) {
                return true;
            }
            return has(path, Card::CardName::Exit);
        });
        std::stable_sort(paths.begin(), paths.end(), [wantsKills](const auto& a, const auto& b) {
            auto monsters = [](const std::vector<Card*>& path) {
                return std::count_if(path.begin(), path.end(), [](const Card* c) {
                    return c->cardClass == Card::CardClass::Monster;
                });
            };
            return wantsKills ? monsters(a) > monsters(b) : monsters(a) < monsters(b);
        });
        return paths;
    }

    void PlayAPath(GameBoardState& game, TutorialController& tutorial) {
        const auto type = tutorial.currentTutorialType;
        const int step = tutorial.currentTutorialStep;
        const std::vector<std::vector<Card*>> paths = Paths(game, tutorial);
        const std::size_t start = tries[{static_cast<int>(type), step}]++;
        for (std::size_t n = start; n < paths.size(); ++n) {
            const std::vector<Card*>& path = paths[n];
            for (Card* card : path) {
                ClickObject(h, card);
                Until(
                    h, [&] { return game.canTap; }, 3);
            }
            if (game.selectedCards != path) {
                ClearSelection(game);
                continue;
            }
            tries[{static_cast<int>(type), step}] = n + 1;
            Hold(h, path.back());
            // Either the turn plays, or the step refuses it with its retry text.
            for (int wait = 0; wait < 20; ++wait) {
                const bool settled = Until(
                    h,
                    [&] {
                        return tutorial.canContinue ||
                               (game.canTap && game.selectedCards.empty()) || MainSceneIsUp() ||
                               AScreenIsOpen();
                    },
                    30);
                if (!settled || !AScreenIsOpen()) {
                    break;
                }
                // The merchant's draft, or the warning of a turn that would kill.
                h.Advance(1);
                AnswerScreens();
                h.Advance(1);
            }
            if (tutorial.canContinue && tutorial.currentTutorialType == type &&
                tutorial.currentTutorialStep == step + 1) {
                ++refusedPaths;
            }
            return;
        }
        ADD_FAILURE() << "no path left to try at " << platform::EnumName(type) << " " << step;
        h.Advance(1);
    }

    static bool AScreenIsOpen() {
        for (StandInMenu* menu : StandInMenu::All()) {
            if (menu->isOpen) {
                return true;
            }
        }
        return false;
    }

    // A menu the lesson opened waits for an answer: the bonfire takes its first reward, other
    // screens (the merchant's draft) are answered as a player of whole taverns would.
    void AnswerScreens() {
        for (StandInMenu* menu : StandInMenu::All()) {
            if (auto* bonfire = dynamic_cast<BonfireMenuController*>(menu);
                bonfire && bonfire->isOpen && !bonfire->selectButtons.empty()) {
                ClickObject(h, bonfire->selectButtons.front());
                return;
            }
        }
        tavern_player::CloseScreens();
    }

    Harness& h;
    std::string prefix;
    std::set<std::string> seen;
    std::map<std::pair<int, int>, std::size_t> tries;
    int idle = 0;
};

}  // namespace tutorial_player
