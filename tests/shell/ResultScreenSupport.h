/*
 * Replaces the services a finished run calls, namely scores, achievements, cloud save, weekly
 * upload, sharing and image download, with fakes that write into one shared record. A test creates
 * an InstalledFakes, sets the network's answers through its pointer, runs the end of a run and
 * then reads the record. Most fakes answer on the spot, but the image client makes its caller poll
 * for a few frames.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/RunEndHooks.h"
#include "platform/ShareSheet.h"
#include "shell/ShareImageClient.h"

// Fakes of what the end of a run reaches beyond the device, installed for one test and
// recording every call.
namespace result_support {

// The lists keep the order of the calls and their duplicates, so a test can check both sequence
// and number.
struct Calls {
    struct Submission {
        std::int32_t score = 0;
        std::string json;
        LeaderBoardType board = LeaderBoardType::highscoreOverall;
    };
    std::vector<Submission> submissions;
    std::vector<AchievementRunValues> achievementChecks;
    int cloudChecks = 0;
    std::vector<std::int32_t> weeklyUploads;
    struct Shared {
        std::string text;
        std::vector<std::uint8_t> image;
        std::string extension;
    };
    std::vector<Shared> shares;
    std::vector<std::string> imageRequests;

    // Two submissions to the same board give two entries, so a score sent twice shows up.
    std::vector<LeaderBoardType> Boards() const {
        std::vector<LeaderBoardType> boards;
        for (const Submission& s : submissions) {
            boards.push_back(s.board);
        }
        return boards;
    }
};

class FakeServices : public RunEndGameServices {
public:
    explicit FakeServices(Calls& c) : calls(c) {}
    // The unnamed last flag is not recorded, so a test cannot check it here.
    void SubmitScore(std::int32_t score, const std::string& json, LeaderBoardType board,
                     bool) override {
        calls.submissions.push_back({score, json, board});
    }
    void CheckCharacterAchievements(const AchievementRunValues& values) override {
        calls.achievementChecks.push_back(values);
    }
    void SaveCurrentSaveWithProgressCheck() override { ++calls.cloudChecks; }

private:
    // Refers to a record owned elsewhere, which has to outlive the fake.
    Calls& calls;
};

class FakeWeekly : public WeeklyScoreUpload {
public:
    explicit FakeWeekly(Calls& c) : calls(c) {}
    void UpdateWeeklyWendlLeaderboard(std::int32_t totalScore) override {
        calls.weeklyUploads.push_back(totalScore);
    }

private:
    Calls& calls;
};

class FakeSheet : public platform::ShareSheet {
public:
    explicit FakeSheet(Calls& c) : calls(c) {}
    void Share(const std::string& text, const std::vector<std::uint8_t>& image,
               std::string_view extension, std::function<void(bool)> onComplete) override {
        // Recorded before the callback runs, so code reached from the callback already finds the
        // share in the list.
        calls.shares.push_back({text, image, std::string(extension)});
        if (onComplete) {
            // Success is reported inside Share itself, before it returns. An empty callback is
            // skipped, as calling it would throw.
            onComplete(true);
        }
    }

private:
    Calls& calls;
};

// A network that answers after a few frames with what the test set.
class FakeImageClient : public ShareImageClient {
public:
    explicit FakeImageClient(Calls& c) : calls(c) {}

    bool connected = true;
    bool succeeds = true;
    std::vector<std::uint8_t> body;
    // Copied into a counter when a probe or request starts, so a later change affects only the
    // next one.
    int framesToAnswer = 3;

    void CheckInternetConnection() override { probeFrames = framesToAnswer; }
    bool checkingInternetConnection() const override { return Tick(probeFrames); }
    bool hasInternetConnection() const override { return connected; }
    void RequestImage(const std::string& url) override {
        calls.imageRequests.push_back(url);
        requestFrames = framesToAnswer;
    }
    // Each call uses up a frame, so a second poll within a frame brings the answer sooner. The
    // succeeds flag is read when the answer is given, not when the request starts.
    RequestState requestState() const override {
        if (Tick(requestFrames)) {
            return RequestState::Running;
        }
        return succeeds ? RequestState::Succeeded : RequestState::Failed;
    }
    std::vector<std::uint8_t> TakeImage() override { return body; }
    std::string requestError() const override { return "HTTP 500"; }

private:
    // Counts down once per poll (the caller polls once per frame).
    static bool Tick(int& frames) { return frames-- > 0; }

    Calls& calls;
    // Mutable because the polling methods are const in the interface and yet have to count.
    mutable int probeFrames = 0;
    mutable int requestFrames = 0;
};

// Installs the fakes for its lifetime and puts the defaults back afterwards.
class InstalledFakes {
public:
    InstalledFakes() {
        RunEndGameServices::Install(std::make_unique<FakeServices>(calls));
        WeeklyScoreUpload::Install(std::make_unique<FakeWeekly>(calls));
        platform::ShareSheet::Install(std::make_unique<FakeSheet>(calls));
        auto client = std::make_unique<FakeImageClient>(calls);
        // Taken before the move, which leaves client empty. The pointer is good only while this
        // fake stays installed.
        network = client.get();
        ShareImageClient::Install(std::move(client));
    }
    // The body runs before the members are destroyed, so calls still exists while the fakes that
    // refer to it are replaced.
    ~InstalledFakes() {
        RunEndGameServices::Install(nullptr);
        WeeklyScoreUpload::Install(nullptr);
        platform::ShareSheet::Install(nullptr);
        ShareImageClient::Install(nullptr);
    }
    // A copy's destructor would take the fakes away while the first object still relied on them.
    InstalledFakes(const InstalledFakes&) = delete;
    InstalledFakes& operator=(const InstalledFakes&) = delete;

    Calls calls;
    FakeImageClient* network = nullptr;
};

// The first bytes of a PNG file and a little more.
inline std::vector<std::uint8_t> PngBytes() {
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
}

}  // namespace result_support
