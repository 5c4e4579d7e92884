// The world map scene: discovery over the map's states, the tavern cards and their play button,
// the paths, the map's roll and the equipment view over it, and a resumed run on the map.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentMenuController.h"
#include "online/SaveGameMenuController.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "progression/DissolveImage.h"
#include "progression/TavernDiscoverMenuController.h"
#include "progression/TavernMapDetailMenuController.h"
#include "progression/TavernMapItemController.h"
#include "progression/TavernMapPathUIController.h"
#include "progression/TavernUIController.h"
#include "progression/WorldMapBackgroundController.h"
#include "progression/WorldMapController.h"
#include "run/DevRun.h"
#include "run/GameController.h"
#include "run/StoredRun.h"
#include "shell/AudioManager.h"
#include "shell/FrontDoor.h"
#include "shell/LoadManager.h"
#include "shell/MainScreenDayTimeController.h"
#include "shell/MenuText.h"
#include "support/Harness.h"
#include "support/WorldMapPlayer.h"
#include "view/AtlasManager.h"
#include "view/UIUtility.h"

namespace {

using front_door::AdvanceUntil;
using front_door::Click;
using front_door::Screenshot;
using testing_support::Harness;
using GameMode = GameController::GameMode;

// A stored normal run standing on the map after some taverns, as the tavern chain leaves it.
class WorldMapSceneTest : public ::testing::Test {
protected:
    // The clock is a static hook, so pinning it to noon keeps time-dependent scenery and music the
    // same on each run. The harness is already constructed as a member when this runs, and a
    // failed assertion here keeps the test body from running with a null progress.
    void SetUp() override {
        MainScreenDayTimeController::clock = [] {
            return MainScreenDayTimeController::LocalTime{12, 0, 0};
        };
        progress = stored_run::PrepareStoredNormalRun(h);
        ASSERT_NE(progress, nullptr);
        // The run's own mode and the current mode are separate fields. Both start as normal, so a
        // test can change the run's mode alone and see whether starting a tavern carries it over.
        progress->normalGameData.gameMode = GameMode::normal;
        progress->currentGameMode = GameMode::normal;
    }
    // The hook outlives the fixture, so it is cleared here; otherwise a later test in the same
    // process would still read the time set by this one.
    void TearDown() override { MainScreenDayTimeController::clock = nullptr; }

    // Goes through progress on each call, so after a relaunch has replaced that pointer it yields
    // the newly loaded set. References taken from it earlier belong to the set before the
    // relaunch. The run must hold taverns, as the optional is dereferenced unchecked.
    TavernData& Set() { return *progress->normalGameData.taverns; }

    // The taverns of the nodes were played in this order, each discovered from the one before;
    // the map is entered after the last of them.
    void Played(const std::vector<int>& nodes) {
        TavernData& set = Set();
        // Only the order is rebuilt. Completed and discovered flags from an earlier call stay set,
        // so calling this twice in one test adds to the first history.
        set.tavernCompletionOrder.clear();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            Tavern& tavern = set.taverns[static_cast<std::size_t>(nodes[i])];
            // The first node has no predecessor, so it is marked as played without a discovery
            // step.
            if (i > 0) {
                // The previous node has to be the last played and current tavern before Discover
                // runs, because that is where the new tavern is discovered from. For {0, 2, 3},
                // node 2 is discovered while 0 is current, then node 3 while 2 is current.
                set.lastPlayedTavernMapIndex = nodes[i - 1];
                set.currentTavernName =
                    set.taverns[static_cast<std::size_t>(nodes[i - 1])].tavernName;
                // A tavern already known, for example from an earlier call, is not discovered a
                // second time.
                if (!tavern.tavernDiscovered) {
                    world_map::Discover(set, nodes[i]);
                }
            }
            tavern.tavernCompleted = true;
            tavern.tavernBossDefeated = true;
            set.tavernCompletionOrder.push_back(tavern.tavernName);
        }
        // The loop leaves the position at the last but one node, or untouched for a single node,
        // so it is moved to the final one here. The list must not be empty, since back() needs an
        // element.
        set.lastPlayedTavernMapIndex = nodes.back();
        set.currentTavernName = set.taverns[static_cast<std::size_t>(nodes.back())].tavernName;
        // The level is that of the next tavern to play: {0} gives 2 and {0, 2, 3} gives 4.
        set.currentTavernLevel = static_cast<std::int32_t>(nodes.size()) + 1;
        // Discovery is reopened with a zero count whatever the loop did to these fields. A test
        // that wants another discovery state therefore sets it after calling Played.
        set.canDiscoverNewTavern = true;
        set.tavernDiscoverCounter = 0;
    }

