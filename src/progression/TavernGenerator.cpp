/*
 * Draws the taverns of a run from a seeded generator and the database tables: a full set of seven
 * for a run, or one tavern at a time for the endless chain. Each entry point copies the tables
 * into local pools, strikes out what the rules forbid and draws from the rest by index. The result
 * therefore depends on the order of the rows, the order of the draws and their number; a change to
 * one of these gives other taverns for the same seed. A pool that runs dry is logged and leaves
 * its field empty, and CheckTables reports beforehand which tables are too small.
 */
#include "progression/TavernGenerator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

#include "data/ExtensionMethods.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"

namespace {

using CardName = CardEnumerations::CardName;
using TavernName = Tavern::TavernName;
using BossName = Tavern::TavernBossName;
using QuestType = TavernQuest::TavernQuestType;
using TraitType = TavernTrait::TavernTraitType;
using TreasureType = TreasureEvent::TreasureEventType;

// The names a run's set is made of; the later names belong to other modes.
constexpr TavernName kLastRunName = TavernName::NightingalesRest;
// With the starting tavern a run's set has seven taverns, the starting one at index 0.
constexpr int kOtherTaverns = 6;
constexpr int kUniquesPerTavern = 3;

// A range test on the enumerators: it holds as long as the energy traits stand together, with
// these two as first and last. A trait inserted between them joins the group.
bool IsEnergyTrait(TraitType type) {
    return type >= TraitType::BleedDamageCardIncreaseEnergy &&
           type <= TraitType::LightningDamageCardIncreaseEnergy;
}

bool IsImmunityTrait(TraitType type) {
    return type >= TraitType::RandomEnemyImmuneToPoisonOnTurnStart &&
           type <= TraitType::RandomEnemyImmuneToLightningOnTurnStart;
}

bool IsReshuffleTrait(TraitType type) {
    return type == TraitType::PlayerHealthDecreaseOnReshuffle ||
           type == TraitType::PlayerEnergyDecreaseOnReshuffle;
}

// Quests that a ghoul king, who drains health, would make unfair.
bool IsHealthQuest(QuestType type) {
    return type == QuestType::StayAbove1HealthInOneTavern ||
           type == QuestType::StayAbove3HealthInOneTavern;
}

// An index in [0, count): the generator's two-bound draw. It is taken even from an empty pool,
// so a too small table never shifts the draws that follow.
std::size_t Draw(SubtractiveRandom& generator, std::size_t count) {
    return static_cast<std::size_t>(generator.Next(0, static_cast<std::int32_t>(count)));
}

// Reports and lets the generation go on; the caller then stores an empty optional.
void ReportEmptyPool(std::string_view what, TavernName tavern) {
    platform::Log::Error("tavern set: the game database has no {} left for {}; it goes without",
                         what, platform::EnumName(tavern));
}

// Removes and returns the drawn row; none from an empty pool.
template <typename T>
std::optional<T> TakeDrawn(std::vector<T>& pool, SubtractiveRandom& generator,
                           std::string_view what, TavernName tavern) {
    const std::size_t index = Draw(generator, pool.size());
    if (pool.empty()) {
        ReportEmptyPool(what, tavern);
        return std::nullopt;
    }
    // Copied out before the erase, which shifts the later rows down. The remaining rows keep their
    // order, and the following draws count on that: swapping the last row into the gap would
    // change them.
    T row = pool[index];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    return row;
}

// Returns a copy of the drawn row, leaving the pool as it is; none from an empty pool.
template <typename T>
std::optional<T> PickDrawn(const std::vector<T>& pool, SubtractiveRandom& generator,
                           std::string_view what, TavernName tavern) {
    const std::size_t index = Draw(generator, pool.size());
    if (pool.empty()) {
        ReportEmptyPool(what, tavern);
        return std::nullopt;
    }
    return pool[index];
}

template <typename T, typename Predicate>
void RemoveRows(std::vector<T>& pool, Predicate remove) {
    // remove_if keeps the order of the rows that stay, so an index drawn afterwards means the same
    // row on each run with the same seed.
    pool.erase(std::remove_if(pool.begin(), pool.end(), remove), pool.end());
}

// Where several rows match, the first in table order wins. The row is returned as a copy, so the
// table stays untouched.
template <typename T, typename Predicate>
std::optional<T> FirstRow(const std::vector<T>& table, Predicate matches) {
    const auto found = std::find_if(table.begin(), table.end(), matches);
    if (found == table.end()) {
        return std::nullopt;
    }
    return *found;
}

std::optional<TavernQuest> FirstQuestOfType(const std::vector<TavernQuest>& table, QuestType type) {
    return FirstRow(table, [type](const TavernQuest& row) { return row.tavernQuestType == type; });
}

// The six stream seeds, in the order saved runs and weekly weeks rely on.
void DrawSeeds(TavernData& set, SubtractiveRandom& generator) {
    // The upper bound is exclusive: each seed lies between 0 and 1000.
    set.tavernBonfireRewardSeed = generator.Next(0, 1001);
    set.tavernMerchantSeed = generator.Next(0, 1001);
    set.tavernTavernRewardSeed = generator.Next(0, 1001);
    set.tavernBountyRewardSeed = generator.Next(0, 1001);
    set.tavernTreasureSeed = generator.Next(0, 1001);
    set.monsterGenerationSeed = generator.Next(0, 1001);
    set.tavernRewardCompleted = false;
    set.tavernBountyRewardCompleted = false;
}

// The first tavern of a run or of an endless run, without its treasure event.
Tavern StartingTavern(const TavernTables& tables) {
    // Takes nothing from a generator, so callers may build it before or after their own draws
    // without shifting them.
    Tavern tavern;
    tavern.tavernName = TavernName::TheDrinkingOx;
    tavern.tavernBossName = BossName::SleepySlime;
    tavern.tavernBoss = CardName::SleepySlime;
    // An empty list that is present, not a missing one: this tavern has been given its uniques and
    // there are none.
    tavern.tavernUniques.emplace();
    tavern.tavernQuest =
        FirstQuestOfType(tables.tavernQuestDatabase, QuestType::SelectAllCardsInOneTurn);
    if (!tavern.tavernQuest) {
        ReportEmptyPool("quest SelectAllCardsInOneTurn", tavern.tavernName);
    }
    // Marked as generated even when the row was missing. DrawQuests tests the quest itself as well
    // before it reads the type.
    tavern.tavernQuestGenerated = true;
    // Counts as a drawn trait, so DrawTraits keeps the default trait's type away from the other
    // taverns.
    tavern.tavernTrait = TavernTrait{};
    tavern.tavernTraitGenerated = true;
    tavern.tavernDiscovered = true;
    return tavern;
}

// Every boss family but the starting tavern's, in ascending order.
std::vector<BossName> BossFamilies() {
    std::vector<BossName> families;
    for (const auto& entry : platform::EnumEntries<BossName>()) {
        if (entry.value != BossName::SleepySlime) {
            families.push_back(entry.value);
        }
    }
    return families;
}

// Three uniques drawn without replacement out of the list.
std::vector<CardName> DrawUniques(std::vector<CardName>& uniques, SubtractiveRandom& generator,
                                  TavernName tavern) {
    std::vector<CardName> drawn;
    // The list is the caller's and shrinks with each card, so the taverns of one set share no
    // unique. A failed draw is logged and the tavern gets fewer cards.
    for (int n = 0; n < kUniquesPerTavern; ++n) {
        if (std::optional<CardName> card = TakeDrawn(uniques, generator, "unique card", tavern)) {
            drawn.push_back(*card);
        }
    }
    return drawn;
}

// The quests of taverns 1 to 6: no type twice in the set, no health quest for a ghoul king.
void DrawQuests(std::vector<Tavern>& taverns, SubtractiveRandom& generator,
                const TavernTables& tables) {
    // Starts at 1 because index 0 is the starting tavern with its fixed quest. That quest is still
    // among the taken types collected below.
    for (std::size_t t = 1; t < taverns.size(); ++t) {
        // A fresh copy for each tavern, since the ghoul king's exclusion must not carry over to
        // the next one. What is already used is worked out again from the set.
        std::vector<TavernQuest> pool = tables.tavernQuestDatabase;
        RemoveRows(pool,
                   [](const TavernQuest& row) { return row.tavernQuestType == QuestType::None; });
        std::set<QuestType> taken;
        for (const Tavern& tavern : taverns) {
            if (tavern.tavernQuestGenerated && tavern.tavernQuest) {
                taken.insert(tavern.tavernQuest->tavernQuestType);
            }
        }
        RemoveRows(pool,
                   [&](const TavernQuest& row) { return taken.count(row.tavernQuestType) > 0; });
        // Reads the boss of the tavern, so the bosses have to be assigned before the quests are
        // drawn.
        if (taverns[t].tavernBossName == BossName::GhoulKing) {
            RemoveRows(pool,
                       [](const TavernQuest& row) { return IsHealthQuest(row.tavernQuestType); });
        }
        taverns[t].tavernQuest = PickDrawn(pool, generator, "quest", taverns[t].tavernName);
        // Set even when the pool was empty and the quest is missing: it says that the draw has
        // been made.
        taverns[t].tavernQuestGenerated = true;
    }
}

// The traits of taverns 1 to 6: no type twice, at most one of the energy and one of the
// immunity group in the set, never a reshuffle trait and never None.
void DrawTraits(std::vector<Tavern>& taverns, SubtractiveRandom& generator,
                const TavernTables& tables) {
    for (std::size_t t = 1; t < taverns.size(); ++t) {
        std::vector<TavernTrait> pool = tables.tavernTraitDatabase;
        RemoveRows(pool, [](const TavernTrait& row) {
            return row.tavernTraitType == TraitType::PlayerHealthDecreaseOnReshuffle;
        });
        RemoveRows(pool, [](const TavernTrait& row) {
            return row.tavernTraitType == TraitType::PlayerEnergyDecreaseOnReshuffle;
        });
        bool energyTaken = false;
        bool immunityTaken = false;
        std::set<TraitType> taken;
        // Looks at the taverns done so far, including the starting one. Once one of them holds,
        // say, BleedDamageCardIncreaseEnergy, the whole energy group drops out of the pools that
        // follow.
        for (const Tavern& tavern : taverns) {
            if (tavern.tavernTraitGenerated && tavern.tavernTrait) {
                const TraitType type = tavern.tavernTrait->tavernTraitType;
                taken.insert(type);
                energyTaken = energyTaken || IsEnergyTrait(type);
                immunityTaken = immunityTaken || IsImmunityTrait(type);
            }
        }
        RemoveRows(pool, [&](const TavernTrait& row) {
            const TraitType type = row.tavernTraitType;
            return taken.count(type) > 0 || (energyTaken && IsEnergyTrait(type)) ||
                   (immunityTaken && IsImmunityTrait(type));
        });
        taverns[t].tavernTrait = PickDrawn(pool, generator, "trait", taverns[t].tavernName);
        taverns[t].tavernTraitGenerated = true;
    }
}

// The types in the rows, each once.
template <typename Type, typename T, typename TypeOf>
std::set<Type> Types(const std::vector<T>& rows, TypeOf typeOf) {
    // Type cannot be deduced from the callable, so callers name it explicitly. Rows that repeat a
    // type count once, which is what the checks below need.
    std::set<Type> types;
    for (const T& row : rows) {
        types.insert(typeOf(row));
    }
    return types;
}

}  // namespace

