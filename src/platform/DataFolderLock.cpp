#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform {

DataFolderLock::~DataFolderLock() {
    Release();
}

bool DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& problem) {
    Release();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = folder / fileName;
    const int opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (opened < 0) {
        problem = "its lock file " + path.string() +
                  " cannot be made: " + std::error_code(errno, std::generic_category()).message();
        return false;
    }
    if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(opened);
        problem = reason == EWOULDBLOCK
                      ? std::string("another copy of the game is using it")
                      : "it cannot be locked: " +
                            std::error_code(reason, std::generic_category()).message();
        return false;
    }
    descriptor = opened;
    return true;
}

void DataFolderLock::Release() {
    if (descriptor >= 0) {
        ::close(descriptor);
        descriptor = -1;
    }
}

}  // namespace platform