    // Sets the flag alone, without calling Discover, so these taverns count as known while this
    // helper adds no map record or link for them.
    void Discovered(const std::vector<int>& nodes) {
        for (int node : nodes) {
            Set().taverns[static_cast<std::size_t>(node)].tavernDiscovered = true;
        }
    }

    // Loads the scene directly and runs two frames before handing out the map. The returned
    // reference belongs to this load; after another load or a restart, tests fetch the map again.
    WorldMapController& OpenMap() {
        h.LoadScene("WorldMapScene");
        h.StepFrames(2);
        WorldMapController* map = WorldMapController::Instance();
        EXPECT_NE(map, nullptr);
        return *map;
    }

    // The controllers are stored in node order, so the node number is the index. It is not range
    // checked.
    TavernUIController& Button(WorldMapController& map, int node) {
        return *map.tavernUIControllers[static_cast<std::size_t>(node)];
    }

    // The result follows controller order and is therefore ascending by node, which is why the
    // expected lists in the tests are written in that order.
    std::vector<int> ActiveNodes(WorldMapController& map) {
        std::vector<int> nodes;
        for (TavernUIController* button : map.tavernUIControllers) {
            if (button->isActive()) {
                nodes.push_back(button->node);
            }
        }
        return nodes;
    }

    // The progress as the store holds it, read back as a relaunch would.
    TavernData Stored() {
        // The restart replaces the running game, so progress is fetched again after the splash
        // scene has had time to load the data. Maps and buttons obtained before this call must not
        // be used afterwards. The return value is a copy.
        h.Restart();
        h.LoadScene("SplashScene");
        h.Advance(1.2);
        progress = PersistentDataManager::Instance();
        return *progress->normalGameData.taverns;
    }

    // A discovery tapped as the player taps it, played to its end.
    void TapAndWait(WorldMapController& map, int node) {
        // The 2.5 seconds outlast the discovery, during which no button takes a tap. Without that
        // wait, a second tap right after the first would find no active button.
        Click(h, Button(map, node).control);
        h.Advance(2.5);
    }

    Harness h;
    // Points at the current data manager and does not own it. It is reassigned whenever a test
    // restarts the harness.
    PersistentDataManager* progress = nullptr;
};

struct DiscoveryCase {
    // Becomes the suffix of the generated test name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    // Nodes played in order, the last one last.
    std::vector<int> played;
    // Taverns discovered besides those.
    std::vector<int> alsoDiscovered;
    // Discoveries already made since the last played tavern. The cases allow two after the first
    // tavern and one after a later one.
    std::int32_t counter;
    // Buttons that take a tap once the map has looked.
    std::vector<int> active;
    // Expected state after the map has opened, not an input: Played sets the flag to true, and the
    // map itself has to turn it off where nothing more can be discovered.
    bool canDiscover;
};

class WorldMapDiscovery : public WorldMapSceneTest,
                          public ::testing::WithParamInterface<DiscoveryCase> {};

TEST_P(WorldMapDiscovery, OffersTheUndiscoveredNeighboursOfTheLastTavern) {
    const DiscoveryCase& c = GetParam();
    Played(c.played);
    Discovered(c.alsoDiscovered);
    // Has to follow Played, which resets the counter to zero.
    Set().tavernDiscoverCounter = c.counter;
    WorldMapController& map = OpenMap();

    EXPECT_EQ(ActiveNodes(map), c.active);
    EXPECT_EQ(Set().canDiscoverNewTavern, c.canDiscover);
    // Being active is not enough for a highlight. Once discovery is over, the discovered taverns
    // are active too, but they are there to be opened and must not be highlighted.
    for (TavernUIController* button : map.tavernUIControllers) {
        const bool offered = c.canDiscover && button->isActive();
        EXPECT_EQ(button->highlight->activeSelf(), offered) << "node " << button->node;
    }
    // The bubble appears with a delay, so its presence or absence is judged after 1.1 seconds
    // rather than right after the scene is up.
    h.Advance(1.1);
    EXPECT_EQ(static_cast<bool>(map.discoverMenu), c.canDiscover)
        << "the bubble comes with an offer";
    // This comes last because Stored restarts the harness and leaves the map reference stale. In
    // the ending cases the flag was true before the map opened, so reading false shows that the
    // map stored its own change.
    EXPECT_EQ(Stored().canDiscoverNewTavern, c.canDiscover) << "the end of discovery is saved";
}

