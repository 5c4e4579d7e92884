/*
 * Builds the tavern's draw list and the hidden player card. CoCreateDeck fills the deck of
 * GameBoardState in a fixed order: copies of the saved player cards, equipment and trait changes,
 * dungeon cards for the current level, generated cards, then the shuffle and the visible draw
 * pile. The equipment and trait steps loop over the whole list, so they must run before the
 * dungeon cards join. currentPlayerDeckCards is a second list of the player's cards, tied to the
 * deck by cardID. Both routines fetch GameBoardState again after their long wait, because it may
 * be gone by then.
 */
#include <algorithm>
#include <cstddef>
#include <optional>

#include "board/BoardController.h"
#include "board/Card.h"
#include "board/DeckController.h"
#include "data/ExtensionMethods.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/VectorExtensionMethods.h"
#include "equipment/EquipmentAbilityController.h"
#include "platform/EngineRandom.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "progression/TreasureEventController.h"
#include "run/GameBoardState.h"
#include "run/TavernTraitController.h"

namespace {

using CardName = CardEnumerations::CardName;
using CardClass = CardEnumerations::CardClass;
using CardType = CardEnumerations::CardType;
using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;
using TraitType = TavernTrait::TavernTraitType;

// Before the first completed game the first tavern gives the player 3 more energy for the run.
constexpr std::int32_t kFirstGameEnergyBonus = 3;

// The abilities can be unset, so they are tested before the search; such a card counts as having
// no match.
bool HasAbility(const CardData& card, Action action) {
    return card.cardAbilities && std::any_of(card.cardAbilities->begin(), card.cardAbilities->end(),
                                             [action](const CardAbility& ability) {
                                                 return ability.abilityActionType == action;
                                             });
}

// Both conditions must hold for the same ability. A card with one ice damage ability and a
// separate healing ability filtered to fire does not count as a fire damage card.
bool DealsDamageOfType(const CardData& card, Filter damageType) {
    return card.cardAbilities &&
           std::any_of(card.cardAbilities->begin(), card.cardAbilities->end(),
                       [damageType](const CardAbility& ability) {
                           const bool deals = ability.abilityActionType == Action::DealDamage ||
                                              ability.abilityActionType == Action::DealRandomDamage;
                           const auto& filters = ability.abilityTargetFilters;
                           return deals && std::find(filters.begin(), filters.end(), damageType) !=
                                               filters.end();
                       });
}

}  // namespace

