// The run snapshot as it is stored inside the progress entry, and the tavern's start state
// beside it: a damaged one is set aside and a fresh one used, and whatever was read writes
// itself back readably.

#include "FuzzSupport.h"
#include "data/NormalGameData.h"
#include "data/PersistentDataManager.h"
#include "online/GameState.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"

using platform::PreferenceStore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    const std::string text(fuzzing::Text(data, size));
    auto& store = PreferenceStore::Get();
    store.Open(fuzzing::FreshScratchFolder());
    PersistentData envelope;
    envelope.currentGameStateData = text;
    envelope.currentFirstGameStateData = text;
    store.SetString(PersistentDataManager::storageKey, platform::ToJsonText(envelope));

    PersistentDataManager progress;
    progress.ReadStoredProgress();
    if (!progress.isInit || !progress.currentGameState) {
        fuzzing::Fail("reading the run snapshot did not end with a snapshot and isInit set");
    }
    fuzzing::ExpectRoundTrip(*progress.currentGameState, "the run snapshot");
    if (auto start = platform::FromJsonText<NormalGameData>(text, "the tavern's start state")) {
        fuzzing::ExpectRoundTrip(*start, "the tavern's start state");
    }
    return 0;
}
