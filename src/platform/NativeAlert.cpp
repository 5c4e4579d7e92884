#include "platform/NativeAlert.h"

#include <SDL.h>

#include "platform/App.h"
#include "platform/Log.h"

namespace platform {

namespace {

NativeAlert::Presenter& Installed() {
    static NativeAlert::Presenter presenter;
    return presenter;
}

bool ShowSystemAlert(const std::string& title, const std::string& message,
                     std::vector<AlertButton> buttons) {
    const App* app = App::Instance();
    if (!app || app->options().headless || buttons.empty()) {
        Log::Message("alert not shown without a window: {}: {}", title, message);
        return false;
    }
    std::vector<SDL_MessageBoxButtonData> data;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SDL_MessageBoxButtonData button{};
        button.buttonid = static_cast<int>(i);
        button.text = buttons[i].label.c_str();
        if (i == 0) {
            button.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        if (i + 1 == buttons.size()) {
            button.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        data.push_back(button);
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        Log::Warning("alert could not be shown ({}): {}: {}", SDL_GetError(), title, message);
        return false;
    }
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < buttons.size() &&
        buttons[static_cast<std::size_t>(chosen)].action) {
        buttons[static_cast<std::size_t>(chosen)].action();
    }
    return true;
}

}  // namespace

bool NativeAlert::Show(const std::string& title, const std::string& message,
                       std::vector<AlertButton> buttons) {
    if (Installed()) {
        Installed()(title, message, std::move(buttons));
        return true;
    }
    return ShowSystemAlert(title, message, std::move(buttons));
}

void NativeAlert::SetPresenter(Presenter presenter) {
    Installed() = std::move(presenter);
}

}  // namespace platform
