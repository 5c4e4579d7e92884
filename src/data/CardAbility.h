#pragma once

#include <cstdint>
#include <vector>

#include "data/StoredRecord.h"
#include "platform/NamedEnum.h"

// clang-format off
#define TW_ABILITY_TRIGGER_LIST(X)          \
    X(OnTurnStart, 0)                       \
    X(OnTurnEnd, 1)                         \
    X(PreTurnStart, 2)                      \
    X(OnMonsterAttack, 3)                   \
    X(OnHit, 4)                             \
    X(OnDraw, 5)                            \
    X(OnDiscard, 6)                         \
    X(OnSelect, 7)                          \
    X(OnSelectMonsterCard, 8)               \
    X(OnSelectCard, 9)                      \
    X(OnSelectOtherCard, 10)                \
    X(OnDestroy, 11)                        \
    X(OnPreDiscard, 12)                     \
    X(Aura, 13)                             \
    X(PassiveTrigger, 14)                   \
    X(PreSelect, 15)                        \
    X(OnAfterTurnEnd, 16)                   \
    X(OnCardShocked, 17)                    \
    X(OnEnemyShocked, 18)                   \
    X(NonRevokableEquipmentItemTrigger, 19) \
    X(OnSelectCardWithBurn, 20)             \
    X(OnSelectSpell, 21)                    \
    X(OnCardBlocked, 22)                    \
    X(OnMonsterKilled, 23)
// clang-format on