// The full list of 19 unique cards, built on the first call and shared from then on; callers copy
// it before they draw from it. A run uses 18 of them, three for each of six taverns, so the list
// does not run out. The order matters, because cards are drawn by index.
const std::vector<CardName>& TavernGenerator::UniqueCards() {
    static const std::vector<CardName> cards = {
        CardName::BlueCrystal, CardName::RedFlame,         CardName::YellowSpark,
        CardName::AnnoyingFly, CardName::AnnoyingMosquito, CardName::AnnoyingSpider,
        CardName::FireBomb,    CardName::MeatBomb,         CardName::SpiritBomb,
        CardName::FireSprite,  CardName::IceSprite,        CardName::LightningSprite,
        CardName::HealthTotem, CardName::EnergyTotem,      CardName::ShieldTotem,
        CardName::SturdyDoor,  CardName::ImpatientPatron,  CardName::GrumpyTavernDweller,
        CardName::Mimic};
    return cards;
}

// The generator is used in a fixed order: names, bosses, the six seeds, the starting tavern's
// treasure when one is drawn, then three uniques and a treasure for each other tavern, then the
// quests, then the traits.
TavernData TavernGenerator::GenerateTavern(SubtractiveRandom& generator, const TavernTables& tables,
                                           bool hasCompletedFirstGame) {
    std::vector<TavernName> names;
    for (const auto& entry : platform::EnumEntries<TavernName>()) {
        if (entry.value <= kLastRunName) {
            names.push_back(entry.value);
        }
    }
    ExtensionMethods::ShuffleWithSeed(names, generator);
    std::vector<BossName> bosses = BossFamilies();
    ExtensionMethods::ShuffleWithSeed(bosses, generator);

    std::vector<CardName> uniques = UniqueCards();
    std::vector<TreasureEvent> treasurePool = tables.treasureEventDatabase;
    TavernData set;
    set.canDiscoverNewTavern = false;
    DrawSeeds(set, generator);

    Tavern start = StartingTavern(tables);
    // Taken out after the shuffle, so that the starting tavern's name cannot come up again among
    // the other six. The erase needs the name to be in the list, which means it must not lie
    // beyond kLastRunName.
    names.erase(std::find(names.begin(), names.end(), TavernName::TheDrinkingOx));
    set.lastPlayedTavernMapIndex = 0;
    set.currentTavernName = TavernName::TheDrinkingOx;

    if (hasCompletedFirstGame) {
        // The imp's treasure needs a player who knows the game: never in the first tavern,
        // but it stays in the pool for the others.
        RemoveRows(treasurePool, [](const TreasureEvent& row) {
            return row.treasureEventType == TreasureType::TreasureImp;
        });
        // Removed from the pool, so no other tavern gets the same row. A table of six other rows
        // and one imp row has five left here and six again once the imp is back, just enough for
        // the six taverns.
        start.treasureEvent =
            TakeDrawn(treasurePool, generator, "treasure event", start.tavernName);
        // Brings back a single imp row, the first, however many the table has. It goes to the end
        // of the pool, and that place counts for the draws below.
        if (auto imp = FirstRow(tables.treasureEventDatabase, [](const TreasureEvent& row) {
                return row.treasureEventType == TreasureType::TreasureImp;
            })) {
            treasurePool.push_back(*imp);
        }
    } else {
        // A first run starts with the fixed KeyFragments row and makes no draw for it, so from
        // here on the generator stands one draw behind the other branch.
        const auto keys = std::find_if(
            treasurePool.begin(), treasurePool.end(),
            [](const auto& row) { return row.treasureEventType == TreasureType::KeyFragments; });
        if (keys == treasurePool.end()) {
            ReportEmptyPool("treasure event KeyFragments", start.tavernName);
        } else {
            start.treasureEvent = *keys;
            treasurePool.erase(keys);
        }
    }

    std::vector<Tavern> others;
    for (int k = 0; k < kOtherTaverns; ++k) {
        Tavern tavern;
        // The lists are already shuffled, so the first six entries are a random choice without
        // repeats. Both need at least six entries at this point.
        tavern.tavernName = names[static_cast<std::size_t>(k)];
        tavern.tavernBossName = bosses[static_cast<std::size_t>(k)];
        tavern.tavernUniques = DrawUniques(uniques, generator, tavern.tavernName);
        tavern.treasureEvent =
            TakeDrawn(treasurePool, generator, "treasure event", tavern.tavernName);
        others.push_back(std::move(tavern));
    }
    // The starting tavern must go in first: DrawQuests and DrawTraits leave index 0 alone.
    set.taverns.push_back(std::move(start));
    for (Tavern& tavern : others) {
        set.taverns.push_back(std::move(tavern));
    }

    // Both run on the finished set, as they need the bosses and look through the other taverns for
    // types already used.
    DrawQuests(set.taverns, generator, tables);
    DrawTraits(set.taverns, generator, tables);
    return set;
}

