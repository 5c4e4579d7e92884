// Health and value actions: value changes, heals, sacrifices of allies and the bone golem.
//
// A heal during a turn is carried by the card's healthIncreasedThisTurn and by a heal-log entry
// on the acting card; its undo lowers the one and removes the other, so the committed health
// is never touched. ChangeValue is the exception: it changes the committed health at once.
#include <cmath>
#include <cstdlib>
#include <string>

#include "abilities/actions/ActionFamilies.h"
#include "abilities/actions/ActionSupport.h"
#include "board/BoardController.h"
#include "data/DeckData.h"
#include "data/GameDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "shell/AudioManager.h"
#include "view/Floater.h"

namespace {

using namespace action_support;
using SoundEvent = AudioManager::SoundEvent;
using RecordPtr = std::shared_ptr<AffectedCardData>;

std::int32_t MaxHealthOf(const Card& card) {
    return card.originalCardData ? card.originalCardData->maxHealth : 0;
}

void HealthFloater(std::int32_t amount, Card* card) {
    if (GameFeedbackHooks* game = Game(); game && card) {
        game->CreateFloaterWithIcon(std::to_string(amount), Floater::FloaterType::health, card);
    }
}

void HealthFloaterAtPortrait(std::int32_t amount) {
    if (GameFeedbackHooks* game = Game(); game && game->PlayerPortraitAnchor) {
        game->CreateFloaterWithIcon(std::to_string(amount), Floater::FloaterType::health,
                                    game->PlayerPortraitAnchor);
    }
}

void AppendHealLog(Card* actingCard, Action action, std::int32_t amount, Card* target) {
    AmountHealedThisTurnByAbility entry;
    entry.healAmount = amount;
    entry.abilityActionType = action;
    entry.targetCard = platform::ObjectRef<Card>(target);
    actingCard->amountHealedThisTurnByAbility.push_back(entry);
}

// The acting card's heal-log entry of this action on the target, taken out of the log; none
// when the log holds no such entry. The newest one: effects are taken back newest first, and
// an older entry of the same card may carry another amount.
std::optional<AmountHealedThisTurnByAbility> TakeHealEntry(Card* actingCard, const Card* target,
                                                           Action action) {
    auto& log = actingCard->amountHealedThisTurnByAbility;
    auto found = std::find_if(log.rbegin(), log.rend(), [&](const auto& entry) {
        return entry.targetCard.Get() == target && entry.abilityActionType == action;
    });
    if (found == log.rend()) {
        return std::nullopt;
    }
    AmountHealedThisTurnByAbility entry = *found;
    log.erase(std::next(found).base());
    return entry;
}

// A pair whose target record may always be revoked, whatever the ability's filters say.
AbilityRun::RecordPair WritePlainPair(AbilityRun& run, Card* target) {
    AbilityRun::RecordPair pair = run.WriteRecordPair(target, true);
    pair.target->targetCardCanRevokeEffect = true;
    return pair;
}

// Writes a heal's last value of the turn, remembering the one before in both records.
void NoteHealedBefore(const AbilityRun::RecordPair& pair, std::int32_t before) {
    pair.Both([&](AffectedCardData& record) { record.healthHealedBefore = before; });
}

// ---- ChangeValue ----

// Changes the committed health of each target (a loss never takes more than the card's
// current health). The records keep the change that was made, so that the undo gives back
// exactly that, prevention and the floor at 0 included.
platform::Routine CoChangeValue(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target) || target->isPermanent) {
            continue;
        }
        run.PathParticle(target, "#ColorHealth");
        std::int32_t amount = run.Amount();
        if (amount < 0 && amount + target->currentHealth() < 0) {
            amount = -target->currentHealth();
        }
        const std::int32_t before = target->health;
        target->ChangeValue(amount, DamageType::all, false);
        const std::int32_t applied = target->health - before;
        AbilityRun::RecordPair pair = run.WriteRecordPair(target, true);
        pair.Both([&](AffectedCardData& record) { record.healthChange = applied; });
        run.Activate();
        AbilityRun::Redraw(run.card);
        co_await platform::WaitForSeconds{0.3f};
    }
}

platform::Routine CoRevokeChangeValue(CardAbilityController& controller, RecordPtr record, bool) {
    Card* target = record->targetCard.Get();
    if (target && RevokedAbility(controller, *record)) {
        target->ChangeValue(-record->healthChange, DamageType::physical, true);
        AbilityRun::Redraw(target);
    }
    co_return;
}

