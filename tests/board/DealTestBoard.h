#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "abilities/CardAbilityController.h"
#include "board/BoardController.h"
#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/ObjectPool.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "progression/BonfireMenuController.h"
#include "progression/BonfireRewardItemController.h"
#include "run/GameFeedbackHooks.h"
#include "view/CardUI.h"

namespace deal_test {

using CardName = Card::CardName;
using CardClass = Card::CardClass;
using Trigger = CardAbility::AbilityTrigger;

// One ability run the board asked a dealt card for, with the game time it began.
struct TriggerCall {
    Trigger trigger = Trigger::OnDraw;
    std::int32_t cardID = 0;
    double time = 0;
};

// What the dealt cards' engines report to, and what a test can make them do.
struct TriggerLog {
    std::vector<TriggerCall> calls;
    // Called at every run; a test uses it to take cards off the board mid-deal.
    std::function<void(Card&, Trigger)> onTrigger;

    int Count(Trigger trigger, std::int32_t cardID) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& call) {
            return call.trigger == trigger && call.cardID == cardID;
        }));
    }
};

inline TriggerLog& Log() {
    static TriggerLog log;
    return log;
}

// Records each run and lets a frame pass, as a real ability would.
class RecordingEngine : public CardAbilityController {
public:
    using CardAbilityController::CardAbilityController;

    platform::Routine CoTriggerAbility(Trigger abilityTriggerType, Card*, bool, const CardAbility*,
                                       std::int32_t) override {
        Log().calls.push_back({abilityTriggerType, card->cardID, platform::Time::time()});
        if (Log().onTrigger) {
            Log().onTrigger(*card, abilityTriggerType);
        }
        co_await platform::NextFrame{};
    }
};

// The monsters a deep endless tavern may mix into a reshuffle.
inline const std::vector<CardName> kEndlessExtraMonsters{
    CardName::BlueCrystal,         CardName::RedFlame,
    CardName::YellowSpark,         CardName::AnnoyingMosquito,
    CardName::StickySpiderweb,     CardName::FireBomb,
    CardName::SpiritBomb,          CardName::FireSprite,
    CardName::IceSprite,           CardName::LightningSprite,
    CardName::HealthTotem,         CardName::EnergyTotem,
    CardName::ShieldTotem,         CardName::SturdyDoor,
    CardName::GrumpyTavernDweller, CardName::Mimic};

inline CardData MakeCardData(CardName name, CardClass cardClass, std::int32_t health = 3,
                             std::vector<Trigger> triggers = {}) {
    CardData data;
    data.cardName = name;
    data.cardClass = cardClass;
    data.cardType = cardClass == CardClass::Monster ? Card::CardType::Minion : Card::CardType::Item;
    data.health = health;
    data.maxHealth = health;
    if (!triggers.empty()) {
        data.cardAbilities = std::vector<CardAbility>{};
        for (Trigger trigger : triggers) {
            data.cardAbilities->push_back(
                card_test::Ability(trigger, CardAbility::AbilityActionType::ChangeHealth));
        }
    }
    return data;
}

// A game scene with a board, the pool's templates (dealt cards get a recording engine), a
// database of the few cards the deal names, and the player at 10 health.
class DealTestBoard : public card_test::CardTestBoard {
protected:
    DealTestBoard() {
        Log() = {};
        platform::ObjectPool::Get("Game").RegisterTemplate("Card", [] {
            auto card = std::make_unique<Card>();
            card->DetachChild(card->cardAbilityController);
            card->cardAbilityController = card->CreateChild<RecordingEngine>(card.get());
            return card;
        });
        database = platform::SceneManager::Get().sceneRoot().CreateChild<GameDataManager>();
        // Kept inactive so that it never loads a database file of its own over these rows.
        database->SetActive(false);
        const auto add = [this](CardName name, CardClass cardClass) {
            database->cardDatabase.push_back(MakeCardData(name, cardClass));
        };
        add(CardName::Barkeeper1, CardClass::Monster);
        add(CardName::MonsterHealer1, CardClass::Monster);
        add(CardName::Merchant, CardClass::Treasure);
        add(CardName::Exit, CardClass::Treasure);
        add(CardName::Sword, CardClass::Attack);
        add(CardName::Fireball, CardClass::Attack);
        for (CardName name : kEndlessExtraMonsters) {
            add(name, name == CardName::SturdyDoor ? CardClass::Obstacle : CardClass::Monster);
        }

        board = game->CreateChild<BoardController>();
        game->boardController = board;
        game->CardAnchor = game->BoardAnchor->CreateChild<platform::SceneObject>("CardAnchor");
        game->GameAnchor = game->CreateChild<platform::SceneObject>("GameAnchor");
        game->DrawPileAnchor = game->CreateChild<platform::SceneObject>("DrawPileAnchor");
        game->DiscardPileAnchor = game->CreateChild<platform::SceneObject>("DiscardPileAnchor");
        game->cycle = 1;
        progress->currentTaverns->currentTavernLevel = 1;
    }

    ~DealTestBoard() override { Log() = {}; }

