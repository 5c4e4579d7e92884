/*
 * Plays the treasure events of a tavern from the first deal to the reward, once with the path that
 * solves the puzzle and once with a wrong one, and checks whether the treasure opens. SetUp writes
 * the event into a stored run, loads the game scene and waits for a full board of nine cards. The
 * test body then picks a Play method by event, which lays out the needed cards cell by cell and
 * hands the path to PlayPath, one turn per call. PlayPath counts rewards in rewardsOpened, and
 * ExpectOpened or ExpectShut judges that count and the game's flags at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "data/TreasureEvent.h"
#include "data/VectorExtensionMethods.h"
#include "platform/EngineRandom.h"
#include "platform/Input.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "progression/TavernQuestMenuController.h"
#include "progression/TreasureRewardMenuController.h"
#include "run/GameBoardState.h"
#include "run/InteractionController.h"
#include "run/StoredRun.h"
#include "run/TavernQuestController.h"
#include "view/StandInMenu.h"

namespace {

using EventType = TreasureEvent::TreasureEventType;
using Name = Card::CardName;
using Action = CardAbility::AbilityActionType;
using Cell = std::pair<int, int>;

// AllCases makes two of these for each event value. The Play methods read solves to choose the
// layout or path, and the test body reads it to choose the final check.
struct TreasureCase {
    EventType event;
    // The path that solves the puzzle, or one wrong path.
    bool solves;
};

// Test names must be unique and made of letters, digits and underscores, so the suffix tells the
// two cases of an event apart: SoulChest gives SoulChestOpens and SoulChestStaysShut.
std::string CaseName(const ::testing::TestParamInfo<TreasureCase>& info) {
    return std::string(platform::EnumName(info.param.event)) +
           (info.param.solves ? "Opens" : "StaysShut");
}

// The open screen of that name, or null.
StandInMenu* OpenScreen(const std::string& menuName) {
    // Depth-first walk with its own stack. The pointers are borrowed from the scene tree, so the
    // tree must not change during the walk.
    std::vector<platform::SceneObject*> stack{&platform::SceneManager::Get().sceneRoot()};
    while (!stack.empty()) {
        platform::SceneObject* at = stack.back();
        stack.pop_back();
        // A menu may count as open while a parent is inactive, so both are asked. Children of a
        // menu that does not match are still searched.
        if (auto* menu = dynamic_cast<StandInMenu*>(at);
            menu && menu->name == menuName && menu->isOpen && menu->activeInHierarchy()) {
            return menu;
        }
        for (const auto& child : at->children()) {
            stack.push_back(child.get());
        }
    }
    return nullptr;
}

// The first tavern of a stored run with the treasure event of the case, played by a player who
// lays the puzzle's cards out where the test wants them and then draws the path that solves it
// (or a wrong one) as taps on the screen.
class TreasureEventTavern : public ::testing::TestWithParam<TreasureCase> {
protected:
    // The event goes into the stored run before the scene loads, and game is fetched after the
    // first frame. A failed ASSERT here makes googletest skip the test body, so the Play methods
    // can rely on game and progress being set.
    void SetUp() override {
        progress = stored_run::PrepareStoredNormalRun(h);
        ASSERT_NE(progress, nullptr);
        TavernData& taverns = *progress->normalGameData.taverns;
        taverns.tavernTreasureSeed = 77;
        for (Tavern& tavern : taverns.taverns) {
            if (tavern.tavernName == taverns.currentTavernName) {
                TreasureEvent event;
                event.treasureEventType = Case().event;
                tavern.treasureEvent = event;
            }
        }
        h.LoadScene("GameScene");
        h.StepFrames(1);
        game = GameBoardState::Instance();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(WaitForInput());
        // The first deal ends with a full board.
        for (int frame = 0; frame < 3600 && (game->cards.size() < 9 || !game->canTap ||
                                             game->boardController->runningDeals > 0);
             ++frame) {
            h.StepFrames(1);
        }
        // PutAt counts on a full board of nine, so a deal that stopped short must end the test
        // here.
        ASSERT_EQ(game->cards.size(), 9u);
        // PlayPath sets the same value after each turn, so damage does not add up over puzzles
        // that take several turns.
        game->playerCard->health = 99;
    }

    const TreasureCase& Case() const { return GetParam(); }

    // Steps until input is open after the deal that follows dealsBefore has ended.
    bool WaitForInput(std::int32_t dealsBefore = -1) {
        // The default of -1 accepts a deal counter of zero. PlayPath passes the counter it read
        // before the turn: with 4 read then, input counts as open once the counter reaches 5, so
        // the input that was open before the deal cannot end the wait early.
        auto ready = [&] {
            return game->canTap && !game->cards.empty() &&
                   game->boardController->dealCounter > dealsBefore;
        };
        // The frame limit turns a stuck game into a false result, on which the callers assert. An
        // open quest menu is closed along the way.
        for (int frame = 0; frame < 3600 && !ready(); ++frame) {
            if (game->tavernQuestMenu && game->tavernQuestMenu->isOpen) {
                game->tavernQuestMenu->Close();
            }
            h.StepFrames(1);
        }
        return ready();
    }

    // Clicks the card as the player does and steps until input is open again.
    void Tap(const Card* card) {
        // The card's place is projected through the camera, so the click passes through the same
        // screen position a player would use. A frame runs between press and release so that the
        // game can see the button down before it comes up.
        const platform::Vector2 at = h.app().camera().WorldToScreen(card->position());
        platform::Input::Get().InjectMouseDown(at);
        h.StepFrames(1);
        platform::Input::Get().InjectMouseUp(at);
        h.StepFrames(1);
        // An ASSERT leaves just this method, not its caller, so PlayPath asks HasFatalFailure
        // after each tap.
        ASSERT_TRUE(WaitForInput()) << "input stayed closed after a tap";
    }

    // A fresh card of the run from the database, with the board's next id.
    DeckData Fresh(Name cardName) {
        DeckData entry;
        std::optional<CardData> data =
            GameDataManager::Instance()->GetCardDataFromCardDatabaseByCardName(cardName);
        // A method that returns a value cannot use ASSERT. An unknown name therefore marks the
        // test as failed and yields an entry with its default values.
        EXPECT_TRUE(data.has_value()) << platform::EnumName(cardName);
        if (data) {
            // The id is taken and the counter raised in one step, so no two fresh cards share one.
            // It is written into the data before the two copies are made, so that entry, current
            // data and original data agree.
            entry.cardID = game->boardController->id++;
            data->cardID = entry.cardID;
            entry.currentCardData = *data;
            entry.originalCardData = *data;
        }
        return entry;
    }

    // The cell's card goes back into the draw pile, as it was.
    void ClearCell(int x, int y) {
        Card* card = game->cardGrid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
        if (!card) {
            return;
        }
        // The entry is copied out first, because Remove hands the card to the pool. Going back
        // into the pile also keeps a displaced event card within reach of a later Take.
        game->deck.push_back(Entry(*card));
        Remove(card);
    }

    // Copies the data by value, so the entry stays usable after the card is despawned. Both data
    // members of the card must be set, since they are dereferenced.
    static DeckData Entry(const Card& card) {
        DeckData entry;
        entry.cardID = card.cardID;
        entry.currentCardData = *card.currentCardData;
        entry.originalCardData = *card.originalCardData;
        return entry;
    }

    // A card on the board is held in the grid and in the card list, and both must let go of it
    // before the pool takes it back. Its x and y are read while it still belongs to the board.
    void Remove(Card* card) {
        game->cardGrid[static_cast<std::size_t>(card->x)][static_cast<std::size_t>(card->y)] =
            nullptr;
        std::erase(game->cards, card);
        platform::ObjectPool::Get("Game").Despawn(card);
    }

    // The event's card of that name, taken out of the piles or off the board.
    DeckData Take(Name cardName) {
        for (std::vector<DeckData>* pile : {&game->deck, &game->discard}) {
            const auto found = std::find_if(pile->begin(), pile->end(), [&](const DeckData& e) {
                return e.currentCardData.cardName == cardName;
            });
            if (found != pile->end()) {
                // Copied before the erase, which invalidates the iterator. Since the entry leaves
                // the pile, a second Take of the same name gives the next card, as with the two
                // key fragments.
                DeckData entry = *found;
                pile->erase(found);
                return entry;
            }
        }
        // Remove erases from the list this loop walks, so the method must return straight after
        // it.
        for (Card* card : game->cards) {
            if (card->cardName == cardName) {
                DeckData entry = Entry(*card);
                Remove(card);
                return entry;
            }
        }
        // With no match, the failure message lists what the draw pile and the board hold. The test
        // has failed by then, and a fresh card lets the caller carry on without a special case.
        std::string where;
        for (const DeckData& e : game->deck) {
            where += std::string(platform::EnumName(e.currentCardData.cardName)) + " ";
        }
        where += "| board ";
        for (const Card* card : game->cards) {
            where += std::string(platform::EnumName(card->cardName)) + " ";
        }
        ADD_FAILURE() << "no " << platform::EnumName(cardName) << " in the tavern: " << where;
        return Fresh(cardName);
    }

    // Deals the entry into the first empty cell, as a card drawn from the pile is.
    void DrawIntoEmptyCell(DeckData entry) {
        // The draw picks the cell itself, so a caller that wants a certain cell must leave that
        // one as the only empty one.
        const platform::RoutineHandle draw =
            game->StartRoutine(game->boardController->CoDrawCardFromPile(std::move(entry), "Draw"));
        for (int frame = 0; frame < 600 && draw.IsRunning(); ++frame) {
            h.StepFrames(1);
        }
    }

    // Deals the entry into the cell, its card going back into the draw pile. Other empty
    // cells are filled first, so that the entry lands where it is meant to.
    Card* PutAt(Cell cell, DeckData entry) {
        // A Take from the board may have left a hole. With seven cards on the board, two dummies
        // are dealt first, then the wanted cell is cleared and is the single empty one when the
        // entry is drawn. The limit of nine stops the loop if draws do not fill the board.
        for (int n = 0; n < 9 && game->cards.size() < 9; ++n) {
            DrawIntoEmptyCell(Fresh(Name::TutorialDummy));
        }
        ClearCell(cell.first, cell.second);
        DrawIntoEmptyCell(std::move(entry));
        Card* card = game->cardGrid[static_cast<std::size_t>(cell.first)]
                                   [static_cast<std::size_t>(cell.second)];
        EXPECT_NE(card, nullptr) << "nothing dealt into " << cell.first << "," << cell.second;
        return card;
    }

    // A plain monster that does nothing, in the cell.
    Card* Dummy(Cell cell) { return PutAt(cell, Fresh(Name::TutorialDummy)); }

    Card* At(Cell cell) const {
        return game
            ->cardGrid[static_cast<std::size_t>(cell.first)][static_cast<std::size_t>(cell.second)];
    }

    // Taps the cells in order (marking the monsters on them to die when asked), holds to
    // confirm and plays the turn to its end, taking the first treasure when the reward opens.
    void PlayPath(const std::vector<Cell>& cells, bool killMonsters = false) {
        for (const Cell& cell : cells) {
            // The card is looked up at its turn, and an empty cell ends the path with a failure.
            Card* card = At(cell);
            ASSERT_NE(card, nullptr);
            if (killMonsters && card->cardClass == Card::CardClass::Monster) {
                card->canKill = true;
            }
            // A card the game will not add to the path leaves the selection as it was, so each tap
            // must raise the count by exactly one.
            const std::size_t before = game->selectedCards.size();
            Tap(card);
            if (HasFatalFailure()) {
                return;
            }
            ASSERT_EQ(game->selectedCards.size(), before + 1)
                << "the tap on " << cell.first << "," << cell.second << " was refused";
        }
        // Both counters are read before the confirm, since the turn and its deal may change them
        // from then on. The first tells when the turn has ended, the second when the new deal has
        // come.
        const std::int32_t turnBefore = game->turnCounter;
        const std::int32_t deals = game->boardController->dealCounter;
        // The hold is given straight to the interaction controller instead of through injected
        // input. It needs at least one selected card, so the path must not be empty.
        game->interactionController->OnLongPress(game->selectedCards.back());
        for (int frame = 0; frame < 7200 && game->turnCounter == turnBefore; ++frame) {
            // The reward screen may be open before it accepts a choice, so it is counted and
            // answered once canSelectCard is set.
            if (auto* reward =
                    dynamic_cast<TreasureRewardMenuController*>(OpenScreen("TreasureRewardMenu"));
                reward && reward->canSelectCard) {
                ++rewardsOpened;
                SaveOpenedChest(*reward);
                reward->SelectCardWithIndex(0);
            }
            // Other screens that come up during the turn are closed without a choice, so that the
            // turn can go on.
            for (const char* other : {"CardDraftMenu", "BonfireMenu"}) {
                if (StandInMenu* menu = OpenScreen(other)) {
                    menu->Close();
                }
            }
            h.StepFrames(1);
        }
        ASSERT_EQ(game->turnCounter, turnBefore + 1) << "the turn did not end";
        ASSERT_TRUE(WaitForInput(deals)) << "input stayed closed after the turn";
        game->playerCard->health = 99;
    }

    // The board with the opened chest as the reward opens over it, the reward's panel put
    // aside for one frame so that the chest shows.
    void SaveOpenedChest(StandInMenu& reward) {
        // The event is part of the name, so the events do not overwrite each other's picture, as
        // in treasure-SoulChest-opened.png.
        const std::string file =
            "treasure-" + std::string(platform::EnumName(Case().event)) + "-opened.png";
        platform::SceneObject* panel = reward.FindChild("panelRoot");
        if (panel) {
            panel->SetActive(false);
        }
        // The hidden panel leaves the picture only when a new frame is drawn, so one is stepped
        // between hiding it and saving.
        h.StepFrames(1);
        EXPECT_TRUE(
            h.app().SaveScreenshot((testing_support::Harness::OutputFolder() / file).string()));
        if (panel) {
            panel->SetActive(true);
        }
    }

    // Gives -1 for a null card, a card without abilities or one without that action. The callers'
    // range checks catch it, and as a direction StepOf turns it into a cell off the grid.
    static std::int32_t FirstAmount(const Card* card, Action action) {
        if (card && card->cardAbilities) {
            for (const CardAbility& ability : *card->cardAbilities) {
                if (ability.abilityActionType == action) {
                    return ability.abilityActionAmount;
                }
            }
        }
        return -1;
    }
    // The same for an entry not yet dealt, so that a puzzle's answer can be read before its layout
    // is built.
    static std::int32_t FirstAmount(const DeckData& entry, Action action) {
        if (entry.currentCardData.cardAbilities) {
            for (const CardAbility& ability : *entry.currentCardData.cardAbilities) {
                if (ability.abilityActionType == action) {
                    return ability.abilityActionAmount;
                }
            }
        }
        return -1;
    }

    // In the draw pile, or dealt from it onto the board since.
    bool InDeck(Name cardName) const {
        // The discard pile is not searched, so a card that has gone there counts as absent.
        return std::any_of(game->deck.begin(), game->deck.end(),
                           [&](const DeckData& entry) {
                               return entry.currentCardData.cardName == cardName;
                           }) ||
               std::any_of(game->cards.begin(), game->cards.end(),
                           [&](const Card* card) { return card->cardName == cardName; });
    }

    // The treasure was taken: the reward opened once and the gold treasure joined the deck.
    void ExpectOpened() {
        EXPECT_EQ(rewardsOpened, 1);
        EXPECT_TRUE(game->treasureEventCompleted);
        const Tavern* tavern = TavernQuestController::GetCurrentTavern();
        ASSERT_NE(tavern, nullptr);
        EXPECT_TRUE(tavern->tavernTreasureCollected);
        // The gold treasure taken joined the draw pile; the deal after the turn may have
        // brought it onto the board already.
        int goldTreasures = 0;
        // Any of these six names counts as the treasure taken. The count of exactly one needs a
        // run that brings none of them along in its own cards.
        auto isGoldTreasure = [](Name cardName) {
            return cardName == Name::BagOfGold || cardName == Name::GoldenDagger ||
                   cardName == Name::GoldenIdol || cardName == Name::CursedGold ||
                   cardName == Name::BloodGold || cardName == Name::ForbiddenGold;
        };
        for (const DeckData& entry : game->deck) {
            goldTreasures += isGoldTreasure(entry.currentCardData.cardName) ? 1 : 0;
        }
        for (const Card* card : game->cards) {
            goldTreasures += isGoldTreasure(card->cardName) ? 1 : 0;
        }
        EXPECT_EQ(goldTreasures, 1);
    }
    void ExpectShut() {
        EXPECT_EQ(rewardsOpened, 0);
        EXPECT_FALSE(game->treasureEventCompleted);
    }

    void PlayKeyFragments();
    void PlayMapFragments();
    void PlayTreasureImp();
    void PlayHiddenSymbol();
    void PlayMechanicalLock();
    void PlayNumberLock();
    void PlaySoulChest();
    void PlayAltar();

    // Members are built in this order and destroyed in reverse, so the random source is in place
    // before the harness starts and outlasts it.
    platform::EngineRandom::ScopedSource engine{2207};
    testing_support::Harness h{testing_support::Clock::FastForward};
    PersistentDataManager* progress = nullptr;
    GameBoardState* game = nullptr;
    // Runs on over all turns of one test. PlaySoulChest also reads it to know when to stop.
    int rewardsOpened = 0;
};

// The cells' step from one to the next of a direction code.
Cell StepOf(Cell from, std::int32_t code) {
    // From the centre (1,1), codes 0 to 3 lead to (1,2), (0,1), (1,0) and (2,1). Any other code
    // gives a cell that OnGrid refuses, even for a missing direction of -1. Known codes may also
    // step off the grid, so the caller has to check.
    switch (code) {
        case 0:
            return {from.first, from.second + 1};
        case 1:
            return {from.first - 1, from.second};
        case 2:
            return {from.first, from.second - 1};
        case 3:
            return {from.first + 1, from.second};
        default:
            return {-9, -9};
    }
}
bool OnGrid(Cell cell) {
    return cell.first >= 0 && cell.first < 3 && cell.second >= 0 && cell.second < 3;
}

void TreasureEventTavern::PlayKeyFragments() {
    PutAt({0, 0}, Take(Name::KeyFragment));
    PutAt({1, 0}, Take(Name::KeyFragment));
    if (!Case().solves) {
        // The wrong path uses one fragment and a dummy, so no key comes about. The chest is then
        // tried with a dummy in the key's place.
        Dummy({1, 1});
        PlayPath({{0, 0}, {1, 1}});
        EXPECT_FALSE(InDeck(Name::AssembledKey)) << "one fragment makes no key";
        PutAt({0, 2}, Take(Name::KeyChest));
        Dummy({1, 2});
        PlayPath({{0, 2}, {1, 2}});
        return;
    }
    PlayPath({{0, 0}, {1, 0}});
    ASSERT_TRUE(InDeck(Name::AssembledKey)) << "the two fragments make the key";
    // The new key may already have been dealt onto the board, even into the chest's cell. PutAt
    // then sends it back to the pile, where the next Take finds it.
    PutAt({0, 2}, Take(Name::KeyChest));
    PutAt({1, 2}, Take(Name::AssembledKey));
    PlayPath({{0, 2}, {1, 2}});
}

void TreasureEventTavern::PlayMapFragments() {
    std::vector<DeckData> fragments;
    for (int n = 0; n < 3; ++n) {
        fragments.push_back(Take(Name::MapFragment));
    }
    // A start cell and an order of the fragments in which each is entered from its direction.
    std::optional<std::vector<Cell>> layout;
    std::array<std::size_t, 3> order{0, 1, 2};
    // Tries the nine start cells for each order of the fragments, start 5 being (2,1). The order
    // begins sorted, so next_permutation reaches all six. The layout is tested before the next
    // permutation is made, so order still belongs to the layout found when the loop ends.
    do {
        for (int start = 0; start < 9 && !layout; ++start) {
            std::vector<Cell> cells{{start % 3, start / 3}};
            for (std::size_t n : order) {
                const Cell next =
                    StepOf(cells.back(),
                           FirstAmount(fragments[n], Action::CheckSelectedDirectionForCombine));
                // A step off the grid or onto a used cell ends this try with fewer than four
                // cells. Directions 0, 3, 2 from (0,0) give (0,1), (1,1), (1,0), which makes four
                // different cells and is taken.
                if (!OnGrid(next) || std::find(cells.begin(), cells.end(), next) != cells.end()) {
                    break;
                }
                cells.push_back(next);
            }
            if (cells.size() == 4) {
                layout = cells;
            }
        }
    } while (!layout && std::next_permutation(order.begin(), order.end()));
    ASSERT_TRUE(layout.has_value()) << "no layout fits the drawn directions";
    // The dummy gives the path a card before the first fragment, so that this fragment too is
    // entered from a direction.
    Dummy((*layout)[0]);
    for (std::size_t n = 0; n < 3; ++n) {
        // Must follow the same order as the search, or the fragments would lie in cells that do
        // not match their directions.
        PutAt((*layout)[n + 1], fragments[order[n]]);
    }
    if (!Case().solves) {
        // The fragments alone: the first of them is entered from nowhere.
        PlayPath({(*layout)[1], (*layout)[2], (*layout)[3]});
        EXPECT_FALSE(InDeck(Name::Chest));
        return;
    }
    PlayPath(*layout);
    ASSERT_TRUE(InDeck(Name::Chest)) << "the fragments make the chest";
    // The chest goes into a corner other than the path's start: (2,2) if the path began at (0,0),
    // else (0,0). The second cell is a side neighbour of that corner.
    const Cell chestCell = (*layout)[0] == Cell{0, 0} ? Cell{2, 2} : Cell{0, 0};
    const Cell next = chestCell == Cell{0, 0} ? Cell{1, 0} : Cell{2, 1};
    PutAt(chestCell, Take(Name::Chest));
    Dummy(next);
    PlayPath({chestCell, next});
}

void TreasureEventTavern::PlayTreasureImp() {
    PutAt({1, 0}, Take(Name::TreasureImp));
    Dummy({1, 1});
    // Both cases draw the same path. They differ only in whether its monsters are marked to die,
    // so the result hangs on that alone.
    PlayPath({{1, 0}, {1, 1}}, Case().solves);
}

void TreasureEventTavern::PlayHiddenSymbol() {
    // Each row is a path of seven cells in tap order, and the row number is the amount of the
    // chest's CheckSymbolForUnlock ability. Changing the order of rows or cells changes which path
    // is drawn for a chest.
    static constexpr std::array<std::array<Cell, 7>, 8> kSymbols{{
        {{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}}},
        {{{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}},
        {{{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}},
        {{{2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}}},
        {{{2, 2}, {1, 2}, {0, 2}, {1, 1}, {2, 0}, {1, 0}, {0, 0}}},
        {{{0, 1}, {0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 1}}},
        {{{1, 0}, {0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 2}, {1, 2}}},
    }};
    DeckData chest = Take(Name::HiddenSymbolChest);
    const std::int32_t symbol = FirstAmount(chest, Action::CheckSymbolForUnlock);
    // The amount becomes an array index below, so a missing ability (-1) or a value past the eight
    // rows must stop the test here.
    ASSERT_GE(symbol, 0);
    ASSERT_LT(symbol, 8);
    const auto& path = kSymbols[static_cast<std::size_t>(symbol)];
    std::vector<Cell> cells(path.begin(), path.end());
    for (std::size_t n = 0; n < cells.size(); ++n) {
        // The chest lies on the fourth of the seven cells, in the middle of the path, with three
        // dummies before and three after it.
        if (n == 3) {
            PutAt(cells[n], chest);
        } else {
            Dummy(cells[n]);
        }
    }
    if (!Case().solves) {
        // Six cells remain. The chest is still on the path and the shape lacks just its last cell.
        cells.pop_back();
    }
    PlayPath(cells);
}

void TreasureEventTavern::PlayMechanicalLock() {
    DeckData entry = Take(Name::MechanicalChest);
    // A chest without directions becomes an empty list, which the size check then reports.
    const std::vector<std::int32_t> directions =
        entry.currentCardData.unlockDirectionsForMechanicalChest.value_or(
            std::vector<std::int32_t>{});
    ASSERT_EQ(directions.size(), 3u);
    const Cell centre{1, 1};
    PutAt(centre, entry);
    // The cell a step of the code into the centre starts from.
    auto from = [](std::int32_t code) {
        // Takes the step from the centre and mirrors it through the centre. Code 0 leads to (1,2),
        // mirrored to (1,0), and a step of code 0 from there does enter (1,1).
        const Cell step = StepOf({1, 1}, code);
        return Cell{2 - step.first, 2 - step.second};
    };
    if (!Case().solves) {
        // Finds the lowest code that differs from the first direction: 1 if that is 0, else 0. The
        // first lock is thus entered from a wrong side.
        std::int32_t wrong = 0;
        while (wrong == directions[0]) {
            ++wrong;
        }
        Dummy(from(wrong));
        PlayPath({from(wrong), centre});
        return;
    }
    // One turn per lock. The chest must stay in the centre between turns, and its amount tells how
    // many locks are already open, so it reads 0, 1 and 2 before the three paths.
    for (std::size_t k = 0; k < directions.size(); ++k) {
        SCOPED_TRACE("lock " + std::to_string(k));
        Card* chest = At(centre);
        ASSERT_NE(chest, nullptr);
        ASSERT_EQ(chest->cardName, Name::MechanicalChest) << "the chest stays for the next lock";
        EXPECT_EQ(FirstAmount(chest, Action::CheckSelectedDirectionForUnlock),
                  static_cast<std::int32_t>(k));
        Dummy(from(directions[k]));
        PlayPath({from(directions[k]), centre});
        if (HasFatalFailure()) {
            return;
        }
    }
}

void TreasureEventTavern::PlayNumberLock() {
    // Cells that follow each other share a side, so the first cells of this order form a connected
    // path whatever its length.
    static constexpr std::array<Cell, 9> kSnake{
        {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}};
    PutAt(kSnake[0], Take(Name::CursedNumberChest));
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        Card* chest = At(kSnake[0]);
        ASSERT_NE(chest, nullptr);
        ASSERT_EQ(chest->cardName, Name::CursedNumberChest) << "the chest stays for the next try";
        // Read anew on each attempt, since the wanted amount may change between turns. The chest
        // counts as one of the cards: a 5 means the chest and four dummies.
        std::int32_t length = FirstAmount(chest, Action::CheckSelectedCardsAmountForUnlock);
        ASSERT_GE(length, 3);
        ASSERT_LE(length, 8);
        if (!Case().solves) {
            // One card too few, or one too many for 3: a 5 becomes 4 and a 3 becomes 4. The length
            // stays within the snake and never matches the wanted amount.
            length = length == 3 ? 4 : length - 1;
        }
        std::vector<Cell> cells(kSnake.begin(), kSnake.begin() + length);
        for (std::size_t n = 1; n < cells.size(); ++n) {
            Dummy(cells[n]);
        }
        PlayPath(cells);
        // The wrong case needs one attempt, while the solving case has to match three amounts in a
        // row.
        if (HasFatalFailure() || !Case().solves) {
            return;
        }
    }
}

void TreasureEventTavern::PlaySoulChest() {
    const Cell centre{1, 1};
    PutAt(centre, Take(Name::SoulChest));
    // The four side neighbours of the centre, in an order where each is a diagonal step from the
    // last. The path circles the chest and does not include it.
    const std::vector<Cell> around{{1, 0}, {2, 1}, {1, 2}, {0, 1}};
    // The number of turns depends on the amount the chest starts with. At 10 it is expected to
    // read 6 after the first turn and 2 after the second. The loop ends as soon as the reward has
    // opened, or after four turns.
    for (int turn = 0; turn < 4 && rewardsOpened == 0; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        Card* chest = At(centre);
        ASSERT_NE(chest, nullptr);
        ASSERT_EQ(chest->cardName, Name::SoulChest);
        const std::int32_t souls = FirstAmount(chest, Action::CheckDefeatedAdjacentEnemies);
        for (const Cell& cell : around) {
            Dummy(cell);
        }
        PlayPath(around, Case().solves);
        if (HasFatalFailure()) {
            return;
        }
        if (!Case().solves) {
            // Looked up again, because the pointer from before the turn may no longer be the card
            // in that cell.
            chest = At(centre);
            ASSERT_NE(chest, nullptr);
            EXPECT_EQ(FirstAmount(chest, Action::CheckDefeatedAdjacentEnemies), souls)
                << "no monster died next to the chest";
            return;
        }
        // Once the reward has opened, the centre need not hold the chest any more, so the amount
        // is compared only before that.
        if (rewardsOpened == 0) {
            EXPECT_EQ(FirstAmount(At(centre), Action::CheckDefeatedAdjacentEnemies), souls - 4);
        }
    }
}

void TreasureEventTavern::PlayAltar() {
    PutAt({1, 0}, Take(Name::AncientAltar));
    if (Case().solves) {
        // The solving card is a fresh copy of the first card in the player's own deck. The wrong
        // case offers a dummy in the same cell.
        const auto& deck = progress->currentPlayerDeck->cards;
        ASSERT_FALSE(deck.empty());
        PutAt({1, 1}, Fresh(deck.front().card.cardName));
    } else {
        Dummy({1, 1});
    }
    // The offered card is tapped first and the altar last, so the path ends on the altar.
    PlayPath({{1, 1}, {1, 0}});
}

TEST_P(TreasureEventTavern, TheChestOpensByThePathThatSolvesItsPuzzleOnly) {
    // A new event value gets its two cases from AllCases by itself, but needs a branch here to be
    // played. Without one no reward opens, and its solving case fails in ExpectOpened.
    switch (Case().event) {
        case EventType::KeyFragments:
            PlayKeyFragments();
            break;
        case EventType::MapFragments:
            PlayMapFragments();
            break;
        case EventType::TreasureImp:
            PlayTreasureImp();
            break;
        case EventType::HiddenSymbolChest:
            PlayHiddenSymbol();
            break;
        case EventType::MechnicalLockChest:
            PlayMechanicalLock();
            break;
        case EventType::NumberLockChest:
            PlayNumberLock();
            break;
        case EventType::SoulChest:
            PlaySoulChest();
            break;
        case EventType::SacrificeChest:
            PlayAltar();
            break;
    }
    // A fatal failure inside a Play method returns only from that method. Stopping here keeps the
    // closing checks from adding failures that merely follow from it.
    if (HasFatalFailure()) {
        return;
    }
    if (Case().solves) {
        ExpectOpened();
    } else {
        ExpectShut();
    }
}

std::vector<TreasureCase> AllCases() {
    std::vector<TreasureCase> cases;
    // Built from the enum's entries rather than a written list, so the eight events handled above
    // give sixteen cases.
    for (const auto& entry : platform::EnumEntries<EventType>()) {
        cases.push_back({entry.value, true});
        cases.push_back({entry.value, false});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Events, TreasureEventTavern, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