// A heal of the player strikes back through the cultist's robe, from the healing card.
platform::Routine CoCultistRobe1AfterHeal(Card* actingCard, std::int32_t heal) {
    EquipmentAbilityController* registry = Registry();
    if (heal >= 1 && registry &&
        EquipmentAbilityController::IsEquipped(Equipment::EquipmentItem::CultistRobe1)) {
        co_await registry->CoCultistRobe1(actingCard, heal);
    }
}

// ---- HealPercentage, HealPercentagePlayer ----

// Heals a share of the missing health, rounded up.
platform::Routine CoHealPercentage(AbilityRun& run) {
    const Action action = run.Ability() ? run.Ability()->abilityActionType : Action::None;
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        Card* healed = target;
        if (action == Action::HealPercentagePlayer) {
            healed = PlayerCard();
            if (run.card->cardName == Card::CardName::LockedFountain) {
                run.card->canKill = true;
            }
        }
        if (!healed) {
            continue;
        }
        const std::int32_t current = healed->currentHealth();
        const std::int32_t maxHealth = MaxHealthOf(*healed);
        if (current < 1 || current >= maxHealth) {
            continue;
        }
        const float share =
            static_cast<float>(run.Amount()) / 100.0f * static_cast<float>(maxHealth - current);
        const auto heal = static_cast<std::int32_t>(std::ceil(share));
        const std::int32_t healedBefore = healed->healthHealedThisTurn;
        healed->healthIncreasedThisTurn += heal;
        if (heal >= 1) {
            healed->healthHealedThisTurn = heal;
        }
        AppendHealLog(run.card, action, heal, healed);
        if (healed != PlayerCard()) {
            HealthFloater(heal, healed);
            AbilityRun::Redraw(healed);
        } else {
            if (TavernQuestController* quest = Quest()) {
                quest->OnPlayerHealed(heal, false);
            }
            AudioManager::Play(SoundEvent::PlayerGainsHealth);
            HealthFloater(heal, healed);
            RefreshHud();
        }
        NoteHealedBefore(WritePlainPair(run, healed), healedBefore);
        run.Activate();
        AbilityRun::Redraw(run.card);
        if (healed == PlayerCard()) {
            co_await CoCultistRobe1AfterHeal(run.card, heal);
        }
    }
}

// Takes back the heal the acting card logged on the card it changed (the record's target,
// unless the records name the player for another card).
platform::Routine CoRevokeHeal(CardAbilityController& controller, RecordPtr record, bool) {
    Card* target = record->changedCard.Get() ? record->changedCard.Get() : record->targetCard.Get();
    Card* actingCard = controller.card;
    if (!target || !actingCard || !RevokedAbility(controller, *record)) {
        co_return;
    }
    const std::optional<AmountHealedThisTurnByAbility> entry =
        TakeHealEntry(actingCard, target, record->actionType);
    if (!entry) {
        co_return;
    }
    target->healthIncreasedThisTurn -= entry->healAmount;
    target->healthHealedThisTurn = record->healthHealedBefore;
    if (target->cardType == Card::CardType::Player) {
        if (TavernQuestController* quest = Quest()) {
            quest->OnPlayerHealed(entry->healAmount, true);
        }
    }
    if (target != PlayerCard()) {
        AbilityRun::Redraw(target);
        co_return;
    }
    RefreshHud();
    // The robe's strike that this heal set off goes with it.
    EquipmentAbilityController* registry = Registry();
    if (registry && registry->CheckIfCardHasActiveEquipmentEffect(
                        actingCard, Equipment::EquipmentItem::CultistRobe1)) {
        co_await registry->CoRevokeActiveEquipmentEffect(
            actingCard, Equipment::EquipmentItem::CultistRobe1, false);
    }
}

// ---- ChangeHealth ----

// The records of a health change lie on the player card, as the source's effect on it; the
// source is the listed target when the ability says the target sets it off.
void WritePlayerPair(AbilityRun& run, Card* source, Card* changed, std::int32_t healedBefore) {
    Card* player = PlayerCard();
    if (!player || !source) {
        return;
    }
    AbilityRun::RecordPair pair;
    pair.target = std::make_shared<AffectedCardData>(source, player, run.trigger,
                                                     Action::ChangeHealth, run.abilityIndex, true);
    pair.actor = std::make_shared<AffectedCardData>(source, player, run.trigger,
                                                    Action::ChangeHealth, run.abilityIndex, true);
    if (source != run.card) {
        pair.Both([&](AffectedCardData& record) {
            record.cardThatAttachedAbility = platform::ObjectRef<Card>(run.card);
        });
    }
    pair.Both([&](AffectedCardData& record) {
        record.cardThatTriggeredThisAbility =
            platform::ObjectRef<Card>(run.cardThatTriggeredAbility);
    });
    if (changed != player) {
        pair.Both([&](AffectedCardData& record) {
            record.changedCard = platform::ObjectRef<Card>(changed);
        });
    }
    NoteHealedBefore(pair, healedBefore);
    player->affectedByCards.push_back(pair.target);
    source->affectedCards.push_back(pair.actor);
}

