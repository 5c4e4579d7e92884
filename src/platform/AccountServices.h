#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The platform's game services account (sign-in and sign-out). The desktop has no such
// service: its stand-in keeps a local account that always signs in. Tests install a fake.
class AccountServices {
public:
    struct SignInResult {
        bool succeeded = false;
        // The name of the platform's status code ("SUCCESS", "CANCELED", ...).
        std::string statusCode;
        // The platform's full error message when it failed.
        std::string errorMessage;
    };

    virtual ~AccountServices() = default;
    // The services remember a signed-in account.
    virtual bool HasSignedInAccount() const = 0;
    // The interactive sign-in; done runs once it has ended, on the main thread.
    virtual void SignIn(std::function<void(const SignInResult&)> done) = 0;
    virtual void SignOut(std::function<void()> done) = 0;

    static AccountServices& Get();
    // Replaces the services (null: back to the desktop stand-in).
    static void Install(std::unique_ptr<AccountServices> services);
};

// The platform's own alert box with one button that only dismisses it. Without a window the
// alert is only logged.
void ShowAlert(const std::string& title, const std::string& message, const std::string& button);
// The alerts shown, as "title: message" (what a headless run would have shown).
const std::vector<std::string>& ShownAlerts();
void ClearShownAlerts();

}  // namespace platform