// Node 0 is the hub and 1 to 6 form a ring around it. After {0, 1} with 6 known, node 1 has the
// hub, 2 and 6 beside it, so 2 alone is offered. After {0, 3} with 4 known and a counter of 1,
// node 2 is still undiscovered, yet the single discovery is used up and the known taverns 0, 3 and
// 4 open instead.
INSTANTIATE_TEST_SUITE_P(
    MapStates, WorldMapDiscovery,
    ::testing::Values(
        DiscoveryCase{"AfterTheFirstTavernEveryRingNode", {0}, {}, 0, {1, 2, 3, 4, 5, 6}, true},
        DiscoveryCase{"SecondOfTwoAfterTheFirstTavern", {0}, {4}, 1, {1, 2, 3, 5, 6}, true},
        DiscoveryCase{"BothDoneAfterTheFirstTavern", {0}, {4, 5}, 2, {0, 4, 5}, false},
        DiscoveryCase{"FromNode1OnlyItsUndiscoveredNeighbour", {0, 1}, {6}, 0, {2}, true},
        DiscoveryCase{"NoNeighbourLeftEndsDiscovery", {0, 3}, {2, 4}, 0, {0, 2, 3, 4}, false},
        DiscoveryCase{"OneDiscoveryAfterALaterTavernIsAll", {0, 3}, {4}, 1, {0, 3, 4}, false}),
    [](const ::testing::TestParamInfo<DiscoveryCase>& named) {
        return std::string(named.param.name);
    });

TEST_F(WorldMapSceneTest, TwoTapsAfterTheFirstTavernDiscoverAndLinkBothTaverns) {
    Played({0});
    // A deliberately wrong number. The loop below shows that opening the map renumbers the taverns
    // so that each index equals its position.
    Set().taverns[4].tavernMapIndex = 40;
    WorldMapController& map = OpenMap();
    for (std::size_t node = 0; node < Set().taverns.size(); ++node) {
        EXPECT_EQ(Set().taverns[node].tavernMapIndex, static_cast<std::int32_t>(node));
    }
    h.Advance(1.1);
    ASSERT_TRUE(map.discoverMenu);
    EXPECT_EQ(map.discoverMenu->descText->text, MenuText("taverndiscovermenu.headline1"));

    // The discovered flag is set as soon as the tap is taken, while the buttons stay inactive
    // until the discovery has played out. The checks before and after the 2.5 seconds cover both
    // halves.
    Click(h, Button(map, 2).control);
    EXPECT_TRUE(ActiveNodes(map).empty()) << "no tap during the discovery";
    EXPECT_TRUE(Set().taverns[2].tavernDiscovered);
    h.Advance(2.5);
    EXPECT_EQ(ActiveNodes(map), (std::vector<int>{1, 3, 4, 5, 6})) << "one more is offered";
    TapAndWait(map, 5);

    EXPECT_FALSE(Set().canDiscoverNewTavern);
    EXPECT_EQ(ActiveNodes(map), (std::vector<int>{0, 2, 5})) << "the discovered taverns open";
    // A discovered tavern shows a picture of its own, while node 1, which was not chosen, still
    // has the plain sign.
    EXPECT_TRUE(Button(map, 2).TavernIcon->pictureName().starts_with("MapTavern"));
    EXPECT_EQ(Button(map, 1).TavernIcon->pictureName(), "tavernSign");
    const TavernData stored = Stored();
    EXPECT_EQ(stored.tavernDiscoverCounter, 2);
    // One record for the hub and one for each of the two new taverns. Links are kept in both
    // directions: the hub lists two neighbours and each new tavern lists the hub as its single
    // one.
    ASSERT_EQ(stored.tavernMapData.size(), 3u);
    for (const TavernMapData& record : stored.tavernMapData) {
        const bool hub = record.Tavern.tavernName == Tavern::TavernName::TheDrinkingOx;
        EXPECT_EQ(record.connectedToTavern.size(), hub ? 2u : 1u);
        if (!hub) {
            EXPECT_EQ(record.connectedToTavern[0].tavernName, Tavern::TavernName::TheDrinkingOx);
        }
    }
}

