// The engine's pause and resume: how the platform's reports reach the listeners.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ApplicationPause.h"
#include "support/Harness.h"

namespace {

using platform::ApplicationPause;

class ApplicationPauseEvents : public ::testing::Test {
protected:
    void SetUp() override {
        id = ApplicationPause::Subscribe([this](bool paused) { heard.push_back(paused); });
    }
    void TearDown() override { ApplicationPause::Unsubscribe(id); }

    testing_support::Harness h;
    int id = 0;
    std::vector<bool> heard;
};

TEST_F(ApplicationPauseEvents, ReachListenersOnTheNextFrameOncePerRealChange) {
    ApplicationPause::Inject(true);
    EXPECT_TRUE(heard.empty()) << "nothing is told between frames";
    h.StepFrames(1);
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_TRUE(ApplicationPause::paused());

    // Minimised twice, then restored, restored again and minimised within one frame.
    ApplicationPause::Inject(true);
    ApplicationPause::Inject(false);
    ApplicationPause::Inject(false);
    ApplicationPause::Inject(true);
    h.StepFrames(1);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    h.StepFrames(3);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(ApplicationPauseEvents, AListenerUnsubscribedDuringTheCallIsNotCalled) {
    int later = 0;
    int laterId = 0;
    const int first =
        ApplicationPause::Subscribe([&laterId](bool) { ApplicationPause::Unsubscribe(laterId); });
    laterId = ApplicationPause::Subscribe([&later](bool) { ++later; });
    ApplicationPause::Inject(true);
    h.StepFrames(1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(heard, std::vector<bool>{true}) << "the others are still told";
    ApplicationPause::Unsubscribe(first);
}

}  // namespace
