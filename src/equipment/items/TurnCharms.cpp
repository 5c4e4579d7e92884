// The charms of the turn start (health and energy, a free card, a monster taken away), of the
// draft (a card twice) and of the reshuffle (a random friendly card).
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "data/ExtensionMethods.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/items/ItemSupport.h"
#include "platform/EngineRandom.h"
#include "platform/Log.h"
#include "run/GameController.h"
#include "view/CardUI.h"
#include "view/Floater.h"
#include "view/UIController.h"

using namespace item_support;

namespace {

using CardClass = Card::CardClass;

void UpdateHud() {
    GameFeedbackHooks* game = Game();
    if (game && game->uiController) {
        game->uiController->UpdateUI();
    }
}

void RedrawCard(Card& card) {
    if (card.cardUI) {
        card.cardUI->UpdateUI();
    }
}

// A random database card of the class with a score, joining the draw list.
platform::Routine CoAddRandomOfClass(CardClass cardClass) {
    GameFeedbackHooks* game = Game();
    const GameDataManager* database = GameDataManager::Instance();
    if (!game || !database || !game->boardController) {
        co_await platform::NextFrame{};
        co_return;
    }
    std::vector<CardEnumerations::CardName> candidates;
    for (const CardData& row : database->cardDatabase) {
        // Rows with a score of 0 or less are never offered. Each remaining row has the same
        // chance.
        if (row.cardClass == cardClass && row.score > 0) {
            candidates.push_back(row.cardName);
        }
    }
    if (candidates.empty()) {
        platform::Log::Warning("no card added: the database has no {} card with a score",
                               platform::EnumName(cardClass));
        co_await platform::NextFrame{};
        co_return;
    }
    // The upper bound is exclusive, so the index stays inside the list; the empty case has to be
    // ruled out first. This is an engine roll, not a seeded one, so a resumed run may add another
    // card.
    const CardEnumerations::CardName name = candidates[static_cast<std::size_t>(
        platform::EngineRandom::Range(0, static_cast<int>(candidates.size())))];
    co_await game->boardController->CoAddNewCardWithName(name, nullptr, false, true);
    co_await platform::NextFrame{};
}

}  // namespace

