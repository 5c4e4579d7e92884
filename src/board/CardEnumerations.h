#pragma once

#include <string_view>

#include "platform/NamedEnum.h"

// Every card lookup is keyed by a card name; families of cards are recognised by substrings of
// these names ("Dagger", "BigSlime", "OgreKing", tier digits), so the spellings are kept exactly,
// misspellings included ("BloodChallice", "BonfirePotatoe").
// clang-format off
#define TW_CARD_NAME_LIST(X) \
    X(Player)                \
    X(Gold)                  \
    X(TutorialStick)         \
    X(Dagger)                \
    X(RustyDagger)           \
    X(Sword)                 \
    X(ShortSword)            \
    X(RustySword)            \
    X(FlamingSword)          \
    X(CurvedAxe)             \
    X(Arrow)                 \
    X(JaggedDagger)          \
    X(PiercingArrow)         \
    X(FrostArrow)            \
    X(FrostBolt)             \
    X(ExplosiveArrow)        \
    X(FlamingBow)            \
    X(Pickaxe)               \
    X(Fireball)              \
    X(Staff)                 \
    X(LightningBolt)         \
    X(ChainedLightning)      \
    X(UnstableLightning)     \
    X(RitualDagger)          \
    X(BoneSpear)             \
    X(FireWand)              \
    X(FireScroll)            \
    X(Swordmaster)           \
    X(Protector)             \
    X(Archer)                \
    X(Captain)               \
    X(ApprenticeMage)        \
    X(Thief)                 \
    X(PlagueDoctor)          \
    X(SteadyAim)             \
    X(BladeFlurry)           \
    X(Oil)                   \
    X(Potion)                \
    X(Shield)                \
    X(Forge)                 \
    X(Apple)                 \
    X(CursedApple)           \
    X(HealingWave)           \
    X(Quiver)                \
    X(Rally)                 \
    X(Hex)                   \
    X(SpikedShield)          \
    X(Leap)                  \
    X(TimeWarp)              \
    X(SharpBone)             \
    X(Water)                 \
    X(BoneChest)             \
    X(SharpDagger1)          \
    X(SharpDagger2)          \
    X(SharpDagger3)          \
    X(Eviscerate1)           \
    X(Eviscerate2)           \
    X(Eviscerate3)           \
    X(Leech1)                \
    X(Leech2)                \
    X(Leech3)                \
    X(Prepare1)              \
    X(Prepare2)              \
    X(Prepare3)              \
    X(FlameBolt1)            \
    X(FlameBolt2)            \
    X(FlameBolt3)            \
    X(Immolate1)             \
    X(Immolate2)             \
    X(Immolate3)             \
    X(IceLance1)             \
    X(IceLance2)             \
    X(IceLance3)             \
    X(ShatteringCry1)        \
    X(ShatteringCry2)        \
    X(ShatteringCry3)        \
    X(FrostShield1)          \
    X(FrostShield2)          \
    X(FrostShield3)          \
    X(ChargedGauntlet1)      \
    X(ChargedGauntlet2)      \
    X(ChargedGauntlet3)      \
    X(MagneticCoil1)         \
    X(MagneticCoil2)         \
    X(MagneticCoil3)         \
    X(VoltStorage1)          \
    X(VoltStorage2)          \
    X(VoltStorage3)          \
    X(BloodLetting1)         \
    X(BloodLetting2)         \
    X(BloodLetting3)         \
    X(RitualDagger1)         \
    X(RitualDagger2)         \
    X(RitualDagger3)         \
    X(BloodChallice1)        \
    X(BloodChallice2)        \
    X(BloodChallice3)        \
    X(BloodSacrifice)        \
    X(Weaken1)               \
    X(Weaken2)               \
    X(Weaken3)               \
    X(CorpseExplosion1)      \
    X(CorpseExplosion2)      \
    X(CorpseExplosion3)      \
    X(BoneArmor1)            \
    X(BoneArmor2)            \
    X(BoneArmor3)            \
    X(Summon1)               \
    X(Summon2)               \
    X(Summon3)               \
    X(Summon4)               \
    X(Summon5)               \
    X(BoneGolem)             \
    X(BonfireSoup)           \
    X(BonfireBeef)           \
    X(BonfireBeer)           \
    X(BonfireAle)            \
    X(BonfireTee)            \
    X(BonfireMushroom)       \
    X(BonfireFlame)          \
    X(BonfireFury)           \
    X(BonfirePotatoe)        \
    X(BonfireSparkingWater)  \
    X(BonfireMonsterMeat)    \
    X(BonfireMonsterBlood)   \
    X(BonfireCursedBread)    \
    X(BonfireCursedWater)    \
    X(BlueCrystal)           \
    X(RedFlame)              \
    X(YellowSpark)           \
    X(AnnoyingFly)           \
    X(AnnoyingMosquito)      \
    X(AnnoyingSpider)        \
    X(StickySpiderweb)       \
    X(FireBomb)              \
    X(MeatBomb)              \
    X(SpiritBomb)            \
    X(FireSprite)            \
    X(IceSprite)             \
    X(LightningSprite)       \
    X(HealthTotem)           \
    X(EnergyTotem)           \
    X(ShieldTotem)           \
    X(SturdyDoor)            \
    X(ImpatientPatron)       \
    X(GrumpyTavernDweller)   \
    X(Mimic)                 \
    X(Key)                   \
    X(Chest)                 \
    X(LockedFountain)        \
    X(SmallVase)             \
    X(SpikeTrap)             \
    X(WeaponsCache)          \
    X(BurningContainer)      \
    X(HiddenGoblinStash)     \
    X(OldWeaponBox)          \
    X(Exit)                  \
    X(Merchant)              \
    X(KeyFragment)           \
    X(AssembledKey)          \
    X(KeyChest)              \
    X(SoulChest)             \
    X(TreasureImp)           \
    X(AncientAltar)          \
    X(CursedNumberChest)     \
    X(MechanicalChest)       \
    X(HiddenSymbolChest)     \
    X(MapFragment)           \
    X(HeavyGoldCoin)         \
    X(BagOfGold)             \
    X(GoldenDagger)          \
    X(GoldenIdol)            \
    X(CursedGold)            \
    X(BloodGold)             \
    X(ForbiddenGold)         \
    X(DamageDealer1)         \
    X(DamageDealer2)         \
    X(DamageDealer3)         \
    X(MonsterSpawner1)       \
    X(MonsterSpawner2)       \
    X(MonsterSpawner3)       \
    X(MonsterHealer1)        \
    X(MonsterHealer2)        \
    X(MonsterHealer3)        \
    X(MonsterEnergy1)        \
    X(MonsterEnergy2)        \
    X(MonsterEnergy3)        \
    X(Freezer1)              \
    X(Freezer2)              \
    X(Freezer3)              \
    X(Shocker1)              \
    X(Shocker2)              \
    X(Shocker3)              \
    X(Curser1)               \
    X(Curser2)               \
    X(Curser3)               \
    X(Burner1)               \
    X(Burner2)               \
    X(Burner3)               \
    X(Blocker1)              \
    X(Blocker2)              \
    X(Blocker3)              \
    X(ExtraDamageDealer1)    \
    X(ExtraDamageDealer2)    \
    X(ExtraDamageDealer3)    \
    X(TutorialDummy)         \
    X(TavernGhost)           \
    X(Frog)                  \
    X(Barkeeper1)            \
    X(Barkeeper2)            \
    X(Barkeeper3)            \
    X(Barkeeper4)            \
    X(Barkeeper5)            \
    X(Barkeeper6)            \
    X(OgreRoyalGuard1)       \
    X(OgreRoyalGuard2)       \
    X(SleepySlime)           \
    X(GoblinKing1)           \
    X(GoblinKing2)           \
    X(GoblinKing3)           \
    X(SkeletonKing1)         \
    X(SkeletonKing2)         \
    X(SkeletonKing3)         \
    X(GhoulKing1)            \
    X(GhoulKing2)            \
    X(GhoulKing3)            \
    X(LichKing1)             \
    X(LichKing2)             \
    X(LichKing3)             \
    X(OgreKing1)             \
    X(OgreKing2)             \
    X(OgreKing3)             \
    X(IceQueen1)             \
    X(IceQueen2)             \
    X(IceQueen3)             \
    X(RevengeBoss1)          \
    X(RevengeBoss2)          \
    X(RevengeBoss3)          \
    X(VampireBoss1)          \
    X(VampireBoss2)          \
    X(VampireBoss3)          \
    X(BigSlime1)             \
    X(BigSlime2)             \
    X(BigSlime3)             \
    X(SmallSlime1)           \
    X(SmallSlime2)           \
    X(SmallSlime3)           \
    X(SmallSlime4)           \
    X(SmallSlime5)           \
    X(SmallSlime6)
