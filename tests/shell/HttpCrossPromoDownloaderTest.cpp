/*
 * Sends real requests through the HTTP client to a small local server and checks what the
 * downloader passes to its callback. Replies arrive while frames are stepped, so each test starts
 * a request, steps the harness and then looks at a variable the callback has filled. The cases
 * cover whole replies, failed and oversized ones, a downloader destroyed in mid-request and an
 * address that is refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/HttpClient.h"
#include "shell/HttpCrossPromoDownloader.h"
#include "support/Harness.h"
#include "support/LocalHttpServer.h"

namespace {

using Response = CrossPromoDownloader::Response;
using testing_support::Harness;
using testing_support::LocalHttpServer;

// Steps frames until the reply came or the client has nothing left running.
void StepUntil(Harness& h, platform::HttpClient& client, const std::optional<Response>& reply) {
    // The bound turns a reply that never comes into a failed assertion in the caller instead of an
    // endless loop.
    for (int frame = 0; frame < 100000 && !reply; ++frame) {
        h.StepFrames(1);
        if (client.running() == 0) {
            // An idle client may still have its last reply to hand over, so two more frames are
            // given before stopping.
            h.StepFrames(2);
            return;
        }
    }
}

struct ReplyCase {
    std::string name;
    int status;
    std::string body;
    std::size_t maxBytes;
    bool ok;
};

class CrossPromoOverHttp : public ::testing::TestWithParam<ReplyCase> {};

// A failed reply keeps its status but loses its body and gains an error text. The limit is
// inclusive: 1024 bytes pass with a limit of 1024, while 2048 fail although the status is 200.
TEST_P(CrossPromoOverHttp, HandsOverOnlyAWholeSuccessfulReply) {
    const ReplyCase& c = GetParam();
    Harness h;
    LocalHttpServer server;
    server.Reply("/CrossPromo/list.txt", c.status, c.body);
    // Declared before the downloader that uses it, so it is destroyed after it.
    platform::HttpClient client;
    HttpCrossPromoDownloader downloader(client);
    std::optional<Response> reply;
    downloader.Get(server.base() + "/CrossPromo/list.txt", c.maxBytes,
                   [&reply](Response r) { reply = std::move(r); });
    StepUntil(h, client, reply);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->ok, c.ok) << reply->error;
    EXPECT_EQ(reply->status, c.status);
    EXPECT_EQ(reply->body, c.ok ? c.body : "");
    EXPECT_EQ(reply->error.empty(), c.ok);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, CrossPromoOverHttp,
    ::testing::Values(ReplyCase{"Ok", 200, R"({"crossPromoGameData": []})", 1024, true},
                      ReplyCase{"NotFound", 404, "missing", 1024, false},
                      ReplyCase{"ServerError", 500, "oops", 1024, false},
                      ReplyCase{"LargerThanAllowed", 200, std::string(2048, 'x'), 1024, false},
                      ReplyCase{"ExactlyAllowed", 200, std::string(1024, 'x'), 1024, true}),
    [](const auto& p) { return p.param.name; });

TEST(CrossPromoOverHttp, AReplyAfterThePanelClosedIsDropped) {
    Harness h;
    LocalHttpServer server;
    // Keeps the answer back at the server, so the request is certain to be unfinished when the
    // downloader goes away.
    server.Hold("/CrossPromo/list.txt");
    server.Reply("/CrossPromo/list.txt", 200, "late");
    platform::HttpClient client;
    bool called = false;
    {
        auto downloader = std::make_unique<HttpCrossPromoDownloader>(client);
        downloader->Get(server.base() + "/CrossPromo/list.txt", 1024,
                        [&called](Response) { called = true; });
        // Gets the request under way before the scope ends and destroys the downloader.
        h.StepFrames(3);
    }
    server.Release();
    // Waits until the client has finished with the released request; checking earlier would prove
    // nothing about a late callback.
    for (int frame = 0; frame < 100000 && client.running() > 0; ++frame) {
        h.StepFrames(1);
    }
    h.StepFrames(3);
    EXPECT_FALSE(called);
}

// The refusal arrives through the same callback as any other failure, with a reason, so callers
// need no second way of handling errors.
TEST(CrossPromoOverHttp, AnAddressTheClientRefusesFailsWithItsReason) {
    Harness h;
    platform::HttpClient client;
    HttpCrossPromoDownloader downloader(client);
    std::optional<Response> reply;
    downloader.Get("http://games.example/list.txt", 1024, [&reply](Response r) { reply = r; });
    h.StepFrames(2);
    ASSERT_TRUE(reply.has_value());
    EXPECT_FALSE(reply->ok);
    EXPECT_FALSE(reply->error.empty());
}

}  // namespace