platform::Routine EquipmentAbilityController::CoGainHealthAndEnerg() {
    GameController* game = GameController::Instance();
    Card* player = PlayerCard();
    // Rolls 1 to 100 and goes on for 1 to 49, a chance of 49 in 100. The roll comes last in the
    // condition, so none is drawn without a game or player.
    if (!game || !player || platform::EngineRandom::Range(1, 101) >= 50) {
        co_await platform::NextFrame{};
        co_return;
    }
    // Health rises only below the original maximum, while the energy further down is given either
    // way: a player at full health gets just the energy.
    if (player->originalCardData && player->health < player->originalCardData->maxHealth) {
        player->health += 1;
        game->CreateFloaterWithIcon("1", Floater::FloaterType::health, game->PlayerPortraitAnchor);
        if (IsEquipped(Item::CultistRobe1)) {
            // This heal counts for the robe like any other, so its strike of 1 plus bonuses is
            // finished before the energy is given.
            co_await CoCultistRobe1(player, 1);
        }
    }
    game->UpdatePlayerEnergy(1, 0);
    ShowInteractionAtPortrait(Item::GainHealthAndEnergy);
    UpdateHud();
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoReduceEnergyCostOfCard() {
    GameFeedbackHooks* game = Game();
    if (game && platform::EngineRandom::Range(1, 101) < 50) {
        std::vector<Card*> candidates;
        for (Card* card : game->cards) {
            // Leaves out cards that already cost nothing and those below 0, such as a cursed free
            // card at -1, which setting to 0 would raise.
            if (card && card->energy > 0) {
                candidates.push_back(card);
            }
        }
        if (!candidates.empty()) {
            ExtensionMethods::Shuffle(candidates);
            Card* card = candidates.front();
            // The whole cost goes, not one point: a card costing 3 becomes free.
            card->energy = 0;
            card->UpdateCard();
            RedrawCard(*card);
            game->CreateFloaterWithIcon("0", Floater::FloaterType::energy, card);
            ShowInteractionAt(Item::ReduceEnergyCostOfCard, card);
            UpdateHud();
        }
    }
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoRemoveRandomMonster() {
    GameFeedbackHooks* game = Game();
    Card* player = PlayerCard();
    // Seeded by the turn: a resumed turn start takes the same monster.
    SubtractiveRandom seeded(TurnCounter());
    // First draw of the generator, acting on 1 to 49. The choice of monster below is the second
    // draw from the same generator, so an extra draw in between would change which monster a given
    // turn takes.
    if (!game || !player || seeded.Next(1, 101) >= 50) {
        co_await platform::NextFrame{};
        co_return;
    }
    std::vector<Card*> candidates;
    for (Card* card : game->cards) {
        // The class is read from the current card data and must be Monster, so obstacles are not
        // taken. Dead and permanent monsters are left out too.
        if (card && card->currentCardData &&
            card->currentCardData->cardClass == CardClass::Monster &&
            card->CheckIfCardCurrentValueIsAboveZero() && !card->isPermanent) {
            candidates.push_back(card);
        }
    }
    if (candidates.empty()) {
        co_await platform::NextFrame{};
        co_return;
    }
    Card* victim = candidates[static_cast<std::size_t>(
        seeded.Next(0, static_cast<std::int32_t>(candidates.size())))];
    // The loss is booked as a negative heal of this turn instead of being written to the health
    // field. A monster at 6 gets -6 on healthIncreasedThisTurn and a record with healAmount -6.
    // The amount must be read before the booking starts.
    const std::int32_t lost = victim->currentHealth();
    victim->healthIncreasedThisTurn -= lost;
    AmountHealedThisTurnByAbility loss;
    loss.healAmount = -lost;
    loss.targetCard = victim;
    victim->amountHealedThisTurnByAbility.push_back(loss);
    game->CreateFloaterWithIcon(std::to_string(-lost), Floater::FloaterType::health, victim);
    RedrawCard(*victim);
    ShowInteractionAt(Item::EnemyRemove, victim);

    // The charm costs 1 energy; without any, the player pays 1 health as an energy drain.
    const std::int32_t energyBefore = player->currentEnergy();
    player->energy = std::max(0, player->energy - 1);
    if (energyBefore <= 0 && player->cardAbilityController) {
        // The amount is 1 whenever this branch runs: at 0 energy it is 1 - 0, and at -2 the max
        // turns the value into 0 first, where a plain subtraction would give 3.
        co_await player->cardAbilityController->CoTriggerAttackOtherCard(
            player, 1 - std::max(0, energyBefore), Trigger::OnSelect, true, DamageType::physical,
            false);
    }
    game->CreateFloaterWithIcon("-1", Floater::FloaterType::energy, game->PlayerPortraitAnchor);
    UpdateHud();
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoDuplicateCard(
    CardEnumerations::CardName cardNameToAdd) {
    GameFeedbackHooks* game = Game();
    // Seeded by the turn alone, so each call in the same turn rolls alike, whatever the card.
    // CoRemoveRandomMonster makes the same first draw from the same seed, so in one turn both
    // rolls succeed or both fail.
    SubtractiveRandom seeded(TurnCounter());
    if (game && seeded.Next(1, 101) < 50) {
        // Shown as soon as the roll succeeds, before the lookup, so the icon also plays when the
        // card is not in the database.
        ShowInteractionAtPortrait(Item::DuplicateCard);
        PersistentDataManager* progress = PersistentDataManager::Instance();
        const GameDataManager* database = GameDataManager::Instance();
        std::optional<CardData> copy =
            database ? database->GetCardDataFromCardDatabaseByCardName(cardNameToAdd)
                     : std::nullopt;
        if (!copy) {
            platform::Log::Warning("no duplicate made: {} is not in the card database",
                                   platform::EnumName(cardNameToAdd));
        } else {
            // The duplicate goes to two places: the run's deck and, through the board controller,
            // the current game. Either one is skipped on its own when its owner is absent.
            if (progress && progress->currentPlayerDeck) {
                progress->currentPlayerDeck->AddNewCard(*copy);
            }
            if (game->boardController) {
                co_await game->boardController->CoAddNewCardWithName(cardNameToAdd, nullptr, false,
                                                                     false);
            }
        }
    }
    co_await platform::NextFrame{};
}

// Neither this routine nor the helper rolls for a chance, unlike the charms above: a call picks a
// card whenever the managers exist and the class has a row with a score.
platform::Routine EquipmentAbilityController::CoAddRandomAttack() {
    co_await CoAddRandomOfClass(CardClass::Attack);
}

platform::Routine EquipmentAbilityController::CoAddRandomUtility() {
    co_await CoAddRandomOfClass(CardClass::Utility);
}

platform::Routine EquipmentAbilityController::CoAddRandomAlly() {
    co_await CoAddRandomOfClass(CardClass::Ally);
}
