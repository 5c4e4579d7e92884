// The bone sigils: summons topped up to three, the curse that costs health, the heal of a
// fallen ally. The curse's undo shares the registry's chained-entry shape with Whetstone4.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "data/ExtensionMethods.h"
#include "data/SubtractiveRandom.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/items/CharmRules.h"
#include "equipment/items/ItemSupport.h"
#include "view/Floater.h"
#include "view/UIController.h"

using namespace item_support;
using class_items::ChooseSummons;
using class_items::SummonPositions;

namespace {

using CardName = CardEnumerations::CardName;
using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;

// The summons' registry entry belongs to no card.
constexpr std::int32_t kSummonEntryCardID = 999;
constexpr std::size_t kMostSummons = 3;
constexpr float kSummonOffsetX = 230.0f;
constexpr float kSummonDelay = 0.2f;
constexpr float kSummonsSettle = 4.0f;
constexpr std::int32_t kAllyHeal = 3;

// The order matters: the shuffle starts from it, so rearranging the names changes which summons a
// given turn produces.
constexpr std::array<CardName, 5> kSummonPool{
    CardName::Summon1, CardName::Summon2, CardName::Summon3, CardName::Summon4, CardName::Summon5};

// Matches by part of the name, so a BoneGolem card counts towards the limit of three although the
// pool cannot produce one.
bool IsSummonCard(CardName name) {
    return NameContains(name, "Summon") || NameContains(name, "BoneGolem");
}

// The pool in its listed order, shuffled by the turn: the same turn always gives one order.
std::vector<CardName> ShuffledPool(std::int32_t turnCounter) {
    std::vector<CardName> pool(kSummonPool.begin(), kSummonPool.end());
    // A new generator is made on each call, so calling twice in one turn repeats the same order.
    SubtractiveRandom seeded(turnCounter);
    ExtensionMethods::ShuffleWithSeed(pool, seeded);
    return pool;
}

}  // namespace

namespace class_items {

// Returns as many names as are needed to bring the deck, board and discard together up to three.
// With one Summon2 in the discard, count is 1 and two names other than Summon2 come back; with
// three summons or more the result is empty.
std::vector<CardName> ChooseSummons(const GameFeedbackHooks& game) {
    std::size_t count = 0;
    std::vector<CardName> present;
    auto note = [&](CardName name) {
        if (!IsSummonCard(name)) {
            return;
        }
        // Copies count towards the limit, but present keeps each name once: two Summon1 cards
        // leave room for one summon, taken from the other four names.
        ++count;
        if (std::find(present.begin(), present.end(), name) == present.end()) {
            present.push_back(name);
        }
    };
    for (const DeckData& entry : game.deck) {
        note(entry.currentCardData.cardName);
    }
    for (const Card* card : game.cards) {
        if (card) {
            note(card->cardName);
        }
    }
    for (const DeckData& entry : game.discard) {
        note(entry.currentCardData.cardName);
    }
    std::vector<CardName> pool = ShuffledPool(game.turnCounter);
    std::erase_if(pool, [&](CardName name) {
        return std::find(present.begin(), present.end(), name) != present.end();
    });
    std::vector<CardName> chosen;
    for (std::size_t n = 0; n < kMostSummons; ++n) {
        // Since count never falls, the remaining passes do nothing once the limit is reached.
        if (count >= kMostSummons) {
            continue;
        }
        // Removes the previous pass's pick, which was read from the front but left in the pool.
        std::erase_if(pool, [&](CardName name) {
            return std::find(chosen.begin(), chosen.end(), name) != chosen.end();
        });
        // Every name is in play or chosen: names repeat, in the turn's order.
        if (pool.empty()) {
            pool = ShuffledPool(game.turnCounter);
        }
        chosen.push_back(pool.front());
        ++count;
    }
    return chosen;
}

// One summon stands on the middle cell, two stand 230 to either side of it, and three take the
// middle row from x = 0 to 2. Zero gives an empty list. No more than three positions are returned,
// so the caller must not index past that.
std::vector<platform::Vector3> SummonPositions(const GameFeedbackHooks& game, std::size_t count) {
    std::vector<platform::Vector3> positions;
    const platform::Vector3 centre = BoardController::CellPosition(game, 1, 1);
    if (count == 1) {
        positions.push_back(centre);
    } else if (count == 2) {
        positions.push_back({centre.x - kSummonOffsetX, centre.y, centre.z});
        positions.push_back({centre.x + kSummonOffsetX, centre.y, centre.z});
    } else if (count >= 3) {
        for (int x = 0; x < 3; ++x) {
            positions.push_back(BoardController::CellPosition(game, x, 1));
        }
    }
    return positions;
}

}  // namespace class_items

