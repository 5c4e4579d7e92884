/*
 * Chooses the picture name of an item and fetches the texture from the atlas. SpriteNameOf first
 * works out a default from the item's database row, then lets the kSprites table override it. The
 * table is indexed by the enumeration value, so its entries must stay in the order of
 * Equipment::EquipmentItem.
 */
#include "equipment/InventoryItemManager.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "data/GameDataManager.h"
#include "platform/SceneManager.h"
#include "view/AtlasManager.h"

namespace {

using Item = Equipment::EquipmentItem;

// The pictures by item value; an empty name takes the default of the item's shape, "=" the
// item's own enumeration name.
constexpr std::array<std::string_view, 70> kSprites{
    "",  // None
    "Talisman",
    // FocusCap .. AllyGem
    "Needle", "DragonShield", "Anvil", "Whetstone", "Crossbow", "HealthyMeal",
    "",  // DragonScaleChest
    // RogueHood .. MithrilChainmail
    "WeaponChain", "Mirror", "BlacksmithHammer", "Handsaw", "Glaive", "IronPauldrons",
    "SpikedHammer", "StringOfEars", "Prism",
    // Whetstone1 .. Whetstone5
    "HiddenBlade", "Garrote", "BloodBandage", "CursedNecklace", "",
    // FireStone1 .. FireStone5
    "OvenMitts", "Oil", "HotTee", "CandleExtinguisher", "",
    // FrostMatrix1 .. FrostMatrix5
    "FrostwolfPelt", "ShatteredIcicle", "Popsicle", "Googles", "",
    // Battery1 .. Battery5
    "JumperCables", "Coil", "Plug", "PlasmaBall", "",
    // CultistRobe1 .. CultistRobe5
    "ForbiddenFruit", "GoatHorn", "Goblet", "MonkeyPaw", "",
    // BoneSigil1 .. BoneSigil4
    "mothIdol", "bandagedBone", "Ashes", "Whip",
    // the charms GainHealthAndEnergy .. PhysicalDamageBleed
    "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=",
    // the cursed items Add3ExtraMonster .. TavernRewardRestriction
    "Invitation", "Mushrooms", "BrokenTeeth", "RottenApple", "CrackedCup", "Matches", "ScaryMask",
    "TornCard", "EvilCrown", "BrassKnuckles", "BallAndChain", "SmashedChest"};

// Stops the build when an item is inserted before TavernRewardRestriction without a table entry.
// It compares counts only, so the order has to be kept by hand.
static_assert(static_cast<std::size_t>(Item::TavernRewardRestriction) + 1 == kSprites.size(),
              "one picture entry per item");

}  // namespace

void InventoryItemManager::Awake() {
    // Only the object whose claim succeeds is kept across scene changes.
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
}

std::string InventoryItemManager::SpriteNameOf(Item equipmentItem) {
    // Stays the answer when there is no database or no row for the item.
    std::string fallback = "One";
    if (const GameDataManager* database = GameDataManager::Instance()) {
        const auto& rows = database->equipmentDatabase;
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const Equipment& entry) {
            return entry.equipmentItem == equipmentItem;
        });
        if (row != rows.end()) {
            // Charms share one default whatever their shape; other items use the shape's name,
            // such as Two_Vertical.
            fallback = row->equipmentType == Equipment::EquipmentType::Charm
                           ? std::string("One_Charm")
                           : std::string(platform::EnumName(row->equipmentItemShapeType));
        }
    }
    const auto index = static_cast<std::size_t>(equipmentItem);
    // The range test comes first, so a value beyond the table gets the default instead of reading
    // past the end. DragonScaleChest has an empty entry and so shows the picture of its shape.
    if (index >= kSprites.size() || kSprites[index].empty()) {
        return fallback;
    }
    // GainHealthAndEnergy is marked this way, so its picture is called GainHealthAndEnergy.
    if (kSprites[index] == "=") {
        return std::string(platform::EnumName(equipmentItem));
    }
    return std::string(kSprites[index]);
}

const platform::Texture* InventoryItemManager::GetInventoryItemByName(Item equipmentItem) const {
    return AtlasManager::Sprite(SpriteNameOf(equipmentItem), atlasName);
}
