/*
 * Plays animations on a small recorded figure and checks the resulting poses, the order of
 * callbacks and the drawn pixels. The track tests drive an AnimationState by hand: Player advances
 * it in fixed steps, then applies it to a Skeleton whose bones the tests read. The last two tests
 * put SkeletonAnimation objects in a scene under a Harness, where stepping frames moves time on
 * and a render gives pixels to read. All of them share the same figure data, so their expected
 * numbers come from its one-second ramps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "support/Harness.h"

namespace {

using platform::AnimationState;
using platform::Skeleton;
using platform::SkeletonData;
using platform::Timeline;
using platform::TrackEntry;
using testing_support::Harness;

// A figure of two bones, a body and a head, with animations that each move one property from
// 0 to 10 over one second.
std::shared_ptr<SkeletonData> RecordingFigure() {
    auto figure = std::make_shared<SkeletonData>();
    figure->name = "Recorder";
    // The head rests at y = 1 under bone 0, and animated values are offsets from the rest pose.
    // Expected heights are therefore 1 plus the ramp value, such as 1 + 5 halfway through.
    figure->bones = {{"root", -1, {0, 0}, 0, {1, 1}}, {"head", 0, {0, 1}, 0, {1, 1}}};
    platform::SlotData body;
    body.name = "body";
    body.bone = 0;
    body.size = {1, 1};
    body.color = {1, 0, 0, 1};
    figure->slots.push_back(body);
    // The target is an index into the bones above: 1 for the head, 0 for the root.
    auto add = [&](const std::string& name, Timeline::Property property, int target,
                   std::vector<platform::AnimationEvent> events = {}) {
        platform::SkeletonAnimationData animation;
        animation.name = name;
        animation.duration = 1;
        // Two keys of time and value, read linearly in between: 0.5 s gives 5 and 0.4 s gives 4.
        animation.timelines.push_back({property, target, {{0, 0}, {1, 10}}});
        animation.events = std::move(events);
        figure->animations[name] = animation;
    };
    // Only this animation has events. Their times fall between the tenths of a second that Player
    // steps by, so an event must fire when a step passes over it, not when a step lands on it.
    add("headUp", Timeline::Property::y, 1, {{0.25f, "step"}, {0.75f, "stomp"}});
    add("headHigh", Timeline::Property::y, 1);
    add("turn", Timeline::Property::rotate, 0);
    return figure;
}

// The data is declared first because the state and the skeleton are both built from it. The
// callbacks capture this, so a Player has to stay where it was made and must not be copied or
// moved.
struct Player {
    std::shared_ptr<SkeletonData> data = RecordingFigure();
    AnimationState state{data};
    Skeleton skeleton{data};
    std::vector<std::string> heard;

    Player() {
        state.onEvent = [this](TrackEntry& entry, const platform::AnimationEvent& event) {
            heard.push_back(std::string(entry.animationName()) + ":" + event.name);
        };
        state.onComplete = [this](TrackEntry& entry) {
            heard.push_back(std::string(entry.animationName()) + ":complete");
        };
    }
    // Steps of a tenth of a second, as frames would.
    void Play(float seconds) {
        // The small tolerance absorbs the rounding of repeated 0.1f additions. Without it a sum
        // just short of the goal would add one step too many and shift every expected pose.
        for (float done = 0; done < seconds - 1e-4f; done += 0.1f) {
            state.Update(0.1f);
        }
        // Applied once after all the updates, so the skeleton shows the final time alone, while
        // events from the steps in between have still been heard.
        state.Apply(skeleton);
    }
    float headY() const { return skeleton.bones[1].position.y; }
};

TEST(SkeletonTracks, AOnceEntryCompletesOnceAndHoldsItsLastPose) {
    Player p;
    TrackEntry* entry = p.state.SetAnimation(0, "headUp", false);
    ASSERT_NE(entry, nullptr);
    p.Play(0.5f);
    EXPECT_NEAR(p.headY(), 1 + 5, 1e-3f) << "rest height plus the animated offset";
    EXPECT_FALSE(entry->IsComplete());
    // Brings the total to 2.5 s, well past the one-second duration, so a second completion or a
    // repeated event would show up in what was heard.
    p.Play(2);
    EXPECT_TRUE(p.state.GetCurrent(0)->IsComplete());
    EXPECT_NEAR(p.headY(), 11, 1e-3f);
    EXPECT_EQ(p.heard,
              (std::vector<std::string>{"headUp:step", "headUp:stomp", "headUp:complete"}));
}

TEST(SkeletonTracks, ALoopingEntryFiresItsEventsAndCompletionEveryLoop) {
    Player p;
    p.state.SetAnimation(0, "headUp", true);
    // Two whole loops and half of a third: the third step comes at 2.25 s, while the third stomp
    // would need 2.75 s.
    p.Play(2.5f);
    EXPECT_EQ(p.heard, (std::vector<std::string>{"headUp:step", "headUp:stomp", "headUp:complete",
                                                 "headUp:step", "headUp:stomp", "headUp:complete",
                                                 "headUp:step"}));
    EXPECT_NEAR(p.headY(), 1 + 5, 1e-3f) << "halfway through the third loop";
}

TEST(SkeletonTracks, AHigherTrackWinsWhereBothMoveTheSameProperty) {
    Player p;
    // Track 1 is set before track 0 on purpose: the winner must follow from the track number and
    // not from the order of the calls.
    p.state.SetAnimation(1, "headHigh", true);
    p.state.SetAnimation(0, "headUp", true);
    p.state.SetAnimation(2, "turn", true);
    // The state's scale multiplies each entry's own. Track 0 gets 0.2 x 0.5 = 0.1 s, an offset of
    // 1, so a head at height 2 instead of 5 would mean that the lower track had won.
    p.state.timeScale = 0.5f;
    p.state.GetCurrent(1)->timeScale = 4;
    p.Play(0.2f);
    // Track 1 plays at 0.5 x 4 = 2: 0.4 s in; the turn on track 2 at half speed: 0.1 s.
    EXPECT_NEAR(p.headY(), 1 + 4, 1e-3f);
    EXPECT_NEAR(p.skeleton.bones[0].rotation, 1, 1e-3f);
}

TEST(SkeletonTracks, TheEmptyAnimationBlendsBackToTheRestPoseOverItsMix) {
    Player p;
    bool ended = false;
    TrackEntry* up = p.state.SetAnimation(0, "headUp", false);
    up->onEnd = [&](TrackEntry&) { ended = true; };
    p.Play(1);
    ASSERT_NEAR(p.headY(), 11, 1e-3f);
    // The finished entry still holds its offset of 10 and is mixed out over 0.4 s. After 0.2 s
    // half of it, 5, remains.
    p.state.SetEmptyAnimation(0, 0.4f);
    p.Play(0.2f);
    EXPECT_NEAR(p.headY(), 1 + 5, 1e-3f) << "half the mix: half the offset";
    EXPECT_FALSE(ended);
    // Half a second of mixing in total, past the 0.4 s, so the old entry has no weight left and
    // its end callback has run.
    p.Play(0.3f);
    EXPECT_NEAR(p.headY(), 1, 1e-3f);
    EXPECT_TRUE(ended) << "the old entry ends once the mix is over";
    EXPECT_TRUE(p.state.GetCurrent(0)->IsComplete()) << "the empty entry completes at once";
}

TEST(SkeletonTracks, AnEndTimeOfZeroEndsTheEntryOnTheNextUpdate) {
    Player p;
    std::vector<std::string> ends;
    for (int track = 0; track < 3; ++track) {
        TrackEntry* entry = p.state.SetAnimation(track, track == 2 ? "turn" : "headUp", true);
        // The track number is captured by value because the loop variable changes and is gone by
        // the time the callback runs. The list of ends outlives the loop and is captured by
        // reference.
        entry->onEnd = [&, track](TrackEntry&) { ends.push_back(std::to_string(track)); };
    }
    p.Play(0.3f);
    for (int track = 0; track < p.state.trackCount(); ++track) {
        // The entries have already played 0.3 s, so an end of 0 lies behind them, but they stay
        // current until the state updates again.
        p.state.GetCurrent(track)->trackEnd = 0;
    }
    // A single step is enough to end all three entries, and they end in ascending track order.
    p.Play(0.1f);
    EXPECT_EQ(ends, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(p.state.GetCurrent(0), nullptr);
    EXPECT_NEAR(p.headY(), 1, 1e-3f) << "a cleared figure stands at rest";
}

TEST(SkeletonTracks, AQueuedEntryStartsOnceTheOneBeforeHasPlayedAndClearDropsIt) {
    Player p;
    p.state.SetAnimation(0, "headUp", false);
    // The delay counts from the end of the entry before: 1 s of headUp plus 0.5 s puts the start
    // at 1.5 s. Hence headUp is still current at 1.2 s and turn is current at 1.7 s.
    p.state.AddAnimation(0, "turn", true, 0.5f);
    p.Play(1.2f);
    EXPECT_EQ(std::string(p.state.GetCurrent(0)->animationName()), "headUp");
    p.Play(0.5f);
    EXPECT_EQ(std::string(p.state.GetCurrent(0)->animationName()), "turn");

    // Queued behind the looping turn and then cleared along with it. Playing on for 2 s shows that
    // the queued entry does not start later.
    p.state.AddAnimation(0, "headHigh", false, 0);
    p.state.ClearTrack(0);
    p.Play(2);
    EXPECT_EQ(p.state.GetCurrent(0), nullptr) << "nothing queued survives a clear";
    EXPECT_EQ(p.state.SetAnimation(0, "noSuchAnimation", true), nullptr);
}

// The figure draws at its own sorting order, tinted as a whole.
TEST(SkeletonFigure, DrawsItsPartsTintedAtItsSortingOrder) {
    Harness h;
    h.LoadScene(testing_support::kEmptyScene);
    platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
    auto* figure = root.CreateChild<platform::SkeletonAnimation>("Recorder", RecordingFigure());
    // The tint multiplies the slot's own red: 1 x 0.5 is about 128 of 255 in the pixel.
    figure->SetColor({0.5f, 0.5f, 0.5f, 1});
    figure->sortingOrder = 5;
    figure->SetPosition({1, 0, 0});
    auto* cover = root.CreateChild<platform::Sprite>("cover");
    cover->size = {0.2f, 0.2f};
    cover->SetColor({0, 0, 1, 1});
    // At 1.3 with a width of 0.2 the sprite lies within the figure's unit square around x = 1 but
    // clear of its middle. One pixel can thus test the tint and another the order.
    cover->SetPosition({1.3f, 0, 0});
    cover->sortingOrder = 4;
    h.StepFrames(1);
    h.app().RenderNow();
    const platform::Renderer& frame = *h.app().GetRenderer();
    const platform::Vector2 middle = h.app().camera().WorldToScreen({1, 0, 0});
    const platform::Vector2 covered = h.app().camera().WorldToScreen({1.3f, 0, 0});
    const platform::Pixel red =
        frame.ReadPixel(static_cast<int>(middle.x), static_cast<int>(middle.y));
    EXPECT_NEAR(red.r, 128, 2);
    EXPECT_EQ(red.b, 0);
    EXPECT_EQ(frame.ReadPixel(static_cast<int>(covered.x), static_cast<int>(covered.y)).b, 0)
        << "the sprite below the figure's order is hidden";
    // Rendered again without stepping a frame, so a changed order has to take effect at the next
    // draw.
    cover->sortingOrder = 6;
    h.app().RenderNow();
    EXPECT_GT(frame.ReadPixel(static_cast<int>(covered.x), static_cast<int>(covered.y)).b, 200);
}

// The figure poses itself only when looked at; what it shows is the pose of its last frame,
// whether it was looked at in between or not, and a change of its tracks shows from the next
// frame on.
TEST(SkeletonFigure, ShowsThePoseOfItsLastFrameWhenLookedAtLate) {
    Harness h;
    h.LoadScene(testing_support::kEmptyScene);
    platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
    auto* watched = root.CreateChild<platform::SkeletonAnimation>("Recorder", RecordingFigure());
    auto* unwatched = root.CreateChild<platform::SkeletonAnimation>("Recorder", RecordingFigure());
    watched->state().SetAnimation(0, "headUp", false);
    unwatched->state().SetAnimation(0, "headUp", false);
    h.StepFrames(1);
    // Both figures live through the same frames, but only one is read in each of them. The other
    // has to catch up in one go when it is first read below.
    for (int frame = 0; frame < 20; ++frame) {
        h.StepFrames(1);
        (void)watched->SlotWorldPosition("body");
        (void)watched->skeleton().bones[1].position.y;
    }
    const float shown = watched->skeleton().bones[1].position.y;
    EXPECT_GT(shown, 1);
    EXPECT_FLOAT_EQ(unwatched->skeleton().bones[1].position.y, shown);
    // Changed after the frame: the pose stays that frame's until the next one.
    watched->state().SetAnimation(0, "turn", false);
    EXPECT_FLOAT_EQ(watched->skeleton().bones[1].position.y, shown);
    h.StepFrames(1);
    // The new animation leaves the head's height alone, so the head falls back to its rest height
    // of 1.
    EXPECT_FLOAT_EQ(watched->skeleton().bones[1].position.y, 1);
}

}  // namespace