// The ability engine tells the filter groups apart by the prefix of the value names (Target_,
// Selection_, Class_, Not_Class_, CardType_, NameContains_, Name_, Specific_, DamageType_,
// Immune_), so the names are kept exactly, SpecificDrawCard_OgreRoyalGuard included.
// clang-format off
#define TW_ABILITY_TARGET_FILTER_LIST(X)        \
    X(Target_None)                              \
    X(Target_Card)                              \
    X(Target_Player)                            \
    X(Selection_All)                            \
    X(Selection_Selected)                       \
    X(Selection_NotSelected)                    \
    X(Selection_Adjacent)                       \
    X(Selection_Same_Row)                       \
    X(Selection_Same_Row_And_Column)            \
    X(Class_Attack)                             \
    X(Class_Utility)                            \
    X(Class_Monster)                            \
    X(Not_Class_Monster)                        \
    X(Not_Class_Treasure)                       \
    X(Not_Class_Obstacle)                       \
    X(Not_Class_All)                            \
    X(Class_Treasure)                           \
    X(Class_Obstacle)                           \
    X(Class_Ally)                               \
    X(Class_All)                                \
    X(CardType_Item)                            \
    X(CardType_Spell)                           \
    X(CardType_Minion)                          \
    X(CardType_Boss)                            \
    X(CardType_Ally)                            \
    X(NameContains_Dagger)                      \
    X(NameContains_Arrow)                       \
    X(NameContains_Sword)                       \
    X(NameContains_Goblin)                      \
    X(NameContains_Shield)                      \
    X(NameContains_Skeleton)                    \
    X(NameContains_Chest)                       \
    X(Name_Gold)                                \
    X(Name_Dagger)                              \
    X(Name_RustyDagger)                         \
    X(Name_Sword)                               \
    X(Name_ShortSword)                          \
    X(Name_RustySword)                          \
    X(Name_FlamingSword)                        \
    X(Name_CurvedAxe)                           \
    X(Name_Arrow)                               \
    X(Name_JaggedDagger)                        \
    X(Name_PiercingArrow)                       \
    X(Name_FrostArrow)                          \
    X(Name_FrostBolt)                           \
    X(Name_ExplosiveArrow)                      \
    X(Name_FlamingBow)                          \
    X(Name_Pickaxe)                             \
    X(Name_Fireball)                            \
    X(Name_Staff)                               \
    X(Name_LightningBolt)                       \
    X(Name_ChainedLightning)                    \
    X(Name_UnstableLightning)                   \
    X(Name_RitualDagger)                        \
    X(Name_BoneSpear)                           \
    X(Name_FireWand)                            \
    X(Name_FireScroll)                          \
    X(Name_SharpDagger1)                        \
    X(Name_SharpDagger2)                        \
    X(Name_SharpDagger3)                        \
    X(Name_Eviscerate1)                         \
    X(Name_Eviscerate2)                         \
    X(Name_Eviscerate3)                         \
    X(Name_Leech1)                              \
    X(Name_Leech2)                              \
    X(Name_Leech3)                              \
    X(Name_Prepare1)                            \
    X(Name_Prepare2)                            \
    X(Name_Prepare3)                            \
    X(Name_FlameBolt1)                          \
    X(Name_FlameBolt2)                          \
    X(Name_FlameBolt3)                          \
    X(Name_Immolate1)                           \
    X(Name_Immolate2)                           \
    X(Name_Immolate3)                           \
    X(Name_IceLance1)                           \
    X(Name_IceLance2)                           \
    X(Name_IceLance3)                           \
    X(Name_ShatteringCry1)                      \
    X(Name_ShatteringCry2)                      \
    X(Name_ShatteringCry3)                      \
    X(Name_FrostShield1)                        \
    X(Name_FrostShield2)                        \
    X(Name_FrostShield3)                        \
    X(Name_Swordmaster)                         \
    X(Name_Protector)                           \
    X(Name_Archer)                              \
    X(Name_Captain)                             \
    X(Name_ApprenticeMage)                      \
    X(Name_Thief)                               \
    X(Name_PlagueDoctor)                        \
    X(Name_SteadyAim)                           \
    X(Name_BladeFlurry)                         \
    X(Name_Oil)                                 \
    X(Name_Potion)                              \
    X(Name_Shield)                              \
    X(Name_Forge)                               \
    X(Name_Apple)                               \
    X(Name_CursedApple)                         \
    X(Name_HealingWave)                         \
    X(Name_Quiver)                              \
    X(Name_Rally)                               \
    X(Name_Hex)                                 \
    X(Name_SpikedShield)                        \
    X(Name_Leap)                                \
    X(Name_TimeWarp)                            \
    X(Name_SharpBone)                           \
    X(Name_Water)                               \
    X(Name_BonfireSoup)                         \
    X(Name_BonfireBeef)                         \
    X(Name_BonfireBeer)                         \
    X(Name_BonfireAle)                          \
    X(Name_BonfireTee)                          \
    X(Name_BonfireMushroom)                     \
    X(Name_BonfireFlame)                        \
    X(Name_BonfireFury)                         \
    X(Name_BlueCrystal)                         \
    X(Name_RedFlame)                            \
    X(Name_YellowSpark)                         \
    X(Name_AnnoyingFly)                         \
    X(Name_AnnoyingMosquito)                    \
    X(Name_AnnoyingSpider)                      \
    X(Name_StickySpiderweb)                     \
    X(Name_FireBomb)                            \
    X(Name_MeatBomb)                            \
    X(Name_SpiritBomb)                          \
    X(Name_FireSprite)                          \
    X(Name_IceSprite)                           \
    X(Name_LightningSprite)                     \
    X(Name_HealthTotem)                         \
    X(Name_EnergyTotem)                         \
    X(Name_ShieldTotem)                         \
    X(Name_SturdyDoor)                          \
    X(Name_ImpatientPatron)                     \
    X(Name_GrumpyTavernDweller)                 \
    X(Name_Key)                                 \
    X(Name_Chest)                               \
    X(Name_KeyChest)                            \
    X(Name_LockedFountain)                      \
    X(Name_SoulChest)                           \
    X(Name_CursedNumberChest)                   \
    X(Name_MechanicalChest)                     \
    X(Name_HiddenSymbolChest)                   \
    X(Name_SmallVase)                           \
    X(Name_SpikeTrap)                           \
    X(Name_WeaponsCache)                        \
    X(Name_BurningContainer)                    \
    X(Name_StrengthTotem)                       \
    X(Name_Mimic)                               \
    X(Name_HiddenGoblinStash)                   \
    X(Name_OldWeaponBox)                        \
    X(Name_Exit)                                \
    X(Name_Merchant)                            \
    X(Name_TavernGhost)                         \
    X(Name_Frog)                                \
    X(Name_Barkeeper1)                          \
    X(Name_Barkeeper2)                          \
    X(Name_Barkeeper3)                          \
    X(Name_Barkeeper4)                          \
    X(Name_Barkeeper5)                          \
    X(Name_Goblin)                              \
    X(Name_GoblinBasher)                        \
    X(Name_GoblinBrute)                         \
    X(Name_GoblinChief)                         \
    X(Name_Skeleton)                            \
    X(Name_SkeletonBrute)                       \
    X(Name_SkeletonChief)                       \
    X(Name_Ghoul)                               \
    X(Name_GhoulBrute)                          \
    X(Name_GhoulChief)                          \
    X(Name_CrimsonMushroom)                     \
    X(Name_Lich)                                \
    X(Name_LichBrute)                           \
    X(Name_LichChief)                           \
    X(Name_Ogre)                                \
    X(Name_OgreBrute)                           \
    X(Name_OgreChief)                           \
    X(Name_OgreRoyalGuard)                      \
    X(Name_Slime)                               \
    X(Name_SlimeGuard)                          \
    X(Name_SlimeChief)                          \
    X(Name_GelatinousCube)                      \
    X(Name_FrostGuard)                          \
    X(Name_Frostling)                           \
    X(Name_BlitzGuard)                          \
    X(Name_Blitzer)                             \
    X(Name_CursedGuard)                         \
    X(Name_Curser)                              \
    X(Name_TinyFlame)                           \
    X(Name_GoblinKing1)                         \
    X(Name_GoblinKing2)                         \
    X(Name_GoblinKing3)                         \
    X(Name_SkeletonKing1)                       \
    X(Name_SkeletonKing2)                       \
    X(Name_SkeletonKing3)                       \
    X(Name_GhoulKing1)                          \
    X(Name_GhoulKing2)                          \
    X(Name_GhoulKing3)                          \
    X(Name_LichKing1)                           \
    X(Name_LichKing2)                           \
    X(Name_LichKing3)                           \
    X(Name_OgreKing1)                           \
    X(Name_OgreKing2)                           \
    X(Name_OgreKing3)                           \
    X(Name_IceQueen1)                           \
    X(Name_IceQueen2)                           \
    X(Name_IceQueen3)                           \
    X(Name_RevengeBoss1)                        \
    X(Name_RevengeBoss2)                        \
    X(Name_RevengeBoss3)                        \
    X(Name_SmallSlime1)                         \
    X(Name_SmallSlime2)                         \
    X(Name_SmallSlime3)                         \
    X(Name_SmallSlime4)                         \
    X(Name_SmallSlime5)                         \
    X(Name_SmallSlime6)                         \
    X(Name_BloodSacrifice)                      \
    X(Specific_NotSelf)                         \
    X(Specific_Self)                            \
    X(Specific_HighestValue)                    \
    X(Specific_One)                             \
    X(Specific_OneRandom)                       \
    X(Specific_TwoRandom)                       \
    X(Specific_isUnlocked)                      \
    X(Specific_hasDurability)                   \
    X(Specific_hasCharge)                       \
    X(Specific_After)                           \
    X(Specific_Before)                          \
    X(Specific_Next)                            \
    X(Specific_Previous)                        \
    X(Specific_Last)                            \
    X(Specific_First)                           \
    X(Specific_First_Or_Last)                   \
    X(Specific_Adjacent)                        \
    X(Specific_NotAdjacent)                     \
    X(Specific_TriggerOnce)                     \
    X(Specific_HasEnergy)                       \
    X(Specific_HealthAboveZero)                 \
    X(Specific_AllAbilities)                    \
    X(Specific_AbilityActionAmount)             \
    X(Specific_FirstAbility)                    \
    X(Specific_SecondAbility)                   \
    X(Specific_ThirdAbility)                    \
    X(Specific_FourthAbility)                   \
    X(Specific_FifthAbility)                    \
    X(Specific_DealDamageAbility)               \
    X(Specific_EffectIsPermanent)               \
    X(Specific_isFrozen)                        \
    X(Specific_isNotFrozen)                     \
    X(Specific_isShocked)                       \
    X(Specific_isNotShocked)                    \
    X(Specific_isCursed)                        \
    X(Specific_isNotCursed)                     \
    X(Specific_isBlocked)                       \
    X(Specific_isNotBlocked)                    \
    X(Specific_isNotBurned)                     \
    X(Specific_hasKeyword_Consume)              \
    X(Specific_targetCanNotRevokeAbilityEffect) \
    X(Specific_Rest)                            \
    X(Specific_DrawPile)                        \
    X(Specific_DiscardPile)                     \
    X(Specific_IsBleed)                         \
    X(Specific_Selected)                        \
    X(SpecificDrawCard_OgreRoyalGuard)          \
    X(Specific_Amount_2)                        \
    X(Specific_CanAttack)                       \
    X(Specific_TriggeredAbility)                \
    X(Specific_TargetPlayer)                    \
    X(Specific_TargetCardTriggersAbility)       \
    X(Specific_RemoveEnergy)                    \
    X(Specific_PlayerHealthAbove5)              \
    X(Specific_PlayerHealthAbove3)              \
    X(Specific_NotAlreadyAffected)              \
    X(Specific_CanTriggerMultipleTimes)         \
    X(DamageType_Physical)                      \
    X(DamageType_Fire)                          \
    X(DamageType_Lightning)                     \
    X(DamageType_Ice)                           \
    X(DamageType_All)                           \
    X(Immune_Fire)                              \
    X(Immune_Ice)                               \
    X(Immune_Bleed)                             \
    X(Immune_Lightning)                         \
    X(Immune_Physical)
