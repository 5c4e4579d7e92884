// The text the saves write straight from a record is byte for byte the text of the nlohmann
// tree of the same record (platform::ToJsonText), for the progress records of a played tavern.

#include <gtest/gtest.h>

#include "data/NormalGameData.h"
#include "data/PersistentDataManager.h"
#include "data/PlayedTavern.h"
#include "data/PlayerDeck.h"
#include "data/PlayerEquipment.h"
#include "data/TextComparison.h"

namespace {

using text_comparison::SameText;

// A tavern played for some turns, each ended by its autosave: the records of the progress
// entry other than the snapshot, the taverns and the stored run (PlayedRecordTextsTest.cpp), as
// they stand then, and the entry the save made of its kept texts.
class PlayedProgressRecords : public played_tavern::PlayedTavern {};

TEST_P(PlayedProgressRecords, AreWrittenAsTheTreeWritesThem) {
    PlayTurnsAndSave();
    if (HasFatalFailure()) {
        return;
    }
    const NormalGameData& run = progress->normalGameData;
    SameText(*run.playerDeck, "the player's deck");
    SameText(*run.playerEquipment, "the items");
    SameText(progress->generalSaveData, "the general progress");
    SameText(progress->highscores, "the scores");
    SameText(progress->unlocks, "the unlocks");
    SameText(progress->persistentData, "the progress entry");
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayedProgressRecords, ::testing::Values(100, 2024),
                         played_tavern::SeedName);

}  // namespace
