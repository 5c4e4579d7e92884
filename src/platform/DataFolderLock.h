#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// An exclusive hold on a data folder for the life of the program: two copies of the game
// writing one folder would tear each other's saves. The hold is an advisory lock on a file in
// the folder, which the system drops with the process however it ends.
class DataFolderLock {
public:
    static constexpr std::string_view fileName = "tarnwick.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the folder (made when missing); false, with what was wrong, when another holder
    // has it or the lock file cannot be made.
    bool Acquire(const std::filesystem::path& folder, std::string& problem);
    void Release();
    bool held() const { return descriptor >= 0; }

private:
    int descriptor = -1;
};

}  // namespace platform
