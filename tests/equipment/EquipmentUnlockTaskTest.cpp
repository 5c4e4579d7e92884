/*
 * Follows the unlock tasks through a running game: counters are set by hand, CheckTaskComplete or
 * a real turn end evaluates them, and the tests look at the unlock records, the pop-ups, the
 * banner and the sounds. The records belong to the current character, so a task of another
 * character needs PlayAsOwnerOf before RecordOf. Notifications are found by searching the live
 * scene, and Watch does so frame by frame to put them in order of appearance. The task rules
 * themselves supply the cases of one suite.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "equipment/CharacterEquipmentUnlockNotificationController.h"
#include "equipment/EquipmentTaskController.h"
#include "equipment/InventoryTestScene.h"
#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "progression/TavernQuestMenuController.h"
#include "run/GameController.h"
#include "shell/AudioManager.h"
#include "shell/LocManager.h"
#include "view/TavernQuestNotificationController.h"

namespace {

using namespace inventory_test;
using testing_support::Harness;
using TaskType = EquipmentUnlockData::EquipmentUnlockTaskType;
using Rule = EquipmentTaskController::TaskRule;

// Walks the tree depth first and gathers the objects of type T that are active together with all
// their parents. The root itself is not tested, and the walk also goes on below objects that do
// not match.
template <typename T>
void Collect(platform::SceneObject& root, std::vector<T*>& out) {
    for (const auto& child : root.children()) {
        if (auto* found = dynamic_cast<T*>(child.get()); found && child->activeInHierarchy()) {
            out.push_back(found);
        }
        Collect(*child, out);
    }
}

// The pointers describe this moment only; search again after stepping frames, since a notification
// may have gone by then.
template <typename T>
std::vector<T*> Shown() {
    std::vector<T*> found;
    Collect(platform::SceneManager::Get().sceneRoot(), found);
    return found;
}

// The first tavern of a stored Rogue run, dealt, its quest popup closed.
class UnlockTasks : public ::testing::Test {
protected:
    void SetUp() override {
        game = stored_run::StartStoredTavernPastItsQuest(h, 7);
        ASSERT_NE(game, nullptr);
        progress = PersistentDataManager::Instance();
        // Lets the opening of the tavern play out, so that its sounds fall before the list is
        // cleared below and do not add to the counts.
        h.Advance(4);
        tasks = game->equipmentTaskController;
        ASSERT_NE(tasks, nullptr);
        audio = AudioManager::Instance();
        ASSERT_NE(audio, nullptr);
        audio->playedSounds.clear();
    }

    // The character whose records hold the task, made the run's character; its index, or -1.
    int PlayAsOwnerOf(TaskType taskType) {
        const GameDataManager* data = GameDataManager::Instance();
        const auto& records = progress->unlocks.characterUnlockData;
        // One index serves both lists, the unlock records and the character database, so the loop
        // stops at the end of the shorter one.
        for (std::size_t c = 0; c < records.size() && c < data->characterDatabase.size(); ++c) {
            for (const EquipmentUnlockData& record : records[c].equipmentUnlockData) {
                if (record.equipmentUnlockTaskType == taskType) {
                    progress->currentPlayerDeck->character = data->characterDatabase[c];
                    return static_cast<int>(c);
                }
            }
        }
        return -1;
    }

    // Searches the current character's records only and returns null when that character lacks the
    // task. The result points into a vector, so adding records or reloading the progress can
    // invalidate it.
    EquipmentUnlockData* RecordOf(TaskType taskType) {
        CharacterUnlockData* records = EquipmentTaskController::GetCharacterUnlockData();
        if (!records) {
            return nullptr;
        }
        for (EquipmentUnlockData& record : records->equipmentUnlockData) {
            if (record.equipmentUnlockTaskType == taskType) {
                return &record;
            }
        }
        return nullptr;
    }

    int Sounds(AudioManager::SoundEvent event) const {
        return static_cast<int>(
            std::count(audio->playedSounds.begin(), audio->playedSounds.end(), event));
    }

    // Every pop-up and banner that appeared while the clock ran, the pop-ups by the item name
    // they showed. An object is new when it was not on screen in the frame before.
    struct Seen {
        // Keep one Seen across several calls of Watch: the last two sets then stop a notification
        // that is still on screen from being counted again.
        std::vector<std::string> popUps;
        int banners = 0;
        std::set<const void*> lastPopUps;
        std::set<const void*> lastBanners;
    };
    void Watch(Seen& seen, double seconds) {
        // Sixty frames make a second. Five seconds give 300 steps but 301 looks, because the scene
        // is searched before the first step and once more after the last.
        const int frames = static_cast<int>(seconds * 60);
        for (int frame = 0; frame <= frames; ++frame) {
            std::set<const void*> popUps;
            for (auto* popUp : Shown<CharacterEquipmentUnlockNotificationController>()) {
                popUps.insert(popUp);
                if (!seen.lastPopUps.count(popUp)) {
                    // The name is read in the first frame the pop-up is seen.
                    seen.popUps.push_back(popUp->questDescText->text);
                }
            }
            std::set<const void*> banners;
            for (auto* banner : Shown<TavernQuestNotificationController>()) {
                banners.insert(banner);
                seen.banners += seen.lastBanners.count(banner) ? 0 : 1;
            }
            // The sets are replaced, not extended, so an object that leaves the screen and is
            // shown again later counts as new.
            seen.lastPopUps = popUps;
            seen.lastBanners = banners;
            if (frame < frames) {
                h.StepFrames(1);
            }
        }
    }

    // Builds the text key from the enumerator's name, so Item::Talisman is looked up as
    // Talisman.name.
    static std::string NameOf(Item item) {
        return LocManager::GetText(std::string(platform::EnumName(item)) + ".name");
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
    GameController* game = nullptr;
    EquipmentTaskController* tasks = nullptr;
    AudioManager* audio = nullptr;
};

class EveryTask : public UnlockTasks, public ::testing::WithParamInterface<Rule> {};

// Takes one rule from just below its threshold, to the threshold, to beyond it, and then reads the
// stored progress back. With a threshold of 5 the counter is 4, then 5, then 8.
TEST_P(EveryTask, UnlocksAtItsThresholdOnceAndTheUnlockOutlivesTheProgram) {
    const Rule& rule = GetParam();
    const int owner = PlayAsOwnerOf(rule.taskType);
    ASSERT_GE(owner, 0) << "no character has this task";
    EquipmentUnlockData* record = RecordOf(rule.taskType);
    ASSERT_NE(record, nullptr);
    ASSERT_FALSE(record->isUnlocked);
    // Copied now, because the records are read anew further down and the item is what identifies
    // the record then.
    const Item item = record->equipmentItem;
    tasks->notificationShown = true;  // the banner has its own test

    tasks->*rule.counter = rule.threshold - 1;
    tasks->CheckTaskComplete();
    EXPECT_FALSE(record->isUnlocked);
    EXPECT_EQ(tasks->*rule.counter, rule.oneTurn ? 0 : rule.threshold - 1)
        << "a one-turn counter is cleared by every check";

    // Set outright instead of adding one, since the check before may have cleared the counter.
    tasks->*rule.counter = rule.threshold;
    tasks->CheckTaskComplete();
    EXPECT_TRUE(record->isUnlocked);
    EXPECT_TRUE(record->taksCompleted);
    Seen seen;
    Watch(seen, 0.2);
    // The task is already complete, so passing the threshold again must bring no second pop-up;
    // the five seconds also let the first one leave.
    tasks->*rule.counter = rule.threshold + 3;
    tasks->CheckTaskComplete();
    Watch(seen, 5);
    EXPECT_EQ(seen.popUps, std::vector<std::string>{NameOf(item)}) << "one pop-up, one unlock";
    EXPECT_TRUE(Shown<CharacterEquipmentUnlockNotificationController>().empty())
        << "the pop-up goes after its time";

    // What the program reads when it starts again.
    progress->ReadStoredProgress();
    ASSERT_LT(static_cast<std::size_t>(owner), progress->unlocks.characterUnlockData.size());
    const CharacterUnlockData* stored =
        &progress->unlocks.characterUnlockData[static_cast<std::size_t>(owner)];
    // The record is searched again by owner and item, as the earlier pointer may not belong to the
    // list just read.
    const auto found =
        std::find_if(stored->equipmentUnlockData.begin(), stored->equipmentUnlockData.end(),
                     [item](const auto& r) { return r.equipmentItem == item; });
    ASSERT_NE(found, stored->equipmentUnlockData.end());
    EXPECT_TRUE(found->isUnlocked);
    EXPECT_TRUE(found->taksCompleted);
}

// The cases come from the rule table, so a new rule is tested without a change here. Each is named
// after its task type, which therefore may appear in the table only once.
INSTANTIATE_TEST_SUITE_P(Tasks, EveryTask,
                         ::testing::ValuesIn(EquipmentTaskController::TaskRules()),
                         [](const auto& param) {
                             return std::string(platform::EnumName(param.param.taskType));
                         });

TEST(UnlockTaskTable, EveryTaskOfATierUpToFourHasARuleAndNoTierFiveTaskHasOne) {
    const std::vector<TaskType> untested = {TaskType::None,           TaskType::TaskWhetstone5,
                                            TaskType::TaskFirestone5, TaskType::TaskFrostMatrix5,
                                            TaskType::TaskBattery5,   TaskType::TaskCultistRobe5};
    // Goes through the enumeration by value, which needs the values to have no gaps. A task type
    // added after TaskBoneSigil4 is not reached until the bound is moved.
    for (int value = 0; value <= static_cast<int>(TaskType::TaskBoneSigil4); ++value) {
        const auto type = static_cast<TaskType>(value);
        const bool tested = std::find(untested.begin(), untested.end(), type) == untested.end();
        EXPECT_EQ(EquipmentTaskController::RuleOf(type) != nullptr, tested)
            << platform::EnumName(type);
    }
}

TEST_F(UnlockTasks, ATierFiveItemIsNeverUnlockedByATask) {
    CharacterUnlockData* records = EquipmentTaskController::GetCharacterUnlockData();
    ASSERT_NE(records, nullptr);
    // This record is made up and added to the current character, so the check really meets a tier
    // five task.
    EquipmentUnlockData tierFive;
    tierFive.equipmentItem = Item::Whetstone5;
    tierFive.equipmentUnlockTaskType = TaskType::TaskWhetstone5;
    records->equipmentUnlockData.push_back(tierFive);
    for (const Rule& rule : EquipmentTaskController::TaskRules()) {
        // Raises the counter of every rule, so the record would be unlocked if any of them were
        // applied to it by mistake.
        tasks->*rule.counter = 100;
    }
    tasks->CheckTaskComplete();
    h.Advance(0.5);
    EXPECT_FALSE(records->equipmentUnlockData.back().isUnlocked);
}

TEST_F(UnlockTasks, FourBleedingMonstersInEachOfTwoTurnsDoNotCountAsFive) {
    EquipmentUnlockData* record = RecordOf(TaskType::TaskWhetstone2);
    ASSERT_NE(record, nullptr);
    for (int turn = 0; turn < 2; ++turn) {
        // The check comes before the reset, so each turn is judged by its own 4. Were the counter
        // carried over, the second check would see 8 and unlock the item.
        tasks->amountOfMonstersWithBleedThisTurn += 4;
        tasks->CheckTaskComplete();
        tasks->ResetTaskTracker();
    }
    EXPECT_FALSE(record->isUnlocked);
    // Five within a single turn is enough, which shows that the task was still open and only the
    // sum over turns was refused.
    tasks->amountOfMonstersWithBleedThisTurn += 5;
    tasks->CheckTaskComplete();
    EXPECT_TRUE(record->isUnlocked);
}

TEST_F(UnlockTasks, TwoTasksAtOneTurnEndShowOneBannerThenTwoPopUpsAndALaterOneOnlyItsPopUp) {
    EquipmentUnlockData* bleedKills = RecordOf(TaskType::TaskWhetstone3);
    EquipmentUnlockData* bleedHeals = RecordOf(TaskType::TaskWhetstone4);
    ASSERT_NE(bleedKills, nullptr);
    ASSERT_NE(bleedHeals, nullptr);
    // The task named first gets the banner, and its pop-up has to wait for that. The pop-up of the
    // second therefore appears earlier, and the expected lists below begin with second.
    const Item first = bleedKills->equipmentItem;
    const Item second = bleedHeals->equipmentItem;
    ASSERT_FALSE(tasks->notificationShown);
    // Both counters are filled before one single check, so the two tasks complete together and
    // compete for the one banner.
    tasks->amountOfMonstersDefeatedWithBleed = 7;
    tasks->amountOfHealthReplenishedByDefeatedMonstersWithBleed = 10;
    tasks->CheckTaskComplete();
    EXPECT_TRUE(bleedKills->isUnlocked);
    EXPECT_TRUE(bleedHeals->isUnlocked);

    Seen seen;
    Watch(seen, 0.1);
    ASSERT_EQ(seen.banners, 1);
    // The set stores untyped pointers. Each went in as a pointer to this very class, so casting
    // back to the same class is valid.
    auto* banner = static_cast<const TavernQuestNotificationController*>(*seen.lastBanners.begin());
    EXPECT_EQ(banner->headline->text, LocManager::GetText("equipmenttask.unlocked"));
    EXPECT_NE(banner->description->text.find("7"), std::string::npos)
        << "the task's own text: " << banner->description->text;
    EXPECT_EQ(seen.popUps, std::vector<std::string>{NameOf(second)})
        << "the second task shows its pop-up at once, beside the banner";
    // These two seconds are not watched. A pop-up that came up now and stayed would still be noted
    // by the first look of the next Watch.
    h.Advance(2);
    ASSERT_TRUE(
        h.app().SaveScreenshot((Harness::OutputFolder() / "unlock-task-banner.png").string()));
    // About four and a half seconds after the check both pop-ups must have appeared.
    Watch(seen, 2.4);
    EXPECT_EQ(seen.popUps, (std::vector<std::string>{NameOf(second), NameOf(first)}))
        << "the first task's pop-up follows its banner";
    h.Advance(1.5);
    ASSERT_TRUE(
        h.app().SaveScreenshot((Harness::OutputFolder() / "unlock-task-popup.png").string()));
    // Two unlocks with one banner and two pop-ups make a single sound.
    EXPECT_EQ(Sounds(AudioManager::SoundEvent::QuestCompleted), 1);

    EquipmentUnlockData* bleedTurn = RecordOf(TaskType::TaskWhetstone2);
    ASSERT_NE(bleedTurn, nullptr);
    // SetupTaskTracker has not run since the banner, so the flag is still set and this task shows
    // only its pop-up.
    tasks->amountOfMonstersWithBleedThisTurn = 5;
    tasks->CheckTaskComplete();
    Watch(seen, 5);
    EXPECT_EQ(seen.banners, 1) << "one banner per tavern";
    // The list has been growing since the first Watch, so the new item comes last.
    EXPECT_EQ(seen.popUps, (std::vector<std::string>{NameOf(second), NameOf(first),
                                                     NameOf(bleedTurn->equipmentItem)}));
    EXPECT_EQ(Sounds(AudioManager::SoundEvent::QuestCompleted), 1);
}

TEST_F(UnlockTasks, TheTurnEndChecksTheTasksWhileThePlayerLives) {
    EquipmentUnlockData* record = RecordOf(TaskType::TaskWhetstone3);
    ASSERT_NE(record, nullptr);
    tasks->amountOfMonstersDefeatedWithBleed = 7;
    // Runs the real turn end instead of calling the check directly, which proves that the turn end
    // calls it.
    game->StartRoutine(game->CoNextTurn(), "CoNextTurn");
    h.Advance(3);
    EXPECT_TRUE(record->isUnlocked);
}

TEST_F(UnlockTasks, ALostTurnEndUnlocksNothing) {
    EquipmentUnlockData* record = RecordOf(TaskType::TaskWhetstone3);
    ASSERT_NE(record, nullptr);
    tasks->amountOfMonstersDefeatedWithBleed = 7;
    // Health is held by the card and by its data, and both are set to zero so the two agree that
    // the player has lost. Nothing else differs from the test before, so the health alone decides
    // the outcome.
    game->playerCard->health = 0;
    game->playerCard->currentCardData->health = 0;
    game->StartRoutine(game->CoNextTurn(), "CoNextTurn");
    h.Advance(3);
    EXPECT_FALSE(record->isUnlocked);
}

TEST_F(UnlockTasks, ThePopUpSizesThePictureByTheItemsShape) {
    using Shape = GridItemGeneratorEnumerations::ItemShapeType;
    EXPECT_FALSE(CharacterEquipmentUnlockNotificationController::LayoutOf(Shape::Nine));
    // LayoutOf returns an optional: a shape with a layout gives a size and a position, while Nine
    // gives nothing and leaves the picture as it is.
    const auto one = CharacterEquipmentUnlockNotificationController::LayoutOf(Shape::One);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->size.x, 450);
    EXPECT_EQ(one->position.x, -384);
    auto* popUp =
        platform::ObjectPool::Get("Game").Spawn<CharacterEquipmentUnlockNotificationController>(
            CharacterEquipmentUnlockNotificationController::templateName);
    ASSERT_NE(popUp, nullptr);
    Equipment nine = *Row(Item::Whetstone2);
    // The shape is changed on a copy of the row, so the database keeps the item's own shape.
    nine.equipmentItemShapeType = Shape::Nine;
    // Must be read before CoDisplay runs, as that is the step that could resize the picture.
    const platform::Vector2 templateSize = popUp->equipmentImage->size;
    // The checks follow without a frame in between, so picture and texts have to be set before the
    // routine's first wait.
    popUp->StartRoutine(popUp->CoDisplay("headline", nine));
    EXPECT_EQ(popUp->equipmentImage->size.x, templateSize.x) << "Nine keeps the template's";
    EXPECT_NE(popUp->equipmentImage->texture, nullptr);
    EXPECT_EQ(popUp->questText->text, "headline");
}

}  // namespace
