#pragma once

#include <functional>
#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Sprite;
}

// The main screen's tint by the local time of day, with day or night ambience, and the thief
// and the magpie shown deep in the night.
class MainScreenDayTimeController : public platform::SceneObject {
public:
    // A colour ramp read at a position from 0 to 1, linear between its keys (sorted by t).
    struct Gradient {
        struct Key {
            float t = 0;
            platform::Color color;
        };
        std::vector<Key> keys;
        platform::Color Evaluate(float t) const;
    };

    // The local time of day.
    struct LocalTime {
        int hours = 0;
        int minutes = 0;
        double seconds = 0;
    };

    MainScreenDayTimeController() : platform::SceneObject("MainScreenDayTimeController") {}
    void Start() override;

    std::vector<platform::Sprite*> sky, ground, world, houses, tavern, foreground, stars;
    Gradient skyGradient, groundGradient, worldGradient, housesGradient, TavernGradient,
        foreroundGradient, starsGradient;
    platform::SceneObject* thiefIcon = nullptr;
    platform::SceneObject* elster = nullptr;
    bool isPlayingNightAmbient = false;
    bool isPlayingDayAmbient = false;
    float colorchangeTime = 0.1f;

    // The share of the day gone by, 0 to 100: minutes since midnight × 100 / 1440, rounded to
    // the nearest whole number with halves to the even one.
    static int DayShare(const LocalTime& time);
    static bool IsNight(int dayShare) { return dayShare <= 10 || dayShare >= 80; }
    static bool ShowsThief(int dayShare) { return dayShare <= 5 || dayShare >= 95; }

    // The device's clock; tests put in their own.
    static inline std::function<LocalTime()> clock;
    static LocalTime Now();

    platform::Routine CoColorSceneByDaytime();

private:
    void ColorByDaytime(int dayShare);
    void SwitchAmbience(bool night);
};