// clang-format on

// clang-format off
#define TW_ABILITY_ACTION_TYPE_LIST(X)                              \
    X(None)                                                         \
    X(ChangeValue)                                                  \
    X(DealDamage)                                                   \
    X(MultiplyAbilityActionAmount)                                  \
    X(ChangeAbilityActionAmount)                                    \
    X(Indestructible)                                               \
    X(HealPercentage)                                               \
    X(HealPercentagePlayer)                                         \
    X(Block)                                                        \
    X(Unlock)                                                       \
    X(Gold)                                                         \
    X(ChangeGold)                                                   \
    X(SpawnMonster)                                                 \
    X(SpawnRandomCardOfType)                                        \
    X(ChangeHealth)                                                 \
    X(PreventAttacksAmount)                                         \
    X(PreventDamageAmount)                                          \
    X(PreventAllDamage)                                             \
    X(AttackOtherCard)                                              \
    X(AddCardBasedOnEnergy)                                         \
    X(Destroy)                                                      \
    X(ChangeAbilitySelectionToAll)                                  \
    X(RemoveAbilitySpecificFilter)                                  \
    X(Freeze)                                                       \
    X(FreezeWithAmount)                                             \
    X(FreezeWithAmountFrostShield)                                  \
    X(ShockWithAmount)                                              \
    X(Bleed)                                                        \
    X(AddCardsOfName)                                               \
    X(ChangeAbilityActionAmountByAmountOfCardTypeInDeck)            \
    X(ChangeAbilityActionAmountByAmountOfSelectedCardType)          \
    X(ChangeAbilityActionAmountByDamagePrevented)                   \
    X(Hex)                                                          \
    X(RevokeHex)                                                    \
    X(Reflect)                                                      \
    X(Leap)                                                         \
    X(TriggerEndOfTurnAbilities)                                    \
    X(DealRandomDamage)                                             \
    X(Burn)                                                         \
    X(BurnWithAmount)                                               \
    X(Consume)                                                      \
    X(TriggerAbility)                                               \
    X(CheckAmountOfCardTypeSelected)                                \
    X(DestroyCards)                                                 \
    X(Vulnerable)                                                   \
    X(DiscardAmountOfRandomCards)                                   \
    X(Discard)                                                      \
    X(Invulnerable)                                                 \
    X(Etheral)                                                      \
    X(LootCardOfName)                                               \
    X(LootRandomCardOfType)                                         \
    X(ChangeEnergy)                                                 \
    X(ChangeEnergyValue)                                            \
    X(ChangeEnergyValueThisTurn)                                    \
    X(RemoveEnergy)                                                 \
    X(ChangeAbilityActionAmountByAmountOfEnergyOfSelectedCardType)  \
    X(DrawCardsFromPile)                                            \
    X(Exit)                                                         \
    X(Draft)                                                        \
    X(Cursed)                                                       \
    X(TriggerAbilityWithAmount)                                     \
    X(MultiplyPoisonAmount)                                         \
    X(ChangeAbilityActionAmountByAmountOfCardType)                  \
    X(Immune)                                                       \
    X(LastSelectableCard)                                           \
    X(FirstSelectableCard)                                          \
    X(AuraCheck)                                                    \
    X(Treasure)                                                     \
    X(CombineKeyFragments)                                          \
    X(CheckDefeatedAdjacentEnemies)                                 \
    X(UnlockWhenTargetAbilityAmountEqualsThisAbilityAmount)         \
    X(DestroyRandomPlayerCardToUnlock)                              \
    X(CheckSelectedCardsAmountForUnlock)                            \
    X(IncreaseUnlockCounter)                                        \
    X(CheckSelectedDirectionForUnlock)                              \
    X(CheckSymbolForUnlock)                                         \
    X(CheckSelectedDirectionForCombine)                             \
    X(CheckAmountOfMapFragments)                                    \
    X(IncreaseAbilityAmountByMonsterDefeated)                       \
    X(IncreaseAbilityAmountByDamageTakenThisTurn)                   \
    X(IncreaseAbilityAmountByMonsterDiscarded)                      \
    X(IncreaseAbilityAmountBySelectedCards)                         \
    X(ChangeAbilityActionAmountByAmountOfPlayerHealth)              \
    X(ChangeAbilityActionAmountByAmountOfPlayerEnergy)              \
    X(ChangeAbilityActionAmountByAmountOfNextMonsterHealth)         \
    X(ChangeCounter)                                                \
    X(Counter)                                                      \
    X(TriggerAbilityWhenTargetAbilityAmountEqualsThisAbilityAmount) \
    X(Sacrifice)                                                    \
    X(DealDamageAndGainHealth)                                      \
    X(Split)                                                        \
    X(AddRandomImmunity)                                            \
    X(RemoveStatusEffects)                                          \
    X(Duplicate)                                                    \
    X(DestroyAndDealHealthAsDamage)                                 \
    X(IncreaseDamageAmount)                                         \
    X(DestroyAllyAndSaveHealth)                                     \
    X(DestroyAllyAndSaveHealthAndDamage)                            \
    X(SaveHealthAmountForBoneGolem)                                 \
    X(SaveDamageAmountForBoneGolem)                                 \
    X(AddBoneGolemWithHealth)                                       \
    X(AddBoneGolemWithHealthAndDamage)
// clang-format on

// One ability of a card: when it fires, which cards it acts on, what it does and by how much.
// An ability is known by its index in its card's list. A fresh one has an empty filter list
// (a plain vector: no filter list is ever null).
struct CardAbility {
    TW_ENUM_VALUED_DECLARE(AbilityTrigger, TW_ABILITY_TRIGGER_LIST)
    TW_ENUM_DECLARE(AbilityTargetFilter, TW_ABILITY_TARGET_FILTER_LIST)
    TW_ENUM_DECLARE(AbilityActionType, TW_ABILITY_ACTION_TYPE_LIST)

    AbilityTrigger abilityTrigger = AbilityTrigger::OnTurnStart;
    std::vector<AbilityTargetFilter> abilityTargetFilters;
    AbilityActionType abilityActionType = AbilityActionType::None;
    std::int32_t abilityActionAmount = 0;

    bool operator==(const CardAbility&) const = default;
    TW_RECORD_JSON_DECLARE(CardAbility, abilityTrigger, abilityTargetFilters, abilityActionType,
                           abilityActionAmount)
};
