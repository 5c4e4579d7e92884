#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/App.h"
#include "platform/DataFolderLock.h"
#include "platform/PreferenceStore.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using platform::DataFolderLock;
using testing_support::LogCapture;
using testing_support::TemporaryFolder;

std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

TEST(DataFolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    const TemporaryFolder folder;
    DataFolderLock first;
    DataFolderLock second;
    std::string problem;
    ASSERT_TRUE(first.Acquire(folder.path(), problem)) << problem;
    EXPECT_FALSE(second.Acquire(folder.path(), problem));
    EXPECT_NE(problem.find("another copy of the game"), std::string::npos) << problem;
    first.Release();
    EXPECT_TRUE(second.Acquire(folder.path(), problem)) << problem;
}

TEST(DataFolderLock, AMissingFolderIsMadeAndTaken) {
    const TemporaryFolder folder;
    DataFolderLock lock;
    std::string problem;
    EXPECT_TRUE(lock.Acquire(folder.path() / "new" / "data", problem)) << problem;
    EXPECT_TRUE(fs::exists(folder.path() / "new" / "data" / DataFolderLock::fileName));
}

// A second copy of the game on a folder in use reads and writes nothing there and says why.
TEST(DataFolderLock, AnAppOnAFolderInUseTouchesNoFile) {
    const TemporaryFolder folder;
    {
        platform::PreferenceStore store(folder.path());
        store.SetInt("coins", 7);
        ASSERT_TRUE(store.Save());
        store.SetInt("coins", 8);
        ASSERT_TRUE(store.Save());
    }
    DataFolderLock otherCopy;
    std::string problem;
    ASSERT_TRUE(otherCopy.Acquire(folder.path(), problem));
    const auto before = FilesIn(folder.path());

    LogCapture log;
    platform::AppOptions options;
    options.headless = true;
    options.dataFolder = folder.path().string();
    {
        platform::App app(options);
        EXPECT_TRUE(app.dataFolderInUse());
        EXPECT_FALSE(app.ok());
        EXPECT_NE(app.dataFolderProblem().find("another copy"), std::string::npos);
    }
    EXPECT_EQ(FilesIn(folder.path()), before);
    EXPECT_TRUE(log.Contains("cannot be used"));
}

TEST(DataFolderLock, TheFolderIsFreeAgainOnceTheAppIsGone) {
    const TemporaryFolder folder;
    platform::AppOptions options;
    options.headless = true;
    options.dataFolder = folder.path().string();
    {
        platform::App app(options);
        ASSERT_FALSE(app.dataFolderInUse());
        DataFolderLock whileItRuns;
        std::string problem;
        EXPECT_FALSE(whileItRuns.Acquire(folder.path(), problem));
    }
    DataFolderLock afterwards;
    std::string problem;
    EXPECT_TRUE(afterwards.Acquire(folder.path(), problem)) << problem;
}

}  // namespace
