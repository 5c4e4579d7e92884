#include "online/WeeklyWendlTavernUIController.h"

#include <optional>

#include "data/PersistentDataManager.h"
#include "online/WeeklyWendlManager.h"
#include "platform/Sprite.h"
#include "shell/MenuWidgets.h"
#include "view/AtlasManager.h"

namespace {

using platform::Color;
using namespace menu_widgets;
using CharacterName = Character::CharacterName;
using Boss = Tavern::TavernBossName;

constexpr const char* kAtlas = "TavernMainAtlas";
constexpr int kOrder = 42;

const char* CharacterIcon(CharacterName name) {
    switch (name) {
        case CharacterName::Rogue:
            return "weeklyIconScoundrel";
        case CharacterName::FlameMage:
            return "weeklyIconPyromancer";
        case CharacterName::FrostWarden:
            return "weeklyIconFrostWarden";
        case CharacterName::Mechanica:
            return "weeklyIconMechanica";
        case CharacterName::BloodCultist:
            return "weeklyIconBloodCultist";
        case CharacterName::Necromancer:
            return "weeklyIconNecromancer";
    }
    return "weeklyIconScoundrel";
}

const char* BossIcon(Boss boss) {
    switch (boss) {
        case Boss::SleepySlime:
            return "weeklyIconHoerni";
        case Boss::GoblinKing:
            return "weeklyIconGoblinQueen";
        case Boss::SkeletonKing:
            return "weeklyIconDryBones";
        case Boss::GhoulKing:
            return "weeklyIconPastor";
        case Boss::LichKing:
            return "weeklyIconSoulEater";
        case Boss::OgreKing:
            return "weeklyIconMogor";
        case Boss::IceQueen:
            return "weeklyIconCountess";
        case Boss::RevengeBoss:
            return "weeklyIconImp";
        case Boss::VampireBoss:
            return "weeklyIconBat";
        case Boss::BigSlime:
            return "weeklyIconSlime";
    }
    return "weeklyIconHoerni";
}

}  // namespace

WeeklyWendlTavernUIController::WeeklyWendlTavernUIController()
    : platform::SceneObject("WeeklyWendlTavernUIController") {
    MakeSprite(*this, "board", {}, {560, 120}, {0.22f, 0.15f, 0.10f, 1}, kOrder);
    characterIcon = MakeSprite(*this, "characterIcon", {-225, 0, 0}, {96, 96},
                               {0.98f, 0.86f, 0.55f, 1}, kOrder + 2);
    bossIcon = MakeSprite(*this, "bossIcon", {225, 0, 0}, {96, 96}, Color::White(), kOrder + 2);
    for (std::size_t i = 0; i < weekdayStones.size(); ++i) {
        const platform::Vector3 at{(static_cast<float>(i) - 2) * 66, 0, 0};
        weekdayStones[i] =
            MakeSprite(*this, "weekdayStone", at, {60, 60}, {0.98f, 0.82f, 0.36f, 1}, kOrder + 1);
        bossStones[i] =
            MakeSprite(*this, "bossStone", at, {48, 48}, {0.36f, 0.30f, 0.26f, 1}, kOrder + 2);
        gemStones[i] =
            MakeSprite(*this, "gemStone", at, {40, 40}, {0.35f, 0.80f, 0.55f, 1}, kOrder + 3);
        gemStones[i]->localRotation = 45;
    }
}

void WeeklyWendlTavernUIController::Start() {
    StartRoutine(CoSetup(), "CoSetup");
}

platform::Routine WeeklyWendlTavernUIController::CoSetup() {
    characterIcon->SetAlpha(0);
    bossIcon->SetAlpha(0);
    for (std::size_t i = 0; i < weekdayStones.size(); ++i) {
        weekdayStones[i]->SetActive(false);
        bossStones[i]->SetActive(true);
        gemStones[i]->SetActive(false);
    }
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->weeklyTavernWendlData.wasGenerated ||
        !progress->weeklyTavernWendlData.taverns) {
        isDone = true;
        co_return;
    }
    characterIcon->texture = AtlasManager::Sprite(
        CharacterIcon(progress->weeklyTavernWendlData.character.characterName), kAtlas);
    characterIcon->SetAlpha(1);
    std::optional<CalendarTime> date;
    if (WeeklyWendlManager* manager = WeeklyWendlManager::Instance();
        manager && manager->weekSource) {
        co_await manager->weekSource->CoRequestLocalDate(date);
    }
    progress = PersistentDataManager::Instance();
    if (!date || !progress || !progress->weeklyTavernWendlData.taverns) {
        isDone = true;
        co_return;
    }
    const int weekday = week_calendar::DayOfWeek(*date);
    daySlot = weekday >= 1 && weekday <= 5 ? weekday - 1 : 4;
    const std::vector<Tavern>& taverns = progress->weeklyTavernWendlData.taverns->taverns;
    if (static_cast<std::size_t>(daySlot) < taverns.size()) {
        Color tint = characterIcon->color();
        tint.a = 1;
        bossIcon->SetColor(tint);
        bossIcon->texture = AtlasManager::Sprite(
            BossIcon(taverns[static_cast<std::size_t>(daySlot)].tavernBossName), kAtlas);
    }
    weekdayStones[static_cast<std::size_t>(daySlot)]->SetActive(true);
    for (int day = 0; day <= daySlot && static_cast<std::size_t>(day) < taverns.size(); ++day) {
        if (taverns[static_cast<std::size_t>(day)].tavernBossDefeated) {
            bossStones[static_cast<std::size_t>(day)]->SetActive(false);
            gemStones[static_cast<std::size_t>(day)]->SetActive(true);
        }
    }
    isDone = true;
}
