// Card creation and loot actions: spawned, added, looted, drawn and duplicated cards.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "abilities/CardAbilityController.h"
#include "abilities/actions/ActionFamilies.h"
#include "abilities/actions/CardFamilySupport.h"
#include "board/BoardController.h"
#include "board/Card.h"
#include "board/DeckController.h"
#include "data/GameDataManager.h"
#include "data/SubtractiveRandom.h"
#include "data/VectorExtensionMethods.h"
#include "platform/Ease.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "run/GameRandomStreams.h"
#include "view/CardImageManager.h"
#include "view/CardUI.h"
#include "view/UIController.h"

namespace {

using card_family::Trace;
using card_family::ValueAfter;
using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;
using CardName = Card::CardName;
using CardClass = Card::CardClass;
using CardType = Card::CardType;

// The card an ability makes is named by its first filter, "Name_" and a card name.
std::optional<CardName> NamedCard(const AbilityRun& run) {
    // A missing ability or an empty filter list ends quietly with no name, while a first filter
    // that does not parse is logged. The callers here treat both alike and stop their loop.
    const CardAbility* ability = run.Ability();
    if (!ability || ability->abilityTargetFilters.empty()) {
        return std::nullopt;
    }
    // Only filter 0 is read, so the order of the list matters: a "Name_" filter in second place
    // behind another filter is not found.
    std::optional<CardName> name = ValueAfter<CardName>(ability->abilityTargetFilters[0], "Name_");
    if (!name) {
        platform::Log::Warning("{}: ability {} names no card in its first filter", run.card->name,
                               run.abilityIndex);
    }
    return name;
}

// One record of the acting card on itself, in its own list only.
void WriteActorRecordOnSelf(const AbilityRun& run) {
    // The ability can be null, and the record then carries Action::None with the index still set.
    // Nothing goes into affectedByCards, unlike in RecordLoot, which fills both lists.
    const CardAbility* ability = run.Ability();
    run.card->affectedCards.push_back(std::make_shared<AffectedCardData>(
        run.card, run.card, run.trigger, ability ? ability->abilityActionType : Action::None,
        run.abilityIndex, true));
}

// The box that opens before its content is made: its open picture fades in and a burst plays
// over it.
platform::Routine CoOpenBox(Card* card, const char* spriteName) {
    GameRandomStreams* game = GameRandomStreams::Instance();
    if (card->cardUI && card->cardUI->cardImage) {
        platform::Sprite* image = card->cardUI->cardImage;
        // Without an image manager or a picture of that name the old texture stays, and the fade
        // and the burst still run on it.
        if (CardImageManager* images = CardImageManager::Instance()) {
            if (const platform::Texture* picture = images->GetSpriteByName(spriteName)) {
                image->texture = picture;
            }
        }
        platform::Tween::Fade(image, 1, 0.2f);
        if (game) {
            card_family::ShowEffectBriefly("ObstacleOpenParticle", game->GameAnchor,
                                           card->position(), image->sortingOrder + 5, 1.0f);
        }
    }
    // The wait stands outside the branches, so a card without an image takes the same 1.5 s,
    // longer than both the 0.2 s fade and the 1.0 s burst. The card may be gone afterwards, so
    // callers test their own reference before they touch it.
    co_await platform::WaitForSeconds{1.5f};
}

// Spawns the named card into the draw pile count times, an actor record on the acting card
// before each. The count is read again before each card.
template <typename CountOf>
platform::Routine CoSpawnNamed(AbilityRun& run, CountOf count) {
    GameRandomStreams* game = GameRandomStreams::Instance();
    // run.card is a plain pointer, and the card can be destroyed while a new card is awaited. self
    // stands first in the loop condition so that count(run), which may read the card, does not run
    // once it is gone.
    const platform::ObjectRef<Card> self(run.card);
    // Because the count is live, an effect during the wait can shorten or lengthen the loop. With
    // energy 3 that drops to 1 while the first card is added, the test becomes 1 < 1 and only one
    // card is made. Zero or less makes none.
    for (std::int32_t i = 0; self && game && game->boardController && i < count(run); ++i) {
        // The name is settled before the record is written, so a pass that stops here leaves no
        // record without a card. CoRevokeSpawn relies on that, since it takes back one card for
        // each record.
        const std::optional<CardName> name = NamedCard(run);
        if (!name) {
            co_return;
        }
        WriteActorRecordOnSelf(run);
        run.Activate();
        AbilityRun::Redraw(run.card);
        co_await game->boardController->CoAddNewCardWithName(*name, run.card, false, true);
    }
}

platform::Routine CoSpawnMonster(AbilityRun& run) {
    co_await CoSpawnNamed(run, [](const AbilityRun& r) { return r.Amount(); });
}

platform::Routine CoAddCardBasedOnEnergy(AbilityRun& run) {
    Trace("Spawn {} cards.", run.card->energy);
    // Reading r.card is allowed here only because CoSpawnNamed has tested the card just before it
    // calls the count.
    co_await CoSpawnNamed(run, [](const AbilityRun& r) { return r.card->energy; });
}

platform::Routine CoAddCardsOfName(AbilityRun& run) {
    GameRandomStreams* game = GameRandomStreams::Instance();
    const platform::ObjectRef<Card> self(run.card);
    // A WeaponsCache shows its opening first. That wait is a point where the card can go, so it is
    // tested again before the amount and the records are read.
    if (run.card->cardName == CardName::WeaponsCache) {
        co_await CoOpenBox(run.card, "Obstacle/arrowBoxImage");
        if (!self) {
            co_return;
        }
    }
    Trace("Spawn {} cards.", run.Amount());
    // Tested once ahead of the loop and not in each pass: the passes write records on this same
    // card, and those must not stop the later cards of an amount above 1.
    if (run.IsAlreadyAffected(run.card)) {
        co_return;
    }
    for (std::int32_t i = 0; self && game && game->boardController && i < run.Amount(); ++i) {
        const std::optional<CardName> name = NamedCard(run);
        if (!name) {
            co_return;
        }
        run.WriteRecordPair(run.card);
        run.Activate();
        co_await game->boardController->CoAddNewCardWithName(*name, run.card, false, true);
        Trace("Add new card from ability controller done");
    }
}

// Monsters come from the neutral pool. Another class would need a card chosen from the
// database, which no ability of the game asks for: it creates nothing.
platform::Routine CoSpawnRandomCardOfType(AbilityRun& run) {
    GameRandomStreams* game = GameRandomStreams::Instance();
    const platform::ObjectRef<Card> self(run.card);
    for (std::int32_t i = 0; self && game && game->boardController && i < run.Amount(); ++i) {
        // Fetched again in each pass, because the ability list may have changed during the wait
        // for the card before.
        const CardAbility* ability = run.Ability();
        if (!ability) {
            co_return;
        }
        std::optional<CardClass> cardClass;
        for (Filter filter : ability->abilityTargetFilters) {
            // The assignment inside the condition is intended: cardClass takes the parsed value,
            // and the first filter that names a class wins. Later "Class_" filters are ignored.
            if ((cardClass = ValueAfter<CardClass>(filter, "Class_"))) {
                break;
            }
        }
        // An empty optional compares unequal to any class, so an ability that names no class ends
        // here too and is logged as "(none)".
        if (cardClass != CardClass::Monster) {
            platform::Log::Warning(
                "{}: a random card of class {} cannot be made; nothing is spawned", run.card->name,
                cardClass ? platform::EnumName(*cardClass) : "(none)");
            co_return;
        }
        BoardController& board = *game->boardController;
        DeckController* decks = board.deckController;
        if (!decks) {
            platform::Log::Error("{}: no deck controller to draw a monster from", run.card->name);
            co_return;
        }
        // The pool is refilled only once it has run out. The refill is awaited, so the card may be
        // gone afterwards, and it may also yield nothing; front() on an empty pool would be
        // undefined.
        if (decks->neutralMonsterPool.empty()) {
            co_await decks->CoCreatNeutralMonsterPool();
            if (!self || decks->neutralMonsterPool.empty()) {
                co_return;
            }
        }
        DeckData nextDeckData;
        // The data is copied out before the erase, which destroys the entry front() refers to.
        // Taking the entry off before any further wait also means the next pass gets a different
        // one.
        nextDeckData.originalCardData = decks->neutralMonsterPool.front().originalCardData;
        decks->neutralMonsterPool.erase(decks->neutralMonsterPool.begin());
        nextDeckData.currentCardData = VectorExtensionMethods::Clone(nextDeckData.originalCardData);
        // The entry takes the id as it was and the board moves on: with board.id at 41 the new
        // card gets 41 and the board holds 42.
        nextDeckData.cardID = board.id++;
        // Recorded only now that a monster is in hand, so the early exits above leave no record
        // behind.
        WriteActorRecordOnSelf(run);
        run.Activate();
        AbilityRun::Redraw(run.card);
        co_await board.CoAddNewCardWithDeckData(nextDeckData, run.card, false, true);
    }
}

// A copy of each target, at its current health, joins the draw pile.
platform::Routine CoDuplicate(AbilityRun& run) {
    GameRandomStreams* game = GameRandomStreams::Instance();
    // The targets are copied into references of their own, since each wait below can destroy a
    // target or change the run's list while the loop is still going through it.
    std::vector<platform::ObjectRef<Card>> held(run.filteredTargetCards.begin(),
                                                run.filteredTargetCards.end());
    for (std::size_t i = 0; game && game->boardController && i < held.size(); ++i) {
        Card* target = held[i].Get();
        // A target that has gone, has no card data or is already affected is passed over, and the
        // others are still copied.
        if (!target || !target->currentCardData || run.IsAlreadyAffected(target)) {
            continue;
        }
        DeckData entry;
        entry.originalCardData = VectorExtensionMethods::Clone(*target->currentCardData);
        // Set on the clone, so the target's own data keeps its value. A monster whose data says 10
        // health but which stands at 4 gives a copy whose data says 4.
        entry.originalCardData.health = target->currentHealth();
        co_await game->boardController->CoAddNewCardWithDeckData(entry, target, false, true);
    }
}

// The royal guards come from the piles the filters name onto the grid: guard 1 and guard 2
// of the draw pile, then of the discard pile.
platform::Routine CoDrawCardsFromPile(AbilityRun& run) {
    GameRandomStreams* game = GameRandomStreams::Instance();
    // Eight cards still let the draw go on; with nine or more nothing is drawn. The count is taken
    // once, before the piles are searched.
    if (!game || !game->boardController || game->cards.size() > 8) {
        co_return;
    }
    // The two lists run in parallel: deckToDrawFrom[i] names the pile that cardsToDraw[i] was
    // found in, so they must be filled together.
    std::vector<DeckData> cardsToDraw;
    std::vector<std::string> deckToDrawFrom;
    auto collect = [&](const std::vector<DeckData>& pile, const char* pileName) {
        // Each pile gives at most one entry for each guard, the first that matches. A pile holding
        // guard 2, guard 1, guard 1 yields guard 1 and then guard 2, whatever their order in the
        // pile.
        for (CardName guard : {CardName::OgreRoyalGuard1, CardName::OgreRoyalGuard2}) {
            const auto found = std::find_if(pile.begin(), pile.end(), [&](const DeckData& entry) {
                return entry.currentCardData.cardName == guard;
            });
            if (found != pile.end()) {
                // Copied, not pointed to: drawing changes the piles, and a pointer into them could
                // dangle by the second draw.
                cardsToDraw.push_back(*found);
                deckToDrawFrom.emplace_back(pileName);
            }
        }
    };
    // The two filters are independent. With both, the draw pile's guards are queued ahead of the
    // discard pile's; with neither, the lists stay empty and nothing is drawn.
    if (run.HasFilter(Filter::Specific_DrawPile)) {
        Trace("Search in Draw Pile");
        collect(game->deck, "Draw");
    }
    if (run.HasFilter(Filter::Specific_DiscardPile)) {
        Trace("Search in Discard Pile");
        collect(game->discard, "Discard");
    }
    for (std::size_t i = 0; i < cardsToDraw.size(); ++i) {
        const DeckData& entry = cardsToDraw[i];
        Trace("Card to draw: {} health: {} max: {}",
              platform::EnumName(entry.currentCardData.cardName), entry.currentCardData.health,
              entry.currentCardData.maxHealth);
        // Looked up again in each pass, because the scene may have ended while the card before was
        // being drawn.
        game = GameRandomStreams::Instance();
        if (!game || !game->boardController) {
            co_return;
        }
        co_await game->boardController->CoDrawCardFromPile(entry, deckToDrawFrom[i]);
    }
}

// What a card was before a loot turned it into another card, for the undo of the loot while
// a path is previewed: its data and abilities, its marks and the effects of the turn on it.
struct CardBeforeLoot {
    // A state added to this snapshot needs three edits: the field, its copy in Of and its return
    // in RestoreStatesOn. One left out of the last is silently lost when a loot is undone.
    std::optional<CardData> originalCardData;
    std::optional<CardData> currentCardData;
    std::optional<std::vector<CardAbility>> cardAbilities;
    std::int32_t health = 0;
    std::int32_t energy = 0;
    std::vector<std::int32_t> activatedAbilityIDs;
    bool wasActivated = false;
    bool canKill = false;
    bool isUnlocked = false;
    bool wasLooted = false;
    bool cantDiscard = false;
    bool isSelected = false;
    bool isFirstSelectable = false;
    bool isLastSelectable = false;
    bool isIndestructible = false;
    bool isInvulnerable = false;
    // Copying these lists shares the records and does not clone them, so earlier records on the
    // card stay alive as long as the snapshot does and keep their identity when they are put back.
    Card::AffectedCardList affectedByCards;
    Card::AffectedCardList affectedCards;
    std::vector<DamageRecievedThisTurn> damageRecievedThisTurn;
    std::vector<DamagePreventedThisTurn> damagePreventedThisTurn;
    std::vector<AmountHealedThisTurnByAbility> amountHealedThisTurnByAbility;
    std::vector<EnergyChangedThisTurn> energyChangedThisTurn;
    std::int32_t healthIncreasedThisTurn = 0;
    std::int32_t healthHealedThisTurn = 0;
    std::vector<platform::ObjectRef<Card>> otherAttackedCards;
    std::vector<Card::MoveDirection> moveDirections;
    std::vector<Card::MoveDirection> blockDirections;

