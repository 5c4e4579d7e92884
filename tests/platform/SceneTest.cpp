/*
 * Builds small object trees under the scene root, steps a Harness frame by frame and checks which
 * hooks ran, in what order and on which frame. Probe objects write their hooks into the fixture's
 * log, so a test clears the log first when setup noise would hide what it looks at. The later
 * tests remove, move or deactivate objects from inside hooks and resumed routines, and count
 * OnDestroy calls to show that the walk over the tree neither skips nor repeats an object. Calls
 * made between two steps carry the number of the last finished frame.
 */
#include <gtest/gtest.h>

#include "platform/SceneManager.h"
#include "platform/SingleInstance.h"
#include "platform/Time.h"
#include "support/Harness.h"

using namespace platform;
using testing_support::Harness;

namespace {

// Records every hook it receives, with the frame it came on.
struct Probe : SceneObject {
    explicit Probe(std::vector<std::string>* hookLog, std::string label = "probe")
        : SceneObject(label), log(hookLog) {}
    std::vector<std::string>* log;
    // An entry reads name, hook, then frame, as in "probe.Awake@0". The frame is 0 until the first
    // step, so whatever a test does before stepping is stamped 0.
    void Note(const std::string& hook) {
        log->push_back(name + "." + hook + "@" + std::to_string(Time::frameCount()));
    }
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Keeps the outcome of its claim in registered, so a test can tell the object that won the
// instance from one that was turned away during its own Awake.
struct Manager : SceneObject, SingleInstance<Manager> {
    using SceneObject::SceneObject;
    bool registered = false;
    void Awake() override { registered = ClaimInstance(this); }
};

class SceneTest : public ::testing::Test {
protected:
    std::vector<std::string> log;  // outlives the harness, whose teardown still notifies
    Harness harness;
    SceneObject& root() { return SceneManager::Get().sceneRoot(); }
};

constexpr float kTolerance = 1e-4f;

// Compares by component within a tolerance, because composing rotations leaves small rounding
// errors that an exact comparison would reject.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

}  // namespace

TEST_F(SceneTest, HooksComeInOrderAndOnlyWhileActive) {
    // Awake runs inside CreateChild, while Start waits for the first frame and comes just before
    // that frame's Update. Frame 3 passes with the probe inactive and leaves no entry. Switching
    // it back on logs OnEnable at once, but Start does not run a second time.
    auto* probe = root().CreateChild<Probe>(&log);
    harness.StepFrames(2);
    probe->SetActive(false);
    harness.StepFrames(1);
    probe->SetActive(true);
    harness.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"probe.Awake@0", "probe.Start@1", "probe.Update@1",
                                             "probe.Update@2", "probe.OnDisable@2",
                                             "probe.OnEnable@3", "probe.Update@4"}));
}

TEST_F(SceneTest, ObjectCreatedDuringAnUpdateStartsOnTheNextFrame) {
    struct Spawner : SceneObject {
        std::vector<std::string>* log = nullptr;
        bool done = false;
        void Update() override {
            if (!done) {
                done = true;
                CreateChild<Probe>(log, "late");
            }
        }
    };
    auto* spawner = root().CreateChild<Spawner>();
    // Must be set before the first step, because Update hands this pointer to the new Probe, whose
    // Awake writes through it immediately.
    spawner->log = &log;
    harness.StepFrames(2);
    // The late object is made while frame 1 is updating: its Awake runs on the spot, but it is not
    // taken into that frame's round, so Start and the first Update both fall on frame 2.
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake@1", "late.Start@2", "late.Update@2"}));
}

