#pragma once

// The easing curves of tweens, by the names the game data and code use ("OutBack",
// "InOutSine", ...). A curve maps the linear progress of a tween, 0 to 1, to the fraction of
// the way from its start value to its end value; Back and Elastic curves go past 0 or 1 on
// the way, every curve starts at exactly 0 and ends at exactly 1.

#include <string_view>

#include "platform/NamedEnum.h"

namespace platform {

// clang-format off
#define TW_EASE_LIST(X) \
    X(Linear) \
    X(InSine) \
    X(OutSine) \
    X(InOutSine) \
    X(InQuad) \
    X(OutQuad) \
    X(InOutQuad) \
    X(InCubic) \
    X(OutCubic) \
    X(InOutCubic) \
    X(InQuart) \
    X(OutQuart) \
    X(InOutQuart) \
    X(InQuint) \
    X(OutQuint) \
    X(InOutQuint) \
    X(InExpo) \
    X(OutExpo) \
    X(InOutExpo) \
    X(InCirc) \
    X(OutCirc) \
    X(InOutCirc) \
    X(InElastic) \
    X(OutElastic) \
    X(InOutElastic) \
    X(InBack) \
    X(OutBack) \
    X(InOutBack) \
    X(InBounce) \
    X(OutBounce) \
    X(InOutBounce)
// clang-format on
TW_ENUM_NS_DECLARE(Ease, TW_EASE_LIST)
#undef TW_EASE_LIST

// The curve of a tween that was given none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction at a linear progress; progress is clamped to [0, 1].
float ApplyEase(Ease ease, float progress);

// The curve of a name; an unknown name is logged as a warning and gives the fallback.
Ease EaseByName(std::string_view name, Ease fallback = kDefaultEase);

}  // namespace platform