    static CardBeforeLoot Of(const Card& card) {
        // Must be taken before CoTurnInto, which overwrites the card data and the marks. The
        // result holds its own copies, so later changes to the card do not reach it.
        CardBeforeLoot before;
        before.originalCardData = card.originalCardData;
        before.currentCardData = card.currentCardData;
        before.cardAbilities = card.cardAbilities;
        before.health = card.health;
        before.energy = card.energy;
        before.activatedAbilityIDs = card.activatedAbilityIDs;
        before.wasActivated = card.wasActivated;
        before.canKill = card.canKill;
        before.isUnlocked = card.isUnlocked;
        before.wasLooted = card.wasLooted;
        before.cantDiscard = card.cantDiscard;
        before.isSelected = card.isSelected;
        before.isFirstSelectable = card.isFirstSelectable;
        before.isLastSelectable = card.isLastSelectable;
        before.isIndestructible = card.isIndestructible;
        before.isInvulnerable = card.isInvulnerable;
        before.affectedByCards = card.affectedByCards;
        before.affectedCards = card.affectedCards;
        before.damageRecievedThisTurn = card.damageRecievedThisTurn;
        before.damagePreventedThisTurn = card.damagePreventedThisTurn;
        before.amountHealedThisTurnByAbility = card.amountHealedThisTurnByAbility;
        before.energyChangedThisTurn = card.energyChangedThisTurn;
        before.healthIncreasedThisTurn = card.healthIncreasedThisTurn;
        before.healthHealedThisTurn = card.healthHealedThisTurn;
        before.otherAttackedCards = card.otherAttackedCards;
        before.moveDirections = card.moveDirections;
        before.blockDirections = card.blockDirections;
        return before;
    }