// Gives a set with just the starting tavern. The generator is used for the six seeds and then one
// treasure draw, in that order, and the imp's treasure cannot come up.
TavernData TavernGenerator::GenerateFirstEndlessTavern(SubtractiveRandom& generator,
                                                       const TavernTables& tables) {
    TavernData set;
    set.canDiscoverNewTavern = false;
    DrawSeeds(set, generator);

    Tavern tavern = StartingTavern(tables);
    set.currentTavernName = TavernName::TheDrinkingOx;
    set.lastPlayedTavernMapIndex = 0;
    std::vector<TreasureEvent> pool = tables.treasureEventDatabase;
    RemoveRows(pool, [](const TreasureEvent& row) {
        return row.treasureEventType == TreasureType::TreasureImp;
    });
    tavern.treasureEvent = PickDrawn(pool, generator, "treasure event", tavern.tavernName);
    set.taverns.push_back(std::move(tavern));
    return set;
}

// Draws the one tavern that follows the previous set's first tavern, avoiding that tavern's boss
// family, uniques, treasure type and trait type. Only this direct predecessor counts, so a boss
// may return two taverns later. The quest is not compared and may repeat.
TavernData TavernGenerator::GenerateNextEndlessTavern(const TavernData& previousSet,
                                                      SubtractiveRandom& generator,
                                                      const TavernTables& tables) {
    Tavern previous;
    if (previousSet.taverns.empty()) {
        platform::Log::Error(
            "next endless tavern: the previous set has no tavern; drawn as if "
            "after a fresh one");
    } else {
        previous = previousSet.taverns.front();
    }
    Tavern tavern;

    std::vector<BossName> bosses = BossFamilies();
    // Removes nothing after the starting tavern, as BossFamilies leaves out its slime already.
    RemoveRows(bosses, [&](BossName family) { return family == previous.tavernBossName; });
    // The whole list is shuffled although just its front is used. A single draw in its place would
    // use the generator differently and change what follows for the same seed.
    ExtensionMethods::ShuffleWithSeed(bosses, generator);
    tavern.tavernBossName = bosses.front();

    std::vector<CardName> uniques = UniqueCards();
    if (previous.tavernUniques) {
        // With three uniques in the previous tavern 16 of the 19 are left, ample for three draws.
        RemoveRows(uniques, [&](CardName card) {
            return std::find(previous.tavernUniques->begin(), previous.tavernUniques->end(),
                             card) != previous.tavernUniques->end();
        });
    }
    tavern.tavernUniques = DrawUniques(uniques, generator, tavern.tavernName);

    std::vector<TreasureEvent> treasurePool = tables.treasureEventDatabase;
    if (previous.treasureEvent) {
        RemoveRows(treasurePool, [&](const TreasureEvent& row) {
            return row.treasureEventType == previous.treasureEvent->treasureEventType;
        });
    }
    tavern.treasureEvent = PickDrawn(treasurePool, generator, "treasure event", tavern.tavernName);

    std::vector<TavernQuest> questPool = tables.tavernQuestDatabase;
    RemoveRows(questPool,
               [](const TavernQuest& row) { return row.tavernQuestType == QuestType::None; });
    if (tavern.tavernBossName == BossName::GhoulKing) {
        RemoveRows(questPool,
                   [](const TavernQuest& row) { return IsHealthQuest(row.tavernQuestType); });
    }
    tavern.tavernQuest = PickDrawn(questPool, generator, "quest", tavern.tavernName);
    tavern.tavernQuestGenerated = true;
    // Level 5 still keeps the drawn quest; level 6 is the first to have it replaced.
    if (previousSet.currentTavernLevel > 5) {
        // From the sixth level on the quest's reward is over; the draw above is made all the
        // same so that the later draws do not depend on the level.
        tavern.tavernQuest = FirstQuestOfType(tables.tavernQuestDatabase, QuestType::None);
        if (!tavern.tavernQuest) {
            platform::Log::Error(
                "next endless tavern: the game database has no quest None; a "
                "fresh one takes its place");
            tavern.tavernQuest = TavernQuest{};
        }
    }

    std::vector<TavernTrait> traitPool = tables.tavernTraitDatabase;
    RemoveRows(traitPool, [&](const TavernTrait& row) {
        return IsReshuffleTrait(row.tavernTraitType) ||
               (previous.tavernTrait &&
                row.tavernTraitType == previous.tavernTrait->tavernTraitType);
    });
    tavern.tavernTrait = PickDrawn(traitPool, generator, "trait", tavern.tavernName);
    tavern.tavernTraitGenerated = true;

    TavernData set;
    set.canDiscoverNewTavern = false;
    // The seeds are drawn last here, while the first endless tavern draws them before anything
    // else. Moving the call would change both the seeds and the tavern.
    DrawSeeds(set, generator);
    set.taverns.push_back(std::move(tavern));
    // Carried over as it is; raising the level is left to the caller.
    set.currentTavernLevel = previousSet.currentTavernLevel;
    set.currentTavernName = TavernName::TheDrinkingOx;
    return set;
}