// Rebuilds both card lists from nothing, so a second call does not add to an earlier deck. When a
// singleton is missing it returns before the reset and leaves lists and counters as they were.
platform::Routine BoardController::CoCreateDeck() {
    GameBoardState* game = GameBoardState::Instance();
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!game || !progress) {
        platform::Log::Error("no tavern deck built: the game or the progress store is missing");
        co_return;
    }
    // The counter runs on from the player cards into the dungeon cards: with 10 player cards (IDs
    // 1 to 10) the first dungeon card gets 11. The sync by cardID further down needs these IDs to
    // be distinct.
    id = 1;
    dealCounter = 1;
    dealPerCycleCounter = 1;
    game->deck = {};
    currentPlayerDeckCards.clear();

    for (const PlayerDeck::CardDataWithID& entry : progress->currentPlayerDeck->cards) {
        const CardData copy = VectorExtensionMethods::Clone(entry.card);
        DeckData card;
        card.cardID = id;
        // Tavern changes go to currentCardData only. A card saved with energy 1 and raised to 2
        // still shows 1 in originalCardData.
        card.currentCardData = VectorExtensionMethods::Clone(copy);
        card.originalCardData = VectorExtensionMethods::Clone(copy);
        game->deck.push_back(std::move(card));
        ++id;
    }

    // Health and maximum rise together, so damage already taken stays the same: 3 of 5 becomes 5
    // of 7. Only the player's allies get this, because no other cards are in the deck yet.
    if (EquipmentAbilityController::IsEquipped(Equipment::EquipmentItem::AllyGem)) {
        for (DeckData& entry : game->deck) {
            if (entry.currentCardData.cardType == CardType::Ally) {
                entry.currentCardData.health += 2;
                entry.currentCardData.maxHealth += 2;
            }
        }
    }

    // Read once and used by all the trait steps below. Since there is a single trait value, at
    // most one of those steps applies to a tavern.
    const TraitType trait = TavernTraitController::GetCurrentTavernTraitType();
    for (DeckData& entry : game->deck) {
        CardData& card = entry.currentCardData;
        bool gains = false;
        switch (trait) {
            case TraitType::BleedDamageCardIncreaseEnergy:
                gains = HasAbility(card, Action::Bleed);
                break;
            case TraitType::FireDamageCardIncreaseEnergy:
                gains = DealsDamageOfType(card, Filter::DamageType_Fire);
                break;
            case TraitType::IceDamageCardIncreaseEnergy:
                gains = DealsDamageOfType(card, Filter::DamageType_Ice);
                break;
            case TraitType::LightningDamageCardIncreaseEnergy:
                gains = DealsDamageOfType(card, Filter::DamageType_Lightning);
                break;
            // Traits without an energy rule per card end here with gains still false; some of them
            // are handled after the list is copied.
            default:
                break;
        }
        // The gain is 1 however many abilities match: a card with two fire attacks goes from
        // energy 2 to 3, not 4.
        card.energy += gains ? 1 : 0;
    }

    // The tavern's player cards are the same entries as in the draw list: they carry the
    // changes of the equipment and the trait, and the card a trait removes stays listed.
    currentPlayerDeckCards = game->deck;

    const bool pickTrait = trait == TraitType::RemoveRandomPlayerCard ||
                           trait == TraitType::IncreaseEnergyForRandomPlayerCard;
    // An empty deck has to be caught before the random pick, since there would be no valid index
    // and deck[index] would read past the end.
    if (pickTrait && game->deck.empty()) {
        platform::Log::Message("tavern trait {} has no player card to act on",
                               platform::EnumName(trait));
    } else if (trait == TraitType::RemoveRandomPlayerCard) {
        // The result is used directly as an index, so the upper bound of Range has to be
        // exclusive: 8 cards give 0 to 7.
        const auto index = static_cast<std::size_t>(
            platform::EngineRandom::Range(0, static_cast<int>(game->deck.size())));
        // The name must be taken before the erase; afterwards the same index holds the next card,
        // or nothing at all.
        cardThatGotRemovedFromTavernTrait = game->deck[index].currentCardData.cardName;
        game->deck.erase(game->deck.begin() + static_cast<std::ptrdiff_t>(index));
    } else if (trait == TraitType::IncreaseEnergyForRandomPlayerCard) {
        const auto index = static_cast<std::size_t>(
            platform::EngineRandom::Range(0, static_cast<int>(game->deck.size())));
        // This changes the deck's entry only. The listed copy was made earlier and receives the 2
        // energy in the sync loop below.
        game->deck[index].currentCardData.energy += 2;
    }

    // Adds up with the equipment bonus: an ally with health 4 and the gem goes to 6 above and to 5
    // here.
    if (trait == TraitType::AllyHealthDecrease) {
        for (DeckData& entry : game->deck) {
            if (entry.currentCardData.cardType == CardType::Ally) {
                entry.currentCardData.health -= 1;
                entry.currentCardData.maxHealth -= 1;
            }
        }
    }

    // Brings the listed copies up to date with changes made since the list was copied. Matching
    // goes by cardID because a removal shifts positions: with card 3 of 5 removed, card 4 sits at
    // index 2 in the deck but at index 3 in the list. The removed card finds no match and keeps
    // its listed state.
    for (DeckData& listed : currentPlayerDeckCards) {
        const auto inDeck =
            std::find_if(game->deck.begin(), game->deck.end(),
                         [&](const DeckData& entry) { return entry.cardID == listed.cardID; });
        if (inDeck != game->deck.end()) {
            listed = *inDeck;
        }
    }

    const std::int32_t level = progress->currentTaverns->currentTavernLevel;
    if (const GameDataManager* database = GameDataManager::Instance()) {
        // The loop goes on after a match, so several dungeon decks with the same ID would all be
        // added. These cards join after the sync and therefore never appear in
        // currentPlayerDeckCards.
        for (const DungeonDeck& dungeonDeck : database->dungeonDecks) {
            if (dungeonDeck.dungeonDeckID != level) {
                continue;
            }
            for (const CardData& dungeonCard : dungeonDeck.cards) {
                const CardData copy = VectorExtensionMethods::Clone(dungeonCard);
                DeckData card;
                card.cardID = id;
                card.currentCardData = VectorExtensionMethods::Clone(copy);
                card.originalCardData = VectorExtensionMethods::Clone(copy);
                game->deck.push_back(std::move(card));
                ++id;
            }
        }
    }

    // The callback looks up GameBoardState when it is called instead of capturing the pointer from
    // above, which might not outlast the wait. Without a generator the routine logs the error and
    // still shuffles and shows the cards it has.
    if (deckController) {
        co_await deckController->CoGenerateNextCards([](std::vector<DeckData> generated) {
            if (GameBoardState* current = GameBoardState::Instance()) {
                for (DeckData& entry : generated) {
                    current->deck.push_back(std::move(entry));
                }
            }
        });
    } else {
        platform::Log::Error("no monsters added to the tavern deck: the deck generator is missing");
    }

    game = GameBoardState::Instance();
    progress = PersistentDataManager::Instance();
    if (!game || !progress) {
        co_return;
    }
    const bool endless = progress->currentGameMode == GameBoardState::GameMode::endless;
    // Outside endless mode the treasure setup runs at any level; in endless mode it stops after
    // level 5, so level 6 skips it.
    if (!endless || progress->currentTaverns->currentTavernLevel <= 5) {
        if (game->treasureEventController) {
            game->treasureEventController->Setup();
        }
    }
    // Shuffling has to wait for the last append, or the dungeon and generated cards would stay
    // together at the end. currentPlayerDeckCards keeps its own order.
    ExtensionMethods::Shuffle(game->deck);
    co_await CoCreateDrawPile(5, false);
    co_await platform::NextFrame{};
}