    // Everything the set-up of the card data cleared comes back.
    void RestoreStatesOn(Card& card) const {
        // originalCardData and currentCardData are not put back here; CoRevokeLoot sets them
        // itself just before it calls this. The health and energy restored are the values at the
        // moment of the loot, not those in the card data.
        card.cardAbilities = cardAbilities;
        card.health = health;
        card.energy = energy;
        card.activatedAbilityIDs = activatedAbilityIDs;
        card.wasActivated = wasActivated;
        card.canKill = canKill;
        card.isUnlocked = isUnlocked;
        card.wasLooted = wasLooted;
        card.cantDiscard = cantDiscard;
        card.isSelected = isSelected;
        card.isFirstSelectable = isFirstSelectable;
        card.isLastSelectable = isLastSelectable;
        card.isIndestructible = isIndestructible;
        card.isInvulnerable = isInvulnerable;
        card.affectedByCards = affectedByCards;
        card.affectedCards = affectedCards;
        card.damageRecievedThisTurn = damageRecievedThisTurn;
        card.damagePreventedThisTurn = damagePreventedThisTurn;
        card.amountHealedThisTurnByAbility = amountHealedThisTurnByAbility;
        card.energyChangedThisTurn = energyChangedThisTurn;
        card.healthIncreasedThisTurn = healthIncreasedThisTurn;
        card.healthHealedThisTurn = healthHealedThisTurn;
        card.otherAttackedCards = otherAttackedCards;
        card.moveDirections = moveDirections;
        card.blockDirections = blockDirections;
    }
};

// The loots that may still be taken back, by their records; an entry goes with its records.
struct LootUndo {
    // Weak, so that this list does not keep the records alive: the card's two lists own them, and
    // an entry whose records were both dropped there can be recognised and swept.
    std::weak_ptr<AffectedCardData> actor;
    std::weak_ptr<AffectedCardData> target;
    CardBeforeLoot before;
};
std::vector<LootUndo>& LootUndos() {
    // One list for all cards, built on the first call and kept until the program ends. Entries
    // therefore outlive a scene until the sweep in RecordLoot removes them.
    static std::vector<LootUndo> undos;
    return undos;
}

// Records the loot on the looted card, so that the card's deselection turns it back.
void RecordLoot(AbilityRun& run, CardBeforeLoot before, Action action, std::int32_t abilityIndex) {
    auto& undos = LootUndos();
    // An entry goes only when both records have expired, since either one alone is enough for
    // CoRevokeLoot to find it.
    std::erase_if(
        undos, [](const LootUndo& undo) { return undo.actor.expired() && undo.target.expired(); });
    Card* card = run.card;
    // Two separate records with the same content, because the undo compares them by identity. The
    // action and the index come as arguments, for by now the card carries the abilities of what it
    // turned into.
    auto target =
        std::make_shared<AffectedCardData>(card, card, run.trigger, action, abilityIndex, true);
    auto actor =
        std::make_shared<AffectedCardData>(card, card, run.trigger, action, abilityIndex, true);
    // The lists must take the records: the undo entry holds them only weakly, and they would
    // expire as soon as this function returned.
    card->affectedByCards.push_back(target);
    card->affectedCards.push_back(actor);
    undos.push_back({actor, target, std::move(before)});
}

// The acting card turns into the card data in place: it flips edge-on, changes face and flips
// back, looted, so that the turn leaves it where it lies. It keeps its run id.
platform::Routine CoTurnInto(Card* card, const CardData& cardData, float extraWait) {
    // cardData is a reference used across waits, so the caller must keep it alive until this
    // routine ends; the callers pass a local of their own frame. It must not be the card's own
    // data either, which is replaced halfway through.
    const platform::ObjectRef<Card> held(card);
    constexpr float speed = 0.2f;
    const platform::Vector3 at = card->localPosition;
    platform::Tween::LocalMove(card, {at.x, at.y + 50, at.z}, speed)
        .SetEase(platform::Ease::InOutSine);
    // Scaling x to 0 turns the card edge-on, so the change of face below happens while nothing of
    // it shows. The wait of 0.25 s leaves 0.05 s after the 0.2 s tweens end.
    platform::Tween::Scale(card, platform::Vector3{0, 1.05f, 1.05f}, speed)
        .SetEase(platform::Ease::InOutSine);
    co_await platform::WaitForSeconds{speed + 0.05f};
    if (!held) {
        co_return;
    }
    card->originalCardData = VectorExtensionMethods::Clone(cardData);
    card->currentCardData = VectorExtensionMethods::Clone(cardData);
    // The data handed in may carry another id, so both copies get the card's own before the set-up
    // runs.
    card->originalCardData->cardID = card->cardID;
    card->currentCardData->cardID = card->cardID;
    co_await card->CoSetup(cardData, false, false);
    if (!held) {
        co_return;
    }
    AbilityRun::Redraw(card);
    // Read afresh and not taken from the start position, so the card sinks from wherever the
    // set-up left it. Undisturbed, a y of 100 rises to 150 and comes back to 100.
    const platform::Vector3 risen = card->localPosition;
    platform::Tween::LocalMove(card, {risen.x, risen.y - 50, risen.z}, speed)
        .SetEase(platform::Ease::InOutSine);
    platform::Tween::Scale(card, platform::Vector3::One(), speed)
        .SetEase(platform::Ease::InOutSine);
    // These marks are written after CoSetup, which clears the card's states. When a loot is undone
    // they are only passing values, as RestoreStatesOn replaces them right after.
    card->canKill = false;
    card->wasActivated = false;
    card->wasLooted = true;
    // The whole turn takes 0.25 + 0.25 = 0.5 s of waiting besides the set-up; a random loot adds
    // another 0.5 s so that the new face can be seen.
    co_await platform::WaitForSeconds{speed + 0.05f + extraWait};
}

platform::Routine CoLootCardOfName(AbilityRun& run) {
    Trace("Spawn {} cards.", run.Amount());
    if (run.IsAlreadyAffected(run.card)) {
        co_return;
    }
    const platform::ObjectRef<Card> self(run.card);
    const GameDataManager* database = GameDataManager::Instance();
    for (std::int32_t i = 0; self && database && i < run.Amount(); ++i) {
        // With an amount above 1, the name is looked up on the card as the previous loot left it,
        // so the loop ends as soon as the new card names none.
        const std::optional<CardName> name = NamedCard(run);
        if (!name) {
            co_return;
        }
        const std::optional<CardData> cardData =
            database->GetCardDataFromCardDatabaseByCardName(*name);
        if (!cardData) {
            platform::Log::Error("{}: the loot {} is missing from the card database",
                                 run.card->name, platform::EnumName(*name));
            co_return;
        }
        // The snapshot and the index are both taken before the flip, because the card and its
        // abilities are different ones afterwards.
        CardBeforeLoot before = CardBeforeLoot::Of(*run.card);
        const std::int32_t index = run.abilityIndex;
        co_await CoTurnInto(run.card, *cardData, 0);
        // The loot is recorded only if the card survived the flip, as the record is written into
        // the card's own lists.
        if (self) {
            RecordLoot(run, std::move(before), Action::LootCardOfName, index);
            Trace("Loot: {}", run.card->wasLooted);
        }
    }
}

// A random card of the classes and types the filters name, by the turn's seeded stream. With
// no candidate nothing changes.
platform::Routine CoLootRandomCardOfType(AbilityRun& run) {
    Trace("Spawn {} cards.", run.Amount());
    Card* card = run.card;
    // A shocked card gives no loot, and a treasure must be unlocked first. Cards of other classes
    // need no unlocking.
    if (run.IsAlreadyAffected(card) || card->isShocked ||
        (card->cardClass == CardClass::Treasure && !card->isUnlocked)) {
        co_return;
    }
    const platform::ObjectRef<Card> self(card);
    const GameDataManager* database = GameDataManager::Instance();
    GameRandomStreams* game = GameRandomStreams::Instance();
    for (std::int32_t i = 0; self && database && game && i < run.Amount(); ++i) {
        // The loot before may have turned the card into one without this ability.
        const CardAbility* ability = run.Ability();
        if (!ability) {
            co_return;
        }
        std::vector<CardClass> classes;
        std::vector<CardType> types;
        for (Filter filter : ability->abilityTargetFilters) {
            if (auto cardType = ValueAfter<CardType>(filter, "CardType_")) {
                types.push_back(*cardType);
            }
            if (auto cardClass = ValueAfter<CardClass>(filter, "Class_")) {
                classes.push_back(*cardClass);
            }
        }
        // The pointers lead into the database's own list and are used only before the next wait,
        // while nothing can change it.
        std::vector<const CardData*> candidates;
        for (const CardData& entry : database->cardDatabase) {
            const bool ofClass =
                std::find(classes.begin(), classes.end(), entry.cardClass) != classes.end();
            const bool ofType =
                std::find(types.begin(), types.end(), entry.cardType) != types.end();
            // A card must match one of the classes and one of the types. Filters naming two
            // classes and one type accept that type from either class, but with no class or no
            // type at all nothing matches. Entries with a score of 0 are left out.
            if (ofClass && ofType && entry.score != 0) {
                candidates.push_back(&entry);
            }
        }
        Trace("Candidates: {}", candidates.size());
        if (candidates.empty()) {
            platform::Log::Warning("{}: no card to loot of the classes and types asked for",
                                   card->name);
            co_return;
        }
        // The stream is made only when there is none, seeded with the turn counter. Further loots
        // draw on from the same stream, so the results depend on the order of the draws.
        if (!game->seededTurnRandom) {
            game->seededTurnRandom = std::make_unique<SubtractiveRandom>(game->turnCounter);
        }
        // k is used as an index without a check, so it must lie below the size: 0 to 4 for five
        // candidates. The empty list has been ruled out above.
        const int k = game->seededTurnRandom->Next(0, static_cast<int>(candidates.size()));
        const std::optional<CardData> cardData = database->GetCardDataFromCardDatabaseByCardName(
            candidates[static_cast<std::size_t>(k)]->cardName);
        if (!cardData) {
            co_return;
        }
        // The box opens only after a card has been found, so one with no candidate stays shut.
        if (card->cardName == CardName::OldWeaponBox) {
            co_await CoOpenBox(card, "Obstacle/weaponBoxImage");
            if (!self) {
                co_return;
            }
        }
        CardBeforeLoot before = CardBeforeLoot::Of(*card);
        const std::int32_t index = run.abilityIndex;
        co_await CoTurnInto(card, *cardData, 0.5f);
        if (!self) {
            co_return;
        }
        RecordLoot(run, std::move(before), Action::LootRandomCardOfType, index);
        // Fetched again after the waits, since the loop condition tests it and the next pass draws
        // from its random stream.
        game = GameRandomStreams::Instance();
    }
}

// The looted card turns back into what it was, with its marks and the turn's effects on it.
// The card's abilities have changed with the loot, so the undo does not look for the looting
// ability.
platform::Routine CoRevokeLoot(CardAbilityController& controller,
                               std::shared_ptr<AffectedCardData> record, bool) {
    Card* card = controller.card;
    auto& undos = LootUndos();
    // Matched by identity, and either record of the pair leads to the same entry. An expired entry
    // locks to null and does not match a live record.
    const auto found = std::find_if(undos.begin(), undos.end(), [&](const LootUndo& undo) {
        return undo.actor.lock() == record || undo.target.lock() == record;
    });
    // The second record of a loot ends here: the undo of the first has already removed their
    // shared entry, so the card does not flip twice.
    if (!card || found == undos.end() || record->targetCard.Get() != card) {
        co_return;
    }
    // Moved out and erased before the first wait. The list is shared by all cards, and a loot
    // recorded meanwhile could invalidate the iterator.
    const CardBeforeLoot before = std::move(found->before);
    undos.erase(found);
    const platform::ObjectRef<Card> held(card);
    if (before.currentCardData) {
        co_await CoTurnInto(card, *before.currentCardData, 0);
    }
    if (!held) {
        co_return;
    }
    // CoTurnInto filled both fields from the current data, so the original data, which may differ
    // from it, has to be put back separately.
    card->originalCardData = before.originalCardData;
    card->currentCardData = before.currentCardData;
    // This must follow the flip, which marks the card as looted. The lists put back date from
    // before RecordLoot, so the loot's own two records leave the card here as well.
    before.RestoreStatesOn(*card);
    AbilityRun::Redraw(card);
}

// The newest card the acting card made leaves the draw and discard piles again; one that has
// been dealt onto the board since stays there.
void DespawnOnce(Card& card) {
    if (card.cardIDsOfSpawnedCards.empty()) {
        return;
    }
    const std::int32_t cardIDToDespawn = card.cardIDsOfSpawnedCards.back();
    if (GameRandomStreams* game = GameRandomStreams::Instance()) {
        auto spawned = [&](const DeckData& entry) {
            return entry.currentCardData.cardID == cardIDToDespawn;
        };
        // The id is in at most one place that counts here; when neither pile holds it, nothing is
        // erased and the undo still goes on.
        std::erase_if(game->discard, spawned);
        std::erase_if(game->deck, spawned);
        if (game->uiController) {
            game->uiController->UpdateUI();
        }
    }
    // Dropped even when no pile held the card, so the next undo moves on to the one before. With
    // ids 12 and 15 and 15 already on the board, the first undo removes nothing and the second
    // takes 12 out.
    card.cardIDsOfSpawnedCards.pop_back();
}

// Each record stands for one card made, so each undo takes one card back.
platform::Routine CoRevokeSpawn(CardAbilityController& controller,
                                std::shared_ptr<AffectedCardData> record, bool) {
    // Without a matching ability the card made stays in its pile, and its id stays listed.
    if (controller.card && card_family::RevokedAbility(controller, *record)) {
        DespawnOnce(*controller.card);
    }
    co_return;
}

}  // namespace