TEST_F(WorldMapSceneTest, ReenteringAfterOneOfTwoDiscoveriesOffersTheSecondAndTheBubbleAgain) {
    Played({0});
    WorldMapController& first = OpenMap();
    h.Advance(1.1);
    TapAndWait(first, 3);
    // The relaunch happens between the two discoveries, so the counter of 1 and the new tavern
    // have to come from the store. A counter lost on the way would still offer nodes, which is why
    // the bubble and the exact list are both checked.
    h.Restart();
    h.LoadScene("SplashScene");
    h.Advance(1.2);
    progress = PersistentDataManager::Instance();

    WorldMapController& map = OpenMap();
    // Node 3 is missing because it was discovered before the restart, and the hub because it is
    // already known.
    EXPECT_EQ(ActiveNodes(map), (std::vector<int>{1, 2, 4, 5, 6}));
    h.Advance(1.1);
    ASSERT_TRUE(map.discoverMenu);
    EXPECT_EQ(map.discoverMenu->descText->text, MenuText("taverndiscovermenu.headline1"));
}

TEST_F(WorldMapSceneTest, ALaterVisitAsksForOneTavernInTheBubble) {
    // Two taverns have been played, so one discovery is due and the bubble uses its second
    // headline instead of the first.
    Played({0, 2});
    WorldMapController& map = OpenMap();
    h.Advance(1.1);
    ASSERT_TRUE(map.discoverMenu);
    EXPECT_EQ(map.discoverMenu->descText->text, MenuText("taverndiscovermenu.headline2"));
    Click(h, map.discoverMenu->tapArea);
    h.Advance(0.5);
    EXPECT_FALSE(map.discoverMenu) << "a tap takes the bubble away";
}

TEST_F(WorldMapSceneTest, TheButtonShowsBountyAndMarksUntilTheTavernIsCompleted) {
    // Nodes 2 and 4, the ring neighbours of node 3, are both known. Discovery therefore ends on
    // opening, and node 4 can be examined as an open tavern, 3 as a completed one and 1 as an
    // undiscovered one.
    Played({0, 2, 3});
    Discovered({4});
    WorldMapController& map = OpenMap();
    TavernUIController& open = Button(map, 4);
    EXPECT_TRUE(open.bountyUI->activeSelf());
    EXPECT_FALSE(open.tavernCompleteText->activeSelf());
    // The text may carry more than the number, so the check looks for the shown amount inside it.
    EXPECT_NE(open.bountyText->text.find(std::to_string(open.shownBounty)), std::string::npos);
    // The expected count is derived from the difficulty the button shows, so the test holds for
    // whichever tavern the run put on node 4. The marks light from the left: with two lit, the
    // alphas are 1, 1 and 0.3.
    const int lit = world_map::LitDifficultyMarks(open.shownDifficulty);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(open.difficultIcons[static_cast<std::size_t>(i)]->color().a, i < lit ? 1 : 0.3f);
    }
    TavernUIController& done = Button(map, 3);
    EXPECT_FALSE(done.bountyUI->activeSelf());
    EXPECT_FALSE(done.difficultyUI->activeSelf());
    EXPECT_TRUE(done.completeIcon->activeSelf());
    EXPECT_EQ(done.tavernCompleteText->text, "3/5");
    EXPECT_EQ(Button(map, 1).banner->texture,
              AtlasManager::Sprite("mapButtonOverworldInactive", "MapAtlas"));
}

