/*
 * Checks the manual from its data up to the open menu. The first tests read the static Rows()
 * table: its order, the body text built from a list's intro and glossary keys, and the texts in
 * the supported languages. LayoutForBody is then tested by itself with plain numbers, and the last
 * test opens the menu over the main screen and holds the built rows against that same table and
 * layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/Text.h"
#include "shell/FrontDoor.h"
#include "shell/LocManager.h"
#include "shell/ManualMenuController.h"

namespace {

using namespace front_door;
using Row = ManualMenuController::Row;

TEST(ManualRows, FourSectionsAndEighteenItemsInTheirOrder) {
    const std::vector<std::string> expected{
        "H manual.header.main",   "manual.goal",
        "manual.optionaltasks",   "H manual.header.gameplay",
        "manual.drawanddiscard",  "manual.pathing",
        "manual.healthstrength",  "H manual.header.gameplayspecific",
        "manual.tooltips",        "manual.cardtypes",
        "manual.keywords",        "manual.statuseffects",
        "manual.elementaldamage", "manual.tavernboss",
        "manual.taverntreasure",  "manual.exitandbarkeeper",
        "H manual.header.meta",   "manual.drafting",
        "manual.bonfire",         "manual.rewards",
        "manual.worldmap",        "manual.score"};
    std::vector<std::string> rows;
    // Headers are marked with an H so that a single comparison covers both the order and the kind
    // of each row.
    for (const Row& row : ManualMenuController::Rows()) {
        rows.push_back(row.isHeader ? "H " + row.titleKey : row.titleKey);
    }
    EXPECT_EQ(rows, expected);
}

TEST(ManualRows, AListBodyIsItsIntroABlankLineAndOneGlossaryLineEach) {
    Harness h;
    h.LoadScene("SplashScene");
    h.Advance(1);
    // Rows are addressed by their place, headers included: 9 is the card types, and 10 to 12 below
    // are the keywords, status effects and elemental damage. A row inserted further up shifts them
    // all, which the title check here reports.
    const Row& cardTypes = ManualMenuController::Rows()[9];
    ASSERT_EQ(cardTypes.titleKey, "manual.cardtypes");
    ASSERT_EQ(cardTypes.listKeys.size(), 8u);
    EXPECT_EQ(cardTypes.listKeys.front(), "keyword.#MonsterIcon.desc");
    std::string expected = LocManager::GetText("manual.cardtypes.desc") + "\n\n";
    for (const std::string& key : cardTypes.listKeys) {
        expected += LocManager::GetText(key) + "\n";
    }
    EXPECT_EQ(ManualMenuController::BodyText(cardTypes), expected);
    const std::vector<std::size_t> listSizes{16, 5, 4};
    for (std::size_t n = 0; n < listSizes.size(); ++n) {
        EXPECT_EQ(ManualMenuController::Rows()[10 + n].listKeys.size(), listSizes[n]);
    }
    EXPECT_EQ(ManualMenuController::Rows()[10].listKeys.back(), "keyword.#Etheral.desc");
}

TEST(ManualRows, EveryTextItShowsIsInEveryLanguage) {
    Harness h;
    h.LoadScene("SplashScene");
    h.Advance(1);
    std::vector<std::string> keys;
    for (const Row& row : ManualMenuController::Rows()) {
        keys.push_back(row.titleKey);
        // Headers and list rows need not fill every key, and an empty one has no text to look up.
        if (!row.bodyKey.empty()) {
            keys.push_back(row.bodyKey);
        }
        if (!row.listIntroKey.empty()) {
            keys.push_back(row.listIntroKey);
        }
    }
    for (std::string_view language : LocManager::supportedLanguages) {
        for (const std::string& key : keys) {
            // A missing text shows by the key itself coming back.
            EXPECT_NE(LocManager::GetText(key, language), key) << language << " lacks " << key;
        }
    }
}

struct LayoutCase {
    std::string name;
    float body;
    float height;
    float divider;
};

class ManualLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ManualLayout, TheItemIsItsBodyAndAMarginWithTheDividerAtItsFoot) {
    const auto layout = ManualMenuController::LayoutForBody(GetParam().body);
    EXPECT_FLOAT_EQ(layout.height, GetParam().height);
    EXPECT_FLOAT_EQ(layout.dividerY, GetParam().divider);
}

// The height is the body plus 250, and the divider lies at minus half the height plus 15: a body
// of 600 gives 850 and -425 + 15 = -410, an empty one 250 and -125 + 15 = -110.
INSTANTIATE_TEST_SUITE_P(Bodies, ManualLayout,
                         ::testing::Values(LayoutCase{"SixHundred", 600, 850, -410},
                                           LayoutCase{"Empty", 0, 250, -110}),
                         [](const auto& p) { return p.param.name; });

TEST(Manual, OpensFromTheMainScreenWithEveryRowAndOnlySlidesAwayThere) {
    Harness h;
    LaunchToMainScreen(h);
    auto* manual = platform::SceneManager::Get().sceneRoot().CreateChild<ManualMenuController>();
    manual->Display();
    h.Advance(1.1);
    EXPECT_EQ(manual->name, "ManualMenu");
    ASSERT_EQ(manual->rows.size(), ManualMenuController::Rows().size());
    EXPECT_EQ(manual->headerText->text, LocManager::GetText("button.manual"));
    int headers = 0;
    for (std::size_t i = 0; i < manual->rows.size(); ++i) {
        const auto& built = manual->rows[i];
        headers += built.isHeader ? 1 : 0;
        if (!built.isHeader) {
            // The expected layout comes from the measured height of the text actually shown, so
            // the check holds whatever the language or wording.
            const auto layout = ManualMenuController::LayoutForBody(built.descText->size().y);
            EXPECT_FLOAT_EQ(built.height, layout.height) << i;
            EXPECT_FLOAT_EQ(built.divider->localPosition.y, layout.dividerY) << i;
        }
    }
    EXPECT_EQ(headers, 4);
    EXPECT_EQ(manual->rows[1].headerText->text, LocManager::GetText("manual.goal"));
    Screenshot(h, "manual");
    // The reference turns false when the menu is destroyed; the plain pointer could not tell and
    // must not be used after the wait.
    platform::ObjectRef<ManualMenuController> ref(manual);
    manual->Close();
    h.Advance(1.2);
    EXPECT_FALSE(ref);
}

}  // namespace
