#pragma once

#include <optional>

#include "online/WeekCalendar.h"
#include "online/WeeklyWendlManager.h"
#include "platform/Routine.h"

namespace testing_support {

// The game server's time and version as the weekly screens ask them; each answer takes a
// frame. No time: the request failed.
class FixedWeekSource : public WeeklyWeekSource {
public:
    std::optional<CalendarTime> localDate;
    bool latest = true;
    platform::Routine CoRequestLocalDate(std::optional<CalendarTime>& date) override {
        co_await platform::NextFrame{};
        date = localDate;
    }
    platform::Routine CoCheckCurrentVersion(bool& hasLatestVersion) override {
        co_await platform::NextFrame{};
        hasLatestVersion = latest;
    }
};

}  // namespace testing_support
