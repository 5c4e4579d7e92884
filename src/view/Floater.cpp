#include "view/Floater.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "platform/Time.h"
#include "run/GameController.h"
#include "view/BoardFeedback.h"

platform::Routine Floater::CoDisplay(std::string floaterText, std::string background,
                                     std::int32_t id, platform::ObjectRef<> floaterTarget) {
    text = std::move(floaterText);
    colorBg = std::move(background);
    iconType.reset();
    ID = id;
    target = floaterTarget;
    co_await CoShowInTurn();
}

platform::Routine Floater::CoDisplayFloaterWithIcon(std::string floaterText, FloaterType type,
                                                    std::int32_t id,
                                                    platform::ObjectRef<> floaterTarget) {
    text = std::move(floaterText);
    colorBg.clear();
    iconType = type;
    ID = id;
    target = floaterTarget;
    co_await CoShowInTurn();
}

platform::Routine Floater::CoShowInTurn() {
    shownAt.reset();
    co_await platform::WaitWhile{[this] { return IsWaitingForEarlierFloater(); }};
    shownAt = platform::Time::time();
    StartStatusEffectOfIconTag();
    StartRoutine(CoRemoveFloaterFromCue(ID));
}

platform::Routine Floater::CoRemoveFloaterFromCue(std::int32_t id) {
    co_await platform::WaitForSeconds{queueSeconds};
    if (GameController* game = GameController::Instance()) {
        std::erase_if(game->floaterDatas, [id](const FloaterData& data) { return data.ID == id; });
    }
    BoardFeedback::ReturnToPool(this);
}

bool Floater::IsWaitingForEarlierFloater() const {
    const GameController* game = GameController::Instance();
    if (!game) {
        return false;
    }
    return std::any_of(
        game->floaterDatas.begin(), game->floaterDatas.end(),
        [this](const FloaterData& data) { return data.target == target && data.ID < ID; });
}

void Floater::StartStatusEffectOfIconTag() {
    using Status = GameController::CardStatusEffectType;
    static constexpr std::array<std::pair<std::string_view, Status>, 5> tags{{
        {"#BurnIcon", Status::Burn},
        {"#FreezeIcon", Status::Freeze},
        {"#BleedIcon", Status::Bleed},
        {"#ShockIcon", Status::Shock},
        {"#CurseIcon", Status::Curse},
    }};
    GameController* game = GameController::Instance();
    platform::SceneObject* targetObject = target.Get();
    if (!game || !targetObject) {
        return;
    }
    for (const auto& [tag, status] : tags) {
        if (text.find(tag) != std::string::npos) {
            game->StartRoutine(game->CoCreateStatusEffectParticle(status, targetObject));
        }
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