// clang-format on

// clang-format off
#define TW_CARD_CLASS_LIST(X) \
    X(Monster, 0)             \
    X(Attack, 1)              \
    X(Defense, 2)             \
    X(Utility, 3)             \
    X(Treasure, 4)            \
    X(Player, 5)              \
    X(Obstacle, 6)            \
    X(Ally, 7)                \
    X(QuestItem, 8)           \
    X(All, 9)
// clang-format on

// clang-format off
#define TW_CARD_GROUP_LIST(X) \
    X(Character, 0)           \
    X(Neutral, 1)             \
    X(Bonfire, 2)             \
    X(TreasureChest, 3)       \
    X(Treasure, 4)            \
    X(Unique, 5)              \
    X(Barkeeper, 6)           \
    X(Exit, 7)                \
    X(Merchant, 8)
// clang-format on

// clang-format off
#define TW_CARD_TYPE_LIST(X) \
    X(Player, 0)             \
    X(Item, 1)               \
    X(Spell, 2)              \
    X(Minion, 3)             \
    X(Boss, 4)               \
    X(Gold, 5)               \
    X(Ally, 6)               \
    X(QuestItem, 7)
// clang-format on

// The first four share their numbers with DamageRecievedThisTurn::DamageType.
// clang-format off
#define TW_IMMUNITY_TYPE_LIST(X) \
    X(Physical, 0)               \
    X(Fire, 1)                   \
    X(Lightning, 2)              \
    X(Ice, 3)
