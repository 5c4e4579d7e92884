/*
 * Checks account sign-in and sign-out with game services installed and without them. With the fake
 * services in place a sign-in is passed on to them, and the tests poll the services before they
 * read the result. Without them the account answers by itself. Both are installed for the whole
 * process, so each test sets them up and clears them again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/AccountServices.h"
#include "platform/GameServices.h"
#include "support/FakeGameServices.h"

namespace {

using platform::AccountServices;
using testing_support::FakeGameServices;

// The settings' sign-in goes to the game services when they run, so a player who signs in
// there is signed in for the leaderboards and the cloud copy too.
class AccountOverGameServices : public ::testing::Test {
protected:
    void SetUp() override {
        AccountServices::Install(nullptr);
        auto fake = std::make_unique<FakeGameServices>();
        // The pointer is taken before ownership moves to GameServices, and it is valid until
        // Uninstall.
        services = fake.get();
        platform::GameServices::Install(std::move(fake));
    }
    void TearDown() override {
        platform::GameServices::Uninstall();
        AccountServices::Install(nullptr);
    }
    FakeGameServices* services = nullptr;
};

TEST_F(AccountOverGameServices, SigningInSignsIntoTheGameServices) {
    AccountServices& account = AccountServices::Get();
    EXPECT_FALSE(account.HasSignedInAccount());
    std::optional<AccountServices::SignInResult> result;
    account.SignIn([&result](const AccountServices::SignInResult& r) { result = r; });
    services->Poll();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->succeeded);
    EXPECT_EQ(result->statusCode, "SUCCESS");
    EXPECT_EQ(services->interactiveSignIns, 1);
    EXPECT_TRUE(account.HasSignedInAccount());

    bool signedOut = false;
    account.SignOut([&signedOut] { signedOut = true; });
    // The callback has already run here without a Poll, and the sign-out has reached the services
    // as well.
    EXPECT_TRUE(signedOut);
    EXPECT_FALSE(services->IsSignedIn());
    EXPECT_FALSE(account.HasSignedInAccount());
}

TEST_F(AccountOverGameServices, AFailedSignInCarriesTheServicesReason) {
    services->fail.interactiveSignIn = true;
    std::optional<AccountServices::SignInResult> result;
    AccountServices::Get().SignIn(
        [&result](const AccountServices::SignInResult& r) { result = r; });
    services->Poll();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->succeeded);
    // The exact failure code is left open; the message must be the one from the services.
    EXPECT_NE(result->statusCode, "SUCCESS");
    EXPECT_EQ(result->errorMessage, "the player cancelled");
    EXPECT_FALSE(AccountServices::Get().HasSignedInAccount());
}

TEST(AccountWithoutGameServices, ALocalAccountSignsInForTheProgramRun) {
    platform::GameServices::Uninstall();
    AccountServices::Install(nullptr);
    AccountServices& account = AccountServices::Get();
    bool succeeded = false;
    account.SignIn(
        [&succeeded](const AccountServices::SignInResult& r) { succeeded = r.succeeded; });
    // No Poll is needed: the local account calls back before SignIn returns.
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(account.HasSignedInAccount());
    // An empty callback is accepted, and the account is signed out all the same.
    account.SignOut({});
    EXPECT_FALSE(account.HasSignedInAccount());
    AccountServices::Install(nullptr);
}

}  // namespace
