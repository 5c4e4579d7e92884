#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "run/StoredRun.h"

namespace played_tavern {

// The first tavern of a stored normal run, seeded by the parameter, for the tests that compare
// the texts of the records a played tavern leaves.
class PlayedTavern : public stored_run::StoredTavern {
protected:
    // Plays a few two-card turns, each ended by its autosave, then saves once more with the save
    // comparing the entry its kept texts make with the entry made afresh. The stored run then
    // holds a snapshot with cards on the board, its deck, items and taverns.
    void PlayTurnsAndSave();
};

// The name of a seed's case in the test listing.
std::string SeedName(const ::testing::TestParamInfo<std::int32_t>& param);

}  // namespace played_tavern
