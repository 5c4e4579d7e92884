#include "data/Highscores.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "data/RecordJsonText.h"
#include "platform/Json.h"
#include "run/GameBoardState.h"

namespace {

using GameMode = GameBoardState::GameMode;

constexpr std::array kGroupOrder{GameMode::normal, GameMode::weekly, GameMode::cursed,
                                 GameMode::endless};

template <typename Flag>
std::int32_t CountTaverns(const TavernData& taverns, Flag flag) {
    return static_cast<std::int32_t>(std::count_if(taverns.taverns.begin(), taverns.taverns.end(),
                                                   [flag](const Tavern& t) { return t.*flag; }));
}

}  // namespace

HighscoreData HighscoreData::Build(GameMode mode, bool isWin, std::int32_t score,
                                   const PlayerDeck& deck, const PlayerEquipment& equipment,
                                   const TavernData& taverns) {
    HighscoreData entry;
    entry.gameMode = mode;
    entry.isWin = isWin;
    entry.gold = score;
    entry.playerDeck = deck;
    entry.playerEquipment = equipment;
    entry.taverns = taverns;
    return entry;
}

std::int32_t HighscoreData::RunScore(GameMode mode, bool isWin, const PlayerDeck& deck,
                                     const PlayerEquipment& equipment, const TavernData& taverns) {
    if (mode == GameMode::endless) {
        return taverns.currentTavernLevel - 1;
    }
    if (mode == GameMode::cursed && isWin) {
        std::int32_t tiers = 0;
        for (const Equipment& item : equipment.equipment) {
            if (item.equipmentType == Equipment::EquipmentType::CursedEquipment) {
                tiers += item.tier;
            }
        }
        return tiers;
    }
    return deck.gold;
}

std::string HighscoreData::ToJsonText() const {
    return record_json::JsonText(*this);
}

std::int32_t HighscoreData::CompletedTaverns() const {
    return CountTaverns(taverns, &Tavern::tavernCompleted);
}

std::int32_t HighscoreData::DefeatedBosses() const {
    return CountTaverns(taverns, &Tavern::tavernBossDefeated);
}

std::int32_t HighscoreData::CompletedQuests() const {
    return CountTaverns(taverns, &Tavern::tavernQuestCompleted);
}

std::string HighscoreData::OutOfFive(std::int32_t count) {
    return std::to_string(count) + "/5";
}

void Highscores::Add(HighscoreData entry) {
    highscoreList.push_back(std::move(entry));
    std::vector<HighscoreData> regrouped;
    for (const GameMode mode : kGroupOrder) {
        std::vector<HighscoreData> group;
        for (HighscoreData& score : highscoreList) {
            if (score.gameMode == mode) {
                group.push_back(std::move(score));
            }
        }
        std::stable_sort(group.begin(), group.end(), [](const auto& a, const auto& b) {
            if (a.isWin != b.isWin) {
                return a.isWin;
            }
            return a.gold > b.gold;
        });
        if (group.size() > maxPerMode) {
            group.resize(maxPerMode);
        }
        std::move(group.begin(), group.end(), std::back_inserter(regrouped));
    }
    highscoreList = std::move(regrouped);
}

std::vector<HighscoreData> Highscores::EntriesOfMode(GameMode mode) const {
    std::vector<HighscoreData> entries;
    std::copy_if(highscoreList.begin(), highscoreList.end(), std::back_inserter(entries),
                 [mode](const HighscoreData& entry) { return entry.gameMode == mode; });
    return entries;
}
