/*
 * Builds game data managers from JSON text or an edited tree, outside any scene, and reduces what
 * they hold to plain values that tests can compare. The fixture file is read again on each call,
 * so edits to one tree never reach another test. A tree is dumped back to text, so both forms of
 * Load take the same path: parse, then create.
 */
#include "data/GameDataLoading.h"

#include <fstream>
#include <sstream>

#include "platform/EnumNames.h"
#include "support/TestPaths.h"

namespace game_data_loading {

using nlohmann::json;
using Name = Card::CardName;

std::string FixtureText() {
    std::ifstream file(testing_support::FixtureDirectory() / "gamedata-small.json");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

json Fixture() {
    return json::parse(FixtureText());
}

std::unique_ptr<GameDataManager> Load(const std::string& text) {
    auto manager = std::make_unique<GameDataManager>();
    manager->gameDataJson = text;
    manager->ParseGameData();
    manager->CreateGameData();
    return manager;
}

std::unique_ptr<GameDataManager> Load(const json& database) {
    return Load(database.dump());
}

std::string Dump(const json& database) {
    return database.dump();
}

const CardData& CardIn(const GameDataManager& manager, Name name) {
    for (const auto& card : manager.cardDatabase) {
        if (card.cardName == name) {
            return card;
        }
    }
    // ADD_FAILURE lets the test go on, so a reference must still be returned. The static card
    // outlives the call, where a local one would dangle.
    ADD_FAILURE() << "no card " << platform::EnumName(name);
    static const CardData none;
    return none;
}

std::vector<Name> NamesOf(const std::vector<CardData>& cards) {
    std::vector<Name> names;
    for (const auto& card : cards) {
        names.push_back(card.cardName);
    }
    return names;
}

std::vector<Name> NamesOf(const std::vector<PlayerDeck::CardDataWithID>& cards) {
    std::vector<Name> names;
    for (const auto& entry : cards) {
        names.push_back(entry.card.cardName);
    }
    return names;
}

std::string AllLines(const testing_support::LogCapture& log) {
    std::string text;
    for (const auto& line : log.lines()) {
        text += line.text + "\n";
    }
    return text;
}

}  // namespace game_data_loading
