#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/Character.h"
#include "data/Equipment.h"
#include "data/RunEnumerations.h"

// What sharing a finished run says and which picture it asks the game server for.
namespace run_share {

// Where the picture comes from and the address the message ends with. The server must be
// reached over https: any other address is refused and the text is shared alone.
struct Settings {
    std::string serverBase = "https://tarnwick.example";
    std::string webAddress = "https://tarnwick.example";
};
Settings& CurrentSettings();

// The run as the share tells it.
struct RunFacts {
    RunEnumerations::GameMode mode = RunEnumerations::GameMode::normal;
    Character::CharacterName character = Character::CharacterName::Rogue;
    std::int32_t bossesDefeated = 0;
    std::int32_t questsCompleted = 0;
    std::int32_t gold = 0;
    // The tavern level reached minus 1 (endless runs).
    std::int32_t levelsPassed = 0;
    std::vector<Equipment> equipment;
};

// "I successfully completed an Adventure with " and its kin.
std::string Opening(RunEnumerations::GameMode mode);
// "the Scoundrel", "Mechanica", ...
std::string CharacterPhrase(Character::CharacterName character);
// "Scoundrel", "FrostWarden", ...: the character as the picture request names it.
std::string CharacterValue(Character::CharacterName character);
// The whole message, the web address last.
std::string Message(const RunFacts& run, std::string_view webAddress);
// "?character=...&taverns=5&bosses=...&...&gameMode=normal", every value escaped for a URL.
std::string ImageQuery(const RunFacts& run);
// The picture's address on the server; empty when the server is not an https address.
std::string ImageUrl(std::string_view serverBase, const RunFacts& run);

// The file ending of a picture by its first bytes (".png" or ".jpg"); empty for anything else.
std::string ImageExtension(const std::vector<std::uint8_t>& bytes);

}  // namespace run_share