// The App leaves out objects whose Update is the empty one: they still start, once, and what
// lies under them still updates.
TEST_F(SceneTest, AnObjectWithoutAnUpdateOfItsOwnStartsOnceAndItsChildrenStillUpdate) {
    struct Starter : SceneObject {
        int starts = 0;
        void Start() override { ++starts; }
    };
    auto* plain = root().CreateChild<Starter>();
    auto* below = plain->CreateChild<Probe>(&log, "below");
    harness.StepFrames(3);
    EXPECT_EQ(plain->starts, 1);
    EXPECT_TRUE(plain->updatesNothing());
    EXPECT_FALSE(below->updatesNothing());
    // A change of the trees collects the objects again; the child keeps updating.
    plain->SetActive(false);
    // Off and on again between two frames gives OnDisable and OnEnable the same stamp, 3, and must
    // not count as a new start.
    plain->SetActive(true);
    harness.StepFrames(1);
    EXPECT_EQ(plain->starts, 1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"below.Awake@0", "below.Start@1", "below.Update@1",
                                        "below.Update@2", "below.Update@3", "below.OnDisable@3",
                                        "below.OnEnable@3", "below.Update@4"}));
}

TEST_F(SceneTest, DestroyWaitsForTheEndOfTheFrameAndTakesTheSubtree) {
    auto* parent = root().CreateChild<Probe>(&log, "parent");
    parent->CreateChild<Probe>(&log, "child");
    harness.StepFrames(1);
    log.clear();
    // The reference can still be asked after the object is freed, when the plain pointer parent
    // may no longer be used.
    ObjectRef<Probe> ref = parent;
    Destroy(parent);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_FALSE(parent->activeInHierarchy());
    harness.StepFrames(1);
    EXPECT_FALSE(ref);
    // Destroy makes the parent inactive at once, so neither object updates in frame 2. The hooks
    // run at the end of that frame, parent before child, and no OnDisable is logged for this path.
    EXPECT_EQ(log, (std::vector<std::string>{"parent.OnDestroy@2", "child.OnDestroy@2"}));
    EXPECT_TRUE(root().children().empty());
}

TEST_F(SceneTest, ObjectRefOfADestroyedObjectStaysNullWhenItsSlotIsReused) {
    auto* first = root().CreateChild<SceneObject>("first");
    ObjectRef<> ref = first;
    DestroyImmediate(first);
    auto* second = root().CreateChild<SceneObject>("second");  // takes the freed slot
    EXPECT_EQ(ref.Get(), nullptr);
    ObjectRef<> secondRef = second;
    // Invalidate empties existing references even though the object itself has not been destroyed
    // and still hangs under the root.
    second->Invalidate();
    EXPECT_EQ(secondRef.Get(), nullptr);
}

TEST_F(SceneTest, LoadingASceneTakesTwoFramesAndKeepsOnlyPersistentObjects) {
    SceneManager& scenes = SceneManager::Get();
    scenes.Register("A",
                    [this](SceneObject& sceneRoot) { sceneRoot.CreateChild<Probe>(&log, "inA"); });
    scenes.Register("B",
                    [this](SceneObject& sceneRoot) { sceneRoot.CreateChild<Probe>(&log, "inB"); });
    harness.LoadScene("A");
    auto* kept = root().CreateChild<Probe>(&log, "kept");
    // Moves the object out of the scene's tree to the persistent root, which the last check
    // confirms. Left under the scene root, it would go with scene A.
    scenes.DontDestroyOnLoad(kept);
    harness.StepFrames(1);
    log.clear();

    auto load = scenes.LoadSceneAsync("B");
    // The first frame after the request still belongs to scene A; the switch is finished only by
    // the end of the second.
    harness.StepFrames(1);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(scenes.activeSceneName(), "A");
    harness.StepFrames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(scenes.activeSceneName(), "B");
    // The log also holds updates and the new scene's hooks, so the entry is searched for. Its
    // frame is read from Time, which keeps the check independent of how many frames the first load
    // took.
    EXPECT_NE(
        std::find(log.begin(), log.end(), "inA.OnDestroy@" + std::to_string(Time::frameCount())),
        log.end());
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(),
                      [](const std::string& line) { return line.starts_with("kept.OnDestroy"); }),
        0);
    EXPECT_EQ(kept->parent(), &scenes.persistentRoot());
}

