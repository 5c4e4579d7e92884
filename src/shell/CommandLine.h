#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/Character.h"

// What the program was started with.
struct CommandLine {
    bool headless = false;
    int frames = -1;
    std::string screenshot;
    std::string dataFolder;
    bool keepLog = false;
    // --dev-run CHARACTER: a normal run of that character, straight to the table.
    std::optional<Character::CharacterName> devRunCharacter;
    // --tavern-seed N: the dev run's taverns drawn from the seed a log named.
    std::optional<std::int32_t> tavernSeed;
    // --dev-end-screen GOLD: after start-up, the end screen of a sample won run with that gold
    // (the stored progress is only read).
    std::optional<std::int32_t> devEndScreenGold;
    // --weekly-server URL: the weekly mode's game server (kept as the setting from then on).
    std::string weeklyServer;
    // What is wrong with the arguments, one line each; none when they can be run.
    std::vector<std::string> problems;

    bool ok() const { return problems.empty(); }

    // The arguments after the program's name. Numbers are read whole: "12abc", "" or a number
    // beyond what the option takes is a problem, not a number read in part or wrapped around.
    static CommandLine Parse(const std::vector<std::string>& arguments);
    static const char* Usage();
};
