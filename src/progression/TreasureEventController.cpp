/*
 * Turns the current tavern's treasure event into deck entries. Setup finds the tavern by name in
 * the saved list, looks up the event's cards, writes puzzle values into those that need them and
 * last appends one entry per card to the deck. The random values all come from TreasureDraw, so
 * the number and order of its calls matter: adding or moving a draw changes the puzzle that a
 * given seed yields.
 */
#include "progression/TreasureEventController.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/VectorExtensionMethods.h"
#include "platform/Log.h"
#include "run/GameRandomStreams.h"

namespace {

using CardName = CardEnumerations::CardName;
using Action = CardAbility::AbilityActionType;
using EventType = TreasureEvent::TreasureEventType;
using SeedType = GameRandomStreams::RandomSeedType;

// max is exclusive. TakeDirection depends on this, as it passes the list's size as max and uses
// the result as an index.
int TreasureDraw(GameRandomStreams& game, int min, int max) {
    return game.GetRandomRangeFromSpecificSeed(min, max, SeedType::TreasureSeed);
}

// Sets the amount of every ability with that action.
void SetAmounts(CardData& card, Action action, int amount) {
    if (!card.cardAbilities) {
        return;
    }
    for (CardAbility& ability : *card.cardAbilities) {
        if (ability.abilityActionType == action) {
            ability.abilityActionAmount = amount;
        }
    }
}

// Takes a direction out of the list at a treasure-stream index.
int TakeDirection(GameRandomStreams& game, std::vector<int>& directions) {
    // The list must not be empty. Erasing the drawn entry keeps later draws distinct: from {0, 1,
    // 2, 3}, index 1 gives 1 and leaves {0, 2, 3}, where index 1 then gives 2.
    const auto index =
        static_cast<std::size_t>(TreasureDraw(game, 0, static_cast<int>(directions.size())));
    const int direction = directions[index];
    directions.erase(directions.begin() + static_cast<std::ptrdiff_t>(index));
    return direction;
}

}  // namespace

void TreasureEventController::Setup() {
    GameRandomStreams* game = GameRandomStreams::Instance();
    PersistentDataManager* progress = PersistentDataManager::Instance();
    const GameDataManager* database = GameDataManager::Instance();
    if (!game || !game->boardController || !progress || !database) {
        platform::Log::Error("no treasure event placed: the game scene is not complete");
        return;
    }
    const TavernData& taverns = *progress->currentTaverns;
    const auto tavern = std::find_if(
        taverns.taverns.begin(), taverns.taverns.end(),
        [&](const Tavern& entry) { return entry.tavernName == taverns.currentTavernName; });
    // A tavern without an event is a normal case, so this leaves quietly, unlike the incomplete
    // scene above, which is logged.
    if (tavern == taverns.taverns.end() || !tavern->treasureEvent) {
        return;
    }

    // The looked-up cards, their puzzle values set before the two copies of each are made.
    std::deque<CardData> cards;
    // Returns a pointer into cards, or null when the database lacks the card. Adding to the end of
    // a deque leaves its earlier elements in place, so the pointer survives later look-ups; a
    // vector could move them.
    auto lookUp = [&](CardName cardName) -> CardData* {
        std::optional<CardData> card = database->GetCardDataFromCardDatabaseByCardName(cardName);
        if (!card) {
            platform::Log::Error("treasure event card {} is missing from the card database",
                                 platform::EnumName(cardName));
            return nullptr;
        }
        cards.push_back(std::move(*card));
        return &cards.back();
    };

    switch (tavern->treasureEvent->treasureEventType) {
        case EventType::KeyFragments:
            // Both fragments are the same card and differ only in their image, keyPart0 or
            // keyPart1. With the chest the event comes to three entries.
            for (int k = 0; k < 2; ++k) {
                if (CardData* fragment = lookUp(CardName::KeyFragment)) {
                    fragment->cardImage = "keyPart" + std::to_string(k);
                }
            }
            lookUp(CardName::KeyChest);
            break;
        case EventType::MapFragments:
            for (int k = 0; k < 3; ++k) {
                CardData* fragment = lookUp(CardName::MapFragment);
                if (!fragment) {
                    continue;
                }
                fragment->cardImage = "mapFragment" + std::to_string(k) + "Image";
                // The list is refilled for each fragment, so directions differ within one fragment
                // but may repeat between fragments.
                std::vector<int> directions = {0, 1, 2, 3};
                if (!fragment->cardAbilities) {
                    continue;
                }
                for (CardAbility& ability : *fragment->cardAbilities) {
                    if (ability.abilityActionType != Action::CheckSelectedDirectionForCombine) {
                        continue;
                    }
                    // The list holds four directions, so a fifth matching ability would have
                    // nothing left to draw.
                    if (directions.empty()) {
                        platform::Log::Warning("a map fragment has more than four directions");
                        break;
                    }
                    ability.abilityActionAmount = TakeDirection(*game, directions);
                }
            }
            break;
        case EventType::TreasureImp:
            lookUp(CardName::TreasureImp);
            break;
        case EventType::HiddenSymbolChest:
            if (CardData* chest = lookUp(CardName::HiddenSymbolChest)) {
                // Draws a value from 0 to 7.
                SetAmounts(*chest, Action::CheckSymbolForUnlock, TreasureDraw(*game, 0, 8));
            }
            break;
        case EventType::MechnicalLockChest:
            if (CardData* chest = lookUp(CardName::MechanicalChest)) {
                std::vector<int> directions = {0, 1, 2, 3};
                std::vector<std::int32_t> combination;
                // Takes three different directions and keeps them in the order drawn: 2, then 0,
                // then 3 gives {2, 0, 3}. The combination is stored on the card itself, while the
                // ability's amount is set to 0.
                for (int n = 0; n < 3; ++n) {
                    combination.push_back(TakeDirection(*game, directions));
                }
                chest->unlockDirectionsForMechanicalChest = combination;
                SetAmounts(*chest, Action::CheckSelectedDirectionForUnlock, 0);
            }
            break;
        case EventType::NumberLockChest:
            if (CardData* chest = lookUp(CardName::CursedNumberChest)) {
                // Draws an amount from 3 to 8.
                SetAmounts(*chest, Action::CheckSelectedCardsAmountForUnlock,
                           TreasureDraw(*game, 3, 9));
            }
            break;
        case EventType::SoulChest:
            if (CardData* chest = lookUp(CardName::SoulChest)) {
                // The first tavern level asks for 3 to 5, other levels for 5 to 9. Either way
                // exactly one draw is made.
                const int amount = taverns.currentTavernLevel == 1 ? TreasureDraw(*game, 3, 6)
                                                                   : TreasureDraw(*game, 5, 10);
                SetAmounts(*chest, Action::CheckDefeatedAdjacentEnemies, amount);
            }
            break;
        case EventType::SacrificeChest:
            lookUp(CardName::AncientAltar);
            break;
    }

    BoardController& board = *game->boardController;
    for (const CardData& card : cards) {
        DeckData entry;
        // The board's counter is advanced for each entry so that ids stay unique: starting at 40,
        // three cards get 40, 41 and 42 and leave 43 for the next user.
        entry.cardID = board.id++;
        // Current and original data are separate clones, so changing the current card in play
        // leaves its original as it was placed.
        entry.currentCardData = VectorExtensionMethods::Clone(card);
        entry.originalCardData = VectorExtensionMethods::Clone(card);
        game->deck.push_back(std::move(entry));
    }
}