    DeckData Entry(CardName name, CardClass cardClass = CardClass::Monster,
                   std::vector<Trigger> triggers = {}) {
        DeckData entry;
        entry.cardID = board->id++;
        entry.originalCardData = MakeCardData(name, cardClass, 3, std::move(triggers));
        entry.originalCardData.cardID = entry.cardID;
        entry.currentCardData = entry.originalCardData;
        return entry;
    }

    // A face-up card already lying in the cell.
    Card* Lay(DeckData entry, int x, int y) {
        auto* card = platform::ObjectPool::Get("Game").Spawn<Card>("Card", game->CardAnchor);
        card->cardID = entry.cardID;
        card->cardName = entry.currentCardData.cardName;
        card->cardClass = entry.currentCardData.cardClass;
        card->health = entry.currentCardData.health;
        card->currentCardData = entry.currentCardData;
        card->originalCardData = entry.originalCardData;
        card->x = x;
        card->y = y;
        game->cardGrid[x][y] = card;
        game->cards.push_back(card);
        return card;
    }

    // Takes the card off the board into the discard pile, as a turn would.
    void DiscardFromBoard(Card* card) {
        game->discard.push_back(
            {card->cardID, *card->currentCardData, *card->originalCardData, {}});
        game->cardGrid[card->x][card->y] = nullptr;
        std::erase(game->cards, card);
        platform::ObjectPool::Get("Game").Despawn(card);
    }

    void DiscardWholeBoard() {
        const std::vector<Card*> onBoard = game->cards;
        for (Card* card : onBoard) {
            DiscardFromBoard(card);
        }
    }

    // Starts a deal and steps the clock until it and every deal it started have ended.
    void Deal(bool canTriggerTraitsAndEquipment = true,
              BonfireMenuController::BonfireRewardType reward =
                  BonfireMenuController::BonfireRewardType::GainCard) {
        StartDeal(canTriggerTraitsAndEquipment);
        FinishDeal(reward);
    }

    void StartDeal(bool canTriggerTraitsAndEquipment = true) {
        game->canTap = false;
        board->StartRoutine(board->CoDeal(canTriggerTraitsAndEquipment), "CoDeal");
    }

    // Steps the clock until no deal runs, taking the given bonfire reward whenever the bonfire
    // opens. Fails when two deals ever run in the same frame.
    void FinishDeal(BonfireMenuController::BonfireRewardType reward =
                        BonfireMenuController::BonfireRewardType::GainCard) {
        int frame = 0;
        for (; frame < 6000 && board->runningDeals > 0; ++frame) {
            ASSERT_LE(board->runningDeals, 1) << "two deals ran at once";
            if (board->bonfireMenu && board->bonfireMenu->isOpen &&
                !board->bonfireMenu->hasSelectedReward) {
                ++bonfiresOpened;
                TakeBonfireReward(*board->bonfireMenu, reward);
            }
            h.StepFrames(1);
        }
        ASSERT_LT(frame, 6000) << "the deal did not end within 100 s";
    }

    // Takes the slot of the given type; where the draw offered none, the first slot is made
    // one (a card slot keeps or gets a bonfire card).
    static void TakeBonfireReward(BonfireMenuController& menu,
                                  BonfireMenuController::BonfireRewardType reward) {
        int index = 0;
        for (std::size_t n = 0; n < menu.bonfireRewardItems.size(); ++n) {
            if (menu.bonfireRewardItems[n]->bonfireRewardType == reward) {
                index = static_cast<int>(n);
                break;
            }
        }
        BonfireRewardItemController& item =
            *menu.bonfireRewardItems[static_cast<std::size_t>(index)];
        if (item.bonfireRewardType != reward) {
            item.bonfireRewardType = reward;
            item.goldAmount = 1;
            if (const auto cards = BonfireMenuController::BonfireCards();
                !item.bonfireCardData && !cards.empty()) {
                item.bonfireCardData = cards.front();
            }
        }
        // The pick itself, past the tutorial's gate on the buttons.
        menu.StartRoutine(menu.CoSelectReward(index));
    }

    std::vector<std::int32_t> GridIDs() const {
        std::vector<std::int32_t> ids;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                ids.push_back(game->cardGrid[x][y] ? game->cardGrid[x][y]->cardID : 0);
            }
        }
        return ids;
    }

    bool BoardIsFull() const {
        return std::all_of(game->cardGrid.begin(), game->cardGrid.end(), [](const auto& column) {
            return std::all_of(column.begin(), column.end(), [](Card* c) { return c != nullptr; });
        });
    }

    // How many cards of that name are on the board, in the deck and in the discard pile.
    int CountEverywhere(CardName name) const {
        auto named = [name](const DeckData& e) { return e.currentCardData.cardName == name; };
        return static_cast<int>(
            std::count_if(game->deck.begin(), game->deck.end(), named) +
            std::count_if(game->discard.begin(), game->discard.end(), named) +
            std::count_if(game->cards.begin(), game->cards.end(),
                          [name](const Card* c) { return c->cardName == name; }));
    }

    int CountOnBoard(CardName name) const {
        return static_cast<int>(
            std::count_if(game->cards.begin(), game->cards.end(),
                          [name](const Card* c) { return c->cardName == name; }));
    }

    GameDataManager* database = nullptr;
    BoardController* board = nullptr;
    int bonfiresOpened = 0;
};

}  // namespace deal_test