TEST_F(WorldMapSceneTest, TheCardOfADiscoveredTavernPlaysItAndSavesTheStartFirst) {
    Played({0});
    Discovered({2, 5});
    // Puts the map in the state after both first discoveries, so a tap on node 5 opens its card
    // rather than discovering something. These lines must follow Played, which reopens discovery.
    Set().tavernDiscoverCounter = 2;
    Set().canDiscoverNewTavern = false;
    // The current mode is still normal from SetUp, so finding it cursed after the start shows that
    // the run's mode was copied over.
    progress->normalGameData.gameMode = GameMode::cursed;
    WorldMapController& map = OpenMap();
    // The map needs time to open before its buttons can be used for a card.
    h.Advance(3);
    Click(h, Button(map, 5).control);
    TavernMapDetailMenuController* card = world_map_player::OpenCard(map);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name, "TavernMapDetailMenu");
    h.Advance(1.2);
    TavernMapItemController& item = *card->tavernMapItem;
    ASSERT_NE(item.bossCard, nullptr);
    EXPECT_EQ(item.shownBoss, world_map::BossCardName(Set().taverns[5].tavernBossName, 2));
    EXPECT_TRUE(item.startButton->activeSelf());
    Screenshot(h, "world-map-tavern-card");

    // The name is kept before the click, because the comparisons after it are made against data
    // that starting the tavern changes.
    const Tavern::TavernName chosen = Set().taverns[5].tavernName;
    Click(h, item.startButton);
    EXPECT_EQ(Set().currentTavernName, chosen);
    EXPECT_EQ(Set().lastPlayedTavernMapIndex, 5);
    EXPECT_EQ(progress->currentGameMode, GameMode::cursed);
    // Reads the serialized text itself, before waiting for the game scene. Checking the live
    // object would not tell whether the choice had been written yet.
    const std::string stored = *progress->persistentData.normalGameDataData;
    EXPECT_NE(stored.find("\"lastPlayedTavernMapIndex\":5"), std::string::npos)
        << "saved before the game scene loads";
    ASSERT_TRUE(AdvanceUntil(h, [] { return GameController::Instance() != nullptr; }));
    EXPECT_EQ(progress->currentTaverns->currentTavernName, chosen);
}

TEST_F(WorldMapSceneTest, ACompletedTavernsCardShowsItsOutcomeAndCannotBePlayed) {
    Played({0, 1});
    Tavern& done = Set().taverns[1];
    // A played tavern carries the card of its boss, which the history helper does not fill in. The
    // card name is optional, and value() throws if the boss has none.
    done.tavernBoss = world_map::BossCardName(done.tavernBossName, 2).value();
    // Gives the two outcomes opposite results: the boss was beaten and is struck through with a
    // medal, while the failed quest stays unstruck with its ordinary icon.
    done.tavernQuestCompleted = false;
    Set().canDiscoverNewTavern = false;
    WorldMapController& map = OpenMap();
    h.Advance(3);
    Click(h, Button(map, 1).control);
    TavernMapDetailMenuController* card = world_map_player::OpenCard(map);
    ASSERT_NE(card, nullptr);
    TavernMapItemController& item = *card->tavernMapItem;
    EXPECT_FALSE(item.startButton->activeSelf());
    EXPECT_EQ(item.shownBoss, done.tavernBoss) << "the boss that was played";
    EXPECT_NE(item.bossNameText->text.find("<s>"), std::string::npos);
    EXPECT_EQ(item.bossIcon->texture, AtlasManager::Sprite("medalIcon", "GameUIAtlas"));
    EXPECT_EQ(item.questText->text.find("<s>"), std::string::npos) << "the quest failed";
    EXPECT_EQ(item.questIcon->texture, AtlasManager::Sprite("QuestItemIcon", "GameUIAtlas"));
    ASSERT_TRUE(done.tavernTrait.has_value());
    // Calls the start directly, since the hidden button cannot be clicked.
    item.StartTavern();
    EXPECT_EQ(Set().lastPlayedTavernMapIndex, 1) << "nothing is started";

    card->Close();
    // The card takes time to go after Close, so it is looked for again after 1.2 seconds.
    h.Advance(1.2);
    EXPECT_EQ(world_map_player::OpenCard(map), nullptr);
}

