/*
 * Covers the scenery of the game scene: the tavern number chosen from the saved progress, the room
 * and table made for it, their fit to tall screens, and the parallax, zoom and pan between tavern
 * and board. The parameterised suites feed a table of cases to one test body, while Scenery builds
 * the scene that the room and parallax tests share. Motion runs on harness time: a test starts a
 * routine, advances past the motion and then reads positions. The last suite opens a stored run
 * and saves pictures of it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../run/StoredRun.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "platform/App.h"
#include "platform/DissolveSprite.h"
#include "platform/EnumNames.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/GameController.h"
#include "support/Harness.h"
#include "view/AtlasManager.h"
#include "view/Flicker.h"
#include "view/TableMarkerAnimationController.h"
#include "view/TavernBGController.h"
#include "view/UIController.h"
#include "view/UIUtility.h"

namespace {

using testing_support::Harness;
using Mode = GameController::GameMode;
using Name = Tavern::TavernName;

// Turns a length in reference-height units into view units. The offsets expected in the tests are
// written as reference lengths times this factor.
constexpr float kToView = UIUtility::viewHeight / UIUtility::referenceHeight;

// Makes a new record with just the current tavern set. Because a call never reuses an object, the
// normal and the weekly run cannot end up sharing one.
std::shared_ptr<TavernData> Standing(Name name) {
    auto taverns = std::make_shared<TavernData>();
    taverns->currentTavernName = name;
    return taverns;
}

// ---- which tavern's scenery the game scene shows ----

struct NumberCase {
    std::string name;
    Mode mode = Mode::normal;
    // The current tavern of the normal and the weekly run's records; none when absent.
    std::optional<Name> normal;
    std::optional<Name> weekly;
    // The expected room number, counted from 0.
    std::int32_t number = 0;
};

class TavernNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TavernNumber, FollowsTheRecordOfTheMode) {
    const NumberCase& c = GetParam();
    Harness h;
    auto* progress = platform::SceneManager::Get().sceneRoot().CreateChild<PersistentDataManager>();
    progress->currentGameMode = c.mode;
    // An absent tavern becomes a null record rather than a record with a default name, so the
    // NoRunYet case checks that the lookup accepts null and answers 0.
    progress->normalGameData.taverns = c.normal ? Standing(*c.normal) : nullptr;
    progress->weeklyTavernWendlData.taverns = c.weekly ? Standing(*c.weekly) : nullptr;
    EXPECT_EQ(UIController::CurrentTavernNumber(), c.number);
}

// Cursed mode reads the normal run's record, hence 6 for NightingalesRest. The weekly case stores
// ThievesHideout for the normal run and WintersInn for the weekly one, so 4 shows that the weekly
// record was read; the normal one would give 1. Endless and tutorial give 0 whatever tavern is
// stored, and so does TheHiddenDoor, which lies past the seven numbered rooms.
INSTANTIATE_TEST_SUITE_P(
    Modes, TavernNumber,
    ::testing::Values(
        NumberCase{"NormalFirst", Mode::normal, Name::TheDrinkingOx, std::nullopt, 0},
        NumberCase{"NormalGnarledRoot", Mode::normal, Name::TheGnarledRoot, std::nullopt, 2},
        NumberCase{"CursedSeventh", Mode::cursed, Name::NightingalesRest, std::nullopt, 6},
        NumberCase{"NormalPastTheSeventh", Mode::normal, Name::TheHiddenDoor, std::nullopt, 0},
        NumberCase{"WeeklyReadsItsOwnRun", Mode::weekly, Name::ThievesHideout, Name::WintersInn, 4},
        NumberCase{"EndlessAlwaysFirst", Mode::endless, Name::TheTinkersDen, std::nullopt, 0},
        NumberCase{"TutorialAlwaysFirst", Mode::tutorial, Name::TheCandleCavern, std::nullopt, 0},
        NumberCase{"NoRunYet", Mode::normal, std::nullopt, std::nullopt, 0}),
    [](const ::testing::TestParamInfo<NumberCase>& c) { return c.param.name; });

// ---- the room, its table and the fit to tall screens ----

// The display of the game scene with its tavern view and board, in a scene of its own, once its
// first frame has laid out the scenery.
struct Scenery {
    // The order matters. SplashScene runs first because the PersistentDataManager is then fetched
    // through Instance() and dereferenced, so it must exist by that point and outlast the change
    // to the empty scene. The mode and tavern are written before the controllers are made, and the
    // HUD gets its groups and its link from the game before any frame is stepped, so the first
    // layout finds them in place.
    explicit Scenery(Harness& h, Name tavern) {
        h.LoadScene("SplashScene");
        h.Advance(0.5);
        h.LoadScene(testing_support::kEmptyScene);
        PersistentDataManager& progress = *PersistentDataManager::Instance();
        progress.currentGameMode = Mode::normal;
        progress.normalGameData.taverns = Standing(tavern);
        platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
        game = root.CreateChild<GameController>();
        tavernUI = root.CreateChild<platform::SceneObject>("TavernUI");
        gameUI = root.CreateChild<platform::SceneObject>("GameUI");
        game->BoardAnchor = gameUI->CreateChild<platform::SceneObject>("BoardAnchor");
        hud = gameUI->CreateChild<UIController>();
        hud->TavernUI = tavernUI;
        hud->GameUI = gameUI;
        game->uiController = hud;
        h.StepFrames(3);
    }

    // These pointers are borrowed. The scene tree owns the objects, so a Scenery must not be used
    // after its harness or scene has gone.
    GameController* game = nullptr;
    platform::SceneObject* tavernUI = nullptr;
    platform::SceneObject* gameUI = nullptr;
    UIController* hud = nullptr;
};

struct RoomCase {
    std::string name;
    std::int32_t number = 0;
    // Against the window width of 720 used by the test, 1280 gives a ratio of about 1.78 and 1560
    // one of about 2.17, which counts as tall.
    int windowHeight = 1280;
    // The counter and the characters sit lower.
    bool lowered = false;
};

class TavernRoom : public ::testing::TestWithParam<RoomCase> {};

TEST_P(TavernRoom, IsTheTavernsOwnAndFitsTheScreen) {
    const RoomCase& c = GetParam();
    Harness h(60, 720, c.windowHeight);
    // The room number is cast straight to a tavern name, so the order of the enum's values has to
    // match the numbering of the rooms.
    const Scenery scene(h, static_cast<Name>(c.number));
    TavernBGController* room = scene.hud->tavernBGController;
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->parent(), scene.tavernUI);
    EXPECT_EQ(room->name, "Tavern" + std::to_string(c.number));
    EXPECT_EQ(scene.hud->currentTavernBg, room);
    EXPECT_TRUE(AtlasManager::Instance()->IsLoaded(TavernBGController::AtlasName(c.number)));
    // The first child of each layer must be its picture; an extra object placed in front of it
    // would fail the cast. The fatal assertions stop the test before a null layer or an empty
    // child list is used.
    for (platform::SceneObject* layer : {room->bg, room->mg, room->vg, room->table}) {
        ASSERT_NE(layer, nullptr);
        ASSERT_FALSE(layer->children().empty());
        const auto* picture = dynamic_cast<const platform::Sprite*>(layer->children()[0].get());
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture->texture, nullptr) << layer->name << " has its picture";
    }
    ASSERT_NE(room->tableBg, nullptr);
    EXPECT_NE(room->tableBg->texture, nullptr);

    // The ceiling's two lamps glow, each with its own flicker.
    std::vector<platform::Sprite*> glows;
    // The glows are found by name, so renaming them in the room leaves this list empty and fails
    // the count, which in turn guards the indexing of glows[0] and glows[1].
    for (const auto& child : room->vg->children()) {
        if (child->name == "lampGlow") {
            glows.push_back(dynamic_cast<platform::Sprite*>(child.get()));
        }
    }
    ASSERT_EQ(glows.size(), 2u);
    std::vector<float> glowsBefore;
    for (platform::Sprite* glow : glows) {
        ASSERT_NE(glow, nullptr);
        EXPECT_NE(glow->texture, nullptr);
        const Flicker* flicker = nullptr;
        // Keeps the first Flicker among the children and stays null if there is none.
        for (const auto& part : glow->children()) {
            flicker = flicker ? flicker : dynamic_cast<const Flicker*>(part.get());
        }
        ASSERT_NE(flicker, nullptr);
        EXPECT_EQ(flicker->lightSprite, glow);
        // The alpha is noted here and compared after the table mark's 6.1 seconds, so the flicker
        // is shown by a change over time and not just by the presence of its object.
        glowsBefore.push_back(glow->alpha());
    }
    EXPECT_NE(glows[0]->localPosition.x, glows[1]->localPosition.x);

    auto* marker =
        dynamic_cast<TableMarkerAnimationController*>(scene.hud->tableMarkerAnimationController);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->parent(), scene.game->BoardAnchor);
    EXPECT_EQ(marker->name, "TableMarkerAnimation" + std::to_string(c.number));
    EXPECT_NE(marker->tableTop->texture, nullptr);
    // A level of 1 is the state before the mark appears and 0 the finished one. CoDisplay(true)
    // has to bring it from one to the other within the time advanced.
    EXPECT_FLOAT_EQ(marker->markerBurn->level, 1) << "the mark waits for the tavern to start";
    marker->StartRoutine(marker->CoDisplay(true));
    h.Advance(6.1);
    EXPECT_FLOAT_EQ(marker->markerBurn->level, 0) << "burnt in";
    EXPECT_NE(glows[0]->alpha(), glowsBefore[0]) << "the lamp flickers";

    // Used as a factor on the expected offsets. In a lowered case the table sits at -120 * kToView
    // and the characters' group at -90 * kToView; otherwise both are expected at 0. The group's
    // stored original position must include the drop as well, not just its current position.
    const float drop = c.lowered ? 1.0f : 0.0f;
    EXPECT_NEAR(room->table->localPosition.y, -120 * kToView * drop, 1e-3f);
    ASSERT_NE(scene.hud->animationUI, nullptr);
    EXPECT_EQ(scene.hud->animationUI->parent(), scene.tavernUI);
    EXPECT_NEAR(scene.hud->animationUI->localPosition.y, -90 * kToView * drop, 1e-3f);
    EXPECT_NEAR(scene.hud->animationUIOrgPosition.y, -90 * kToView * drop, 1e-3f);
}

// Taverns 0, 1, 2 and 6 lower their counter on tall screens; ordinary screens lower none.
INSTANTIATE_TEST_SUITE_P(Taverns, TavernRoom,
                         ::testing::Values(RoomCase{"DrinkingOxTall", 0, 1560, true},
                                           RoomCase{"ThievesHideoutTall", 1, 1560, true},
                                           RoomCase{"GnarledRootTall", 2, 1560, true},
                                           RoomCase{"CandleCavernTall", 3, 1560, false},
                                           RoomCase{"WintersInnTall", 4, 1560, false},
                                           RoomCase{"TinkersDenTall", 5, 1560, false},
                                           RoomCase{"NightingalesRestTall", 6, 1560, true},
                                           RoomCase{"DrinkingOxPortrait", 0, 1280, false},
                                           RoomCase{"NightingalesRestPortrait", 6, 1280, false}),
                         [](const ::testing::TestParamInfo<RoomCase>& c) { return c.param.name; });

// The ratio goes straight into FitTableBackground, so no window of that shape is needed. The drop
// is how far the floor must move down from its rest, and the scale is compared as a whole vector.
struct FloorCase {
    std::string name;
    float ratio = 1.0f;
    float drop = 0;
    platform::Vector3 scale = platform::Vector3::One();
};

class TavernFloor : public ::testing::TestWithParam<FloorCase> {};

TEST_P(TavernFloor, StretchesOverTallScreens) {
    const FloorCase& c = GetParam();
    Harness h;
    auto* room = platform::SceneManager::Get().sceneRoot().CreateChild<TavernBGController>(3);
    // Read before the first fit, as the yardstick for both. At ratio 2.0 the floor must end 126 *
    // kToView below it; a fit that started from the current position would be 252 * kToView below
    // after two calls.
    const float rest = room->tableBg->localPosition.y;
    // The fit is made from where the floor rests, so a second fit lands where one did.
    room->FitTableBackground(c.ratio);
    room->FitTableBackground(c.ratio);
    EXPECT_NEAR(room->tableBg->localPosition.y, rest - c.drop, 1e-3f);
    EXPECT_FLOAT_EQ(room->tableBg->localPosition.x, 0);
    EXPECT_EQ(room->tableBg->localScale, c.scale);
}

// A ratio of 1.8 leaves the floor untouched. Ratios 2.0 and 2.3 share one scale and differ in the
// drop, 126 against 210 reference units.
INSTANTIATE_TEST_SUITE_P(Ratios, TavernFloor,
                         ::testing::Values(FloorCase{"Ratio18", 1.8f, 0, platform::Vector3::One()},
                                           FloorCase{"Ratio20", 2.0f, 126 * kToView, {2, 2.22f, 0}},
                                           FloorCase{
                                               "Ratio23", 2.3f, 210 * kToView, {2, 2.22f, 0}}),
                         [](const ::testing::TestParamInfo<FloorCase>& c) { return c.param.name; });

// ---- parallax and zoom ----

TEST(TavernParallax, LayersSinkOnTheBoardAndTheGroupsSinkOnceInTheTavern) {
    Harness h;
    Scenery scene(h, Name::TheDrinkingOx);
    UIController& hud = *scene.hud;
    ASSERT_EQ(hud.board, scene.game->BoardAnchor) << "the board group is the board's anchor";
    // The layout runs first so that the board's original position is filled in before it is read
    // as the resting place for the rest of the test.
    hud.StartRoutine(hud.CoUpdateLayout(false));
    h.Advance(0.2);
    const platform::Vector3 boardRest = hud.boardOrgPosition;

    // The end of this routine does not mean the layers have arrived. It is over within two frames,
    // so the test advances a further second before it reads any position.
    const platform::RoutineHandle toBoard = hud.StartRoutine(hud.CoParallax(true, 1));
    h.StepFrames(2);
    EXPECT_FALSE(toBoard.IsRunning()) << "the routine ends while the layers move on";
    h.Advance(1.0);
    EXPECT_EQ(hud.vg, hud.tavernBGController->vg);
    // The layers sink by different amounts, 75, 55 and 25 reference units, which gives the view
    // its depth. The board group stays at rest in this direction.
    EXPECT_NEAR(hud.vg->localPosition.y, -75 * kToView, 1e-3f);
    EXPECT_NEAR(hud.mg->localPosition.y, -55 * kToView, 1e-3f);
    EXPECT_NEAR(hud.bg->localPosition.y, -25 * kToView, 1e-3f);
    EXPECT_EQ(hud.board->localPosition, boardRest);

    // Twice to the tavern, as a menu opened over the merchant's visit pans: the groups sink once.
    for (int pan = 0; pan < 2; ++pan) {
        // The second pan has to aim at the resting place minus 55 units again. Counting from
        // wherever the board stands would leave it 110 units down.
        hud.StartRoutine(hud.CoParallax(false, 1));
        h.Advance(1.1);
    }
    EXPECT_FLOAT_EQ(hud.vg->localPosition.y, 0);
    EXPECT_FLOAT_EQ(hud.bg->localPosition.y, 0);
    EXPECT_NEAR(hud.board->localPosition.y, boardRest.y - 55 * kToView, 1e-3f);
    EXPECT_NEAR(hud.animationUI->localPosition.y, -40 * kToView, 1e-3f);

    // A window resize while the tavern shows keeps the groups' resting places.
    hud.StartRoutine(hud.CoUpdateLayout(false));
    h.Advance(0.2);
    // Panning back reveals what the layout kept. Had it taken the sunken board for the resting
    // place, the board would now stop 55 reference units too low.
    hud.StartRoutine(hud.CoParallax(true, 1));
    h.Advance(1.1);
    EXPECT_EQ(hud.board->localPosition, boardRest);
    EXPECT_FLOAT_EQ(hud.animationUI->localPosition.y, 0);
}

struct ZoomCase {
    std::string name;
    int windowHeight = 1280;
    // The scale of the zoom anchor while the tavern is in view; at the board it is always expected
    // to be 1.
    float tavernScale = 1;
};

class CameraZoom : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(CameraZoom, PhonesSeeTheTavernFromFurtherAndTheBoardAtFullSize) {
    const ZoomCase& c = GetParam();
    Harness h(60, 720, c.windowHeight);
    auto* hud = platform::SceneManager::Get().sceneRoot().CreateChild<UIController>();
    // The HUD is made on its own here, without Scenery, so the test has to supply the anchor that
    // the zoom scales.
    hud->zoomAnchor =
        platform::SceneManager::Get().sceneRoot().CreateChild<platform::SceneObject>("zoomAnchor");
    // The argument false zooms to the tavern and true to the board. In this order the second zoom
    // starts from 0.8 on the tall window, so it shows that full size is really restored.
    hud->StartRoutine(hud->CoCameraZoom(false, 1));
    h.Advance(1.1);
    EXPECT_FLOAT_EQ(hud->zoomAnchor->localScale.x, c.tavernScale);
    EXPECT_FLOAT_EQ(hud->zoomAnchor->localScale.y, c.tavernScale);
    EXPECT_EQ(hud->zoomAnchor->localPosition, platform::Vector3{});
    hud->StartRoutine(hud->CoCameraZoom(true, 1));
    h.Advance(1.1);
    EXPECT_EQ(hud->zoomAnchor->localScale, platform::Vector3::One());
}

INSTANTIATE_TEST_SUITE_P(Devices, CameraZoom,
                         ::testing::Values(ZoomCase{"TabletKeepsTheAnchor", 1280, 1},
                                           ZoomCase{"PhoneZoomsOut", 1560, 0.8f}),
                         [](const ::testing::TestParamInfo<ZoomCase>& c) { return c.param.name; });

// The pan over the tavern moves the room's layers with it.
TEST(TavernParallax, TheCameraPanMovesTheLayers) {
    Harness h;
    Scenery scene(h, Name::WintersInn);
    auto* characters =
        platform::SceneManager::Get().sceneRoot().CreateChild<TavernCharacterAnimationController>();
    // The pan starts in the characters' controller but moves layers that belong to the HUD's room.
    // With true, vg must sink by the same 75 units as with CoParallax(true, 1), and with false it
    // must return to 0.
    scene.game->tavernCharacterAnimationController = characters;
    characters->StartRoutine(characters->CoToggleCameraPan(true));
    h.Advance(1.1);
    EXPECT_NEAR(scene.hud->tavernBGController->vg->localPosition.y, -75 * kToView, 1e-3f);
    characters->StartRoutine(characters->CoToggleCameraPan(false));
    h.Advance(1.1);
    EXPECT_FLOAT_EQ(scene.hud->tavernBGController->vg->localPosition.y, 0);
}

// ---- the seven taverns in the game scene ----

class TavernPicture : public ::testing::TestWithParam<std::int32_t> {};

// Each tavern's board, and its room with the boss as the pan to the tavern shows it, left in the
// test output.
TEST_P(TavernPicture, EachTavernShowsItsOwnRoomAndTable) {
    const std::int32_t number = GetParam();
    Harness h;
    PersistentDataManager* progress = stored_run::PrepareStoredNormalRun(h);
    ASSERT_NE(progress, nullptr);
    TavernData& taverns = *progress->normalGameData.taverns;
    ASSERT_FALSE(taverns.taverns.empty());
    const auto name = static_cast<Name>(number);
    // Both the first stored tavern and the current name are changed, and before the run is opened,
    // so the run that loads has an entry matching the tavern it stands in.
    taverns.taverns.front().tavernName = name;
    taverns.currentTavernName = name;
    GameController* game = stored_run::OpenStoredRunAtTheTable(h);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->uiController->tavernBGController, nullptr);
    EXPECT_EQ(game->uiController->tavernBGController->tavernNumber, number);
    // Number and name both go into the file names, so the seven cases do not overwrite one
    // another's pictures.
    const std::string stem =
        "tavern-" + std::to_string(number) + "-" + std::string(platform::EnumName(name));
    ASSERT_TRUE(h.app().SaveScreenshot((Harness::OutputFolder() / (stem + "-board.png")).string()));
    TavernCharacterAnimationController& characters = *game->tavernCharacterAnimationController;
    // The board picture is taken before this pan and the room picture after it. The 1.2 seconds
    // let the motion settle, so the picture does not catch it halfway.
    characters.StartRoutine(characters.CoToggleCameraPan(false));
    h.Advance(1.2);
    ASSERT_TRUE(h.app().SaveScreenshot((Harness::OutputFolder() / (stem + "-room.png")).string()));
    characters.StartRoutine(characters.CoToggleCameraPan(true));
    h.Advance(1.2);
}

// Range leaves out its end value, so the cases run from 0 to 6.
INSTANTIATE_TEST_SUITE_P(Taverns, TavernPicture, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<std::int32_t>& c) {
                             return platform::EnumNameString(static_cast<Name>(c.param));
                         });

}  // namespace
