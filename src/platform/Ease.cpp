#include "platform/Ease.h"

#include <tweeny/tweeny.h>

#include "platform/EnumNames.h"
#include "platform/Log.h"

namespace platform {
namespace {

template <typename Easing>
float Run(const Easing& easing, float progress) {
    return easing.run(progress, 0.0f, 1.0f);
}

}  // namespace

float ApplyEase(Ease ease, float progress) {
    // The exponential curves of the library stop a thousandth short of their ends.
    if (progress <= 0) {
        return 0;
    }
    if (progress >= 1) {
        return 1;
    }
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return Run(E::linear, progress);
        case Ease::InSine:
            return Run(E::sinusoidalIn, progress);
        case Ease::OutSine:
            return Run(E::sinusoidalOut, progress);
        case Ease::InOutSine:
            return Run(E::sinusoidalInOut, progress);
        case Ease::InQuad:
            return Run(E::quadraticIn, progress);
        case Ease::OutQuad:
            return Run(E::quadraticOut, progress);
        case Ease::InOutQuad:
            return Run(E::quadraticInOut, progress);
        case Ease::InCubic:
            return Run(E::cubicIn, progress);
        case Ease::OutCubic:
            return Run(E::cubicOut, progress);
        case Ease::InOutCubic:
            return Run(E::cubicInOut, progress);
        case Ease::InQuart:
            return Run(E::quarticIn, progress);
        case Ease::OutQuart:
            return Run(E::quarticOut, progress);
        case Ease::InOutQuart:
            return Run(E::quarticInOut, progress);
        case Ease::InQuint:
            return Run(E::quinticIn, progress);
        case Ease::OutQuint:
            return Run(E::quinticOut, progress);
        case Ease::InOutQuint:
            return Run(E::quinticInOut, progress);
        case Ease::InExpo:
            return Run(E::exponentialIn, progress);
        case Ease::OutExpo:
            return Run(E::exponentialOut, progress);
        case Ease::InOutExpo:
            return Run(E::exponentialInOut, progress);
        case Ease::InCirc:
            return Run(E::circularIn, progress);
        case Ease::OutCirc:
            return Run(E::circularOut, progress);
        case Ease::InOutCirc:
            return Run(E::circularInOut, progress);
        case Ease::InElastic:
            return Run(E::elasticIn, progress);
        case Ease::OutElastic:
            return Run(E::elasticOut, progress);
        case Ease::InOutElastic:
            return Run(E::elasticInOut, progress);
        case Ease::InBack:
            return Run(E::backIn, progress);
        case Ease::OutBack:
            return Run(E::backOut, progress);
        case Ease::InOutBack:
            return Run(E::backInOut, progress);
        case Ease::InBounce:
            return Run(E::bounceIn, progress);
        case Ease::OutBounce:
            return Run(E::bounceOut, progress);
        case Ease::InOutBounce:
            return Run(E::bounceInOut, progress);
    }
    return progress;
}

Ease EaseByName(std::string_view name, Ease fallback) {
    if (auto ease = EnumFromName<Ease>(name)) {
        return *ease;
    }
    Log::Warning("unknown ease {}; using {}", name, EnumName(fallback));
    return fallback;
}

TW_ENUM_JSON_DEFINE(Ease)

}  // namespace platform
