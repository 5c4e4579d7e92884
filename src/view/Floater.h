#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

namespace platform {
class RichText;
class Sprite;
}  // namespace platform

// A floating label over a card or the player portrait: a number beside a type icon, or a text
// such as a status icon, on a plate. It waits its turn in GameController::floaterDatas behind
// the earlier floaters of the same target, pops in, leaves the queue 0.9 s later, holds a
// moment, then falls and fades and goes back to the pool.
class Floater : public platform::SceneObject {
public:
    TW_ENUM_VALUED_DECLARE(FloaterType, TW_FLOATER_TYPE_LIST)

    // How long a floater holds back the next one on its target.
    static constexpr float queueSeconds = 0.9f;
    // From the moment a text floater shows to its return to the pool, at the longest (an icon
    // floater takes 0.05 s more).
    static constexpr float longestShowSeconds = 2.35f;
    // Vertical step of the text and icon slides.
    static constexpr float offSet = 15;
    // How much higher a floater stands over the lifted last card of the selection.
    static constexpr float liftedCardOffset = 50;

    // What a floater type shows: its icon, the tint of icon and number (a colour tag, or white
    // when empty), the sound it plays when made, and whether the number is hidden.
    struct TypeLook {
        const char* iconSprite;
        const char* colorTag;
        const char* sound;
        bool hidesNumber;
    };
    static TypeLook LookOf(FloaterType type);
    // The plate tint of a text floater's background name; none for a name outside the table.
    static std::optional<platform::Color> BackgroundTint(std::string_view colorBg);

    // The floater that tells of a hit of the damage type.
    static FloaterType FloaterTypeOf(DamageRecievedThisTurn::DamageType damageType);

    Floater();

    platform::RichText* floaterText = nullptr;
    platform::RichText* floaterTextSingle = nullptr;
    platform::Sprite* bg = nullptr;
    platform::Sprite* shadow = nullptr;
    platform::Sprite* icon = nullptr;
    platform::SceneObject* textScaler = nullptr;

    platform::Routine CoDisplay(std::string floaterText, std::string background, std::int32_t id,
                                platform::ObjectRef<> floaterTarget);
    platform::Routine CoDisplayFloaterWithIcon(std::string floaterText, FloaterType type,
                                               std::int32_t id,
                                               platform::ObjectRef<> floaterTarget);
    // Takes the floater's record out of the queue after queueSeconds.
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
    // Over the target, higher over the lifted last card of the selection.
    void PlaceOverTarget();
    platform::Routine CoWaitForTurn();
    bool IsWaitingForEarlierFloater() const;
    // Each status icon tag in the text plays its sound, colours the burst beside the text and
    // plays that status's animation on the target.
    void StartStatusEffectOfIconTag();
};
