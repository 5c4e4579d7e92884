/*
 * Tests how the card database is cut into labelled groups, then how the library scene shows those
 * groups and the equipment list. The grouping tests call BuildCardGroups on small hand-made lists.
 * The scene tests share a fixture that starts the game, forgets the discovered cards and loads the
 * library; OpenGroup then opens a group through its header and waits until its cards stand. Groups
 * are counted from 1 in the scene but sit at index 0 and up in the vectors, so group 3 belongs to
 * headerItems[2].
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentLibraryMenuItemController.h"
#include "platform/Button.h"
#include "platform/ScrollView.h"
#include "shell/AudioManager.h"
#include "shell/CardLibraryHolderController.h"
#include "shell/FrontDoor.h"
#include "shell/LibraryCardHeaderItem.h"
#include "shell/LibraryController.h"
#include "shell/LocManager.h"
#include "view/CardUI.h"
#include "view/ToolTipMenuController.h"

namespace {

using namespace front_door;
using Name = CardEnumerations::CardName;

// Sets nothing but the name, so grouping in the tests that use it can depend only on names and
// their order.
std::vector<CardData> Cards(const std::vector<Name>& names) {
    std::vector<CardData> cards;
    for (Name name : names) {
        CardData card;
        card.cardName = name;
        cards.push_back(card);
    }
    return cards;
}

std::vector<std::string> Labels(const std::vector<LibraryController::CardGroup>& groups) {
    std::vector<std::string> labels;
    for (const auto& group : groups) {
        labels.push_back(group.labelKey);
    }
    return labels;
}

// Reduces cards to their names so that a group's content and order can be compared in one
// expectation, without the other fields.
std::vector<Name> NamesOf(const std::vector<CardData>& cards) {
    std::vector<Name> names;
    for (const CardData& card : cards) {
        names.push_back(card.cardName);
    }
    return names;
}

// A closing card ends the running group and becomes the first card of the next. Here Swordmaster
// closes the attack group and opens the ally group, SteadyAim closes that one after a single card,
// and the end of the list closes the rest as bosses. The label is therefore set by what ends a
// group, not by the cards in it.
TEST(LibraryGroups, ClosingCardsEndTheGroupBeforeThemAndTheLastCardEndsTheBosses) {
    const auto groups = LibraryController::BuildCardGroups(
        Cards({Name::Player, Name::Gold, Name::TutorialStick, Name::Dagger, Name::Key,
               Name::Swordmaster, Name::SteadyAim, Name::Pickaxe, Name::Frog, Name::SmallSlime6}));
    EXPECT_EQ(Labels(groups),
              (std::vector<std::string>{"card.class.Attack", "card.class.Ally", "card.type.Boss"}));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(NamesOf(groups[0].cards),
              (std::vector<Name>{Name::Player, Name::Gold, Name::TutorialStick, Name::Dagger}))
        << "the key is left out";
    EXPECT_EQ(NamesOf(groups[1].cards), (std::vector<Name>{Name::Swordmaster}));
    // Pickaxe closes nothing and stays in, while Frog is left out like the key.
    EXPECT_EQ(NamesOf(groups[2].cards),
              (std::vector<Name>{Name::SteadyAim, Name::Pickaxe, Name::SmallSlime6}));
}

// Swordmaster closes the attack group before any card has entered it. The empty group is kept, and
// the three cards all fall into the group closed by the end of the list.
TEST(LibraryGroups, AClosingCardAtTheStartLeavesAnEmptyGroupWithItsHeader) {
    const auto groups =
        LibraryController::BuildCardGroups(Cards({Name::Swordmaster, Name::Archer, Name::Thief}));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].labelKey, "card.class.Attack");
    EXPECT_TRUE(groups[0].cards.empty());
    EXPECT_EQ(groups[1].labelKey, "card.type.Boss");
}

class LibraryScene : public ::testing::Test {
protected:
    void SetUp() override {
        LaunchToMainScreen(h);
        // Cleared before the scene loads, so that a card counts as undiscovered unless a test adds
        // it to the save.
        PersistentDataManager::Instance()->generalSaveData.discoveredCards.clear();
        LoadManager::Instance()->LoadScene("LibraryScene", 350);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // library pointer without checking it again.
        ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("LibraryScene"); }));
        library = Find<LibraryController>();
        ASSERT_NE(library, nullptr);
        h.StepFrames(2);
    }

    // Opens the group by its header and steps until it is built and scrolled.
    void OpenGroup(int groupIndex) {
        library->headerItems[static_cast<std::size_t>(groupIndex - 1)]->DisplayCards();
        // The cards are built over several frames. Once the building flag falls, the extra time
        // lets the scroll come to rest, which the checks on the content's position rely on.
        ASSERT_TRUE(AdvanceUntil(
            h, [this] { return !library->isBuildingGroup; }, 10));
        h.Advance(0.4);
    }

    Harness h;
    LibraryController* library = nullptr;
};

// On the shipped database every label stands over the cards it names: a class label over
// cards of that class (a few others beside them), a character's name over that character's set,
// the bonfire's over the bonfire cards, the bosses' over bosses only.
TEST_F(LibraryScene, EachLabelOfTheShippedDatabaseStandsOverTheCardsItNames) {
    using Class = CardEnumerations::CardClass;
    using Group = CardEnumerations::CardGroup;
    const auto groups =
        LibraryController::BuildCardGroups(GameDataManager::Instance()->cardDatabase);
    // Has to be fatal: the checks below use fixed indices up to 13 and are in range only if these
    // fifteen labels are there in this order.
    ASSERT_EQ(Labels(groups),
              (std::vector<std::string>{
                  "card.class.Attack", "card.class.Ally", "card.class.Utility", "Rogue",
                  "FlameMage", "FrostWarden", "Mechanica", "BloodCultist", "Necromancer",
                  "bonfiremenu.headline", "card.class.Unique", "card.class.Obstacle",
                  "card.class.Treasure", "card.class.Monster", "card.type.Boss"}));
    // An empty group gives 0 rather than a division by zero, and so misses each minimum in the
    // table below.
    const auto share = [](const std::vector<CardData>& cards, auto&& is) {
        const auto n = std::count_if(cards.begin(), cards.end(), is);
        return cards.empty() ? 0.0 : static_cast<double>(n) / static_cast<double>(cards.size());
    };
    const auto ofClass = [](Class c) {
        return [c](const CardData& d) { return d.cardClass == c; };
    };
    const auto ofGroup = [](Group g) {
        return [g](const CardData& d) { return d.cardGroup == g; };
    };
    // Pairs a group's index, counted from 0, with the measured share of fitting cards and the
    // least share allowed. A minimum below 1 leaves room for the few other cards that lie in the
    // group. Indices 3 to 8 are missing because they are the characters' groups, which the loop
    // over the characters checks.
    struct Check {
        std::size_t group;
        double share;
        double least;
    };
    const std::vector<Check> checks = {
        {0, share(groups[0].cards, ofClass(Class::Attack)), 0.9},
        {1, share(groups[1].cards, ofClass(Class::Ally)), 1.0},
        {2, share(groups[2].cards, ofClass(Class::Utility)), 0.8},
        {9, share(groups[9].cards, ofGroup(Group::Bonfire)), 1.0},
        {10, share(groups[10].cards, ofGroup(Group::Unique)), 0.9},
        {11, share(groups[11].cards, ofClass(Class::Obstacle)), 0.6},
        {12, share(groups[12].cards, ofClass(Class::Treasure)), 0.9},
        {13, share(groups[13].cards, ofClass(Class::Monster)), 1.0},
    };
    for (const Check& check : checks) {
        EXPECT_GE(check.share, check.least) << "group " << groups[check.group].labelKey;
    }
    // Each character's starting cards lie in the group under the character's name.
    for (const Character& character : GameDataManager::Instance()->characterDatabase) {
        const std::string label(platform::EnumName(character.characterName));
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [&](const auto& g) { return g.labelKey == label; });
        ASSERT_NE(group, groups.end()) << label;
        // Checked in one direction only: the group may hold more cards than the character starts
        // with.
        for (const CardData& card : character.cards) {
            EXPECT_TRUE(std::any_of(group->cards.begin(), group->cards.end(),
                                    [&](const CardData& d) { return d.cardName == card.cardName; }))
                << platform::EnumName(card.cardName) << " not under " << label;
        }
    }
    for (const CardData& boss : groups.back().cards) {
        EXPECT_EQ(boss.cardType, CardEnumerations::CardType::Boss)
            << platform::EnumName(boss.cardName);
    }
}

TEST_F(LibraryScene, ListsAHeaderPerGroupAndPlaysTheMerchantsMusic) {
    const auto groups =
        LibraryController::BuildCardGroups(GameDataManager::Instance()->cardDatabase);
    ASSERT_EQ(library->headerItems.size(), groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(library->headerItems[i]->groupIndex, static_cast<int>(i) + 1);
        EXPECT_EQ(library->headerItems[i]->descText->text, LocManager::GetText(groups[i].labelKey));
        for (const CardData& card : groups[i].cards) {
            const auto& excluded = LibraryController::ExcludedCards();
            EXPECT_EQ(std::find(excluded.begin(), excluded.end(), card.cardName), excluded.end());
        }
    }
    EXPECT_EQ(groups.back().labelKey, "card.type.Boss");
    const auto& music = AudioManager::Instance()->playingMusic;
    // The playing music is a collection keyed by event, so other events beside this one do not
    // fail the test.
    EXPECT_TRUE(std::any_of(music.begin(), music.end(), [](const auto& m) {
        return m.first == AudioManager::MusicEvent::TraderMusic;
    }));
    // Groups count from 1, so 0 means that none is open.
    EXPECT_EQ(library->currentActiveCardGroup, 0);
    EXPECT_TRUE(library->contentCards->activeSelf());
    EXPECT_FALSE(library->contentEquipment->activeSelf());
}

TEST_F(LibraryScene, AnOpenedGroupSitsUnderItsHeaderInRowsOfThreeAndScrollsToIt) {
    OpenGroup(3);
    EXPECT_EQ(library->currentActiveCardGroup, 3);
    const std::size_t cardsInGroup = library->headerItems[2]->cardGroup.size();
    // More than three cards guarantee at least two rows, so both the full rows and the last one
    // are tested.
    ASSERT_GT(cardsInGroup, 3u);
    EXPECT_EQ(library->cards.size(), cardsInGroup);
    // Rounds up: 7 cards give 9 / 3 = 3 rows, and 6 cards give 8 / 3 = 2.
    const std::size_t rows = (cardsInGroup + 2) / 3;
    ASSERT_EQ(library->cardContainers.size(), rows);
    for (std::size_t r = 0; r < rows; ++r) {
        // The last row takes what remains: with 7 cards 7 - 3 * 2 = 1, with 6 cards 6 - 3 * 1 = 3,
        // so a full last row counts as 3 and not as 0.
        const std::size_t expected = r + 1 < rows ? 3 : cardsInGroup - 3 * (rows - 1);
        EXPECT_EQ(library->cardContainers[r]->children().size(), expected) << "row " << r;
    }
    // Header 3, then its rows, then header 4.
    const auto& children = library->contentCards->children();
    // Gives the object's position among the content's children, or the number of children if it is
    // not there.
    const auto at = [&](const platform::SceneObject* object) {
        return std::find_if(children.begin(), children.end(),
                            [&](const auto& c) { return c.get() == object; }) -
               children.begin();
    };
    const auto header3 = at(library->libraryCardHeaders[2]);
    const auto header4 = at(library->libraryCardHeaders[3]);
    EXPECT_EQ(at(library->cardContainers.front()), header3 + 1);
    EXPECT_EQ(header4, header3 + 1 + static_cast<long>(rows));
    // The y axis points up, so a smaller y means that header 4 was moved below the last row. The
    // order of the children alone would not show this.
    EXPECT_LT(library->libraryCardHeaders[3]->localPosition.y,
              library->cardContainers.back()->localPosition.y);
    EXPECT_NEAR(library->contentCards->localPosition.y, 380, 0.5f);
    EXPECT_TRUE(library->scrollUI->enabled);
    Screenshot(h, "card-library");
}

TEST_F(LibraryScene, TheMouseWheelOverTheListScrollsIt) {
    OpenGroup(3);
    const platform::Camera& camera = h.app().camera();
    // The pointer is placed in screen coordinates, so the centre of the scroll area is converted
    // through the camera. It has to be over the list before the wheel turns.
    const platform::Vector3 centre = library->scrollUI->position();
    const platform::Vector2 pointer = camera.WorldToScreen(centre);
    platform::Input& input = platform::Input::Get();
    const float before = library->contentCards->localPosition.y;
    input.InjectMouseMove(pointer);
    input.InjectMouseWheel({0, -1});
    h.Advance(0.5);
    // Scrolling down moves the content up, so its y grows; the opposite notch must bring it back
    // below this value.
    const float down = library->contentCards->localPosition.y;
    EXPECT_GT(down, before) << "a notch towards the player shows what lies below";
    input.InjectMouseWheel({0, 1});
    h.Advance(0.5);
    EXPECT_LT(library->contentCards->localPosition.y, down);
}

TEST_F(LibraryScene, UndiscoveredCardsLieFaceDownAndOpenNoDetails) {
    OpenGroup(2);
    ASSERT_FALSE(library->cards.empty());
    for (const Card* card : library->cards) {
        EXPECT_FALSE(card->cardUI->frontIsVisible);
    }
    // The frames after the call give a menu that opens late the time to appear and fail the test.
    library->holder.front()->DisplayToolTipMenu();
    h.StepFrames(2);
    EXPECT_EQ(Find<ToolTipMenuController>(), nullptr);
}

TEST_F(LibraryScene, ADiscoveredCardShowsItsFaceAndItsDetails) {
    const auto groups =
        LibraryController::BuildCardGroups(GameDataManager::Instance()->cardDatabase);
    const Name first = groups[1].cards.front().cardName;
    // The cards are made when the group opens, so the save has to hold the name before that. Index
    // 1 in the vector is the group that OpenGroup(2) opens.
    PersistentDataManager::Instance()->generalSaveData.discoveredCards.push_back(first);
    OpenGroup(2);
    EXPECT_TRUE(library->cards.front()->cardUI->frontIsVisible);
    // The last card was not added to the save and must stay face down, which shows that discovery
    // counts per card and not per group.
    EXPECT_FALSE(library->cards.back()->cardUI->frontIsVisible)
        << platform::EnumName(library->cards.back()->cardName) << " of " << library->cards.size();
    library->holder.front()->DisplayToolTipMenu();
    auto* details = Find<ToolTipMenuController>();
    ASSERT_NE(details, nullptr);
    EXPECT_FALSE(library->headerItems[0]->button->interactable) << "the list waits for the details";
    details->Close();
    h.StepFrames(2);
    EXPECT_TRUE(library->headerItems[0]->button->interactable);
}

TEST_F(LibraryScene, OpeningAnotherGroupReplacesTheFirstAndTabsKeepTheirState) {
    OpenGroup(2);
    // Kept so that the check further down can show the first group really had rows before the
    // second replaced it.
    const std::size_t rowsOfTwo = library->cardContainers.size();
    OpenGroup(4);
    EXPECT_EQ(library->currentActiveCardGroup, 4);
    // The count equals group 4 alone, so no card of group 2 was left behind.
    EXPECT_EQ(library->cards.size(), library->headerItems[3]->cardGroup.size());
    EXPECT_NE(rowsOfTwo, 0u);
    library->EquipmentLibrary();
    EXPECT_FALSE(library->contentCards->activeSelf());
    EXPECT_TRUE(library->contentEquipment->activeSelf());
    EXPECT_EQ(library->scrollUI->content, library->contentEquipment);
    h.StepFrames(2);
    Screenshot(h, "equipment-library-tab");
    // Going back to the cards must find group 4 still open with its cards, without building it
    // again through its header.
    library->CardLibrary();
    EXPECT_EQ(library->currentActiveCardGroup, 4);
    EXPECT_EQ(library->cards.size(), library->headerItems[3]->cardGroup.size());
}

TEST_F(LibraryScene, TheEquipmentTabListsEveryItemButTheTalismanUnderHeaders) {
    const auto& database = GameDataManager::Instance()->equipmentDatabase;
    std::size_t entries = 0;
    std::size_t headers = 0;
    for (const auto* row : library->items) {
        (row->isHeader ? headers : entries) += 1;
        if (!row->isHeader) {
            EXPECT_NE(row->equipmentItem, Equipment::EquipmentItem::Talisman);
        }
    }
    // The talisman is the one item of the database without a row, hence one less.
    EXPECT_EQ(entries, database.size() - 1);
    EXPECT_EQ(headers, 10u) << "six owners, general, charms, cursed and special";
    // A header comes first, so no item stands above the first heading.
    EXPECT_TRUE(library->items.front()->isHeader);
}

struct BackCase {
    std::string name;
    bool byKey;
};

class LibraryBack : public LibraryScene, public ::testing::WithParamInterface<BackCase> {};

// Runs once through the Escape key and once through a direct call of Back; both have to end in the
// same scene.
TEST_P(LibraryBack, LeadsToTheCharacterSelection) {
    if (GetParam().byKey) {
        PressKey(h, platform::Input::Key::Escape);
    } else {
        library->Back();
    }
    EXPECT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("CharacterSelectionScene"); }));
}

INSTANTIATE_TEST_SUITE_P(Ways, LibraryBack,
                         ::testing::Values(BackCase{"BackButton", false},
                                           BackCase{"BackKey", true}),
                         [](const auto& p) { return p.param.name; });

}  // namespace