TEST_F(WorldMapSceneTest, TheBackKeyClosesAnOpenCardAndOtherwiseStaysOnTheMap) {
    Played({0});
    Set().canDiscoverNewTavern = false;
    // Loaded through the LoadManager rather than the harness, because the last check asks the
    // LoadManager which scene is current.
    LoadManager::Instance()->LoadScene("WorldMapScene", 350);
    ASSERT_TRUE(AdvanceUntil(h, [] { return front_door::SceneIsUp("WorldMapScene"); }));
    WorldMapController& map = *WorldMapController::Instance();
    h.Advance(3);
    Click(h, Button(map, 0).control);
    ASSERT_NE(world_map_player::OpenCard(map), nullptr);
    front_door::PressKey(h, platform::Input::Key::Escape);
    EXPECT_EQ(world_map_player::OpenCard(map), nullptr);
    // With no card left, the same key must not leave the map. The extra second gives a scene
    // change time to show if one had been started.
    front_door::PressKey(h, platform::Input::Key::Escape);
    h.Advance(1);
    EXPECT_EQ(LoadManager::Instance()->GetCurrentScene(), "WorldMapScene");
}

TEST_F(WorldMapSceneTest, DifficultyAddsTheTiersAndTheRoundedDifficultiesOfUniquesAndBoss) {
    GameDataManager& database = *GameDataManager::Instance();
    using CardName = CardEnumerations::CardName;
    // The halves are chosen to tell the rounding rules apart: 2.5 and 3.5 give 2 + 4 to the even
    // neighbour, but would give 3 + 4 if halves went up. 0.4 shows that a small difficulty can add
    // nothing.
    const std::pair<CardName, float> difficulties[] = {{CardName::BlueCrystal, 2.5f},
                                                       {CardName::RedFlame, 3.5f},
                                                       {CardName::YellowSpark, 0.4f},
                                                       {CardName::GoblinKing1, 1.5f}};
    for (const auto& [cardName, difficulty] : difficulties) {
        // Changes the loaded database in place, for each entry of that name, so the calculation
        // reads these values whichever entry it finds.
        for (CardData& card : database.cardDatabase) {
            if (card.cardName == cardName) {
                card.difficulty = difficulty;
            }
        }
    }
    Tavern tavern;
    tavern.tavernQuest = TavernQuest{};
    tavern.tavernQuest->tier = 2;
    tavern.tavernTrait = TavernTrait{};
    tavern.tavernTrait->tier = 1;
    tavern.tavernUniques =
        std::vector{CardName::BlueCrystal, CardName::RedFlame, CardName::YellowSpark};
    // The boss is a copy, so it has to be fetched after the loop above to carry the difficulty of
    // 1.5.
    const std::optional<CardData> boss =
        database.GetCardDataFromCardDatabaseByCardName(CardName::GoblinKing1);
    ASSERT_TRUE(boss.has_value());
    // 2 + 1 + (2 + 4 + 0) + 2: halves go to the even neighbour.
    EXPECT_EQ(world_map::Difficulty(tavern, database, &*boss), 11);
    tavern.tavernTrait.reset();
    // Leaves the quest tier and the uniques: 2 + (2 + 4 + 0) = 8. A missing trait and a null boss
    // each count as zero.
    EXPECT_EQ(world_map::Difficulty(tavern, database, nullptr), 8) << "no house rule, no boss";
}

TEST_F(WorldMapSceneTest, ANewTavernsPathsDissolveInWhileThoseShownAtTheStartStay) {
    Played({0, 2});
    WorldMapController& map = OpenMap();
    TavernMapPathUIController& paths = *map.tavernMapPathUIController;
    // In the path list the spoke from the hub to node n is at n - 1, and the ring path from node n
    // to n + 1 is at n + 5. Node 2 therefore has the spoke 1 and the ring paths 6 and 7.
    const std::set<int> atStart{1, 6, 7};
    EXPECT_EQ(paths.fadedInPathes, atStart) << "the shown ring paths count as dissolved in";
    // Paths that were there when the map opened must not replay their dissolve on each visit.
    for (DissolveImage* image : paths.pathImages) {
        EXPECT_FALSE(image->dissolving());
    }
    EXPECT_TRUE(paths.IsTravelled(1));
    EXPECT_TRUE(paths.IsShown(0)) << "the hub has one link: its spokes still show";

    h.Advance(1.1);
    Click(h, Button(map, 3).control);
    // Lands in the middle of the discovery: the new paths are dissolving but not yet finished. The
    // later 2.5 seconds carry them to the end.
    h.Advance(1.2);
    EXPECT_TRUE(paths.pathImages[8]->dissolving()) << "a new path of node 3";
    EXPECT_TRUE(paths.pathImages[2]->dissolving()) << "the spoke to the new node";
    EXPECT_FALSE(paths.pathImages[7]->dissolving()) << "shown already";
    // Node 3 was discovered from node 2, so the ring path between them turns from merely shown to
    // travelled without dissolving again.
    EXPECT_TRUE(paths.IsTravelled(7));
    h.Advance(2.5);
    EXPECT_FALSE(paths.pathImages[8]->dissolving());
    EXPECT_TRUE(paths.IsShown(8));
    // Node 2 is now linked to the hub and to node 3, so its path 6 towards node 1 is no longer
    // shown.
    EXPECT_FALSE(paths.IsShown(6)) << "node 2 has two links: its untravelled path goes";
}

