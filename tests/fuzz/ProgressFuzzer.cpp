// The stored progress entry as start-up finds it in the preferences: reading it always ends
// with the progress store initialised, and every record it read writes itself back readably.

#include "FuzzSupport.h"
#include "data/PersistentDataManager.h"
#include "platform/PreferenceStore.h"

using platform::PreferenceStore;

// Puts the input under the progress key of the shared preference store, has a new manager read it,
// then round-trips the records it holds and ends with a save. The store outlives a single call, so
// it is opened on an emptied folder first, and the entry must be set before the read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    auto& store = PreferenceStore::Get();
    store.Open(fuzzing::FreshScratchFolder());
    store.SetString(PersistentDataManager::storageKey, fuzzing::Text(data, size));

    PersistentDataManager progress;
    progress.ReadStoredProgress();
    if (!progress.isInit) {
        fuzzing::Fail("reading the stored progress did not end with isInit set");
    }
    fuzzing::ExpectRoundTrip(progress.generalSaveData, "generalSaveData");
    fuzzing::ExpectRoundTrip(progress.highscores, "highscores");
    fuzzing::ExpectRoundTrip(progress.unlocks, "unlocks");
    fuzzing::ExpectRoundTrip(progress.weeklyTavernWendlData, "weeklyTavernWendlData");
    fuzzing::ExpectRoundTrip(progress.normalGameData, "normalGameData");
    fuzzing::ExpectRoundTrip(progress.endlessGameData, "endlessGameData");
    fuzzing::ExpectRoundTrip(progress.currentGameMode, "currentGameMode");
    // This record and the next three are reached through pointers, so the read must have set them
    // whatever the input held.
    fuzzing::ExpectRoundTrip(*progress.currentPlayerDeck, "currentPlayerDeck");
    fuzzing::ExpectRoundTrip(*progress.currentPlayerEquipment, "currentPlayerEquipment");
    fuzzing::ExpectRoundTrip(*progress.currentTaverns, "currentTaverns");
    fuzzing::ExpectRoundTrip(*progress.currentGameState, "currentGameState");
    // No result is checked here; the call runs the save path on whatever was read.
    progress.Save(false, false);
    return 0;
}