// Runs once while its entry lasts, and canAddToDrawPile is handed unchanged to each summon.
platform::Routine EquipmentAbilityController::CoBoneSigil1(bool canAddToDrawPile) {
    GameFeedbackHooks* game = Game();
    if (!game || HasActiveEquipmentEffect(Item::BoneSigil1)) {
        co_await platform::NextFrame{};
        co_return;
    }
    const std::vector<CardName> chosen = ChooseSummons(*game);
    // Leaving before the entry is made means a full set of summons does not use up the effect.
    if (chosen.empty()) {
        co_await platform::NextFrame{};
        co_return;
    }
    // The entry is added before the first wait, so a second call made while the summons appear is
    // turned away by the guard.
    activeEquipmentEffects.emplace_back(kSummonEntryCardID, Item::BoneSigil1, std::nullopt, -1);
    const std::vector<platform::Vector3> positions = SummonPositions(*game, chosen.size());
    for (std::size_t n = 0; n < chosen.size(); ++n) {
        ShowInteractionAtPortrait(Item::BoneSigil1);
        if (BoardController* board = game->boardController) {
            // Started without waiting, so the summons overlap, each beginning 0.2 seconds after
            // the one before.
            board->StartRoutine(
                board->CoSummonCardFromPlayer(chosen[n], positions[n], canAddToDrawPile),
                "CoSummonCardFromPlayer");
        } else {
            platform::Log::Warning("no summon made: the board has no controller");
        }
        co_await platform::WaitForSeconds{kSummonDelay};
    }
    // Holds the caller back while the started routines play out; with three summons the whole
    // routine takes about 4.6 seconds.
    co_await platform::WaitForSeconds{kSummonsSettle};
}

// A preview leaves before anything is registered or hit, so it has no lasting effect.
platform::Routine EquipmentAbilityController::CoBoneSigil2(Card* targetCard, Card* attackingCard,
                                                           bool isPreview) {
    if (!targetCard || isPreview ||
        CheckIfCardHasActiveEquipmentEffect(targetCard, Item::BoneSigil2)) {
        co_await platform::NextFrame{};
        co_return;
    }
    // The attacker answers for the curse unless its curse comes after the hit.
    const Card* source = targetCard;
    if (attackingCard && attackingCard->cardAbilities) {
        const auto& abilities = *attackingCard->cardAbilities;
        // True if the attacker has a Cursed ability filtered by Specific_After. The target then
        // stays the source, as it does with no attacker or one without an ability list; any other
        // attacker becomes the source.
        const bool cursesAfter =
            std::any_of(abilities.begin(), abilities.end(), [](const CardAbility& ability) {
                const auto& filters = ability.abilityTargetFilters;
                return ability.abilityActionType == Action::Cursed &&
                       std::find(filters.begin(), filters.end(), Filter::Specific_After) !=
                           filters.end();
            });
        if (!cursesAfter) {
            source = attackingCard;
        }
    }
    // The reference is used before the next co_await, while no other routine can add to the
    // registry.
    ActiveEquipmentEffect& entry =
        RegisterActiveEquipmentEffect(source, Item::BoneSigil2, targetCard->cardID);
    // The attacker's ID is kept even when the entry itself is filed under the target.
    if (attackingCard) {
        entry.cardIDOfCardThatTriggeredThisEffect = attackingCard->cardID;
    }
    ShowInteractionAt(Item::BoneSigil2, targetCard);
    co_await CoItemHit(targetCard, 1, DamageType::physical, true);
    targetCard->UpdateCard();
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoBoneSigil3(Card* cardThatWasKilled) {
    GameFeedbackHooks* game = Game();
    Card* player = PlayerCard();
    if (EquipmentTaskController* tasks = Tasks()) {
        // The task total grows by the full 3 before the health checks, whatever the player really
        // regains.
        tasks->amountOfHealthRepenishedThroughAllies += kAllyHeal;
    }
    if (!game || !player || !player->originalCardData) {
        co_return;
    }
    const std::int32_t missing = player->originalCardData->maxHealth - player->currentHealth();
    if (missing <= 0) {
        co_return;
    }
    // At 8 of 10 health the heal is 2; at 3 of 10 it is the full 3.
    const std::int32_t heal = std::min(kAllyHeal, missing);
    // Unlike CoBattery3, this raises the turn's health increase and leaves the base health alone.
    // The per-ability record below must carry the same amount.
    player->healthIncreasedThisTurn += heal;
    AmountHealedThisTurnByAbility healed;
    healed.healAmount = heal;
    healed.targetCard = player;
    player->amountHealedThisTurnByAbility.push_back(healed);
    game->CreateFloaterWithIcon(std::to_string(heal), Floater::FloaterType::health,
                                game->PlayerPortraitAnchor);
    if (game->uiController) {
        game->uiController->UpdateUI();
    }
    ShowInteractionAtPortrait(Item::BoneSigil3);
    // CoCultistRobe1 receives the capped heal, and is not reached when the player is at full
    // health.
    if (IsEquipped(Item::CultistRobe1)) {
        co_await CoCultistRobe1(cardThatWasKilled, heal);
    }
    co_await platform::NextFrame{};
}