platform::Routine CoChangeHealth(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        Card* changed = run.HasFilter(Filter::Specific_TargetPlayer) ? PlayerCard() : target;
        Card* source =
            run.HasFilter(Filter::Specific_TargetCardTriggersAbility) ? target : run.card;
        if (!changed) {
            continue;
        }
        std::int32_t amount = run.Amount();
        Trace("Change Health by: {}", amount);
        bool canUseAbility = false;
        const std::int32_t healedBefore = changed->healthHealedThisTurn;
        if (amount >= 1) {
            const std::int32_t current = changed->currentHealth();
            const std::int32_t maxHealth = MaxHealthOf(*changed);
            if (current >= 1 && current < maxHealth) {
                canUseAbility = true;
                amount = std::min(amount, maxHealth - current);
                changed->healthHealedThisTurn = amount;
            }
        } else {
            canUseAbility = true;
        }
        if (canUseAbility && amount != 0) {
            changed->healthIncreasedThisTurn += amount;
            AppendHealLog(run.card, Action::ChangeHealth, amount, changed);
            if (changed != PlayerCard()) {
                HealthFloater(amount, changed);
                AbilityRun::Redraw(changed);
            } else {
                if (TavernQuestController* quest = Quest()) {
                    quest->OnPlayerHealed(amount, false);
                }
                AudioManager::Play(SoundEvent::PlayerGainsHealth);
                if (amount < 1) {
                    HealthFloaterAtPortrait(amount);
                } else {
                    GameFeedbackHooks* game = Game();
                    if (game && game->PlayerPortraitAnchor) {
                        game->CreatePathParticle(run.card->position(),
                                                 game->PlayerPortraitAnchor->position(),
                                                 AbilityRun::ColorOfTag("#ColorHealth"));
                    }
                    HealthFloaterAtPortrait(amount);
                    if (run.card->cardName == Card::CardName::Apple) {
                        AudioManager::Play(SoundEvent::AppleBite);
                    }
                }
                RefreshHud();
            }
            WritePlayerPair(run, source, changed, healedBefore);
            run.Activate();
            AbilityRun::Redraw(run.card);
            if (changed == PlayerCard()) {
                co_await CoCultistRobe1AfterHeal(run.card, amount);
            }
        }
        // A chalice of 0 still counts as drunk.
        if (canUseAbility && amount == 0 && NameContains(run.card->cardName, "Challice")) {
            WritePlayerPair(run, source, changed, healedBefore);
            run.Activate();
            AbilityRun::Redraw(run.card);
        }
    }
    co_return;
}

// ---- Sacrifice, DestroyAllyAndSaveHealth(AndDamage) ----

// The records of a sacrifice: the target's own when the target sets the ability off, else the
// acting card's, which the target may not revoke.
void WriteSacrificePair(AbilityRun& run, Card* target) {
    const Action action = run.Ability() ? run.Ability()->abilityActionType : Action::None;
    const bool targetTriggers = run.HasFilter(Filter::Specific_TargetCardTriggersAbility);
    Card* affecting = targetTriggers ? target : run.card;
    auto targetRecord = std::make_shared<AffectedCardData>(affecting, target, run.trigger, action,
                                                           run.abilityIndex, targetTriggers);
    auto actorRecord = std::make_shared<AffectedCardData>(affecting, target, run.trigger, action,
                                                          run.abilityIndex, targetTriggers);
    for (AffectedCardData* record : {targetRecord.get(), actorRecord.get()}) {
        record->cardThatTriggeredThisAbility =
            platform::ObjectRef<Card>(run.cardThatTriggeredAbility);
        if (targetTriggers) {
            record->cardThatAttachedAbility = platform::ObjectRef<Card>(run.card);
        }
    }
    target->affectedByCards.push_back(targetRecord);
    affecting->affectedCards.push_back(actorRecord);
}

// The target's health drops to 0 (as a loss of this turn, which its undo gives back).
platform::Routine CoSacrifice(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        const std::int32_t change = -target->currentHealth();
        Trace("Sacrifice: {} {}", target->name, change);
        if (change == 0) {
            continue;
        }
        target->healthIncreasedThisTurn += change;
        AppendHealLog(run.card, Action::Sacrifice, change, target);
        HealthFloater(change, target);
        AbilityRun::Redraw(target);
        WriteSacrificePair(run, target);
        run.Activate();
        AbilityRun::Redraw(run.card);
        if (EquipmentTaskController* tasks = Tasks()) {
            tasks->amountOfSacrificesUsed += 1;
        }
    }
    co_return;
}