void RegisterCardActions(AbilityActionTable& table) {
    table.Claim(AbilityActionTable::Family::Cards,
                {Action::SpawnMonster, Action::SpawnRandomCardOfType, Action::AddCardBasedOnEnergy,
                 Action::AddCardsOfName, Action::LootCardOfName, Action::LootRandomCardOfType,
                 Action::DrawCardsFromPile, Action::Duplicate});
    // The three spawning actions can share one undo, because each adds its cards one at a time
    // with records written for each.
    table.Add(Action::SpawnMonster, &CoSpawnMonster, &CoRevokeSpawn);
    table.Add(Action::AddCardBasedOnEnergy, &CoAddCardBasedOnEnergy, &CoRevokeSpawn);
    table.Add(Action::AddCardsOfName, &CoAddCardsOfName, &CoRevokeSpawn);
    // The nullptr in this row and the two after it registers the action without an undo routine.
    table.Add(Action::SpawnRandomCardOfType, &CoSpawnRandomCardOfType, nullptr);
    table.Add(Action::Duplicate, &CoDuplicate, nullptr);
    table.Add(Action::DrawCardsFromPile, &CoDrawCardsFromPile, nullptr);
    // Both loots share one undo, which works from the snapshot in LootUndos and not from the
    // ability, so it need not know which of the two ran.
    table.Add(Action::LootCardOfName, &CoLootCardOfName, &CoRevokeLoot);
    table.Add(Action::LootRandomCardOfType, &CoLootRandomCardOfType, &CoRevokeLoot);
}