TEST_F(SceneTest, UnknownSceneFailsAtOnceAndLogsAnError) {
    // Has to exist before the load is requested, since the error is logged inside that call. The
    // returned handle is already finished and marked failed without a frame being stepped.
    testing_support::LogCapture capture;
    auto load = SceneManager::Get().LoadSceneAsync("NoSuchScene");
    EXPECT_TRUE(load->isDone);
    EXPECT_TRUE(load->failed);
    EXPECT_EQ(capture.Count(Log::Level::Error), 1);
}

TEST_F(SceneTest, WorldTransformComposesParentScaleRotationAndPosition) {
    auto* parent = root().CreateChild<SceneObject>();
    parent->localPosition = {10, 0, 0};
    parent->localScale = {2, 2, 1};
    parent->localRotation = 90;
    auto* child = parent->CreateChild<SceneObject>();
    child->localPosition = {1, 0, 0};
    // Scale comes first, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2) and shifts by 10 to (10, 2).
    ExpectNear(child->position(), {10, 2, 0});
    EXPECT_FLOAT_EQ(child->lossyScale().x, 2);
    // The setter runs the same chain backwards: (0, 0) less the parent's position is (-10, 0),
    // turned back by 90 degrees it is (0, 10), and halved it is (0, 5).
    child->SetPosition({0, 0, 0});
    ExpectNear(child->position(), {0, 0, 0});
    ExpectNear(child->localPosition, {0, 5, 0});
}

TEST_F(SceneTest, SetParentKeepsTheWorldPositionWhenAsked) {
    auto* a = root().CreateChild<SceneObject>();
    a->localPosition = {3, 4, 0};
    auto* b = root().CreateChild<SceneObject>();
    b->localPosition = {-1, -1, 0};
    b->localScale = {2, 2, 2};
    auto* moving = a->CreateChild<SceneObject>();
    moving->localPosition = {1, 1, 0};
    // The world position is (3, 4) + (1, 1) = (4, 5). Under b, at (-1, -1) with scale 2, that
    // takes a local position of (2.5, 3) and a local scale of 0.5 to keep the world scale at 1.
    moving->SetParent(b, true);
    EXPECT_EQ(moving->parent(), b);
    ExpectNear(moving->position(), {4, 5, 0});
    ExpectNear(moving->lossyScale(), {1, 1, 1});
    // Without the flag the local values stay and the world position changes: (2.5, 3) under a,
    // which has no scale or rotation, lands at (5.5, 7).
    moving->SetParent(a, false);
    ExpectNear(moving->position(), a->TransformPoint(moving->localPosition));
}

TEST_F(SceneTest, SecondManagerRemovesItselfAndTheFirstStaysTheInstance) {
    auto* first = root().CreateChild<Manager>("first");
    auto* second = root().CreateChild<Manager>("second");
    EXPECT_TRUE(first->registered);
    EXPECT_FALSE(second->registered);
    EXPECT_EQ(Manager::Instance(), first);
    // The loser is inactive as soon as CreateChild returns, but the object lives until the frame
    // ends. That is why the pointer may still be read here and the child count is checked only
    // after a step.
    EXPECT_FALSE(second->activeInHierarchy());
    harness.StepFrames(1);
    EXPECT_EQ(root().children().size(), 1u);
    EXPECT_EQ(Manager::Instance(), first);
    DestroyImmediate(first);
    EXPECT_EQ(Manager::Instance(), nullptr);
}

namespace {

// Tests ask for ten frames and step at most one before the removal, so the routine is still
// suspended then and cannot have finished by itself.
Routine CoIdle(int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
    }
}

// Counts its OnDestroy calls in a counter that outlives it.
struct Counted : SceneObject {
    explicit Counted(int* destroyCount, std::string label = "counted")
        : SceneObject(std::move(label)), count(destroyCount) {}
    int* count;
    void OnDestroy() override { ++*count; }
};

// The three ways of ending the card's routine that are tried. Each one must resume the waiter
// during the call itself, not on a later frame.
enum class Removal { Destroy, DestroyImmediate, Deactivate };

struct RemovalCase {
    const char* label;
    Removal removal;
};

