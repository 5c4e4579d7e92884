/*
 * Turns a card's name, type, class, group, abilities and stored picture name into a picture path,
 * a type icon and a few extras, without changing the card. Choose works in stages on one result:
 * exact names, then the card type, then the table of name rows, and a later stage may replace the
 * picture an earlier one left. RowsNaming finds the rows that fit a name and caches them between
 * calls, while Choose applies the conditions that need more than the name. Fallback builds a path
 * when no stage left a picture. IsRaisedPicture is separate and answers from a list of bare
 * picture names.
 */
#include "view/CardFaceImage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/EnumNames.h"

using CardType = CardEnumerations::CardType;
using CardClass = CardEnumerations::CardClass;
using CardGroup = CardEnumerations::CardGroup;
using Action = CardAbility::AbilityActionType;

namespace {

// Is keeps a short name from catching longer ones. Were "Sword" a Contains row, "Swordmaster"
// would end with Attack/weaponImage, because its own row comes earlier in the table and would be
// overwritten.
enum class Test { Contains, Is };

// The table's declared size must equal the number of rows written. A spare row would be
// zero-filled, making it a Contains test for an empty name, which every card passes, and as the
// last match it would wipe the picture already chosen.
struct NameRow {
    Test test;
    // Matching is case-sensitive, so the "Axe" row does not catch "Pickaxe". Put a longer name
    // after the shorter one it contains: "GoldenDagger" first takes the "Gold" row's reward chest
    // and then its own row's picture. RowsNaming and Choose also compare some of these names with
    // literals, so renaming such a row drops its special case without a compile error.
    std::string_view name;
    // A card-picture path with its folder but without an extension.
    std::string_view image;
};

// Applied in this order, every match overwriting the one before; a few rows have conditions or
// stored names of their own and are handled in Choose.
constexpr std::array<NameRow, 126> kNameRows{{
    {Test::Contains, "OgreRoyalGuard1", "Boss/ogerGuard1Image"},
    {Test::Contains, "OgreRoyalGuard2", "Boss/ogerGuard2Image"},
    {Test::Contains, "DamageDealer", "Monster/Neutral/monsterImage"},
    {Test::Contains, "MonsterSpawner", "Monster/Neutral/littleAlchemistImage"},
    {Test::Contains, "MonsterHealer", "Monster/Neutral/trollImage"},
    {Test::Contains, "MonsterEnergy", "Monster/Neutral/goatImage"},
    {Test::Contains, "Freezer", "Monster/Neutral/freezerImage"},
    {Test::Contains, "Shocker", "Monster/Neutral/lizzardAxeImage"},
    {Test::Contains, "Curser", "Monster/Neutral/ghoulHeadImage"},
    {Test::Contains, "Burner", "Monster/Neutral/fireLambImage"},
    {Test::Contains, "Blocker1", "Monster/Neutral/blockerSlimeImage"},
    {Test::Contains, "Blocker2", "Monster/Neutral/crabImage"},
    {Test::Contains, "Blocker3", "Monster/Neutral/crabSmileImage"},
    {Test::Contains, "ExtraDamageDealer", "Monster/Neutral/lizzardTankImage"},
    {Test::Contains, "Shield", "Utility/shieldImage"},  // not for bosses
    {Test::Contains, "SpikedShield", "Utility/reflectArmorImage"},
    {Test::Contains, "Bomb", "Obstacle/bombImage"},
    {Test::Contains, "Totem", "Obstacle/totemImage"},
    {Test::Is, "BurningContainer", "Obstacle/burningContainerImage"},
    {Test::Is, "OldWeaponBox", "Obstacle/weaponBoxClosedImage"},
    {Test::Is, "WeaponsCache", "Obstacle/arrowBoxClosedImage"},
    {Test::Contains, "Staff", "Attack/StaffImage"},  // or "Wand"
    {Test::Contains, "Pickaxe", "Attack/pickaxeImage"},
    {Test::Is, "Chest", "Treasure/MapFragmentChestImage"},
    {Test::Contains, "KeyChest", "Treasure/chestImage"},
    {Test::Contains, "SoulChest", "Treasure/chestImage"},
    {Test::Is, "CursedNumberChest", "Treasure/cursedNumberChestImage"},
    {Test::Is, "SoulChest", "Treasure/soulChestClosedImage"},  // open once the souls are freed
    {Test::Contains, "MechanicalChest", "Treasure/mechanicalChestImage"},
    {Test::Contains, "HiddenSymbolChest", "Treasure/hiddenSymbolChestImage"},
    {Test::Contains, "Gold", "Treasure/rewardChestImage"},
    {Test::Contains, "GoldenDagger", "Treasure/goldenDaggerImage"},
    {Test::Contains, "HeavyGoldCoin", "Treasure/heavyGoldCoinImage"},
    {Test::Contains, "GoldenIdol", "Treasure/goldenIdolImage"},
    {Test::Contains, "CursedGold", "Treasure/cursedGoldImage"},
    {Test::Contains, "BloodGold", "Treasure/bloodGoldImage"},
    {Test::Contains, "ForbiddenGold", "Treasure/forbiddenGoldImage"},
    {Test::Contains, "MapFragment", "Treasure/mapFragment0Image"},  // or the stored name
    {Test::Contains, "AssembledKey", "Treasure/keyImage"},
    {Test::Contains, "KeyFragment", "Treasure/keyPart0"},  // or the stored name
    {Test::Contains, "Altar", "Treasure/AnchientAltarImage"},
    {Test::Contains, "TreasureImp", "Treasure/treasureImpImage"},
    {Test::Contains, "Barkeeper", "Barkeeper/barkeeperImage"},
    {Test::Contains, "Barkeeper2", "Barkeeper/barkeeper2Image"},
    {Test::Contains, "Barkeeper3", "Barkeeper/barkeeper3Image"},
    {Test::Contains, "Barkeeper4", "Barkeeper/barkeeper4Image"},
    {Test::Contains, "Barkeeper5", "Barkeeper/barkeeper5Image"},
    {Test::Contains, "Protector", "Ally/protectorImage"},
    {Test::Contains, "ApprenticeMage", "Ally/apprenticeMageImage"},
    {Test::Contains, "Swordmaster", "Ally/SwordMasterImage"},
    {Test::Contains, "Thief", "Ally/thiefImage"},
    {Test::Contains, "Archer", "Ally/archerImage"},
    {Test::Contains, "Captain", "Ally/captainImage"},
    {Test::Is, "Dagger", "Attack/daggerImage"},
    {Test::Is, "Arrow", "Attack/arrowImage"},
    {Test::Is, "Sword", "Attack/weaponImage"},
    {Test::Contains, "Quiver", "Utility/quiverImage"},
    {Test::Contains, "SharpBone", "Obstacle/sharpBonesImage"},
    {Test::Contains, "Fireball", "Attack/fireBallImage"},
    {Test::Contains, "FireScroll", "Attack/fireScrollImage"},
    {Test::Contains, "FrostBolt", "Attack/frostBoltImage"},
    {Test::Contains, "ChainedLightning", "Attack/chainedLightningImage"},
    {Test::Contains, "UnstableLightning", "Attack/unstableLightningImage"},
    {Test::Contains, "LightningBolt", "Attack/lightningBoltImage"},
    {Test::Contains, "Leap", "Utility/leapImage"},
    {Test::Contains, "BoneChest", "Utility/boneChestImage"},
    {Test::Contains, "Volt", "Character/voltStorageImage"},
    {Test::Contains, "BloodLetting", "Character/BloodLettingImage"},
    {Test::Contains, "BloodChallice", "Character/challiceImage"},
    {Test::Contains, "Spear", "Character/lanceImage"},  // or "Lance"
    {Test::Contains, "ShatteringCry", "Character/shatteringCryImage"},
    {Test::Contains, "FrostShield", "Character/frostShieldImage"},
    {Test::Contains, "RitualDagger", "Character/ritualDaggerImage"},
    {Test::Contains, "Challice", "Character/challiceImage"},
    {Test::Contains, "BloodSacrifice", "Character/bloodsacrificeImage"},
    {Test::Contains, "ChargedGauntlet", "Character/chargedGauntletImage"},
    {Test::Contains, "MagneticCoil", "Character/magneticCoilImage"},
    {Test::Contains, "VoltStorage", "Character/voltStorageImage"},
    {Test::Contains, "FlameBolt", "Character/FireboltImage"},
    {Test::Contains, "Immolate", "Character/immolateImage"},
    {Test::Contains, "Leech", "Character/leechImage"},
    {Test::Contains, "Prepare", "Character/prepareImage"},
    {Test::Contains, "Eviscerate", "Character/eviscerateImage"},
    {Test::Contains, "SharpDagger", "Character/sharpDaggerImage"},
    {Test::Contains, "Weaken", "Character/weakenImage"},
    {Test::Contains, "CorpseExplosion", "Character/soulShatterImage"},
    {Test::Contains, "BoneArmor", "Character/darkPactImage"},
    {Test::Contains, "Summon", "Character/skeletonAllyImage"},
    {Test::Contains, "BoneGolem", "Character/boneGolemImage"},
    {Test::Contains, "JaggedDagger", "Attack/JaggedDaggerImage"},
    {Test::Contains, "Oil", "Utility/oilImage"},
    {Test::Contains, "BladeFlurry", "Utility/BladeFlurryImage"},
    {Test::Contains, "FlamingSword", "Attack/flamingSwordImage"},
    {Test::Contains, "Forge", "Utility/forgeImage"},
    {Test::Contains, "ShortSword", "Attack/shortSwordImage"},
    {Test::Contains, "Axe", "Attack/morningStarImage"},
    {Test::Contains, "Potion", "Utility/bigPotionImage"},
    {Test::Contains, "ExplosiveArrow", "Attack/fireArrowImage"},
    {Test::Contains, "PiercingArrow", "Attack/piercingArrowImage"},
    {Test::Contains, "FrostArrow", "Attack/frostArrowImage"},
    {Test::Contains, "FireWand", "Attack/fireRodImage"},
    {Test::Contains, "SpikeTrap", "Obstacle/spikeTrapImage"},
    {Test::Contains, "Rusty", "Attack/rustySwordImage"},
    {Test::Contains, "Rally", "Utility/rallyImage"},
    {Test::Contains, "FlamingBow", "Attack/FlamingBowImage"},
    {Test::Contains, "HealingWave", "Utility/healingWaveImage"},
    {Test::Contains, "SteadyAim", "Utility/steadyAimImage"},
    {Test::Contains, "SturdyDoor", "Monster/Unique/sturdyDoorImage"},
    {Test::Contains, "HealthTotem", "Monster/Unique/healthTotemImage"},
    {Test::Contains, "EnergyTotem", "Monster/Unique/energyTotemImage"},
    {Test::Contains, "ShieldTotem", "Monster/Unique/shieldTotemImage"},
    {Test::Contains, "Mosquito", "Monster/Unique/mosquitoImage"},
    {Test::Contains, "Fly", "Monster/Unique/flyImage"},
    {Test::Contains, "Spider", "Monster/Unique/spiderImage"},
    {Test::Contains, "Spiderweb", "Monster/Unique/webImage"},
    {Test::Contains, "Impatient", "Monster/Unique/impatientPatron"},
    {Test::Contains, "Grumpy", "Monster/Unique/GrumpyTavernDwellerImage"},
    {Test::Contains, "FireSprite", "Monster/Unique/FireSpriteImage"},
    {Test::Contains, "IceSprite", "Monster/Unique/IceSpriteImage"},
    {Test::Contains, "LightningSprite", "Monster/Unique/LightningSpriteImage"},
    {Test::Contains, "Mimic", "Monster/Unique/mimicImage"},
    {Test::Contains, "BlueCrystal", "Monster/Unique/blueCrystalImage"},
    {Test::Contains, "RedFlame", "Monster/Unique/redFlameImage"},
    {Test::Contains, "YellowSpark", "Monster/Unique/yellowSparkImage"},
    {Test::Contains, "TutorialDummy", "Monster/Neutral/TutorialDummyImage"},
    {Test::Contains, "TutorialStick", "Attack/TutorialStickImage"},
}};

// Bare picture names, without folder or extension, compared whole and with their case. A new
// picture that should stay unshifted has to be added here and the array size raised with it, since
// a name not found in the list counts as raised.
constexpr std::array<std::string_view, 89> kUnshifted{"barkeeperImage",
                                                      "barkeeper3Image",
                                                      "barkeeper4Image",
                                                      "bombImage",
                                                      "crowAliveImage",
                                                      "energyTotemImage",
                                                      "fireArrowImage",
                                                      "fireRodImage",
                                                      "goatImage",
                                                      "healthTotemImage",
                                                      "hogImage",
                                                      "impatientPatron",
                                                      "littleAlchemistImage",
                                                      "shieldTotemImage",
                                                      "spiderImage",
                                                      "spikeTrapImage",
                                                      "treasureImpImage",
                                                      "trollImage",
                                                      "weaponImage",
                                                      "webImage",
                                                      "mapFragment0Image",
                                                      "mapFragment1Image",
                                                      "mapFragment2Image",
                                                      "MapFragmentChestImage",
                                                      "AnchientAltarImage",
                                                      "GrumpyTavernDwellerImage",
                                                      "immolateImage",
                                                      "barkeeper2Image",
                                                      "protectorImage",
                                                      "lanceImage",
                                                      "LightningSpriteImage",
                                                      "FireSpriteImage",
                                                      "IceSpriteImage",
                                                      "batImage",
                                                      "prepareImage",
                                                      "leechImage",
                                                      "shatteringCryImage",
                                                      "flamingSwordImage",
                                                      "ritualDaggerImage",
                                                      "rallyImage",
                                                      "challiceImage",
                                                      "chargedGauntletImage",
                                                      "magneticCoilImage",
                                                      "voltStorageImage",
                                                      "bloodsacrificeImage",
                                                      "FireboltImage",
                                                      "BigBadBatBossImage",
                                                      "chainedLightningImage",
                                                      "GhoulImage",
                                                      "mechanicalChestImage",
                                                      "apprenticeMageImage",
                                                      "barkeeper5Image",
                                                      "mogorImage",
                                                      "SwordMasterImage",
                                                      "ogerGuard1Image",
                                                      "ogerGuard2Image",
                                                      "FlamingBowImage",
                                                      "LadyFrostImage",
                                                      "hiddenSymbolChestImage",
                                                      "piercingArrowImage",
                                                      "unstableLightningImage",
                                                      "frostArrowImage",
                                                      "frostBoldImage",
                                                      "fireScrollImage",
                                                      "cursedGoldImage",
                                                      "goldenIdolImage",
                                                      "leapImage",
                                                      "merchantImage",
                                                      "steadyAimImage",
                                                      "bloodGoldImage",
                                                      "hoerniImage",
                                                      "cursedNumberChestImage",
                                                      "burningContainerImage",
                                                      "weaponBoxImage",
                                                      "weaponBoxClosedImage",
                                                      "arrowBoxImage",
                                                      "arrowBoxClosedImage",
                                                      "soulChestClosedImage",
                                                      "soulChestOpenImage",
                                                      "arrowImage",
                                                      "boneArmorImage",
                                                      "weakenImage",
                                                      "darkPactImage",
                                                      "summonImage",
                                                      "ghoulHeadImage",
                                                      "skeletonAllyImage",
                                                      "boneGolemImage",
                                                      "soulShatterImage",
                                                      "boneChestImage"};

// Case-sensitive, and true for an empty part, since find then reports position 0.
bool Contains(std::string_view name, std::string_view part) {
    return name.find(part) != std::string_view::npos;
}

// The rows whose name test a card name passes, in order: the tests read the name alone, so
// each name's are found once and kept (a few hundred names at most; kept afresh past that).
const std::vector<std::uint8_t>& RowsNaming(std::string_view name) {
    // The is_transparent mark here, together with equal_to<> in the map, lets find take a
    // string_view directly, so a lookup that hits builds no temporary string.
    struct Hash {
        using is_transparent = void;
        // The standard gives a string and a string_view of the same text the same hash, so entries
        // stored under std::string keys are found by view.
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    // The returned reference points into this map. It survives later insertions, because an
    // unordered_map does not move its elements when it grows, but not the clear below, so use it
    // up before asking for another name. Choose does so by finishing its loop without a second
    // call.
    static std::unordered_map<std::string, std::vector<std::uint8_t>, Hash, std::equal_to<>> kept;
    // A name that fits no row is kept too, with an empty list, so it is not scanned again either.
    if (const auto found = kept.find(name); found != kept.end()) {
        return found->second;
    }
    constexpr std::size_t kMostNamesKept = 1024;
    // With 1024 names kept, the next new name empties the whole map and is then stored as its only
    // entry. The cost is just scanning the table again for names that come back.
    if (kept.size() >= kMostNamesKept) {
        kept.clear();
    }
    // Indices run from 0 to size - 1, so 256 rows would still fit, with 255 as the highest. The
    // present 126 rows end at 125. Beyond 256 the cast below would wrap round and point Choose at
    // the wrong rows.
    static_assert(kNameRows.size() <= 256, "row indices are kept in bytes");
    std::vector<std::uint8_t> rows;
    // Walking the table from the front keeps the indices ascending, and Choose depends on that
    // order to let the later row win.
    for (std::size_t i = 0; i < kNameRows.size(); ++i) {
        const NameRow& row = kNameRows[i];
        bool matches = row.test == Test::Is ? name == row.name : Contains(name, row.name);
        // The second spellings are tested here because they still depend on the name alone and can
        // therefore be cached. "FireWand" passes the Staff row through "Wand" and later its own
        // row, so it ends with Attack/fireRodImage.
        if (row.name == "Staff") {
            matches = matches || Contains(name, "Wand");
        } else if (row.name == "Spear") {
            matches = matches || Contains(name, "Lance");
        }
        if (matches) {
            rows.push_back(static_cast<std::uint8_t>(i));
        }
    }
    return kept.emplace(std::string(name), std::move(rows)).first->second;
}

// Gives the amount of the first ability with this action, and later ones with the same action are
// ignored. No list and no such ability both give nullopt, which callers can tell apart from a real
// amount of 0.
std::optional<int> AmountOf(const std::vector<CardAbility>* abilities, Action action) {
    if (!abilities) {
        return std::nullopt;
    }
    for (const CardAbility& ability : *abilities) {
        if (ability.abilityActionType == action) {
            return ability.abilityActionAmount;
        }
    }
    return std::nullopt;
}

}  // namespace

// Expects the bare name. A path such as "Attack/weaponImage" would not equal the listed
// "weaponImage" and would wrongly count as raised, so strip the folder first, as
// CardImageManager::SpriteName does.
bool CardFaceImage::IsRaisedPicture(std::string_view spriteName) {
    return std::find(kUnshifted.begin(), kUnshifted.end(), spriteName) == kUnshifted.end();
}

// The order of the stages is part of the rule. A neutral minion named "MonsterHealer" first gets
// its stored or default neutral picture, then the name row replaces that with
// Monster/Neutral/trollImage. An exact-name picture, such as Apple's, lasts only if neither the
// type stage nor a row sets another. Nothing is written back to the card: storeImage only hands
// the caller a value to keep.
CardFaceImage::Choice CardFaceImage::Choose(const Input& input) {
    Choice choice;
    const std::string_view name = input.cardName;
    // Clears the atlas along with setting the path, because the spell default below names a sprite
    // inside an atlas. Without this, a spell that a name row matches, such as "Fireball", would
    // keep "GameUIAtlas" beside a card-picture path.
    auto set = [&](std::string_view path) {
        choice.image = std::string(path);
        choice.imageAtlas.clear();
    };

    // By exact name.
    if (name == "Potion" || name == "Water") {
        set("Utility/potionImage");
    } else if (name == "Shield") {
        set("Utility/shieldImage");
    } else if (name == "Apple") {
        set("Utility/appleImage");
    } else if (name == "Key") {
        set("Treasure/keyImage");
    } else if (name == "Chest") {
        set("Treasure/chestImage");
    } else if (name == "Merchant") {
        set("Obstacle/merchantImage");
    }

    // By type, with the type icon.
    switch (input.cardType) {
        case CardType::Item:
        case CardType::Spell:
        case CardType::Gold:
        case CardType::Ally:
        case CardType::QuestItem:
            // Starts from the type's enum name, so that name and the atlas sprite must stay in
            // step. The tests that follow may replace it, and the group has the last word over the
            // class: an obstacle in the TreasureChest group ends with ChestIcon, not ObstacleIcon.
            choice.typeIcon = platform::EnumNameString(input.cardType) + "Icon";
            if (input.cardClass == CardClass::Obstacle) {
                choice.typeIcon = "ObstacleIcon";
            }
            if (input.cardGroup == CardGroup::TreasureChest) {
                choice.typeIcon = "ChestIcon";
            }
            if (input.cardGroup == CardGroup::Treasure) {
                choice.typeIcon = "TreasureIcon";
            }
            // Gives a spell a picture from the interface atlas, replacing any exact-name picture.
            // Since the image is then no longer empty, a spell that no row names keeps this one
            // and does not reach Fallback.
            if (input.cardType == CardType::Spell) {
                choice.image = "spellImage";
                choice.imageAtlas = "GameUIAtlas";
            }
            break;
        // Both branches set a picture, so a minion does not reach Fallback from here, and its own
        // picture has to come from a name row.
        case CardType::Minion:
            choice.typeIcon = "MonsterIcon";
            if (input.cardGroup == CardGroup::Neutral) {
                // With nothing stored, the first neutral picture is used and also returned in
                // storeImage, for the card's data to hold. With "goatImage" stored, the path
                // becomes Monster/Neutral/goatImage and storeImage stays unset.
                std::string stored(input.storedImage);
                if (stored.empty()) {
                    stored = std::string(neutralMonsterImages[0]);
                    choice.storeImage = stored;
                }
                set("Monster/Neutral/" + stored);
            } else {
                set("Monster/Neutral/monsterImage");
            }
            break;
        // The prefix tests let a boss name carry a suffix and still find its picture, and the
        // slime and lich tests accept the word anywhere in the name. A boss that none of them fits
        // leaves this stage with its picture unchanged, so the name rows, as for the Ogre guards,
        // or Fallback must supply it.
        case CardType::Boss:
            choice.typeIcon = "BossIcon";
            if (name == "SleepySlime") {
                set("Boss/hoerniImage");
            } else if (name.starts_with("VampireBoss")) {
                set("Boss/BigBadBatBossImage");
            } else if (name.starts_with("GoblinKing")) {
                set("Boss/GoblinQueenImage");
            } else if (name.starts_with("SkeletonKing")) {
                set("Boss/SkeletonKingImage");
            } else if (name.starts_with("RevengeBoss")) {
                set("Boss/RevengeBossImage");
            } else if (name.starts_with("GhoulKing")) {
                set("Boss/GhoulImage");
            } else if (name.starts_with("OgreKing")) {
                set("Boss/mogorImage");
            } else if (name.starts_with("IceQueen")) {
                set("Boss/LadyFrostImage");
            } else if (Contains(name, "BigSlime")) {
                set("Boss/SleepySlimeImage");
            } else if (Contains(name, "SmallSlime")) {
                set("Boss/SmallSlimeImage");
            } else if (Contains(name, "LichKing")) {
                set("Boss/LichKingImage");
            }
            break;
        // Leaves the type icon empty, which keeps it hidden.
        case CardType::Player:
            break;
    }

    // The ordered name rows.
    for (const std::uint8_t index : RowsNaming(name)) {
        // Conditions on more than the name belong in this loop, not in RowsNaming, whose cached
        // result is shared by all cards of that name. For map and key fragments a stored name
        // replaces the row's picture: "mapFragment2Image" becomes Treasure/mapFragment2Image,
        // while an empty one leaves the row's default in place.
        const NameRow& row = kNameRows[index];
        // Skips just this one row for a boss, so a boss with "Shield" in its name keeps the
        // picture the type stage gave it. Longer rows that contain the word, such as
        // "ShieldTotem", still apply.
        if (row.name == "Shield" && input.cardType == CardType::Boss) {
            continue;
        }
        set(row.image);
        // Two rows are named "SoulChest", and the test kind picks out the exact one, so a longer
        // name that merely contains the word does not get the open chest. The amount must be
        // present and 0: a chest without this ability gives nullopt, which does not equal 0, and
        // stays closed.
        if (row.name == "SoulChest" && row.test == Test::Is &&
            AmountOf(input.abilities, Action::CheckDefeatedAdjacentEnemies) == 0) {
            set("Treasure/soulChestOpenImage");
        } else if (row.name == "HiddenSymbolChest") {
            // An amount of 3 gives Treasure/hiddenChestSymbol_3, and a chest without the ability
            // shows symbol 0. The symbol is an extra beside the chest's own picture, which the row
            // has already set.
            choice.hiddenSymbol =
                "Treasure/hiddenChestSymbol_" +
                std::to_string(AmountOf(input.abilities, Action::CheckSymbolForUnlock).value_or(0));
        } else if ((row.name == "MapFragment" || row.name == "KeyFragment") &&
                   !input.storedImage.empty()) {
            set("Treasure/" + std::string(input.storedImage));
        }
    }

    // An empty image also means no atlas was set, so the path from Fallback can be used as a plain
    // card picture. The result may still be empty, as for the exit card.
    if (choice.image.empty()) {
        choice.image = Fallback(input);
    }
    return choice;
}

// Reads only the name, class and type, and never looks at the name rows, so a caller whose chosen
// picture turned out to be missing gets an answer that does not depend on that choice. The class
// tests come first and settle obstacles and attacks before the name is used to build a path.
std::string CardFaceImage::Fallback(const Input& input) {
    const std::string_view name = input.cardName;
    // The exit is let through so that it reaches the empty result below. Otherwise an exit card of
    // the Obstacle class would get the stock obstacle picture.
    if (input.cardClass == CardClass::Obstacle && name != "Exit") {
        return "Obstacle/obstacleImage";
    }
    if (input.cardClass == CardClass::Attack) {
        return "Attack/weaponImage";
    }
    // The bonfire and exit cards show their own art; the player's card is never dealt.
    if (Contains(name, "Bonfire") || name == "Exit" || input.cardType == CardType::Player ||
        name.empty()) {
        // Returning here for an empty name also protects the path building below, since calling
        // front() on an empty view is undefined.
        return {};
    }
    // Any other card the rows do not name has a picture of its own, in its class's folder.
    std::string_view folder;
    // Attack cards, and obstacles other than the exit, have already returned, so the default takes
    // just the classes that have no folder of their own here.
    switch (input.cardClass) {
        case CardClass::Monster:
            folder = "Monster/Unique/";
            break;
        case CardClass::Ally:
            folder = "Ally/";
            break;
        case CardClass::Treasure:
        case CardClass::QuestItem:
            folder = "Treasure/";
            break;
        default:
            folder = "Utility/";
            break;
    }
    // An ally named "Healer" gives Ally/healerImage: the folder, the name with its first letter
    // lowered, then "Image". A new card without a name row therefore needs its picture file named
    // this way.
    std::string path(folder);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    path += static_cast<char>(std::tolower(static_cast<unsigned char>(name.front())));
    path += name.substr(1);
    path += "Image";
    return path;
}