platform::Routine CoRevokeSacrifice(CardAbilityController& controller, RecordPtr record, bool) {
    Card* target = record->targetCard.Get();
    if (!target || !controller.card || !RevokedAbility(controller, *record)) {
        co_return;
    }
    if (EquipmentTaskController* tasks = Tasks()) {
        tasks->amountOfSacrificesUsed -= 1;
    }
    if (const auto entry = TakeHealEntry(controller.card, target, record->actionType)) {
        target->healthIncreasedThisTurn -= entry->healAmount;
    }
    if (target == PlayerCard()) {
        RefreshHud();
    } else {
        AbilityRun::Redraw(target);
    }
}

// The ally's health goes into the acting card's golem bank (and, with damage, one more point
// of golem damage); the ally is left at 0 for the turn resolution to remove.
platform::Routine CoDestroyAllyAndSaveHealth(AbilityRun& run) {
    const Action action = run.Ability() ? run.Ability()->abilityActionType : Action::None;
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        const std::int32_t health = target->currentHealth();
        if (CardAbility* bank =
                FirstAbilityOfType(run.card, Action::SaveHealthAmountForBoneGolem)) {
            bank->abilityActionAmount += health;
        }
        if (action == Action::DestroyAllyAndSaveHealthAndDamage) {
            if (CardAbility* bank =
                    FirstAbilityOfType(run.card, Action::SaveDamageAmountForBoneGolem)) {
                bank->abilityActionAmount += 1;
            }
        }
        target->healthIncreasedThisTurn -= health;
        AppendHealLog(run.card, action, -health, target);
        HealthFloater(-health, target);
        AbilityRun::Redraw(target);
        WriteSacrificePair(run, target);
        run.Activate();
        AbilityRun::Redraw(run.card);
    }
    co_return;
}

// The banks belong to the card whose ability filled them: the card that attached the ability
// when there is one, else the undoing card itself.
platform::Routine CoRevokeDestroyAllyAndSaveHealth(CardAbilityController& controller,
                                                   RecordPtr record, bool) {
    Card* target = record->targetCard.Get();
    Card* actingCard = controller.card;
    if (!target || !actingCard || !RevokedAbility(controller, *record)) {
        co_return;
    }
    const auto entry = TakeHealEntry(actingCard, target, record->actionType);
    if (!entry) {
        co_return;
    }
    target->healthIncreasedThisTurn -= entry->healAmount;
    Card* bankOwner = record->cardThatAttachedAbility.Get();
    if (!bankOwner) {
        bankOwner = actingCard;
    }
    if (CardAbility* bank = FirstAbilityOfType(bankOwner, Action::SaveHealthAmountForBoneGolem)) {
        bank->abilityActionAmount -= std::abs(entry->healAmount);
    }
    if (record->actionType == Action::DestroyAllyAndSaveHealthAndDamage) {
        if (CardAbility* bank =
                FirstAbilityOfType(bankOwner, Action::SaveDamageAmountForBoneGolem)) {
            bank->abilityActionAmount -= 1;
        }
    }
    AbilityRun::Redraw(target);
    AbilityRun::Redraw(actingCard);
}

// ---- IncreaseDamageAmount ----

platform::Routine CoIncreaseDamageAmount(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        if (target->cardAbilities) {
            for (CardAbility& ability : *target->cardAbilities) {
                if (IsDamageAbility(ability)) {
                    ability.abilityActionAmount += run.Amount();
                    run.PathParticle(target, "#ColorWhite");
                }
            }
        }
        AbilityRun::Redraw(target);
        WritePlainPair(run, target);
        run.Activate();
        AbilityRun::Redraw(run.card);
    }
    co_return;
}

platform::Routine CoRevokeIncreaseDamageAmount(CardAbilityController& controller, RecordPtr record,
                                               bool) {
    Card* target = record->targetCard.Get();
    const CardAbility* revoked = RevokedAbility(controller, *record);
    if (!target || !revoked) {
        co_return;
    }
    if (target->cardAbilities) {
        for (CardAbility& ability : *target->cardAbilities) {
            if (IsDamageAbility(ability)) {
                ability.abilityActionAmount -= revoked->abilityActionAmount;
            }
        }
    }
    AbilityRun::Redraw(target);
}

// ---- AddBoneGolemWithHealth(AndDamage) ----