// clang-format on

// Top points to y - 1, Right to x + 1, Bottom to y + 1, Left to x - 1.
// clang-format off
#define TW_MOVE_DIRECTION_LIST(X) \
    X(Top, 0)                     \
    X(Right, 1)                   \
    X(Bottom, 2)                  \
    X(Left, 3)
// clang-format on

// The enumerations of a card. Card derives from this, so they are spelled Card::CardName and so
// on; the records that a Card holds (CardData, DeckData) name them through this struct, which
// keeps them free of the scene-object header and lets Card hold those records by value.
struct CardEnumerations {
    TW_ENUM_DECLARE(CardName, TW_CARD_NAME_LIST)
    TW_ENUM_VALUED_DECLARE(CardClass, TW_CARD_CLASS_LIST)
    TW_ENUM_VALUED_DECLARE(CardGroup, TW_CARD_GROUP_LIST)
    TW_ENUM_VALUED_DECLARE(CardType, TW_CARD_TYPE_LIST)
    TW_ENUM_VALUED_DECLARE(ImmunityType, TW_IMMUNITY_TYPE_LIST)
    TW_ENUM_VALUED_DECLARE(MoveDirection, TW_MOVE_DIRECTION_LIST)
};

// Whether a card's name holds the fragment: a family of cards ("Barkeeper", "Summon", ...)
// shares a part of its names.
inline bool NameContains(CardEnumerations::CardName name, std::string_view fragment) {
    return platform::EnumName(name).find(fragment) != std::string_view::npos;
}