class SceneRemovalTest : public SceneTest, public ::testing::WithParamInterface<RemovalCase> {};

}  // namespace

// A routine elsewhere that awaits the card's animation and then destroys the card at once: it
// is resumed from inside the card's own teardown, which must not be left holding a freed card.
TEST_P(SceneRemovalTest, AWaiterThatDestroysTheObjectWhoseRoutineItAwaitedDoesNotFreeItUnderfoot) {
    int destroyed = 0;
    auto* holder = root().CreateChild<SceneObject>("holder");
    auto* card = root().CreateChild<Counted>(&destroyed, "card");
    card->CreateChild<Counted>(&destroyed, "icon");
    const ObjectRef<> cardRef(card);
    const RoutineHandle animation = card->StartRoutine(CoIdle(10));
    bool resumed = false;
    // The closure has to stay alive as long as its routine: a coroutine lambda reaches its
    // captures through the closure object, not through copies in its own frame.
    auto waiter = [&]() -> Routine {
        co_await animation;
        resumed = true;
        DestroyImmediate(card);
    };
    holder->StartRoutine(waiter());
    harness.StepFrames(1);

    switch (GetParam().removal) {
        case Removal::Destroy:
            Destroy(card);
            break;
        case Removal::DestroyImmediate:
            DestroyImmediate(card);
            break;
        case Removal::Deactivate:
            card->SetActive(false);
            break;
    }
    EXPECT_TRUE(resumed);
    // Holds even for plain Destroy, which would otherwise keep the card until the frame ends, and
    // for deactivation, which alone would not remove it: the resumed waiter has called
    // DestroyImmediate by now.
    EXPECT_FALSE(cardRef) << "gone once the teardown that met the waiter is over";
    EXPECT_EQ(destroyed, 2);
    harness.StepFrames(1);
    // The card and its icon were notified once each. Another frame must not raise the count, which
    // matters after Destroy, whose end-of-frame removal comes when the card is already gone.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(root().children().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, SceneRemovalTest,
                         ::testing::Values(RemovalCase{"Destroy", Removal::Destroy},
                                           RemovalCase{"DestroyImmediate",
                                                       Removal::DestroyImmediate},
                                           RemovalCase{"Deactivate", Removal::Deactivate}),
                         [](const auto& instance) { return std::string(instance.param.label); });

TEST_F(SceneTest, OnDestroyThatDestroysAnAncestorAtOnceIsSafe) {
    struct TakesTheAnchorAlong : SceneObject {
        SceneObject* anchor = nullptr;
        // Runs while card is being torn down and starts the removal of a tree that contains card.
        // The nested teardown meets an object already on its way out, so anchor and card must
        // still count one OnDestroy each, two in all.
        void OnDestroy() override { DestroyImmediate(anchor); }
    };
    int destroyed = 0;
    auto* anchor = root().CreateChild<Counted>(&destroyed, "anchor");
    auto* card = anchor->CreateChild<Counted>(&destroyed, "card");
    card->CreateChild<TakesTheAnchorAlong>()->anchor = anchor;
    const ObjectRef<> anchorRef(anchor);

    DestroyImmediate(card);

    EXPECT_FALSE(anchorRef);
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(root().children().empty());
}

TEST_F(SceneTest, EveryChildIsNotifiedEvenWhenASiblingLeavesDuringItsOnDestroy) {
    struct Runaway : SceneObject {
        int* count = nullptr;
        SceneObject* refuge = nullptr;
        void OnDestroy() override {
            ++*count;
            SetParent(refuge);
        }
    };
    int destroyed = 0;
    auto* refuge = root().CreateChild<SceneObject>("refuge");
    auto* parent = root().CreateChild<SceneObject>("parent");
    // Made first so that it leaves the parent's child list before its siblings are reached. A walk
    // by position would then step over "first", and the count would stop at 2 instead of 3.
    auto* runaway = parent->CreateChild<Runaway>();
    runaway->count = &destroyed;
    runaway->refuge = refuge;
    parent->CreateChild<Counted>(&destroyed, "first");
    parent->CreateChild<Counted>(&destroyed, "second");

    DestroyImmediate(parent);

    EXPECT_EQ(destroyed, 3);
}