TEST_F(WorldMapSceneTest, TheMapRollsUpForTheEquipmentViewAndBackWhenItCloses) {
    Played({0});
    Set().canDiscoverNewTavern = false;
    WorldMapController& map = OpenMap();
    ASSERT_TRUE(AdvanceUntil(h, [&] { return map.mapIsOpen; }));
    // Taken before the view opens, so that the button can be shown to return to the exact place it
    // left.
    const float equipmentHeight = map.equipmentButton->localPosition.y;
    Click(h, map.equipmentButton);
    h.Advance(1.5);
    // Rolling up for the view hides the map without changing mapIsOpen. That flag records the
    // player's own choice, which is what lets the map come back when the view closes.
    EXPECT_FALSE(map.mapAnchor->activeSelf()) << "rolled up under the view";
    EXPECT_TRUE(map.mapIsOpen) << "the map keeps its state";
    auto* view = front_door::Find<EquipmentMenuController>();
    ASSERT_NE(view, nullptr);
    view->Close();
    h.Advance(3);
    EXPECT_TRUE(map.mapAnchor->activeSelf());
    EXPECT_FLOAT_EQ(map.equipmentButton->localPosition.y, equipmentHeight);

    // Unlike the roll for the equipment view, toggling really closes the map: the flag drops and
    // the map button appears as the way to open it again.
    map.ToggleMap();
    h.Advance(3);
    EXPECT_FALSE(map.mapIsOpen);
    EXPECT_TRUE(map.mapButton->activeSelf());
    Click(h, map.mapButton);
    ASSERT_TRUE(AdvanceUntil(h, [&] { return map.mapIsOpen; }));
    EXPECT_FALSE(map.mapButton->activeSelf());
}

TEST_F(WorldMapSceneTest, TheBackControlLeavesForTheMainScreenWithTheMapsMusicStopped) {
    Played({0});
    LoadManager::Instance()->LoadScene("WorldMapScene", 350);
    ASSERT_TRUE(AdvanceUntil(h, [] { return front_door::SceneIsUp("WorldMapScene"); }));
    WorldMapController& map = *WorldMapController::Instance();
    // Searches the list of playing pieces by music event, reading the AudioManager afresh on each
    // call so the same check works before and after the scene change.
    const auto playing = [](AudioManager::MusicEvent music) {
        const auto& pieces = AudioManager::Instance()->playingMusic;
        return std::any_of(pieces.begin(), pieces.end(),
                           [&](const auto& piece) { return piece.first == music; });
    };
    EXPECT_TRUE(playing(AudioManager::MusicEvent::TravelScreenTheme));
    EXPECT_TRUE(playing(AudioManager::MusicEvent::TravelScreenDay)) << "noon";
    // The control is clicked once the map has finished opening.
    ASSERT_TRUE(AdvanceUntil(h, [&] { return map.mapIsOpen; }));
    Click(h, map.closeButton);
    ASSERT_TRUE(AdvanceUntil(h, [] { return front_door::SceneIsUp("MainScene"); }));
    EXPECT_FALSE(playing(AudioManager::MusicEvent::TravelScreenTheme));
    EXPECT_FALSE(playing(AudioManager::MusicEvent::TravelScreenDay));
}

