/*
 * Tests the panel that advertises other games, first its rules and then the panel itself. The rule
 * tests give addresses, list bodies and icon bytes straight to the cross_promo functions. For the
 * panel, a factory replaces the downloader with one that files each request in a FakeServer, where
 * it waits until the test answers it by address. So the test decides the order and the outcome of
 * the replies: the list comes first, and the icon requests follow from its rows. The fixture has
 * to install the factory before the launch and remove it afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Text.h"
#include "platform/Url.h"
#include "shell/BackButtonController.h"
#include "shell/CrossPromoButtonController.h"
#include "shell/CrossPromoDownloader.h"
#include "shell/CrossPromoGameInfo.h"
#include "shell/CrossPromoGameListItemController.h"
#include "shell/CrossPromoUIController.h"
#include "shell/FrontDoor.h"
#include "shell/MainController.h"
#include "shell/MenuText.h"

namespace {

using namespace front_door;
using Response = CrossPromoDownloader::Response;

// A 2 by 2 PNG.
const std::string kIcon(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00"
    "\x02\x08\x06\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\x38\x61"
    "\xa3\xf1\x1f\x84\x19\x60\x0c\x00\x4c\xfc\x08\xad\xce\x5a\xe2\xcf\x00\x00\x00\x00\x49\x45\x4e"
    "\x44\xae\x42\x60\x82",
    74);

// A PNG header claiming the given size (no pixels).
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    // The first 24 bytes of a PNG end right behind its width and height, so they are enough to
    // claim a size. The width starts at byte 16 and the height at byte 20.
    std::string bytes = kIcon.substr(0, 24);
    for (int i = 0; i < 4; ++i) {
        // PNG stores numbers with the highest byte first, so the shift falls from 24 to 0: 1025
        // becomes 0, 0, 4, 1.
        bytes[16 + static_cast<std::size_t>(i)] = static_cast<char>((width >> (24 - 8 * i)) & 0xff);
        bytes[20 + static_cast<std::size_t>(i)] =
            static_cast<char>((height >> (24 - 8 * i)) & 0xff);
    }
    return bytes;
}

// Only the first game has an iOS address, so a click on one of the others can open nothing but its
// Android address.
const std::string kThreeGames = R"({"crossPromoGameData": [
  {"gameName": "Moss Keep", "gameDesc": "A garden of traps.", "gameIconURL": "https://cdn.test/moss.png",
   "storeURLiOS": "https://apps.test/moss", "storeURLAndroid": "https://play.test/moss"},
  {"gameName": "Tide Cards", "gameDesc": "Surf the deck.", "gameIconURL": "https://cdn.test/tide.png",
   "storeURLiOS": "", "storeURLAndroid": "https://play.test/tide"},
  {"gameName": "Ember Road", "gameDesc": "Walk the ash.", "gameIconURL": "https://cdn.test/ember.png",
   "storeURLiOS": "", "storeURLAndroid": "https://play.test/ember"}]})";

// ---- the list's rules ----

struct AddressCase {
    std::string name;
    std::string address;
    bool https;
};

class OtherGamesAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(OtherGamesAddress, OnlyHttpsIsFetchedOrOpened) {
    EXPECT_EQ(cross_promo::IsHttpsAddress(GetParam().address), GetParam().https);
}

INSTANTIATE_TEST_SUITE_P(OtherGames, OtherGamesAddress,
                         ::testing::Values(AddressCase{"Https", "https://play.test/moss", true},
                                           AddressCase{"UpperCaseScheme", "HTTPS://play.test/moss",
                                                       true},
                                           AddressCase{"PlainHttp", "http://play.test/moss", false},
                                           AddressCase{"File", "file:///etc/passwd", false},
                                           AddressCase{"Javascript", "javascript:alert(1)", false},
                                           AddressCase{"SchemeOnly", "https://", false},
                                           AddressCase{"NoHost", "https:///path", false},
                                           AddressCase{"Empty", "", false}),
                         [](const auto& testCase) { return testCase.param.name; });

TEST(OtherGamesList, ReadsTheGamesInFileOrder) {
    std::string problem;
    const auto info = cross_promo::ParseGameInfo(kThreeGames, problem);
    ASSERT_TRUE(info) << problem;
    ASSERT_EQ(info->crossPromoGameData.size(), 3u);
    EXPECT_EQ(info->crossPromoGameData[0].gameName, "Moss Keep");
    EXPECT_EQ(info->crossPromoGameData[1].storeURLAndroid, "https://play.test/tide");
    EXPECT_EQ(info->crossPromoGameData[2].gameIconURL, "https://cdn.test/ember.png");
}

struct ListCase {
    std::string name;
    std::string body;
    bool readable;
    std::size_t games;
};

class OtherGamesListShape : public ::testing::TestWithParam<ListCase> {};

TEST_P(OtherGamesListShape, RefusesWhatIsNotAList) {
    std::string problem;
    const auto info = cross_promo::ParseGameInfo(GetParam().body, problem);
    ASSERT_EQ(info.has_value(), GetParam().readable) << problem;
    if (info) {
        EXPECT_EQ(info->crossPromoGameData.size(), GetParam().games);
    } else {
        // A refusal has to come with a reason, since the caller gets no list to look at.
        EXPECT_FALSE(problem.empty());
    }
}

// A missing list counts as empty, while one of the wrong type is refused as a whole; a single bad
// row only drops itself. The TooLarge body is well formed and its padding alone reaches the limit,
// so size is the one thing that can refuse it.
INSTANTIATE_TEST_SUITE_P(
    OtherGames, OtherGamesListShape,
    ::testing::Values(ListCase{"MissingKeyIsAnEmptyList", "{}", true, 0},
                      ListCase{"BrokenJson", R"({"crossPromoGameData": [{"gameName": )", false, 0},
                      ListCase{"HtmlErrorPage", "<html>502 Bad Gateway</html>", false, 0},
                      ListCase{"NotAnObject", "[1, 2, 3]", false, 0},
                      ListCase{"GamesNotAList", R"({"crossPromoGameData": "many"})", false, 0},
                      ListCase{"RowsThatAreNotRecordsAreSkipped",
                               R"({"crossPromoGameData": [7, {"gameName": "Moss Keep"}]})", true,
                               1},
                      ListCase{"TooLarge",
                               "{\"crossPromoGameData\": [], \"pad\": \"" +
                                   std::string(cross_promo::kMaxListBytes, 'x') + "\"}",
                               false, 0}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(OtherGamesList, DropsAddressesThatAreNotHttpsAndValuesThatAreNotText) {
    std::string problem;
    const auto info = cross_promo::ParseGameInfo(
        R"({"crossPromoGameData": [{"gameName": 5, "gameDesc": "ok",
            "gameIconURL": "http://cdn.test/a.png", "storeURLAndroid": "intent://open"}]})",
        problem);
    ASSERT_TRUE(info) << problem;
    // The row survives with its bad fields blanked: a number where text belongs, a plain http icon
    // and a store address with another scheme all become empty, while the good description stays.
    ASSERT_EQ(info->crossPromoGameData.size(), 1u);
    const CrossPromoGameData& game = info->crossPromoGameData[0];
    EXPECT_EQ(game.gameName, "");
    EXPECT_EQ(game.gameDesc, "ok");
    EXPECT_EQ(game.gameIconURL, "");
    EXPECT_EQ(game.storeURLAndroid, "");
}

struct IconCase {
    std::string name;
    std::string bytes;
    bool accepted;
};

class OtherGamesIcon : public ::testing::TestWithParam<IconCase> {};

TEST_P(OtherGamesIcon, BoundsBytesAndPixels) {
    EXPECT_EQ(cross_promo::IconProblem(GetParam().bytes).empty(), GetParam().accepted)
        << cross_promo::IconProblem(GetParam().bytes);
}

// The size is judged from the header alone, which is why a picture without pixels passes at 1024
// by 1024. Each side is bounded by itself: 1025 by 16 is refused in spite of its small area.
// TooManyBytes starts as the accepted icon and adds the full limit in zeros, so it is too long
// whatever the limit is.
INSTANTIATE_TEST_SUITE_P(
    OtherGames, OtherGamesIcon,
    ::testing::Values(
        IconCase{"SmallPng", kIcon, true}, IconCase{"LargestAllowed", PngHeader(1024, 1024), true},
        IconCase{"TooWide", PngHeader(1025, 16), false},
        IconCase{"HugeHeader", PngHeader(60000, 60000), false},
        IconCase{"TooManyBytes", kIcon + std::string(cross_promo::kMaxIconBytes, '\0'), false},
        IconCase{"NotAPicture", "GIF89a nonsense bytes here", false}, IconCase{"Empty", "", false}),
    [](const auto& testCase) { return testCase.param.name; });

// ---- the panel ----

// Stands in for the server: requests wait until the test answers them.
struct FakeServer {
    struct Request {
        std::string address;
        std::size_t maxBytes;
        CrossPromoDownloader::Done done;
    };
    std::vector<Request> pending;
    // Keeps each address ever asked for, while pending loses a request once it is answered.
    std::vector<std::string> asked;

    bool Answer(const std::string& address, Response response) {
        for (auto request = pending.begin(); request != pending.end(); ++request) {
            if (request->address == address) {
                // The callback is moved out and its request erased before the call, because the
                // callback may ask for more downloads. Those are appended to pending, which would
                // invalidate the iterator.
                auto done = std::move(request->done);
                pending.erase(request);
                done(std::move(response));
                return true;
            }
        }
        return false;
    }
};

class FakeDownloader : public CrossPromoDownloader {
public:
    explicit FakeDownloader(FakeServer& fakeServer) : server(fakeServer) {}
    void Get(const std::string& address, std::size_t maxBytes, Done done) override {
        server.asked.push_back(address);
        server.pending.push_back({address, maxBytes, std::move(done)});
    }

private:
    FakeServer& server;
};

Response Ok(std::string body) {
    return {true, 200, std::move(body), {}};
}

class OtherGamesPanel : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the launch, so that a downloader made from then on is the fake one.
        CrossPromoDownloader::SetFactory(
            [this] { return std::make_unique<FakeDownloader>(server); });
        LaunchToMainScreen(h);
        main = Find<MainController>();
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override {
        // Waiting callbacks are dropped while the game objects they may refer to still exist. The
        // factory is cleared because its lambda holds this fixture, which is gone before the next
        // test.
        server.pending.clear();
        CrossPromoDownloader::SetFactory({});
    }

    CrossPromoUIController* Open() {
        auto* button = Find<CrossPromoButtonController>();
        EXPECT_NE(button, nullptr);
        Click(h, button->button);
        h.StepFrames(40);
        return Find<CrossPromoUIController>();
    }
    std::string ListAddress() const {
        return CrossPromoDownloader::ServerAddress() + std::string(cross_promo::kListPath);
    }

    // Declared before the harness and so destroyed after it: the fake downloaders keep a reference
    // to the server for as long as the game lives.
    FakeServer server;
    Harness h;
    MainController* main = nullptr;
};

TEST_F(OtherGamesPanel, ListsTheGamesAndTheirIconsAsTheyArrive) {
    CrossPromoUIController* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name, "CrossPromoUI");
    ASSERT_TRUE(server.Answer(ListAddress(), Ok(kThreeGames)));
    h.StepFrames(3);
    ASSERT_EQ(panel->rows.size(), 3u);
    EXPECT_EQ(panel->rows[0]->gameNameText->text, "Moss Keep");
    EXPECT_EQ(panel->rows[2]->gameNameText->text, "Ember Road");
    EXPECT_EQ(server.pending.size(), 3u) << "one icon request per row";

    // The last row's icon is answered first, so it must find its row by request and not by order
    // of arrival. Answer runs the callback at once, so no frames are needed before the check.
    ASSERT_TRUE(server.Answer("https://cdn.test/ember.png", Ok(kIcon)));
    EXPECT_TRUE(panel->rows[2]->iconArrived);
    EXPECT_FALSE(panel->rows[0]->iconArrived);
    ASSERT_TRUE(server.Answer("https://cdn.test/moss.png", Ok(PngHeader(4096, 4096))));
    EXPECT_FALSE(panel->rows[0]->iconArrived) << "an oversized icon is refused";
    ASSERT_TRUE(server.Answer("https://cdn.test/tide.png", {false, 404, {}, "HTTP 404"}));
    EXPECT_FALSE(panel->rows[1]->iconArrived);
    EXPECT_TRUE(
        h.app().SaveScreenshot((Harness::OutputFolder() / "other-games-panel.png").string()));

    Click(h, panel->rows[1]->button);
    ASSERT_FALSE(platform::OpenedUrls().empty());
    EXPECT_EQ(platform::OpenedUrls().back(), "https://play.test/tide");
}

TEST_F(OtherGamesPanel, AFailedListShowsAnEmptyPanelWhoseLinksStillWork) {
    CrossPromoUIController* panel = Open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(server.Answer(ListAddress(), {false, 404, {}, "HTTP 404"}));
    h.StepFrames(3);
    EXPECT_TRUE(panel->rows.empty());
    // A failed download reads as an empty panel; a reply that arrives but cannot be parsed gets
    // the crosspromo.broken text in the next test.
    EXPECT_EQ(panel->statusText->text, MenuText("crosspromo.empty"));
    panel->Newsletter();
    EXPECT_EQ(platform::OpenedUrls().back(), CrossPromoDownloader::NewsletterAddress());
    panel->Discord();
    EXPECT_EQ(platform::OpenedUrls().back(), CrossPromoDownloader::CommunityAddress());
}

TEST_F(OtherGamesPanel, ABrokenListSaysSo) {
    CrossPromoUIController* panel = Open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(server.Answer(ListAddress(), Ok("{\"crossPromoGameData\": [{")));
    h.StepFrames(3);
    EXPECT_TRUE(panel->rows.empty());
    EXPECT_EQ(panel->statusText->text, MenuText("crosspromo.broken"));
}

TEST_F(OtherGamesPanel, TheScreenButtonsRestWhileItIsOpenAndTheBackKeyClosesIt) {
    CrossPromoUIController* panel = Open();
    ASSERT_NE(panel, nullptr);
    // The buttons beneath are switched off so that they cannot be used through the panel, and
    // closing it has to switch them on again.
    EXPECT_FALSE(main->libraryButton->interactable);
    PressKey(h, platform::Input::Key::Escape);
    h.StepFrames(40);
    EXPECT_EQ(Find<CrossPromoUIController>(), nullptr);
    EXPECT_TRUE(main->libraryButton->interactable);
    EXPECT_EQ(platform::SceneManager::Get().activeSceneName(), "MainScene");
}

TEST_F(OtherGamesPanel, EachOpeningFetchesTheListAgain) {
    CrossPromoUIController* panel = Open();
    ASSERT_NE(panel, nullptr);
    panel->Close();
    h.StepFrames(40);
    ASSERT_EQ(Find<CrossPromoUIController>(), nullptr);
    // Drops the first panel's unanswered request. The record in asked is kept, so the count below
    // covers both openings.
    server.pending.clear();
    ASSERT_NE(Open(), nullptr);
    int listRequests = 0;
    for (const std::string& address : server.asked) {
        listRequests += address == ListAddress() ? 1 : 0;
    }
    EXPECT_EQ(listRequests, 2);
}

// At 16:9 nothing is cut. At a ratio of 2 the head moves down by 120 and the list loses the same
// 120, so its foot stays where it was. The second argument of ListHeight lengthens the list one
// for one: 50 more gives 50 more.
TEST(OtherGamesPanelLayout, ATallScreenLowersTheHeadAndShortensTheList) {
    EXPECT_EQ(CrossPromoUIController::HeadCut(16.0f / 9), 0);
    EXPECT_EQ(CrossPromoUIController::HeadCut(2.0f), 120);
    EXPECT_EQ(CrossPromoUIController::ListHeight(16.0f / 9, 0) -
                  CrossPromoUIController::ListHeight(2.0f, 0),
              120);
    EXPECT_EQ(
        CrossPromoUIController::ListHeight(2.0f, 50) - CrossPromoUIController::ListHeight(2.0f, 0),
        50);
}

}  // namespace
