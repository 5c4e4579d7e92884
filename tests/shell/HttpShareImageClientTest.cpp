/*
 * Drives the HTTP picture client against a local server and steps game frames until a request
 * settles. The fixture stores the server's probe address first; a test then scripts a reply where
 * it needs one, starts the check or the download, and lets StepWhile run frames while the client
 * reports itself busy. The outcome is read from the client's flags, state, error text and picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/InternetUtility.h"
#include "platform/HttpClient.h"
#include "platform/PreferenceStore.h"
#include "shell/HttpShareImageClient.h"
#include "support/Harness.h"
#include "support/LocalHttpServer.h"

namespace {

using State = ShareImageClient::RequestState;
using testing_support::Harness;
using testing_support::LocalHttpServer;

// The frame limit turns a request that never settles into a failed expectation after the loop
// instead of a hang.
template <typename Busy>
void StepWhile(Harness& h, Busy busy) {
    for (int frame = 0; frame < 100000 && busy(); ++frame) {
        h.StepFrames(1);
    }
}

class ShareOverHttp : public ::testing::Test {
protected:
    void SetUp() override {
        platform::PreferenceStore::Get().SetString(InternetUtility::probeAddressKey,
                                                   server.base() + "/probe");
    }

    Harness h;
    LocalHttpServer server;
    platform::HttpClient http;
    HttpShareImageClient client{http};
};

TEST_F(ShareOverHttp, AnyAnswerOfTheProbeMeansAConnection) {
    server.Reply("/probe", 404, "");
    client.CheckInternetConnection();
    EXPECT_TRUE(client.checkingInternetConnection());
    StepWhile(h, [&] { return client.checkingInternetConnection(); });
    EXPECT_TRUE(client.hasInternetConnection());
}

TEST_F(ShareOverHttp, AnUnreachableProbeMeansNoConnection) {
    // Replaces the address SetUp stored, so it has to come before the check starts. The host lies
    // under a reserved top-level domain, where no server answers.
    platform::PreferenceStore::Get().SetString(InternetUtility::probeAddressKey,
                                               "http://games.example/probe");
    client.CheckInternetConnection();
    StepWhile(h, [&] { return client.checkingInternetConnection(); });
    EXPECT_FALSE(client.hasInternetConnection());
}

TEST_F(ShareOverHttp, ThePictureIsHandedOverOnce) {
    server.Reply("/picture.png", 200, "\x89PNG picture");
    EXPECT_EQ(client.requestState(), State::Idle);
    client.RequestImage(server.base() + "/picture.png");
    StepWhile(h, [&] { return client.requestState() == State::Running; });
    ASSERT_EQ(client.requestState(), State::Succeeded) << client.requestError();
    const std::vector<std::uint8_t> image = client.TakeImage();
    EXPECT_EQ(std::string(image.begin(), image.end()), "\x89PNG picture");
    // The first call emptied the client, so a second one yields no bytes.
    EXPECT_TRUE(client.TakeImage().empty());
}

struct FailureCase {
    std::string name;
    int status;
    std::size_t bytes;
};

class ShareOverHttpFailures : public ShareOverHttp,
                              public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ShareOverHttpFailures, FailWithAReasonAndNoPicture) {
    server.Reply("/picture.png", GetParam().status, std::string(GetParam().bytes, 'x'));
    client.RequestImage(server.base() + "/picture.png");
    StepWhile(h, [&] { return client.requestState() == State::Running; });
    EXPECT_EQ(client.requestState(), State::Failed);
    EXPECT_FALSE(client.requestError().empty());
    EXPECT_TRUE(client.TakeImage().empty());
}

// The third case answers 200 with one byte over the limit, so its size alone makes it fail; the
// other two fail by status with a body of 10 bytes.
INSTANTIATE_TEST_SUITE_P(
    Replies, ShareOverHttpFailures,
    ::testing::Values(FailureCase{"NotFound", 404, 10}, FailureCase{"ServerError", 500, 10},
                      FailureCase{"LargerThanAPicture", 200, ShareImageClient::maxImageBytes + 1}),
    [](const auto& p) { return p.param.name; });

}  // namespace
