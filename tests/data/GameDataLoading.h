#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "support/Harness.h"

namespace game_data_loading {

// The small database the game-data tests start from, as text and as a tree.
std::string FixtureText();
nlohmann::json Fixture();

// A manager outside any scene, loaded at once from the text.
std::unique_ptr<GameDataManager> Load(const std::string& text);
std::unique_ptr<GameDataManager> Load(const nlohmann::json& database);

// The database's text as the game would find it in the file.
std::string Dump(const nlohmann::json& database);

// The manager's card of that name; a failure (and an empty card) when it has none.
const CardData& CardIn(const GameDataManager& manager, Card::CardName name);

std::vector<Card::CardName> NamesOf(const std::vector<CardData>& cards);
std::vector<Card::CardName> NamesOf(const std::vector<PlayerDeck::CardDataWithID>& cards);

// Every line the log caught, one to a line.
std::string AllLines(const testing_support::LogCapture& log);

// A case of a table test is named by its label.
template <typename Case>
std::string LabelOf(const ::testing::TestParamInfo<Case>& param) {
    return param.param.label;
}

// A manager loaded from the small database.
class GameDataFixture : public ::testing::Test {
protected:
    void SetUp() override { manager = Load(FixtureText()); }
    std::unique_ptr<GameDataManager> manager;
};

}  // namespace game_data_loading
