#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// A button of a native alert and what it does when chosen.
struct AlertButton {
    std::string label;
    std::function<void()> action;
};

// The system's own dialog with a title, a message and a few buttons (the first is the positive
// one). Without a window it is not shown and no button is chosen (logged). Tests install a
// presenter of their own.
class NativeAlert {
public:
    using Presenter = std::function<void(const std::string& title, const std::string& message,
                                         std::vector<AlertButton> buttons)>;

    // False when no dialog could be shown (then no button was chosen).
    static bool Show(const std::string& title, const std::string& message,
                     std::vector<AlertButton> buttons);
    // Empty restores the system's dialog.
    static void SetPresenter(Presenter presenter);
};

}  // namespace platform
