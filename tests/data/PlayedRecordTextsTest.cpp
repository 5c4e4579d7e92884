// The text the saves write straight from a record is byte for byte the text of the nlohmann
// tree of the same record (platform::ToJsonText), for the records of a played tavern.

#include <gtest/gtest.h>

#include <string>

#include "data/BoardCardData.h"
#include "data/NormalGameData.h"
#include "data/PersistentDataManager.h"
#include "data/PlayedTavern.h"
#include "data/TavernData.h"
#include "data/TextComparison.h"
#include "online/GameState.h"

namespace {

using text_comparison::SameText;

// A tavern played for some turns, each ended by its autosave: the snapshot, the taverns and the
// stored run as they stand then (the other records in PlayedProgressTextsTest.cpp), and the entry
// the save made of its kept texts.
class PlayedTavernRecords : public played_tavern::PlayedTavern {};

TEST_P(PlayedTavernRecords, AreWrittenAsTheTreeWritesThem) {
    PlayTurnsAndSave();
    if (HasFatalFailure()) {
        return;
    }
    const NormalGameData& run = progress->normalGameData;
    const GameState& snapshot = *run.gameState;
    SameText(snapshot, "the snapshot");
    for (const BoardCardData& card : snapshot.boardCards) {
        SameText(card, "board card " + std::to_string(card.cardID));
    }
    SameText(*run.taverns, "the taverns");
    SameText(run, "the stored run");
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayedTavernRecords, ::testing::Values(100, 2024),
                         played_tavern::SeedName);

}  // namespace