// Returns one sentence for each shortage, and an empty list when the tables suffice. It changes
// nothing and stops nothing: generation with short tables still runs and leaves the affected
// fields empty.
std::vector<std::string> TavernGenerator::CheckTables(const TavernTables& tables) {
    std::vector<std::string> problems;
    const auto& treasures = tables.treasureEventDatabase;
    const auto treasureTypes = Types<TreasureType>(
        treasures, [](const TreasureEvent& row) { return row.treasureEventType; });
    const auto imps = static_cast<std::size_t>(
        std::count_if(treasures.begin(), treasures.end(), [](const TreasureEvent& row) {
            return row.treasureEventType == TreasureType::TreasureImp;
        }));
    if (treasures.size() < 7) {
        problems.push_back("treasure events: a first run needs 7 rows, one for each tavern");
    }
    if (!treasureTypes.count(TreasureType::KeyFragments)) {
        problems.push_back("treasure events: a first run starts with a KeyFragments row");
    }
    // Counts the rows the starting tavern's draw can choose from. One is taken, the imp is put
    // back, and six remain for the other taverns; the subtraction cannot wrap, as the imps are
    // part of the rows.
    if (treasures.size() - imps < 6) {
        problems.push_back("treasure events: later runs need 6 rows other than TreasureImp");
    }
    if (imps == 0) {
        problems.push_back("treasure events: later runs need a TreasureImp row");
    }
    // The next endless tavern strikes out the previous treasure's type, so a table with a single
    // type would leave its pool empty.
    if (treasureTypes.size() < 2) {
        problems.push_back("treasure events: the endless chain needs 2 types to alternate");
    }

    const auto& quests = tables.tavernQuestDatabase;
    const auto questTypes =
        Types<QuestType>(quests, [](const TavernQuest& row) { return row.tavernQuestType; });
    if (!questTypes.count(QuestType::SelectAllCardsInOneTurn)) {
        problems.push_back("quests: the starting tavern needs a SelectAllCardsInOneTurn row");
    }
    if (!questTypes.count(QuestType::None)) {
        problems.push_back("quests: the endless chain from level 6 needs a None row");
    }
    // Five taken types still leave one for a ghoul king's tavern, the last to draw.
    const auto fairForAnyBoss =
        std::count_if(questTypes.begin(), questTypes.end(), [](QuestType type) {
            return type != QuestType::None && type != QuestType::SelectAllCardsInOneTurn &&
                   !IsHealthQuest(type);
        });
    if (fairForAnyBoss < kOtherTaverns) {
        problems.push_back(
            "quests: 6 types other than None, SelectAllCardsInOneTurn and the two health quests "
            "are needed, one for each tavern even under a ghoul king");
    }

    const auto traitTypes = Types<TraitType>(
        tables.tavernTraitDatabase, [](const TavernTrait& row) { return row.tavernTraitType; });
    int traitChoices = 0;
    bool energy = false;
    bool immunity = false;
    for (TraitType type : traitTypes) {
        if (type == TraitType::None || IsReshuffleTrait(type)) {
            continue;
        }
        if (IsEnergyTrait(type)) {
            // A group adds one however many of its types exist, because a set accepts only one of
            // them. Four ungrouped types, three energy types and two immunity types make 4 + 1 + 1
            // = 6, which is just enough.
            traitChoices += energy ? 0 : 1;
            energy = true;
        } else if (IsImmunityTrait(type)) {
            traitChoices += immunity ? 0 : 1;
            immunity = true;
        } else {
            ++traitChoices;
        }
    }
    if (traitChoices < kOtherTaverns) {
        problems.push_back(
            "traits: 6 types other than None and the reshuffle traits are needed, each of the "
            "energy and immunity groups counting once");
    }
    return problems;
}