TEST_F(SceneTest, DeletingALooseObjectOutrightStopsItsSubtreesRoutinesBeforeAnyOfItGoes) {
    // Never attached to the root, so the unique_ptr is its sole owner and reset deletes it
    // directly, without going through Destroy.
    auto loose = std::make_unique<SceneObject>("loose");
    auto* part = loose->CreateChild<SceneObject>("part");
    const RoutineHandle partAnimation = part->StartRoutine(CoIdle(10));
    bool parentWentOn = false;
    auto parentRoutine = [&]() -> Routine {
        co_await partAnimation;
        parentWentOn = true;  // the parent is half gone by now
    };
    loose->StartRoutine(parentRoutine());

    loose.reset();

    EXPECT_FALSE(parentWentOn);
    // Both routines belong to the deleted subtree, so both are dropped without being resumed. In
    // the removal tests the waiter belongs to an object that survives, and there it does go on.
    EXPECT_EQ(RoutineRunner::Get().Count(), 0);
}

TEST_F(SceneTest, EveryChildHearsOfTheDeactivationEvenWhenASiblingLeavesDuringItsOnDisable) {
    struct LeavesWhenDisabled : SceneObject {
        SceneObject* refuge = nullptr;
        void OnDisable() override { SetParent(refuge); }
    };
    auto* refuge = root().CreateChild<SceneObject>("refuge");
    auto* parent = root().CreateChild<SceneObject>("parent");
    // Again the first child leaves while the list is being walked, this time during deactivation.
    // The stamps are 0 because no frame is stepped.
    parent->CreateChild<LeavesWhenDisabled>()->refuge = refuge;
    parent->CreateChild<Probe>(&log, "first");
    parent->CreateChild<Probe>(&log, "second");
    log.clear();

    parent->SetActive(false);

    EXPECT_EQ(log, (std::vector<std::string>{"first.OnDisable@0", "second.OnDisable@0"}));
}

// The frame's list of what updates follows the trees as they change: an updating object moved
// under a parent with nothing to update, or made deep under such objects, updates on the next
// frame, in tree order, and one taken out of the trees stops updating.
TEST_F(SceneTest, TheFrameUpdatesWhatMovesOrIsMadeUnderObjectsWithNothingToUpdate) {
    auto* left = root().CreateChild<SceneObject>("left");
    auto* right = root().CreateChild<SceneObject>("right");
    auto* probe = left->CreateChild<Probe>(&log, "a");
    harness.StepFrames(2);
    probe->SetParent(right);
    auto* deep = right->CreateChild<SceneObject>("deep")->CreateChild<SceneObject>("deeper");
    deep->CreateChild<Probe>(&log, "b");
    log.clear();
    harness.StepFrames(1);
    // Start is not a separate pass over the whole tree: a updates before b has started, and b
    // starts right before its own first update.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update@3", "b.Start@3", "b.Update@3"}));
    // Puts the probe behind "deep" among the children of right, so b, which lies under "deep", now
    // comes first in tree order.
    probe->SetAsLastSibling();
    log.clear();
    harness.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b.Update@4", "a.Update@4"}));
    // What lies under an inactive object neither updates nor counts further up; made active
    // again, it updates as before.
    log.clear();
    right->SetActive(false);
    harness.StepFrames(1);
    right->SetActive(true);
    harness.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b.OnDisable@4", "a.OnDisable@4", "b.OnEnable@5",
                                             "a.OnEnable@5", "b.Update@6", "a.Update@6"}));
    // Detaching hands ownership to the caller. The object stays alive and active in loose, yet
    // frame 7 updates only b, since what counts is being in the trees.
    std::unique_ptr<SceneObject> loose = right->DetachChild(probe);
    log.clear();
    harness.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b.Update@7"}));
    loose.reset();
}