// Adds as many golems as the amount to the draw pile, each stronger by the acting card's
// banks. The already-affected test is made on the acting card, whose self pair marks it, so
// one trigger adds its golems once.
platform::Routine CoAddBoneGolem(AbilityRun& run) {
    const Action action = run.Ability() ? run.Ability()->abilityActionType : Action::None;
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        if (run.IsAlreadyAffected(run.card)) {
            continue;
        }
        for (std::int32_t golem = 0; golem < run.Amount(); ++golem) {
            WritePlainPair(run, run.card);
            run.Activate();
            const GameDataManager* database = GameDataManager::Instance();
            std::optional<CardData> data =
                database
                    ? database->GetCardDataFromCardDatabaseByCardName(Card::CardName::BoneGolem)
                    : std::nullopt;
            GameFeedbackHooks* game = Game();
            if (!data || !game || !game->boardController) {
                platform::Log::Warning(
                    "no BoneGolem in the card database or no board: {} adds "
                    "no golem",
                    run.card->name);
                continue;
            }
            const CardAbility* healthBank =
                FirstAbilityOfType(run.card, Action::SaveHealthAmountForBoneGolem);
            data->maxHealth += healthBank ? healthBank->abilityActionAmount : 0;
            data->health = data->maxHealth;
            if (action == Action::AddBoneGolemWithHealthAndDamage) {
                const CardAbility* damageBank =
                    FirstAbilityOfType(run.card, Action::SaveDamageAmountForBoneGolem);
                if (CardAbility* hit = FirstAbilityOfType(data->cardAbilities, Action::DealDamage);
                    hit && damageBank) {
                    hit->abilityActionAmount += damageBank->abilityActionAmount;
                }
            }
            DeckData deckData;
            deckData.currentCardData = *data;
            deckData.originalCardData = *data;
            co_await game->boardController->CoAddNewCardWithDeckData(deckData, run.card, false,
                                                                     true);
            Trace("Add new card from ability controller done");
        }
    }
}

// The acting card's last spawned card leaves the draw and discard piles; a card already dealt
// stays on the board.
platform::Routine CoRevokeAddBoneGolem(CardAbilityController& controller, RecordPtr record, bool) {
    Card* actingCard = controller.card;
    GameFeedbackHooks* game = Game();
    if (!actingCard || !game || !RevokedAbility(controller, *record) ||
        actingCard->cardIDsOfSpawnedCards.empty()) {
        co_return;
    }
    const std::int32_t cardIDToDespawn = actingCard->cardIDsOfSpawnedCards.back();
    auto spawned = [&](const DeckData& entry) {
        return entry.currentCardData.cardID == cardIDToDespawn;
    };
    std::erase_if(game->discard, spawned);
    std::erase_if(game->deck, spawned);
    actingCard->cardIDsOfSpawnedCards.pop_back();
    RefreshHud();
}

}  // namespace

void RegisterHealthActions(AbilityActionTable& table) {
    using Action = CardAbility::AbilityActionType;
    table.Claim(AbilityActionTable::Family::Health,
                {Action::ChangeValue, Action::HealPercentage, Action::HealPercentagePlayer,
                 Action::ChangeHealth, Action::Sacrifice, Action::IncreaseDamageAmount,
                 Action::DestroyAllyAndSaveHealth, Action::DestroyAllyAndSaveHealthAndDamage,
                 Action::AddBoneGolemWithHealth, Action::AddBoneGolemWithHealthAndDamage});
    table.Add(Action::ChangeValue, &CoChangeValue, &CoRevokeChangeValue);
    table.Add(Action::HealPercentage, &CoHealPercentage, &CoRevokeHeal);
    table.Add(Action::HealPercentagePlayer, &CoHealPercentage, &CoRevokeHeal);
    table.Add(Action::ChangeHealth, &CoChangeHealth, &CoRevokeHeal);
    table.Add(Action::Sacrifice, &CoSacrifice, &CoRevokeSacrifice);
    table.Add(Action::IncreaseDamageAmount, &CoIncreaseDamageAmount, &CoRevokeIncreaseDamageAmount);
    table.Add(Action::DestroyAllyAndSaveHealth, &CoDestroyAllyAndSaveHealth,
              &CoRevokeDestroyAllyAndSaveHealth);
    table.Add(Action::DestroyAllyAndSaveHealthAndDamage, &CoDestroyAllyAndSaveHealth,
              &CoRevokeDestroyAllyAndSaveHealth);
    table.Add(Action::AddBoneGolemWithHealth, &CoAddBoneGolem, &CoRevokeAddBoneGolem);
    table.Add(Action::AddBoneGolemWithHealthAndDamage, &CoAddBoneGolem, &CoRevokeAddBoneGolem);
}
