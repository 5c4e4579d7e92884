#include "platform/AccountServices.h"

#include <SDL.h>

#include "platform/App.h"
#include "platform/GameServices.h"
#include "platform/Log.h"

namespace platform {

namespace {

// The account of the game services when they run (a local stand-in keeps them in the data
// folder on a desktop); without any, a local account that always signs in for the program run.
class ServicesAccount : public AccountServices {
public:
    bool HasSignedInAccount() const override {
        if (const GameServices* services = GameServices::Get()) {
            return services->IsSignedIn();
        }
        return signedIn;
    }
    void SignIn(std::function<void(const SignInResult&)> done) override {
        GameServices* services = GameServices::Get();
        if (!services) {
            signedIn = true;
            if (done) {
                done({true, "SUCCESS", {}});
            }
            return;
        }
        services->SignInInteractively([done = std::move(done)](bool success, std::string message) {
            if (done) {
                done({success, success ? "SUCCESS" : "SIGN_IN_FAILED",
                      success ? std::string() : std::move(message)});
            }
        });
    }
    void SignOut(std::function<void()> done) override {
        signedIn = false;
        if (GameServices* services = GameServices::Get()) {
            services->SignOut();
        }
        if (done) {
            done();
        }
    }

private:
    bool signedIn = false;
};

std::unique_ptr<AccountServices>& Installed() {
    static std::unique_ptr<AccountServices> services;
    return services;
}

std::vector<std::string>& Alerts() {
    static std::vector<std::string> alerts;
    return alerts;
}

}  // namespace

AccountServices& AccountServices::Get() {
    auto& services = Installed();
    if (!services) {
        services = std::make_unique<ServicesAccount>();
    }
    return *services;
}

void AccountServices::Install(std::unique_ptr<AccountServices> services) {
    Installed() = std::move(services);
}

void ShowAlert(const std::string& title, const std::string& message, const std::string& button) {
    Alerts().push_back(title + ": " + message);
    Log::Message("alert \"{}\": {}", title, message);
    const App* app = App::Instance();
    if (!app || app->options().headless) {
        return;
    }
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
         button.c_str()}};
    const SDL_MessageBoxData data{
        SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), message.c_str(), 1, buttons, nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        Log::Warning("the alert could not be shown: {}", SDL_GetError());
    }
}

const std::vector<std::string>& ShownAlerts() {
    return Alerts();
}

void ClearShownAlerts() {
    Alerts().clear();
}

}  // namespace platform
