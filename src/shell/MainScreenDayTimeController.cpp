/*
 * Tints the main screen's picture by the local time of day and keeps the matching ambience
 * playing. Start launches an endless routine that on each pass turns the clock into a whole-number
 * share of the day and hands it to ColorByDaytime. That tweens seven sprite lists to the colours
 * of their gradients, then uses the same share to pick the ambience and to show or hide two
 * figures. The two isPlaying flags last between passes, so the music is touched only when day and
 * night change over.
 */
#include "shell/MainScreenDayTimeController.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/Ease.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "shell/AudioManager.h"

namespace {
constexpr float kPassSeconds = 10;
}  // namespace

platform::Color MainScreenDayTimeController::Gradient::Evaluate(float t) const {
    if (keys.empty()) {
        return platform::Color::White();
    }
    // Positions before the first key take its colour, and those past the last key take the last
    // one's. Between keys at 0.2 and 0.6, a position of 0.3 gives f = 0.25.
    if (t <= keys.front().t) {
        return keys.front().color;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.t - a.t;
            const float f = span > 0 ? (t - a.t) / span : 1;
            return {
                a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
                a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
        }
    }
    return keys.back().color;
}

int MainScreenDayTimeController::DayShare(const LocalTime& time) {
    const double minutes = time.hours * 60.0 + time.minutes + time.seconds / 60.0;
    const double share = minutes * 100.0 / 1440.0;
    const double lower = std::floor(share);
    const double fraction = share - lower;
    // Decided in exact steps of the clock's seconds, so 10.5 is a half and not 10.4999...
    const double halfTolerance = 1e-9;
    int rounded = static_cast<int>(lower);
    // A share of 11.5 (02:45:36) has an odd lower part and goes up to 12, while 10.5 (02:31:12)
    // stays at 10. The last minutes of the day round up to 100.
    if (fraction > 0.5 + halfTolerance) {
        ++rounded;
    } else if (std::abs(fraction - 0.5) <= halfTolerance && rounded % 2 != 0) {
        ++rounded;
    }
    return rounded;
}

MainScreenDayTimeController::LocalTime MainScreenDayTimeController::Now() {
    if (clock) {
        return clock();
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, static_cast<double>(local.tm_sec)};
}

void MainScreenDayTimeController::Start() {
    StartRoutine(CoColorSceneByDaytime(), "CoColorSceneByDaytime");
}

void MainScreenDayTimeController::SwitchAmbience(bool night) {
    AudioManager* audio = AudioManager::Instance();
    auto& store = platform::PreferenceStore::Get();
    using Music = AudioManager::MusicEvent;
    // Bound by reference, so the one body below serves both directions and writes the real flags.
    bool& playing = night ? isPlayingNightAmbient : isPlayingDayAmbient;
    bool& other = night ? isPlayingDayAmbient : isPlayingNightAmbient;
    // Most passes end here. The intro check further down is therefore reached only when the
    // ambience switches.
    if (playing) {
        return;
    }
    if (other && audio) {
        audio->StopMusicEvent(night ? Music::MainScreenDay : Music::MainScreenNight);
    }
    playing = true;
    other = false;
    if (audio) {
        audio->PlayMusicEvent(night ? Music::MainScreenNight : Music::MainScreenDay, true);
    }
    // The stored flag is cleared as it is used, so the intro sounds once each time something sets
    // it.
    if (store.GetBool("canPlayIntro")) {
        store.SetBool("canPlayIntro", false);
        if (audio) {
            audio->PlayMusicEvent(night ? Music::IntroNight : Music::IntroDay, true);
        }
    }
}

void MainScreenDayTimeController::ColorByDaytime(int dayShare) {
    const float t = static_cast<float>(dayShare) / 100.0f;
    const std::pair<const std::vector<platform::Sprite*>*, const Gradient*> lists[] = {
        {&sky, &skyGradient},       {&ground, &groundGradient}, {&world, &worldGradient},
        {&houses, &housesGradient}, {&tavern, &TavernGradient}, {&foreground, &foreroundGradient},
        {&stars, &starsGradient}};
    for (const auto& [sprites, gradient] : lists) {
        const platform::Color color = gradient->Evaluate(t);
        for (platform::Sprite* sprite : *sprites) {
            platform::Tween::Tint(sprite, color, colorchangeTime).SetEase(platform::Ease::Linear);
        }
    }
    SwitchAmbience(IsNight(dayShare));
    // With the rounding, night runs from 19:04:48 to 02:31:12, and the figures show from just
    // after 22:40:48 until just before 01:19:12.
    const bool deepNight = ShowsThief(dayShare);
    for (platform::SceneObject* figure : {thiefIcon, elster}) {
        if (figure) {
            figure->SetActive(deepNight);
        }
    }
}

platform::Routine MainScreenDayTimeController::CoColorSceneByDaytime() {
    // Far shorter than the pause between passes, so each tint has ended before the next begins.
    colorchangeTime = 0.1f;
    while (true) {
        const int dayShare = DayShare(Now());
        platform::Log::Message("day share {}", dayShare);
        ColorByDaytime(dayShare);
        co_await platform::WaitForSeconds{kPassSeconds};
    }
}
