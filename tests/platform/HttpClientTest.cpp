/*
 * Exercises the HTTP client first through its static helpers, which need neither a frame nor a
 * server, and then through whole requests against a server run inside the test. Send hands back a
 * shared response that the client fills in while frames are stepped, so the request tests create a
 * Harness and step until IsDone before they read the result. Two kinds of failure are kept apart:
 * an answer with a bad status leaves the error text empty, while a refused address, a time-out or
 * a dead server sets it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/HttpClient.h"
#include "support/Harness.h"
#include "support/LocalHttpServer.h"

namespace {

using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResponse;
using testing_support::Harness;
using testing_support::LocalHttpServer;

// Steps frames until the request has ended; every request ends by its own time-out.
void WaitFor(Harness& h, HttpClient& client, const std::shared_ptr<const HttpResponse>& response) {
    // The loop has no limit of its own: it relies on the request's time-out, so a request that
    // never ended would hang the test instead of failing it.
    while (!client.IsDone(response)) {
        h.StepFrames(1);
    }
}

// The name becomes the last part of the generated test's name, so it must be unique within the
// list and hold only letters, digits or underscores.
struct UrlCase {
    std::string name;
    std::string url;
    bool allowed;
};

class HttpClientUrls : public ::testing::TestWithParam<UrlCase> {};

TEST_P(HttpClientUrls, OnlyHttpsOrThisMachine) {
    EXPECT_EQ(HttpClient::IsAllowedUrl(GetParam().url), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, HttpClientUrls,
    ::testing::Values(UrlCase{"Https", "https://bugs.example/report", true},
                      UrlCase{"HttpsUpperCase", "HTTPS://bugs.example/", true},
                      UrlCase{"HttpElsewhere", "http://bugs.example/report", false},
                      UrlCase{"HttpLoopback", "http://127.0.0.1:8080/x", true},
                      UrlCase{"HttpLocalhost", "http://localhost/x", true},
                      UrlCase{"HttpLoopbackV6", "http://[::1]:9000/", true},
                      UrlCase{"HttpLoopbackLookalike", "http://127.0.0.1.evil.example/", false},
                      UrlCase{"HttpUserInfoTrick", "http://localhost@evil.example/", false},
                      UrlCase{"FileScheme", "file:///etc/passwd", false},
                      UrlCase{"HttpsWithoutHost", "https://", false}, UrlCase{"Empty", "", false}),
    [](const auto& p) { return p.param.name; });

TEST(HttpClient, FormBodyEncodesEveryFieldSoNoValueBreaksTheForm) {
    // The & and = inside the value become %26 and %3D, so they can't be taken for separators. A
    // space is %20, not +, and é is escaped as its two UTF-8 bytes, C3 and A9. Fields keep the
    // order they are given in.
    EXPECT_EQ(HttpClient::FormBody({{"action", "report"}, {"text", "a&b=c d\n\u00e9"}}),
              "action=report&text=a%26b%3Dc%20d%0A%C3%A9");
    EXPECT_EQ(HttpClient::FormBody({}), "");
}

// No frame is stepped here: the response must already be done when Send returns, and the refused
// request must not count as running.
TEST(HttpClient, ARefusedAddressEndsAtOnceWithItsError) {
    Harness h;
    HttpClient client;
    HttpRequest request;
    request.url = "http://bugs.example/report";
    const auto response = client.Send(request);
    EXPECT_TRUE(response->done);
    EXPECT_FALSE(response->succeeded());
    EXPECT_FALSE(response->error.empty());
    EXPECT_EQ(client.running(), 0u);
}

struct ReplyCase {
    std::string name;
    int status;
    bool succeeded;
};

class HttpClientReplies : public ::testing::TestWithParam<ReplyCase> {};

// A 404 or 500 is still a complete answer, so the error stays empty and only succeeded() turns
// false. The 302 row shows that a redirect is reported with its own status and counts as no
// success.
TEST_P(HttpClientReplies, SucceedOnlyWithA2xxStatus) {
    Harness h;
    LocalHttpServer server;
    server.Reply("/answer", GetParam().status, "the body");
    HttpClient client;
    HttpRequest request;
    request.url = server.base() + "/answer";
    const auto response = client.Send(request);
    WaitFor(h, client, response);
    EXPECT_EQ(response->status, GetParam().status);
    EXPECT_TRUE(response->error.empty()) << response->error;
    EXPECT_EQ(response->succeeded(), GetParam().succeeded);
    EXPECT_EQ(client.running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Statuses, HttpClientReplies,
                         ::testing::Values(ReplyCase{"Ok", 200, true},
                                           ReplyCase{"NoContent", 204, true},
                                           ReplyCase{"Redirect", 302, false},
                                           ReplyCase{"NotFound", 404, false},
                                           ReplyCase{"ServerError", 500, false}),
                         [](const auto& p) { return p.param.name; });

TEST(HttpClient, PostsAnOrdinaryFormWithItsHeaders) {
    Harness h;
    LocalHttpServer server;
    server.Reply("/form", 200, "RESULT_OK");
    HttpClient client;
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = server.base() + "/form";
    // The % and & in the note must come back unchanged after the client's encoding and the
    // server's decoding.
    request.form = {{"action", "report"}, {"note", "50% & more"}};
    request.headers = {{"User-Agent", "TarnwickTest/1"}};
    const auto response = client.Send(request);
    WaitFor(h, client, response);
    ASSERT_TRUE(response->succeeded()) << response->error;
    EXPECT_EQ(response->body, "RESULT_OK");
    const auto received = server.received();
    // Stops the test here if the count is wrong, since the lines below index the first element.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].userAgent, "TarnwickTest/1");
    // rfind with position 0 tests for a prefix, so a parameter such as a charset may follow the
    // type.
    EXPECT_EQ(received[0].contentType.rfind("application/x-www-form-urlencoded", 0), 0u);
    EXPECT_EQ(received[0].form.at("action"), "report");
    EXPECT_EQ(received[0].form.at("note"), "50% & more");
}

TEST(HttpClient, ARequestThatGetsNoAnswerEndsAtItsTimeOutAsAFailure) {
    Harness h;
    LocalHttpServer server;
    // The path is held before the request goes out and released only after the checks, so the
    // answer can't arrive ahead of the 0.2 second time-out.
    server.Hold("/slow");
    server.Reply("/slow", 200, "late");
    HttpClient client;
    HttpRequest request;
    request.url = server.base() + "/slow";
    request.timeoutSeconds = 0.2;
    const auto response = client.Send(request);
    WaitFor(h, client, response);
    EXPECT_FALSE(response->succeeded());
    EXPECT_FALSE(response->error.empty());
    server.Release();
}

TEST(HttpClient, AnUnreachableServerIsATransportError) {
    Harness h;
    // The address is copied out of a server that is destroyed at the end of the inner block, which
    // gives a well-formed address where nothing should answer any more.
    std::string closed;
    {
        LocalHttpServer gone;
        closed = gone.base();
    }
    HttpClient client;
    HttpRequest request;
    request.url = closed + "/nothing";
    const auto response = client.Send(request);
    WaitFor(h, client, response);
    EXPECT_FALSE(response->succeeded());
    EXPECT_FALSE(response->error.empty());
    // Zero means that no HTTP status was ever received, unlike an error status sent by a server.
    EXPECT_EQ(response->status, 0);
}

TEST(HttpClient, RequestsRunSideBySideAndAreMovedOnOncePerFrame) {
    Harness h;
    LocalHttpServer server;
    server.Reply("/a", 200, "A");
    server.Reply("/b", 200, "B");
    HttpClient client;
    HttpRequest a;
    a.url = server.base() + "/a";
    HttpRequest b;
    b.url = server.base() + "/b";
    const auto first = client.Send(a);
    const auto second = client.Send(b);
    // Both requests count as running before any frame has passed, so the second is not held back
    // until the first ends. The loop below then moves both on with the same frames.
    EXPECT_EQ(client.running(), 2u);
    while (!client.IsDone(first) || !client.IsDone(second)) {
        h.StepFrames(1);
    }
    EXPECT_EQ(first->body, "A");
    EXPECT_EQ(second->body, "B");
}

}  // namespace
