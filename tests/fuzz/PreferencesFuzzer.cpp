// The preferences file as it is found at start-up: opening it never fails, and what was read
// survives a save unchanged.

#include "FuzzSupport.h"
#include "platform/PreferenceStore.h"

using platform::PreferenceStore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    const auto& folder = fuzzing::FreshScratchFolder();
    fuzzing::WriteFile(folder / PreferenceStore::fileName, fuzzing::Text(data, size));

    PreferenceStore store(folder);
    if (!store.Save()) {
        fuzzing::Fail("the preferences read from the file cannot be saved");
    }
    const std::string saved = fuzzing::ReadFile(store.filePath());
    fuzzing::ResetErrorCount();
    PreferenceStore reopened(folder);
    if (fuzzing::ErrorsLogged() != 0) {
        fuzzing::Fail("the saved preferences do not read back without an error");
    }
    if (!reopened.Save() || fuzzing::ReadFile(reopened.filePath()) != saved) {
        fuzzing::Fail("the saved preferences change when they are read and saved again");
    }
    return 0;
}
