#include "view/Floater.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "board/Card.h"
#include "platform/CosmeticRandom.h"
#include "platform/Ease.h"
#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "run/GameFeedbackHooks.h"
#include "shell/AudioManager.h"
#include "view/AtlasManager.h"
#include "view/BoardFeedback.h"
#include "view/StatusEffectParticleController.h"
#include "view/TextUtility.h"

namespace {

using platform::Ease;
using platform::Tween;
using Sound = AudioManager::SoundEvent;

constexpr int kShadowOrder = 349;
constexpr int kPlateOrder = 350;
constexpr int kTextOrder = 351;
constexpr float kPopSeconds = 0.3f;
constexpr float kFallDistance = 100;
constexpr platform::Vector2 kPlateSize{150, 84};
constexpr platform::Vector2 kIconSize{60, 60};
// The texts are laid out at a small size and scaled up, so that the status icon tags that
// callers size (<size=7>) come out as large as the numbers.
constexpr float kTextScale = 8;
constexpr float kTextSize = 7;
constexpr float kIconX = -36;
constexpr float kNumberX = 20;

platform::Color TintOfTag(const char* colorTag) {
    if (!colorTag || !*colorTag) {
        return platform::Color::White();
    }
    return TextUtility::HexToColor(TextUtility::GetColorByTag(colorTag));
}

platform::RichText* MakeText(platform::SceneObject& parent, const char* name) {
    auto* text = parent.CreateChild<platform::RichText>(name);
    text->fontSize = kTextSize;
    text->localScale = {kTextScale, kTextScale, 1};
    text->sortingOrder = kTextOrder;
    return text;
}

}  // namespace

Floater::Floater() : platform::SceneObject("Floater") {
    SetOnlyDraws();
    shadow = CreateChild<platform::Sprite>("shadow");
    shadow->size = kPlateSize;
    shadow->SetColor({0, 0, 0, 0.5f});
    bg = CreateChild<platform::Sprite>("bg");
    bg->size = kPlateSize;
    bg->SetColor({0.98f, 0.93f, 0.84f, 1});
    icon = CreateChild<platform::Sprite>("icon");
    icon->size = kIconSize;
    textScaler = CreateChild<platform::SceneObject>("textScaler");
    floaterText = MakeText(*textScaler, "floaterText");
    floaterText->localPosition = {kNumberX, 0, 0};
    floaterTextSingle = MakeText(*textScaler, "floaterTextSingle");
    for (platform::Sprite* plate : {shadow, bg}) {
        plate->texture = AtlasManager::Sprite("floaterPlate", "GameUIAtlas");
    }
}

Floater::TypeLook Floater::LookOf(FloaterType type) {
    switch (type) {
        case FloaterType::physical:
            return {"floaterSword", "", nullptr, false};
        case FloaterType::fire:
            return {"floaterFireDamage", "#ColorFireDamage", nullptr, false};
        case FloaterType::ice:
            return {"floaterIceDamage", "#ColorIceDamage", nullptr, false};
        case FloaterType::lightning:
            return {"floaterLightningDamage", "#ColorLightningDamage", nullptr, false};
        case FloaterType::energy:
            return {"floaterEnergy", "", nullptr, false};
        case FloaterType::health:
            return {"floaterHeart", "#ColorHealth", nullptr, false};
        case FloaterType::gold:
            return {"floaterGold", "#ColorGold", "PlayerGainsGold", false};
        case FloaterType::boss:
            return {"floaterBoss", "", nullptr, false};
        case FloaterType::shield:
            return {"floaterShield", "", "ShieldHit", true};
        case FloaterType::energyDrain:
            return {"floaterEnergyDrain", "", nullptr, false};
    }
    return {nullptr, nullptr, nullptr, false};
}

std::optional<platform::Color> Floater::BackgroundTint(std::string_view colorBg) {
    if (colorBg == "red") {
        return platform::Color{221 / 255.0f, 74 / 255.0f, 74 / 255.0f, 1};
    }
    if (colorBg == "gold") {
        return platform::Color{1, 218 / 255.0f, 69 / 255.0f, 1};
    }
    if (colorBg == "neutral") {
        return platform::Color{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 250 / 255.0f};
    }
    return std::nullopt;
}

void Floater::PlaceOverTarget() {
    platform::SceneObject* targetObject = target.Get();
    if (!targetObject) {
        return;
    }
    float lift = 0;
    const GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    if (const auto* card = dynamic_cast<const Card*>(targetObject);
        card && game && !game->selectedCards.empty() && game->selectedCards.back() == card) {
        lift = liftedCardOffset;
    }
    SetPosition(targetObject->position() + platform::Vector3{0, lift, 0});
}

