/*
 * Builds the text of a shared run, the query for its picture and the file ending of the picture
 * that comes back. Message and ImageQuery both read the same RunFacts, and both treat an endless
 * run apart, since it counts levels instead of bosses, quests and gold. ImageUrl checks the server
 * address before it appends the query. Apart from the one settings object, the functions hold no
 * state.
 */
#include "shell/RunShare.h"

#include <algorithm>
#include <array>

#include "platform/EnumNames.h"
#include "platform/Url.h"
#include "run/GameBoardState.h"

namespace run_share {

namespace {

using GameMode = GameBoardState::GameMode;
using CharacterName = Character::CharacterName;

// Each value of a list escaped on its own, joined by bare commas (the server splits on them).
template <typename Value>
std::string JoinedList(const std::vector<Equipment>& items, Value value) {
    std::string list;
    for (const Equipment& item : items) {
        // The comma goes before each value but the first, so 2, 0 and 3 give "2,0,3". It is added
        // outside UrlEncode, which would otherwise escape it.
        if (!list.empty()) {
            list += ',';
        }
        list += platform::UrlEncode(value(item));
    }
    return list;
}

}  // namespace

// One object, made on the first call and returned by reference, so a change made by one caller is
// seen by all later ones.
Settings& CurrentSettings() {
    static Settings settings;
    return settings;
}

std::string Opening(GameMode mode) {
    switch (mode) {
        case GameMode::cursed:
            return "I successfully completed a cursed Adventure with ";
        case GameMode::weekly:
            return "I successfully completed a Weekly Tavern Wendl with ";
        case GameMode::endless:
            return "I finished a challenge run with ";
        // Takes the normal mode and whatever other mode has no sentence of its own.
        default:
            return "I successfully completed an Adventure with ";
    }
}

std::string CharacterPhrase(CharacterName character) {
    switch (character) {
        case CharacterName::Rogue:
            return "the Scoundrel";
        case CharacterName::FlameMage:
            return "the Pyromancer";
        case CharacterName::FrostWarden:
            return "the Frost Warden";
        case CharacterName::Mechanica:
            return "Mechanica";
        case CharacterName::BloodCultist:
            return "the Blood Cultist";
        case CharacterName::Necromancer:
            return "the Necromancer";
    }
    return {};
}

// Unlike CharacterPhrase, this has no article and no space: "FrostWarden" here, "the Frost Warden"
// there.
std::string CharacterValue(CharacterName character) {
    switch (character) {
        case CharacterName::Rogue:
            return "Scoundrel";
        case CharacterName::FlameMage:
            return "Pyromancer";
        case CharacterName::FrostWarden:
            return "FrostWarden";
        case CharacterName::Mechanica:
            return "Mechanica";
        case CharacterName::BloodCultist:
            return "BloodCultist";
        case CharacterName::Necromancer:
            return "Necromancer";
    }
    return {};
}

std::string Message(const RunFacts& run, std::string_view webAddress) {
    std::string message = Opening(run.mode) + CharacterPhrase(run.character) + " in #Tarnwick!\n\n";
    // In the other branch the first symbol's bytes and the "5/5" after them are separate literals
    // on purpose: a hex escape takes in every hex digit that follows, so joined they would swallow
    // the 5.
    if (run.mode == GameMode::endless) {
        message += "Difficulty completed: " + std::to_string(run.levelsPassed) + "\n\n";
    } else {
        // Only a run through all five taverns is shared, so the taverns always read 5/5.
        message +=
            "\xF0\x9F\x8D\xBA"
            "5/5 \xF0\x9F\x92\x80" +
            std::to_string(run.bossesDefeated) + "/5 \xF0\x9F\x93\x9C" +
            std::to_string(run.questsCompleted) + "/5 \xF0\x9F\x92\xB0" + std::to_string(run.gold) +
            "\n\n";
    }
    message += webAddress;
    return message;
}

std::string ImageQuery(const RunFacts& run) {
    const bool endless = run.mode == GameMode::endless;
    // An endless run sends its level count in the gold field: 7 levels passed give
    // "&bosses=0&quests=0&gold=7".
    const std::int32_t bosses = endless ? 0 : run.bossesDefeated;
    const std::int32_t quests = endless ? 0 : run.questsCompleted;
    const std::int32_t gold = endless ? run.levelsPassed : run.gold;
    std::string query = "?character=" + platform::UrlEncode(CharacterValue(run.character));
    query += "&taverns=5";
    query += "&bosses=" + std::to_string(bosses);
    query += "&quests=" + std::to_string(quests);
    query += "&gold=" + std::to_string(gold);
    // The equipment, xPos and yPos lists walk the same vector in the same order, so the third
    // entry of each belongs to the same item; leaving an item out of one list would shift the
    // rest.
    query += "&equipment=" + JoinedList(run.equipment, [](const Equipment& item) {
                 return std::string(platform::EnumName(item.equipmentItem));
             });
    // An item with gridItemXPos 3 and draggedCellXPos 1 is sent as 2; yPos is worked out the same
    // way.
    query += "&xPos=" + JoinedList(run.equipment, [](const Equipment& item) {
                 return std::to_string(item.gridItemXPos - item.draggedCellXPos);
             });
    query += "&yPos=" + JoinedList(run.equipment, [](const Equipment& item) {
                 return std::to_string(item.gridItemYPos - item.draggedCellYPos);
             });
    query += "&gameMode=" + platform::UrlEncode(platform::EnumName(run.mode));
    return query;
}

std::string ImageUrl(std::string_view serverBase, const RunFacts& run) {
    constexpr std::string_view kScheme = "https://";
    // The first test is case-sensitive and also turns down an address shorter than the scheme, as
    // substr just returns what there is; the second turns down the bare scheme without a host.
    if (serverBase.substr(0, kScheme.size()) != kScheme || serverBase.size() == kScheme.size()) {
        return {};
    }
    std::string url(serverBase);
    // Trailing slashes go because the path added below starts with its own.
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url + "/Tarnwick/Twitter/index.php" + ImageQuery(run);
}

std::string ImageExtension(const std::vector<std::uint8_t>& bytes) {
    constexpr std::array<std::uint8_t, 8> kPng{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size has to be tested first, since std::equal reads eight bytes from the picture without
    // knowing where it ends.
    if (bytes.size() >= kPng.size() && std::equal(kPng.begin(), kPng.end(), bytes.begin())) {
        return ".png";
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return ".jpg";
    }
    return {};
}

}  // namespace run_share
