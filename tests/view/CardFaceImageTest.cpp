/*
 * Checks the rules that turn a card's name, type, class, group, abilities and stored image into
 * the picture on its face. A table of cases goes through one parameterized test, which builds the
 * ability list a row asks for, calls Choose once and compares picture and type icon. The separate
 * tests after it cover what one call can't show: the name handed back for storing, repeated calls
 * for the same name, the hidden symbol and the raised pictures. No fixture state is shared, but
 * Choose may be asked for a name that an earlier test has used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/CardFaceImage.h"

namespace {

using Type = CardEnumerations::CardType;
using Class = CardEnumerations::CardClass;
using Group = CardEnumerations::CardGroup;
using Action = CardAbility::AbilityActionType;

// One row of the table: the card as Choose gets it, then the two answers expected. The fields are
// filled by position, so a new field has to be added at the same place in each row.
struct ImageCase {
    const char* name;
    const char* cardName;
    Type type;
    Class cardClass;
    Group group;
    // The image name the card already carries, without a folder: "crowAliveImage" here is expected
    // back as "Monster/Neutral/crowAliveImage". Empty means that nothing has been stored yet.
    const char* stored;
    // An ability whose amount the rule reads, if any.
    Action action;
    // Goes into the ability only when action is not None; the rows without an action write 0, and
    // it is never read.
    int amount;
    // The full path with its folder. An empty text is an expectation too: the exit, the player and
    // the bonfire must get no picture from these rules.
    const char* expectedImage;
    const char* expectedIcon;
};

// Needs no state of its own; it only ties the rows to the test body.
class FaceImage : public ::testing::TestWithParam<ImageCase> {};

// Each row runs as a test of its own, so a wrong rule is reported under the name of the row that
// caught it.
TEST_P(FaceImage, ChoosesThePictureAndTheTypeIcon) {
    const ImageCase& c = GetParam();
    std::vector<CardAbility> abilities;
    // A row without an action passes an empty list and not a null pointer. The null pointer is
    // used in the separate tests below.
    if (c.action != Action::None) {
        CardAbility ability;
        ability.abilityActionType = c.action;
        ability.abilityActionAmount = c.amount;
        abilities.push_back(ability);
    }
    // The call receives the address of the local list, which lives until the end of the test and
    // so outlasts both the call and the checks.
    const CardFaceImage::Choice choice =
        CardFaceImage::Choose({c.cardName, c.type, c.cardClass, c.group, &abilities, c.stored});
    EXPECT_EQ(choice.image, c.expectedImage);
    EXPECT_EQ(choice.typeIcon, c.expectedIcon);
}

// Short form for the many rows that need no ability.
constexpr Action kNone = Action::None;

// Many rows hold a name that could match more than one rule, so they pin down which one wins.
// "FrostShield2" contains Shield but must give the frost shield, and "ShieldBoss" must not become
// the plain shield. For neutral monsters a rule for the name beats the stored image: Blocker2 with
// "hogImage" gives crabImage, while Crow, with no such rule, keeps "crowAliveImage". The soul
// chest depends on its ability's amount: 2 gives the closed picture, 0 the open one. The last
// argument names each test after its row, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Rules, FaceImage,
    ::testing::Values(
        ImageCase{"ShieldTotemEndsOnItsOwnRow", "ShieldTotem", Type::Minion, Class::Monster,
                  Group::Unique, "", kNone, 0, "Monster/Unique/shieldTotemImage", "MonsterIcon"},
        ImageCase{"FrostShieldPassesShield", "FrostShield2", Type::Spell, Class::Defense,
                  Group::Character, "", kNone, 0, "Character/frostShieldImage", "SpellIcon"},
        ImageCase{"PotionIsRefinedToTheBigPotion", "Potion", Type::Item, Class::Utility,
                  Group::Neutral, "", kNone, 0, "Utility/bigPotionImage", "ItemIcon"},
        ImageCase{"WaterKeepsThePotion", "Water", Type::Item, Class::Utility, Group::Neutral, "",
                  kNone, 0, "Utility/potionImage", "ItemIcon"},
        ImageCase{"ChestIsTheMapChest", "Chest", Type::QuestItem, Class::Treasure,
                  Group::TreasureChest, "", kNone, 0, "Treasure/MapFragmentChestImage",
                  "ChestIcon"},
        ImageCase{"KeyChestIsThePlainChest", "KeyChest", Type::QuestItem, Class::Treasure,
                  Group::TreasureChest, "", kNone, 0, "Treasure/chestImage", "ChestIcon"},
        ImageCase{"NeutralMonsterWithoutStoredName", "DamageDealer1", Type::Minion, Class::Monster,
                  Group::Neutral, "", kNone, 0, "Monster/Neutral/monsterImage", "MonsterIcon"},
        ImageCase{"ANameRowReplacesTheStoredImage", "Blocker2", Type::Minion, Class::Monster,
                  Group::Neutral, "hogImage", kNone, 0, "Monster/Neutral/crabImage", "MonsterIcon"},
        ImageCase{"StoredNeutralImageWithoutRow", "Crow", Type::Minion, Class::Monster,
                  Group::Neutral, "crowAliveImage", kNone, 0, "Monster/Neutral/crowAliveImage",
                  "MonsterIcon"},
        ImageCase{"ExtraDamageDealerEndsOnItsRow", "ExtraDamageDealer1", Type::Minion,
                  Class::Monster, Group::Neutral, "", kNone, 0, "Monster/Neutral/lizzardTankImage",
                  "MonsterIcon"},
        ImageCase{"MapFragmentWithStoredName", "MapFragment", Type::QuestItem, Class::Treasure,
                  Group::Treasure, "mapFragment2Image", kNone, 0, "Treasure/mapFragment2Image",
                  "TreasureIcon"},
        ImageCase{"MapFragmentWithoutName", "MapFragment", Type::QuestItem, Class::Treasure,
                  Group::Treasure, "", kNone, 0, "Treasure/mapFragment0Image", "TreasureIcon"},
        ImageCase{"KeyFragmentWithoutName", "KeyFragment1", Type::QuestItem, Class::Treasure,
                  Group::Treasure, "", kNone, 0, "Treasure/keyPart0", "TreasureIcon"},
        ImageCase{"UnmatchedObstacle", "Boulder", Type::Item, Class::Obstacle, Group::Neutral, "",
                  kNone, 0, "Obstacle/obstacleImage", "ObstacleIcon"},
        ImageCase{"ExitHasNoPicture", "Exit", Type::Item, Class::Obstacle, Group::Exit, "", kNone,
                  0, "", "ObstacleIcon"},
        ImageCase{"UnmatchedAttack", "Cudgel", Type::Item, Class::Attack, Group::Neutral, "", kNone,
                  0, "Attack/weaponImage", "ItemIcon"},
        ImageCase{"PlayerHasNoTypeIcon", "Player", Type::Player, Class::Player, Group::Character,
                  "", kNone, 0, "", ""},
        ImageCase{"BossByFamily", "IceQueen2", Type::Boss, Class::Monster, Group::Unique, "", kNone,
                  0, "Boss/LadyFrostImage", "BossIcon"},
        ImageCase{"BossShieldIsNotTheShield", "ShieldBoss", Type::Boss, Class::Monster,
                  Group::Unique, "", kNone, 0, "Monster/Unique/shieldBossImage", "BossIcon"},
        ImageCase{"UnnamedAllyHasItsOwnPicture", "PlagueDoctor", Type::Ally, Class::Ally,
                  Group::Character, "", kNone, 0, "Ally/plagueDoctorImage", "AllyIcon"},
        ImageCase{"UnnamedChestHasItsOwnPicture", "LockedFountain", Type::Item, Class::Treasure,
                  Group::TreasureChest, "", kNone, 0, "Treasure/lockedFountainImage", "ChestIcon"},
        ImageCase{"BonfireHasNoPicture", "BonfireSoup", Type::Item, Class::Utility, Group::Bonfire,
                  "", kNone, 0, "", "ItemIcon"},
        ImageCase{"SpellImageFromTheAtlas", "Hex", Type::Spell, Class::Utility, Group::Neutral, "",
                  kNone, 0, "spellImage", "SpellIcon"},
        ImageCase{"FireWandPassesTheStaff", "FireWand", Type::Item, Class::Attack, Group::Neutral,
                  "", kNone, 0, "Attack/fireRodImage", "ItemIcon"},
        ImageCase{"RustyDaggerIsRusty", "RustyDagger", Type::Item, Class::Attack, Group::Neutral,
                  "", kNone, 0, "Attack/rustySwordImage", "ItemIcon"},
        ImageCase{"LastBarkeepersKeepTheFirstPicture", "Barkeeper6", Type::Minion, Class::Monster,
                  Group::Barkeeper, "", kNone, 0, "Barkeeper/barkeeperImage", "MonsterIcon"},
        ImageCase{"StickySpiderwebIsTheWeb", "StickySpiderweb", Type::Minion, Class::Obstacle,
                  Group::Unique, "", kNone, 0, "Monster/Unique/webImage", "MonsterIcon"},
        ImageCase{"ClosedSoulChest", "SoulChest", Type::QuestItem, Class::Treasure,
                  Group::TreasureChest, "", Action::CheckDefeatedAdjacentEnemies, 2,
                  "Treasure/soulChestClosedImage", "ChestIcon"},
        ImageCase{"OpenSoulChest", "SoulChest", Type::QuestItem, Class::Treasure,
                  Group::TreasureChest, "", Action::CheckDefeatedAdjacentEnemies, 0,
                  "Treasure/soulChestOpenImage", "ChestIcon"}),
    [](const auto& param) { return std::string(param.param.name); });

// Choose doesn't change the card; it hands the name back in storeImage and leaves the storing to
// the caller. The test plays that caller and feeds the result into a second call.
TEST(FaceImageRules, ANamelessNeutralMonsterStoresThePictureItGot) {
    const auto choice =
        CardFaceImage::Choose({"Crow", Type::Minion, Class::Monster, Group::Neutral, nullptr, ""});
    // Stops here when nothing came back, because the next line dereferences the optional.
    ASSERT_TRUE(choice.storeImage.has_value());
    EXPECT_EQ(*choice.storeImage, "monsterImage");
    // The same card, now with "monsterImage" as its stored name. There is nothing new to keep, so
    // storeImage has to be empty; otherwise the caller would be told to store on every call.
    const auto again = CardFaceImage::Choose(
        {"Crow", Type::Minion, Class::Monster, Group::Neutral, nullptr, *choice.storeImage});
    EXPECT_FALSE(again.storeImage.has_value());
}

// What a name's rows give is found once per name; what else a rule asks of the card (its type,
// its abilities) is asked anew each time, whichever card of the name came first.
TEST(FaceImageRules, ANameAskedAgainStillMindsTheRestOfTheCard) {
    // Builds the same chest each time and varies only what must not be remembered with the name:
    // the type and the symbol. The ability list is local to the lambda, so the result must not
    // point into it once it returns.
    auto image = [](Type type, int symbol) {
        CardAbility unlock;
        unlock.abilityActionType = Action::CheckSymbolForUnlock;
        unlock.abilityActionAmount = symbol;
        const std::vector<CardAbility> abilities{unlock};
        return CardFaceImage::Choose(
            {"ShieldHiddenSymbolChest", type, Class::Treasure, Group::Neutral, &abilities, ""});
    };
    // In the first round the name may be new, in the second it has surely been asked before. Both
    // must give the same answers.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The boss with symbol 2 comes first and the minion with symbol 5 right after it. If the
        // symbol were kept with the name, the second call would still answer hiddenChestSymbol_2.
        const auto boss = image(Type::Boss, 2);
        EXPECT_EQ(boss.image, "Treasure/hiddenSymbolChestImage");
        EXPECT_EQ(boss.hiddenSymbol, "Treasure/hiddenChestSymbol_2");
        const auto other = image(Type::Minion, 5);
        EXPECT_EQ(other.image, "Treasure/hiddenSymbolChestImage");
        EXPECT_EQ(other.hiddenSymbol, "Treasure/hiddenChestSymbol_5");
    }
    // Asked as a boss first, so that an answer remembered for the bare name would be the boss
    // picture.
    EXPECT_EQ(CardFaceImage::Choose(
                  {"ShieldTest", Type::Boss, Class::Monster, Group::Unique, nullptr, ""})
                  .image,
              "Monster/Unique/shieldTestImage");
    // The same name as a defense item must now fall through to the plain shield, although the call
    // before it just gave a picture of its own for that name.
    EXPECT_EQ(CardFaceImage::Choose(
                  {"ShieldTest", Type::Item, Class::Defense, Group::Character, nullptr, ""})
                  .image,
              "Utility/shieldImage");
}

// The symbol comes from the amount of the CheckSymbolForUnlock ability, here 5, and is put at the
// end of the picture's name. The chest's own picture stays the same whatever the symbol is.
TEST(FaceImageRules, AHiddenSymbolChestShowsItsSymbol) {
    // Starts with one default ability, which the next two lines turn into the unlock check.
    std::vector<CardAbility> abilities(1);
    abilities[0].abilityActionType = Action::CheckSymbolForUnlock;
    abilities[0].abilityActionAmount = 5;
    const auto choice =
        CardFaceImage::Choose({"HiddenSymbolChest", Type::QuestItem, Class::Treasure,
                               Group::TreasureChest, &abilities, ""});
    EXPECT_EQ(choice.image, "Treasure/hiddenSymbolChestImage");
    EXPECT_EQ(choice.hiddenSymbol, "Treasure/hiddenChestSymbol_5");
}

// The question is asked with the bare image name, without the folder that Choose puts in front.
// One name outside the list and two on it cover both answers.
TEST(FaceImageRules, OnlyPicturesOutsideTheListAreRaised) {
    EXPECT_TRUE(CardFaceImage::IsRaisedPicture("daggerImage"));
    EXPECT_FALSE(CardFaceImage::IsRaisedPicture("weaponImage"));
    EXPECT_FALSE(CardFaceImage::IsRaisedPicture("boneChestImage"));
}

}  // namespace