platform::Routine Floater::CoDisplay(std::string floaterTextValue, std::string background,
                                     std::int32_t id, platform::ObjectRef<> floaterTarget) {
    text = std::move(floaterTextValue);
    colorBg = std::move(background);
    iconType.reset();
    ID = id;
    target = floaterTarget;

    icon->SetActive(false);
    floaterText->SetActive(false);
    floaterTextSingle->SetActive(true);
    Tween::Kill(this);
    for (platform::SceneObject* part : std::initializer_list<platform::SceneObject*>{
             bg, shadow, textScaler, floaterTextSingle, floaterText, icon}) {
        Tween::Kill(part);
    }
    if (const auto tint = BackgroundTint(colorBg)) {
        bg->SetColor(*tint);
    }
    floaterTextSingle->text = TextUtility::GetTextWithIcons(text, false, nullptr, false);
    bg->sortingOrder = kPlateOrder;
    shadow->sortingOrder = kShadowOrder;
    floaterTextSingle->sortingOrder = kTextOrder;
    bg->SetAlpha(1);
    shadow->SetAlpha(0.5f);
    platform::Color single = floaterText->color();
    single.a = 1;
    floaterTextSingle->SetColor(single);
    shadow->localPosition = {offSet, -offSet, 0};
    localScale = {0, 0, 1};
    PlaceOverTarget();
    textScaler->localPosition = {0, -offSet, 0};
    co_await CoWaitForTurn();

    StartRoutine(CoRemoveFloaterFromCue(ID));
    Tween::Scale(this, 1.0f, kPopSeconds).SetEase(Ease::OutBack);
    StartStatusEffectOfIconTag();
    Tween::LocalMoveY(textScaler, textScaler->localPosition.y + offSet, kPopSeconds)
        .SetEase(Ease::OutBack);
    Tween::Fade(bg, 0.3f, kPopSeconds);
    co_await platform::WaitForSeconds{kPopSeconds};
    co_await platform::WaitForSeconds{platform::CosmeticRandom::Range(0.75f, 0.95f)};
    Tween::LocalMoveY(this, localPosition.y - kFallDistance, 1.1f).SetEase(Ease::InSine);
    Tween::Fade(bg, 0, 1.0f);
    Tween::Fade(floaterTextSingle, 0, 0.8f);
    co_await platform::WaitForSeconds{0.1f};
    Tween::LocalMoveY(textScaler, textScaler->localPosition.y - 30, 0.8f).SetEase(Ease::InSine);
    co_await platform::WaitForSeconds{1.0f};
    BoardFeedback::ReturnToPool(this);
}

platform::Routine Floater::CoDisplayFloaterWithIcon(std::string floaterTextValue, FloaterType type,
                                                    std::int32_t id,
                                                    platform::ObjectRef<> floaterTarget) {
    text = std::move(floaterTextValue);
    colorBg.clear();
    iconType = type;
    ID = id;
    target = floaterTarget;

    icon->SetActive(true);
    floaterText->SetActive(true);
    floaterTextSingle->SetActive(false);
    Tween::Kill(this);
    for (platform::SceneObject* part : std::initializer_list<platform::SceneObject*>{
             bg, shadow, textScaler, floaterTextSingle, floaterText, icon}) {
        Tween::Kill(part);
    }
    float iconX = kIconX;
    if (platform::IsEnumValue(type)) {
        const TypeLook look = LookOf(type);
        icon->texture = AtlasManager::Sprite(look.iconSprite, "GameUIAtlas");
        icon->SetColor(TintOfTag(look.colorTag));
        if (look.sound) {
            if (const auto sound = platform::EnumFromName<Sound>(look.sound)) {
                AudioManager::Play(*sound);
            }
        }
        floaterText->SetActive(!look.hidesNumber);
        if (look.hidesNumber) {
            iconX = 0;
        }
    }
    floaterText->SetColor(icon->color());
    floaterText->text = TextUtility::GetTextWithIcons(text, false, nullptr, false);
    bg->sortingOrder = kPlateOrder;
    icon->sortingOrder = kTextOrder;
    floaterText->sortingOrder = kTextOrder;
    localScale = {0, 0, 1};
    PlaceOverTarget();
    const platform::Vector3 iconScale = icon->localScale;
    icon->localScale = {0.5f, 0.5f, 1};
    icon->localPosition = {iconX, -2 * offSet, 0};
    textScaler->localPosition = {0, -offSet, 0};
    co_await CoWaitForTurn();

    StartRoutine(CoRemoveFloaterFromCue(ID));
    localScale = {1, 1, 1};
    Tween::LocalMoveY(icon, icon->localPosition.y + 2 * offSet, kPopSeconds).SetEase(Ease::OutBack);
    Tween::Scale(icon, iconScale, kPopSeconds).SetEase(Ease::OutExpo);
    co_await platform::WaitForSeconds{0.05f};
    Tween::LocalMoveY(textScaler, textScaler->localPosition.y + offSet, kPopSeconds)
        .SetEase(Ease::OutBack);
    Tween::Fade(bg, 0.3f, kPopSeconds);
    co_await platform::WaitForSeconds{kPopSeconds};
    co_await platform::WaitForSeconds{platform::CosmeticRandom::Range(0.75f, 0.95f)};
    Tween::LocalMoveY(this, localPosition.y - kFallDistance, 1.1f).SetEase(Ease::InSine);
    Tween::LocalMoveY(icon, icon->localPosition.y - 30, 0.8f).SetEase(Ease::InSine);
    Tween::Fade(bg, 0, 1.0f);
    Tween::Fade(icon, 0, 0.8f);
    Tween::Fade(floaterText, 0, 0.8f);
    co_await platform::WaitForSeconds{0.1f};
    Tween::LocalMoveY(textScaler, textScaler->localPosition.y - 30, 0.8f).SetEase(Ease::InSine);
    co_await platform::WaitForSeconds{1.0f};
    BoardFeedback::ReturnToPool(this);
}

