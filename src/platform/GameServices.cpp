#include "platform/GameServices.h"

namespace platform {

void GameServices::Poll() {
    // Answers may ask for more; those wait for the next Poll.
    std::vector<std::function<void()>> due;
    due.swap(answers);
    for (auto& answer : due) {
        answer();
    }
}

}  // namespace platform
