// The menus' buttons and headlines read as words in every language, not as their keys.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/Localisation.h"
#include "shell/LocManager.h"
#include "shell/MenuText.h"
#include "support/Harness.h"

namespace {

// The game's tables are read as the program reads them.
class MenuTexts : public ::testing::Test {
protected:
    // Being a fixture member, the harness is built anew for each test and is running before the
    // test body reads a text.
    testing_support::Harness h;
};

// The list is kept by hand: a key that a menu starts to use is checked here only once it has been
// added.
constexpr std::string_view kMenuKeys[] = {
    "achievement",
    "BloodCultist.desc",
    "FlameMage.desc",
    "FrostWarden.desc",
    "Mechanica.desc",
    "Necromancer.desc",
    "Rogue.desc",
    "button.abandon",
    "button.adventure",
    "button.back",
    "button.challenge",
    "button.continue",
    "button.cursemode",
    "button.equipmentlibrary",
    "button.highscore",
    "button.history",
    "button.library",
    "button.play",
    "button.privacypolicy",
    "button.select",
    "button.settings",
    "button.taptostart",
    "button.weeklywendl",
    "character.selection.charactercards",
    "character.selection.characterunlocks",
    "character.selection.talisman.button.equip",
    "character.selection.talisman.button.unequip",
    "menu.task",
    "modemenu.adventure.desc",
    "modemenu.challenge.desc",
    "modemenu.cursed.desc",
    "privacy.headline",
    "savegamemenu.header",
    "savegamemenu.main.header",
};

TEST_F(MenuTexts, EveryMenuKeyHasItsTextInEveryLanguage) {
    // The first text read points the lookup at the shipped tables.
    LocManager::GetText("button.back");
    for (std::string_view language : LocManager::supportedLanguages) {
        for (std::string_view key : kMenuKeys) {
            // Asks the tables for the key in this one language instead of comparing texts, so a
            // text that happens to equal its key still counts as present.
            EXPECT_TRUE(platform::Localisation::Get().Has(key, language))
                << language << " has no text for \"" << key << "\"";
        }
    }
}

TEST_F(MenuTexts, ReadsTheCurrentLanguagesTextAndTheKeyOnlyWhereNoTableHasIt) {
    // The two checks belong together: the first would also hold if both calls fell back to the
    // key, and the second rules that out.
    EXPECT_EQ(MenuText("button.settings"), LocManager::GetText("button.settings"));
    EXPECT_NE(MenuText("button.settings"), "button.settings");
    EXPECT_EQ(MenuText("no.such.menu.key"), "no.such.menu.key");
}

}  // namespace