TEST_F(WorldMapSceneTest, TheLandscapeTakesTheColoursAndAmbienceOfTheTime) {
    Played({0});
    // Replaces the noon of SetUp before the scene loads, so the landscape starts at night instead
    // of changing to it.
    MainScreenDayTimeController::clock = [] {
        return MainScreenDayTimeController::LocalTime{1, 0, 0};
    };
    WorldMapController& map = OpenMap();
    WorldMapBackgroundController& background = *map.background;
    // The share is a whole percentage of the day, rounded down here: one hour is 1 / 24, about
    // 4.17, giving 4, and noon gives 50. The gradient is read at 0.04 to match.
    EXPECT_EQ(background.lastDayShare, 4);
    EXPECT_TRUE(background.isPlayingNightAmbient);
    EXPECT_FALSE(background.isPlayingDayAmbient);
    h.Advance(0.5);
    const platform::Color night = background.skyGradient.Evaluate(0.04f);
    EXPECT_NEAR(background.sky->color().b, night.b, 1e-3f);

    // The clock changes while the scene is open, so the landscape has to notice it by itself. Ten
    // seconds leave time for the change and for the ambience to switch over.
    MainScreenDayTimeController::clock = [] {
        return MainScreenDayTimeController::LocalTime{12, 0, 0};
    };
    h.Advance(10);
    EXPECT_EQ(background.lastDayShare, 50);
    EXPECT_TRUE(background.isPlayingDayAmbient);
    EXPECT_FALSE(background.isPlayingNightAmbient);
}

TEST_F(WorldMapSceneTest, TallScreensLowerTheMap) {
    Played({0});
    WorldMapController& regular = OpenMap();
    // The height is copied as a number, since the instance is replaced once the second harness
    // loads its own map.
    const float height = regular.mapAnchorHeight;
    // The utility keeps static state that outlives a harness, so it is reset before a screen of
    // another size is created.
    UIUtility::ResetForTests();
    // Multiplying before dividing keeps the integer arithmetic exact: 720 * 19 / 10 is 1368, while
    // 19 / 10 on its own would truncate to 1.
    Harness tall(60, 720, 720 * 19 / 10);
    tall.LoadScene("SplashScene");
    tall.Advance(1.2);
    ASSERT_TRUE(DevRun::PrepareNormalRun(Character::CharacterName::Rogue,
                                         *PersistentDataManager::Instance(),
                                         *GameDataManager::Instance()));
    tall.LoadScene("WorldMapScene");
    tall.StepFrames(2);
    ASSERT_NE(WorldMapController::Instance(), nullptr);
    // The map is expected to be lower only where the tall screen yields a positive offset, so the
    // comparison depends on it.
    if (UIUtility::GetScreenOffset() > 0) {
        EXPECT_LT(WorldMapController::Instance()->mapAnchorHeight, height);
    }
}

TEST_F(WorldMapSceneTest, AResumedRunOnTheMapComesBackToTheSameMap) {
    Played({0});
    WorldMapController& first = OpenMap();
    h.Advance(1.1);
    TapAndWait(first, 2);
    TapAndWait(first, 6);
    // A copy, because the restart below discards the set it was taken from. The comparison after
    // reopening covers the whole set, so it also shows that merely entering the map changes
    // nothing in it.
    const TavernData before = Set();

    h.Restart();
    h.LoadScene("SplashScene");
    h.Advance(1.2);
    progress = PersistentDataManager::Instance();
    EXPECT_EQ(SaveGameMenuController::ContinueScene(*progress), "WorldMapScene");
    WorldMapController& map = OpenMap();
    h.Advance(3);
    EXPECT_EQ(Set(), before);
    EXPECT_EQ(ActiveNodes(map), (std::vector<int>{0, 2, 6}));
    EXPECT_FALSE(map.discoverMenu) << "nothing left to discover";
}

// A run from its first map to the map after three taverns, played through the cards.
TEST_F(WorldMapSceneTest, PicturesOfTheMapAtTheStartAndAfterThreeTaverns) {
    Played({0});
    WorldMapController& map = OpenMap();
    h.Advance(3);
    Screenshot(h, "world-map-first-visit");
    h.Advance(1);

    // Builds on the history already in the set: node 0 stays completed, and 2 and 3 are added,
    // each discovered from its predecessor. The map is then loaded again to show the new state,
    // and the earlier reference is not used any more.
    Played({0, 2, 3});
    Discovered({4});
    Set().canDiscoverNewTavern = true;
    WorldMapController& later = OpenMap();
    (void)map;
    h.Advance(3.5);
    EXPECT_TRUE(later.mapIsOpen);
    Screenshot(h, "world-map-after-three-taverns");
}

}  // namespace