platform::Routine Floater::CoWaitForTurn() {
    shownAt.reset();
    co_await platform::WaitWhile{[this] { return IsWaitingForEarlierFloater(); }};
    shownAt = platform::Time::time();
}

platform::Routine Floater::CoRemoveFloaterFromCue(std::int32_t id) {
    co_await platform::WaitForSeconds{queueSeconds};
    if (GameFeedbackHooks* game = GameFeedbackHooks::Instance()) {
        std::erase_if(game->floaterDatas, [id](const FloaterData& data) { return data.ID == id; });
    }
}

bool Floater::IsWaitingForEarlierFloater() const {
    const GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    if (!game) {
        return false;
    }
    return std::any_of(
        game->floaterDatas.begin(), game->floaterDatas.end(),
        [this](const FloaterData& data) { return data.target == target && data.ID < ID; });
}

void Floater::StartStatusEffectOfIconTag() {
    using Status = GameFeedbackHooks::CardStatusEffectType;
    struct StatusTag {
        std::string_view tag;
        Sound sound;
        const char* colorTag;
        Status status;
    };
    // In this order: with several icons, the burst ends in the colour of the last one here.
    static constexpr std::array<StatusTag, 5> tags{{
        {"#BleedIcon", Sound::StatusBleed, "#ColorBleed", Status::Bleed},
        {"#BurnIcon", Sound::StatusBurn, "#ColorFireDamage", Status::Burn},
        {"#ShockIcon", Sound::StatusShocked, "#ColorLightningDamage", Status::Shock},
        {"#CurseIcon", Sound::StatusCurse, "#ColorCurse", Status::Curse},
        {"#FreezeIcon", Sound::StatusFrozen, "#ColorIceDamage", Status::Freeze},
    }};
    const bool any = std::any_of(tags.begin(), tags.end(), [this](const StatusTag& entry) {
        return text.find(entry.tag) != std::string::npos;
    });
    if (!any) {
        return;
    }
    auto* burst = platform::ObjectPool::Get("Game").Spawn<StatusEffectParticleController>(
        "StatusEffectParticle", textScaler->parent());
    if (burst) {
        burst->SetPosition(textScaler->position());
        burst->MoveToLayer(floaterTextSingle->sortingOrder - 1);
    }
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    platform::SceneObject* targetObject = target.Get();
    for (const StatusTag& entry : tags) {
        if (text.find(entry.tag) == std::string::npos) {
            continue;
        }
        AudioManager::Play(entry.sound);
        if (burst) {
            burst->Play(entry.colorTag);
        }
        if (game && targetObject) {
            game->StartRoutine(game->CoCreateStatusEffectParticle(entry.status, targetObject));
        }
    }
    if (burst) {
        burst->localScale = {1, 1, 1};
        Tween::LocalMove(burst, {-12, textScaler->localPosition.y, 0}, kPopSeconds)
            .SetEase(Ease::OutBack);
    }
}

Floater::FloaterType Floater::FloaterTypeOf(DamageRecievedThisTurn::DamageType damageType) {
    using DamageType = DamageRecievedThisTurn::DamageType;
    switch (damageType) {
        case DamageType::fire:
            return FloaterType::fire;
        case DamageType::lightning:
            return FloaterType::lightning;
        case DamageType::ice:
            return FloaterType::ice;
        case DamageType::energyDrain:
            return FloaterType::energyDrain;
        default:
            return FloaterType::physical;
    }
}
