#include <gtest/gtest.h>

#include "data/PersistentDataManager.h"
#include "platform/PreferenceStore.h"
#include "platform/Text.h"
#include "shell/SaveProblemNotice.h"
#include "support/Harness.h"

namespace {

using platform::PreferenceStore;
using testing_support::Harness;

// Saves fail while it lives, as on a full disk.
struct FullDisk {
    FullDisk() {
        PreferenceStore::Get().interruptFlushForTests =
            PreferenceStore::FlushInterruption::TemporaryWriteFails;
    }
    ~FullDisk() {
        PreferenceStore::Get().interruptFlushForTests = PreferenceStore::FlushInterruption::None;
    }
};

// The player is told each time a save of the progress fails, for a few seconds, and the next
// save point tries again.
TEST(SaveProblemNotice, ShowsForEachFailedSaveAndHides) {
    Harness h;
    h.LoadScene("SplashScene");
    h.Advance(1.2);
    SaveProblemNotice* notice = SaveProblemNotice::Instance();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isShown());

    {
        const FullDisk full;
        PersistentDataManager::Instance()->Save(false, false);
        h.StepFrames(1);
    }
    ASSERT_TRUE(notice->isShown());
    EXPECT_FALSE(notice->message->text.empty());
    EXPECT_EQ(notice->message->text.find("notice."), std::string::npos) << "a text, not its key";
    h.Advance(SaveProblemNotice::shownSeconds + 0.1);
    EXPECT_FALSE(notice->isShown());

    PersistentDataManager::Instance()->Save(false, false);
    h.StepFrames(1);
    EXPECT_FALSE(notice->isShown()) << "a save that succeeds tells nothing";

    const FullDisk full;
    PersistentDataManager::Instance()->Save(false, false);
    h.StepFrames(1);
    EXPECT_TRUE(notice->isShown());
}

}  // namespace
