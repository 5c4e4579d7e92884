/*
 * Creates the short-lived visuals of the board: floaters, coins, path particles, hit bursts and
 * status animations. Each is spawned by template name from the "Game" pool, set up, and left to a
 * routine or its own Play to run. The names must first be registered, which
 * RegisterDefaultTemplates does for a given pool. Floaters also get an entry in the game state's
 * floaterDatas, which is bounded per target. Finished or withdrawn objects go back through
 * ReturnToPool.
 */
#include "view/BoardFeedback.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "board/Card.h"
#include "platform/CosmeticRandom.h"
#include "platform/ObjectPool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "view/AttackParticleController.h"
#include "view/BoltAnimationController.h"
#include "view/CardUI.h"
#include "view/CoinAnimationController.h"
#include "view/PathParticleController.h"
#include "view/StatusEffectParticleController.h"

namespace {

using platform::ObjectPool;
using platform::ObjectRef;
using platform::SceneObject;
using platform::Sprite;
using platform::Vector3;
using DamageType = DamageRecievedThisTurn::DamageType;
using Status = BoardFeedback::CardStatusEffectType;

// Spawning and returning share this pool, so templates registered in a pool of another name are
// not found here.
ObjectPool& GamePool() {
    return ObjectPool::Get("Game");
}

// Where a status animation sits on its card and how long it shows.
struct StatusEffectLook {
    const char* templateName;
    Vector3 localPosition;
    float scale;
    float shownSeconds;
    // Burn and curse fade every sprite under the effect, the others the effect's own sprite.
    bool fadesChildren;
};

// The fade-in runs inside shownSeconds and the fade-out comes after it. Shock, shown for 0.8 s,
// rises for 0.3 s, stays full for 0.5 s and fades for 0.8 s, 1.6 s in all.
constexpr float kStatusFadeInSeconds = 0.3f;
constexpr float kStatusFadeOutSeconds = 0.8f;

StatusEffectLook LookOf(Status status) {
    switch (status) {
        case Status::Burn:
            return {"StatusEffectBurn", {0, 0, 0}, 1.0f, 1.2f, true};
        case Status::Freeze:
            return {"StatusEffectFreeze", {-6, 0, 0}, 2.25f, 1.5f, false};
        case Status::Bleed:
            return {"StatusEffectBleed", {-5, -310, 0}, 2.25f, 1.5f, false};
        case Status::Shock:
            return {"StatusEffectShock", {3, 26, 0}, 2.25f, 0.8f, false};
        case Status::Curse:
            return {"StatusEffectCurse", {0, 0, 0}, 1.0f, 1.2f, true};
    }
    // Reached only by a value outside the enum, which CoCreateStatusEffectParticle turns away
    // before it asks for a look.
    return {nullptr, {}, 1.0f, 0, false};
}

// Walks the whole tree below the object, parents before their children, but leaves out the object
// itself. The result holds ObjectRefs because it is used again after a wait, when a sprite may be
// gone.
void CollectSprites(SceneObject& object, std::vector<ObjectRef<Sprite>>& sprites) {
    for (const auto& child : object.children()) {
        if (auto* sprite = dynamic_cast<Sprite*>(child.get())) {
            sprites.emplace_back(sprite);
        }
        CollectSprites(*child, sprites);
    }
}

void FadeAll(const std::vector<ObjectRef<Sprite>>& sprites, float alpha, float seconds) {
    for (const auto& ref : sprites) {
        if (Sprite* sprite = ref.Get()) {
            platform::Tween::Fade(sprite, alpha, seconds).SetEase("OutSine");
        }
    }
}

// A scale shake that always ends at scale 1, also when the shake is cut short.
void ShakeBackToOne(SceneObject* target, float seconds, float strength, int vibrato) {
    // The callback runs after the shake, when the target may no longer exist, so it holds a
    // reference it can test and not the bare pointer.
    ObjectRef<> ref(target);
    platform::Tween::ShakeScale(target, seconds, strength, vibrato, 90, true).OnComplete([ref] {
        if (SceneObject* shaken = ref.Get()) {
            shaken->localScale = Vector3::One();
        }
    });
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// T needs a default constructor, since the pool's factory passes no arguments.
template <typename T>
void RegisterOfType(ObjectPool& pool, const std::string& name) {
    pool.RegisterTemplate(name, [] { return std::make_unique<T>(); });
}

// Floaters of one target that may be queued at once, the showing one included.
constexpr std::size_t kMaxQueuedFloatersPerTarget = 4;

// Keeps the target's queue of floaters bounded: when it is full, its oldest floater that has
// not shown yet goes back to the pool unseen. It tells of a change that newer floaters have
// overtaken; a player tapping a card on and off would otherwise build up floaters that show
// long after the change they tell of, each of them asking the whole queue every frame.
void MakeRoomInQueue(GameBoardState& game, const SceneObject* target) {
    const ObjectRef<> targetRef(target);
    std::size_t queued = 0;
    const FloaterData* oldestWaiting = nullptr;
    for (const FloaterData& data : game.floaterDatas) {
        if (data.target != targetRef) {
            continue;
        }
        ++queued;
        const auto* floater = static_cast<const Floater*>(data.floater.Get());
        // New entries are pushed at the back, so the first match is the oldest. An entry whose
        // floater no longer exists counts as waiting too.
        if (!oldestWaiting && (!floater || !floater->shownAt)) {
            oldestWaiting = &data;
        }
    }
    // With four queued and the first one showing, the second is withdrawn; three remain and the
    // caller's new one makes four again. If all of them have shown, none is removed and the queue
    // may pass the limit.
    if (queued < kMaxQueuedFloatersPerTarget || !oldestWaiting) {
        return;
    }
    // A copy is needed because oldestWaiting points into the container that the erase changes, and
    // the floater is still used afterwards.
    const FloaterData withdrawn = *oldestWaiting;
    std::erase(game.floaterDatas, withdrawn);
    BoardFeedback::ReturnToPool(withdrawn.floater.Get());
}

}  // namespace

void BoardFeedback::CreateFloater(GameBoardState& game, const std::string& text,
                                  SceneObject* target, const std::string& colorBg) {
    auto* floater = GamePool().Spawn<Floater>("Floater", game.BoardAnchor);
    if (!floater) {
        return;
    }
    // Room is made before the new entry is added, so the new floater cannot be the one withdrawn.
    MakeRoomInQueue(game, target);
    game.floaterDatas.push_back({game.floaterId, target, floater});
    // The routine gets the same id as the queue entry, so floaterId may advance only after both
    // have used it. A failed spawn uses up no id.
    floater->StartRoutine(floater->CoDisplay(text, colorBg, game.floaterId, target));
    ++game.floaterId;
}

void BoardFeedback::CreateFloaterWithIcon(GameBoardState& game, const std::string& text,
                                          Floater::FloaterType type, SceneObject* target) {
    auto* floater = GamePool().Spawn<Floater>("Floater", game.BoardAnchor);
    if (!floater) {
        return;
    }
    MakeRoomInQueue(game, target);
    game.floaterDatas.push_back({game.floaterId, target, floater});
    floater->StartRoutine(floater->CoDisplayFloaterWithIcon(text, type, game.floaterId, target));
    ++game.floaterId;
}

platform::Routine BoardFeedback::CoCreateCoinAnimation(std::int32_t amount) {
    for (std::int32_t coin = 0; coin < amount; ++coin) {
        if (auto* animation = GamePool().Spawn<CoinAnimationController>("CoinAnimation")) {
            animation->StartRoutine(animation->CoDisplay());
        }
        // The wait follows every coin, even the last or one that failed to spawn, so five coins
        // take between 0.5 and 1.5 seconds. An amount of zero or less ends at once.
        co_await platform::WaitForSeconds{platform::CosmeticRandom::Range(0.1f, 0.3f)};
    }
}

void BoardFeedback::CreatePathParticle(Card* card1, Card* card2, platform::Color color) {
    if (auto* particle = GamePool().Spawn<PathParticleController>("PathParticle")) {
        particle->StartRoutine(particle->CoMovePathBetweenCards(card1, card2, color));
    }
}

void BoardFeedback::CreatePathParticle(Vector3 startPos, Vector3 endPos, platform::Color color) {
    if (auto* particle = GamePool().Spawn<PathParticleController>("PathParticle")) {
        particle->StartRoutine(particle->CoMovePathBetweenPositons(startPos, endPos, color));
    }
}

void BoardFeedback::CreateSlashParticle(GameBoardState& game, Card* targetCard, Vector3 position,
                                        DamageType damageType, bool wasAttackedByCard) {
    if (!targetCard) {
        return;
    }
    // A hit on the player shows at the portrait: the portrait shakes and its position replaces the
    // one passed in. Without a portrait anchor the given position stands.
    const bool isPlayerCard = targetCard == game.playerCard;
    if (isPlayerCard && game.PlayerPortraitAnchor) {
        ShakeBackToOne(game.PlayerPortraitAnchor, 0.35f, 0.2f, 10);
        position = game.PlayerPortraitAnchor->position();
    }
    const char* templateName = nullptr;
    switch (damageType) {
        case DamageType::physical:
            templateName = "PhysicalAttackParticle";
            break;
        case DamageType::fire:
            templateName = "FireAttackParticle";
            break;
        case DamageType::lightning:
            templateName = "LightningAttackParticle";
            break;
        case DamageType::ice:
            templateName = "IceAttackParticle";
            break;
        case DamageType::all:
        // These types have no burst, but a target other than the player's card still shakes below.
        case DamageType::energyDrain:
            break;
    }
    if (templateName) {
        if (auto* particle = GamePool().Spawn<AttackParticleController>(templateName)) {
            // Both sounds are assigned on every spawn, even when empty, so a reused effect does
            // not keep those of its previous hit.
            particle->hitSound = GetHitSound(*targetCard, isPlayerCard);
            particle->attackSound = GetAttackSound(*targetCard, damageType, wasAttackedByCard);
            particle->SetPosition(position);
            particle->MoveToLayer(250);
            particle->Play();
        }
    }
    if (!isPlayerCard) {
        ShakeBackToOne(targetCard, 0.15f, 0.2f, 50);
    }
}

platform::Routine BoardFeedback::CoCreateStatusEffectParticle(Status cardStatusEffectType,
                                                              SceneObject* targetCard) {
    if (!targetCard || !platform::IsEnumValue(cardStatusEffectType)) {
        co_return;
    }
    const StatusEffectLook look = LookOf(cardStatusEffectType);
    SceneObject* spawned = GamePool().Spawn(look.templateName, targetCard);
    if (!spawned) {
        co_return;
    }
    // The effect is spawned under the target and may disappear during the waits, so after them it
    // is reached only through this reference.
    ObjectRef<> effect(spawned);
    spawned->localPosition = look.localPosition;
    spawned->localRotation = 0;
    spawned->localScale = Vector3{look.scale, look.scale, look.scale};

    std::vector<ObjectRef<Sprite>> sprites;
    if (look.fadesChildren) {
        CollectSprites(*spawned, sprites);
    } else if (auto* own = dynamic_cast<Sprite*>(spawned)) {
        sprites.emplace_back(own);
    }
    // Sprites are drawn relative to the card's background when it has one, otherwise to the target
    // itself. A background at order 40 puts them at 50.
    int order = targetCard->sortingOrder;
    if (auto* card = dynamic_cast<Card*>(targetCard);
        card && card->cardUI && card->cardUI->cardBg) {
        order = card->cardUI->cardBg->sortingOrder;
    }
    for (const auto& ref : sprites) {
        if (Sprite* sprite = ref.Get()) {
            sprite->sortingOrder = order + 10;
            // Starting from alpha 0 gives the fade-in its full range; a sprite that is already
            // opaque would just pop up.
            sprite->SetAlpha(0);
        }
    }
    FadeAll(sprites, 1, kStatusFadeInSeconds);
    co_await platform::WaitForSeconds{look.shownSeconds};
    FadeAll(sprites, 0, kStatusFadeOutSeconds);
    co_await platform::WaitForSeconds{kStatusFadeOutSeconds};
    ReturnToPool(effect.Get());
}

// The player check comes first, so the player's card gives "PlayerHit" whatever its class. A card
// that is neither player, monster nor obstacle gives an empty string.
std::string BoardFeedback::GetHitSound(const Card& targetCard, bool isPlayerCard) {
    if (isPlayerCard) {
        return "PlayerHit";
    }
    if (targetCard.cardClass == Card::CardClass::Monster) {
        return "MonsterHit";
    }
    if (targetCard.cardClass == Card::CardClass::Obstacle) {
        return "ObstacleHit";
    }
    return {};
}

// Fire, lightning and ice map straight to a sound. For physical damage dealt by a card, the names
// of the cards that damaged the target decide between dagger, sword and the general sound.
std::string BoardFeedback::GetAttackSound(const Card& targetCard, DamageType damageType,
                                          bool wasAttackedByCard) {
    switch (damageType) {
        case DamageType::fire:
            return "AttackFire";
        case DamageType::lightning:
            return "AttackLightning";
        case DamageType::ice:
            return "AttackIce";
        case DamageType::all:
        case DamageType::energyDrain:
            return {};
        case DamageType::physical:
            break;
    }
    if (!wasAttackedByCard) {
        return "AttackPhysical";
    }
    int daggers = 0;
    int swords = 0;
    for (const auto& record : targetCard.affectedByCards) {
        const Card* attacker = record->affectingCard.Get();
        // Records of other actions, or whose attacking card is gone, have no vote.
        if (record->actionType != CardAbility::AbilityActionType::DealDamage || !attacker) {
            continue;
        }
        const std::string_view name = platform::EnumName(attacker->cardName);
        // The search is case-sensitive, so both spellings are tried; a name that matches both
        // still counts once.
        daggers += Contains(name, "dagger") || Contains(name, "Dagger") ? 1 : 0;
        swords += Contains(name, "sword") || Contains(name, "Sword") ? 1 : 0;
    }
    // The larger count wins: one dagger and two swords give "AttackSword". A tie, including none
    // of either, falls through to "AttackPhysical".
    if (daggers > swords) {
        return "AttackDagger";
    }
    if (swords > daggers) {
        return "AttackSword";
    }
    return "AttackPhysical";
}

// The names registered here must match the strings used for spawning above, including those in
// LookOf and CreateSlashParticle.
void BoardFeedback::RegisterDefaultTemplates(ObjectPool& pool) {
    RegisterOfType<Floater>(pool, "Floater");
    RegisterOfType<PathParticleController>(pool, "PathParticle");
    RegisterOfType<CoinAnimationController>(pool, "CoinAnimation");
    RegisterOfType<BoltAnimationController>(pool, "BoltAnimation");
    struct BurstColours {
        const char* name;
        platform::Color core;
        platform::Color sparks;
        const char* sparkSprite;
    };
    static constexpr std::array<BurstColours, 4> bursts{{
        {"PhysicalAttackParticle", {1.0f, 0.95f, 0.85f, 1}, {1.0f, 0.85f, 0.55f, 1}, nullptr},
        {"FireAttackParticle", {1.0f, 0.55f, 0.15f, 1}, {1.0f, 0.75f, 0.25f, 1}, "particleFlame"},
        {"LightningAttackParticle",
         {0.95f, 0.95f, 0.45f, 1},
         {0.75f, 0.90f, 1.0f, 1},
         "particleSpark"},
        {"IceAttackParticle", {0.55f, 0.85f, 1.0f, 1}, {0.85f, 0.97f, 1.0f, 1}, "particleFlake"},
    }};
    for (const BurstColours& burst : bursts) {
        // The factory keeps its own copy of the entry because the pool may call it long after this
        // loop. The copied name pointers refer to string literals, which last as long as the
        // program.
        pool.RegisterTemplate(burst.name, [burst] {
            return std::make_unique<AttackParticleController>(burst.core, burst.sparks,
                                                              burst.sparkSprite);
        });
    }
    RegisterOfType<StatusEffectParticleController>(pool, "StatusEffectParticle");
    // These templates are themselves sprites, which fits their looks with fadesChildren false: the
    // fade then takes the spawned object alone.
    for (const char* name : {"StatusEffectFreeze", "StatusEffectBleed", "StatusEffectShock"}) {
        pool.RegisterTemplate(name, [name] { return std::make_unique<Sprite>(name); });
    }
    for (const char* name : {"StatusEffectBurn", "StatusEffectCurse"}) {
        pool.RegisterTemplate(name, [name] {
            // The root is a plain object and the picture is its child, because CollectSprites
            // skips the root. Making the root the sprite would leave nothing to fade.
            auto effect = std::make_unique<SceneObject>(name);
            effect->CreateChild<Sprite>("flame");
            return effect;
        });
    }
}

void BoardFeedback::ReturnToPool(SceneObject* object) {
    ObjectPool& pool = GamePool();
    // Null and objects not currently spawned are ignored, so a caller may pass a reference that
    // has gone empty, and a second return of the same object does nothing.
    if (object && pool.IsSpawned(object)) {
        pool.Despawn(object);
    }
}
