#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/DamageRecievedThisTurn.h"
#include "platform/NamedEnum.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

// Not the order of DamageRecievedThisTurn::DamageType (ice and lightning are swapped): the two
// are matched by name.
// clang-format off
#define TW_FLOATER_TYPE_LIST(X) \
    X(physical, 0)              \
    X(fire, 1)                  \
    X(ice, 2)                   \
    X(lightning, 3)             \
    X(energy, 4)                \
    X(health, 5)                \
    X(gold, 6)                  \
    X(boss, 7)                  \
    X(shield, 8)                \
    X(energyDrain, 9)
// clang-format on

// A floating text over a card or the player portrait. It waits its turn in
// GameController::floaterDatas behind the earlier floaters of the same target, shows itself,
// and leaves the queue 0.9 s later. What it shows is kept here for the view to draw; nothing is
// drawn yet.
class Floater : public platform::SceneObject {
public:
    TW_ENUM_VALUED_DECLARE(FloaterType, TW_FLOATER_TYPE_LIST)

    // How long a floater holds back the next one on its target.
    static constexpr float queueSeconds = 0.9f;

    // The floater that tells of a hit of the damage type.
    static FloaterType FloaterTypeOf(DamageRecievedThisTurn::DamageType damageType);

    Floater() : platform::SceneObject("Floater") {}

    platform::Routine CoDisplay(std::string floaterText, std::string background, std::int32_t id,
                                platform::ObjectRef<> floaterTarget);
    platform::Routine CoDisplayFloaterWithIcon(std::string floaterText, FloaterType type,
                                               std::int32_t id,
                                               platform::ObjectRef<> floaterTarget);
    // Takes the floater's record out of the queue after queueSeconds, then returns the floater
    // to its pool.
    platform::Routine CoRemoveFloaterFromCue(std::int32_t id);

    std::string text;
    std::string colorBg;
    // The icon of a floater with an icon.
    std::optional<FloaterType> iconType;
    std::int32_t ID = 0;
    platform::ObjectRef<> target;
    // Game time at which it began to show; none while it waits.
    std::optional<double> shownAt;

private:
    platform::Routine CoShowInTurn();
    bool IsWaitingForEarlierFloater() const;
    // A status icon tag in the text plays that status's animation on the target.
    void StartStatusEffectOfIconTag();
};