platform::Routine BoardController::CoCreatePlayerCard() {
    GameBoardState* game = GameBoardState::Instance();
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!game || !progress) {
        platform::Log::Error("no player card made: the game or the progress store is missing");
        co_return;
    }
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    // The check avoids returning a card that is no longer spawned. The pointer is cleared in
    // either case, so an early return below leaves null and not a stale card.
    if (game->playerCard && pool.IsSpawned(game->playerCard)) {
        pool.Despawn(game->playerCard);
    }
    game->playerCard = nullptr;

    // The player card is a real card object, kept far off the board and never shown.
    Card* card = pool.Spawn<Card>("Card", game->CardAnchor);
    if (!card) {
        platform::Log::Error("no player card made: the pool has no \"Card\" template");
        co_return;
    }
    card->SetPosition(platform::Vector3{5000, 5000, 0});
    card->localScale = platform::Vector3{0, 0, 0};
    card->cardClass = CardClass::Player;
    card->cardType = CardType::Player;
    PlayerDeck& deck = *progress->currentPlayerDeck;
    // This sum serves as both health and maximum, so the player card starts full: 20 with an
    // offset of 5 gives 25 of 25.
    card->health = deck.playerHealth + EquipmentAbilityController::GetPlayerMaxHealthOffset();

    CardData data;
    data.cardName = CardName::Player;
    data.cardClass = CardClass::Player;
    // The bonus is written into the player's deck, and the flag beside it stops a second call from
    // adding it again: energy 3 becomes 6 and stays 6. It has to come before data.energy is read.
    if (!progress->generalSaveData.hasCompletedFirstGame &&
        progress->currentTaverns->currentTavernLevel == 1 && !deck.firstGameEnergyBonusGiven) {
        deck.playerEnergy += kFirstGameEnergyBonus;
        deck.firstGameEnergyBonusGiven = true;
    }
    data.energy = deck.playerEnergy;
    data.health = card->health;
    data.maxHealth = card->health;

    card->originalCardData = VectorExtensionMethods::Clone(data);
    card->currentCardData = VectorExtensionMethods::Clone(data);
    data.cardAbilities.reset();
    card->affectedByCards.clear();
    card->affectedCards.clear();

    co_await card->CoSetup(data, false, false);

    card->cardAbilities.reset();
    card->name = "Player Card";
    // The card is published only after its setup has finished, so other code sees a null
    // playerCard during the wait and not a half-built one.
    if (GameBoardState* current = GameBoardState::Instance()) {
        current->playerCard = card;
    }
    co_await platform::NextFrame{};
}
