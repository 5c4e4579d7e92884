/*
 * Fills a draft's slots by narrowing card lists with one random draw after another. The regular
 * pick runs three rounds; each collects the eligible cards, then either takes a wildcard or
 * filters by rarity, earlier showings and copies in the deck, ranks the rest by synergy and draws
 * from the front of that ranking. The class-card pick sorts the characters' cards into lists by
 * level and draws a level, then a card. Regular offers are written to the deck's shown list, which
 * later rounds and drafts read back. The order of the draws must stay fixed, or the same stream no
 * longer gives the same offers.
 */
#include "progression/CardDraftPicker.h"

#include <algorithm>
#include <cctype>

#include "data/Character.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/PlayerDeck.h"
#include "data/RandomRange.h"
#include "data/SynergyCards.h"
#include "data/TavernData.h"
#include "platform/EngineRandom.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "run/GameRandomStreams.h"

namespace {

using CardClass = CardEnumerations::CardClass;
using CardType = CardEnumerations::CardType;
using CardName = CardEnumerations::CardName;

// The wildcard roll below this (of 1..100) offers any drafting card.
constexpr int kWildcardBelow = 5;
// The upper bound is exclusive, so a slot draws its card from the best 7 to 15 ranked candidates,
// or from all of them when fewer are left.
constexpr int kMinKept = 7;
constexpr int kMaxKeptExclusive = 16;
// A record shown this often in earlier drafts of the run is not offered again.
constexpr std::size_t kShownLimit = 2;

// A score of zero or less keeps a record out of the regular draft; for the others the score is
// what the pick compares with its rarity roll.
bool IsDraftingCard(const CardData& card) {
    return card.cardClass != CardClass::Monster && card.cardClass != CardClass::Treasure &&
           card.cardType != CardType::QuestItem && card.score > 0;
}

// Matches the exact name, so the levels of one card, which have names of their own, are counted
// apart.
std::size_t CountInDeck(const PlayerDeck& deck, CardName name) {
    return static_cast<std::size_t>(std::count_if(
        deck.cards.begin(), deck.cards.end(),
        [name](const PlayerDeck::CardDataWithID& entry) { return entry.card.cardName == name; }));
}

// Earlier drafts are counted by card name: the stored list holds copies, and a resumed run
// must filter exactly as the run that was never interrupted.
std::size_t TimesShown(const PlayerDeck& deck, CardName name) {
    return static_cast<std::size_t>(
        std::count_if(deck.cardsShownInDraft.begin(), deck.cardsShownInDraft.end(),
                      [name](const CardData& shown) { return shown.cardName == name; }));
}

void RemoveIf(std::vector<const CardData*>& candidates, auto&& predicate) {
    std::erase_if(candidates, [&](const CardData* card) { return predicate(*card); });
}

}  // namespace

// A missing manager leaves its pointers null and the tavern level at 1; the picks test the
// pointers they need before drawing. The context only borrows what it points to, so make a fresh
// one for a pick rather than storing it.
CardDraftPicker::Context CardDraftPicker::CurrentContext(Seed stream) {
    Context context;
    context.stream = stream;
    if (const GameDataManager* database = GameDataManager::Instance()) {
        context.cardDatabase = &database->cardDatabase;
        context.cardSynergyDatabase = &database->cardSynergyDatabase;
        context.characterDatabase = &database->characterDatabase;
    }
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        context.deck = progress->currentPlayerDeck.get();
        if (progress->currentTaverns) {
            context.tavernLevel = progress->currentTaverns->currentTavernLevel;
        }
    }
    return context;
}

// The upper bound is exclusive: 1 and 101 give a roll of 1 to 100, and 0 with a list's size gives
// an index into that list.
int CardDraftPicker::Draw(const Context& context, int min, int max) {
    GameRandomStreams* game = GameRandomStreams::Instance();
    if (context.stream == Seed::None || !game || !game->HasRandomStream(context.stream)) {
        return platform::EngineRandom::Range(min, max);
    }
    return game->GetRandomRangeFromSpecificSeed(min, max, context.stream);
}

// Each entry holds the lowest value, the highest value and the weight. Only level 1 can roll a
// rarity of 1, and there a 3 has a weight of 5 against 45 and 50.
std::vector<IntRange> CardDraftPicker::RarityRanges(std::int32_t tavernLevel) {
    switch (tavernLevel) {
        case 1:
            return {{1, 1, 45}, {2, 2, 50}, {3, 3, 5}};
        case 2:
            return {{2, 2, 70}, {3, 3, 15}};
        case 3:
            return {{2, 2, 65}, {3, 3, 35}};
        case 4:
            return {{2, 2, 30}, {3, 3, 70}};
        default:
            return {{2, 2, 20}, {3, 3, 80}};
    }
}

// The roll of 1 to 100 has to be below this value, so 20 means 19 chances in 100, and even the
// default of 100 lets a roll of 100 pass without raising the floor.
std::int32_t CardDraftPicker::RarityFloorThreshold(std::int32_t tavernLevel) {
    switch (tavernLevel) {
        case 1:
            return 20;
        case 2:
            return 50;
        case 3:
            return 80;
        case 4:
            return 90;
        default:
            return 100;
    }
}

// The card is dropped when a roll of 1 to 100 is below this value. One copy therefore gives 29
// chances in 100, while 101 is above every roll, so a name with four or more copies is certain to
// go.
std::int32_t CardDraftPicker::CopyRemovalChance(std::int32_t copies) {
    switch (copies) {
        case 1:
            return 30;
        case 2:
            return 50;
        case 3:
            return 90;
        default:
            return 101;
    }
}

std::string CardDraftPicker::BaseName(std::string_view cardName) {
    std::string base;
    for (const char c : cardName) {
        // The cast is needed because isdigit is undefined for negative char values. Digits are
        // dropped wherever they stand in the name, not just at its end.
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-') {
            base += c;
        }
    }
    return base;
}

std::string CardDraftPicker::BaseName(CardName cardName) {
    return BaseName(platform::EnumName(cardName));
}

// Finds the card's first synergy row and adds up the deck copies of the partners it lists: two
// copies of one partner and one of another give 3. A card without a row scores 0, which ranks it
// low but does not exclude it.
std::int32_t CardDraftPicker::GetSynergyForCard(const Context& context, const CardData& draftCard) {
    if (!context.cardSynergyDatabase || !context.deck) {
        return 0;
    }
    const auto& synergies = *context.cardSynergyDatabase;
    const auto entry = std::find_if(
        synergies.begin(), synergies.end(),
        [&](const SynergyCards& synergy) { return synergy.cardName == draftCard.cardName; });
    if (entry == synergies.end()) {
        return 0;
    }
    std::int32_t score = 0;
    for (const CardName name : entry->synergyCards) {
        score += static_cast<std::int32_t>(CountInDeck(*context.deck, name));
    }
    return score;
}

std::vector<CardData> CardDraftPicker::PickDraftCards(
    const Context& context, const std::vector<CardData>& pickedCardsFromReroll,
    std::vector<bool>* wildcards) {
    std::vector<CardData> offers;
    // The flags run parallel to the returned offers, not to the slots: a slot that finds no card
    // adds to neither list.
    if (wildcards) {
        wildcards->clear();
    }
    if (!context.cardDatabase || !context.deck) {
        platform::Log::Error("the card draft has no card database or deck to draw from");
        return offers;
    }
    PlayerDeck& deck = *context.deck;
    // The rows offered in this call, by their place in the database.
    std::vector<const CardData*> offered;
    bool wildcardUsed = false;
    for (int slot = 0; slot < 3; ++slot) {
        // Each slot starts again from the whole database, so a card filtered out by one slot's
        // rarity or copy rolls can still be offered in the next.
        std::vector<const CardData*> candidates;
        for (const CardData& card : *context.cardDatabase) {
            if (IsDraftingCard(card)) {
                candidates.push_back(&card);
            }
        }
        // Offers of this call are recognised by their address in the database, while the replaced
        // ones are copies and can only be matched by name. Both go before the wildcard roll, so a
        // wildcard cannot bring them back.
        RemoveIf(candidates, [&](const CardData& card) {
            return std::find(offered.begin(), offered.end(), &card) != offered.end() ||
                   std::any_of(pickedCardsFromReroll.begin(), pickedCardsFromReroll.end(),
                               [&](const CardData& replaced) {
                                   return replaced.cardName == card.cardName;
                               });
        });

        const CardData* offer = nullptr;
        bool isWildcard = false;
        // Rolled in every slot, even once the wildcard is used up; skipping it then would shift
        // the later draws from the stream. A roll of 1 to 4 wins.
        const int wildcardRoll = Draw(context, 1, 101);
        if (wildcardRoll < kWildcardBelow && !wildcardUsed) {
            const int index = Draw(context, 0, static_cast<int>(candidates.size()));
            wildcardUsed = true;
            isWildcard = true;
            if (!candidates.empty()) {
                offer = candidates[static_cast<std::size_t>(index)];
            }
        } else {
            const int rarity =
                RandomRange::Range(context.stream, RarityRanges(context.tavernLevel));
            // The rolled rarity is only a ceiling here; lower scores stay in until the floor roll
            // below decides about them.
            RemoveIf(candidates, [&](const CardData& card) { return card.score > rarity; });
            RemoveIf(candidates, [&](const CardData& card) {
                return TimesShown(deck, card.cardName) >= kShownLimit;
            });
            // The loop runs over deck entries, not distinct names, so a name held twice is rolled
            // for twice unless the first roll removes it: each roll spares it 51 times in 100, and
            // both do about 26 times in 100. An entry whose name is no longer a candidate costs no
            // draw, so the deck's contents influence how far the stream advances.
            for (const PlayerDeck::CardDataWithID& entry : deck.cards) {
                const CardName name = entry.card.cardName;
                const bool isCandidate =
                    std::any_of(candidates.begin(), candidates.end(),
                                [name](const CardData* card) { return card->cardName == name; });
                if (!isCandidate) {
                    continue;
                }
                const auto copies = static_cast<std::int32_t>(CountInDeck(deck, name));
                if (Draw(context, 1, 101) < CopyRemovalChance(copies)) {
                    RemoveIf(candidates,
                             [name](const CardData& card) { return card.cardName == name; });
                }
            }
            const int floorRoll = Draw(context, 1, 101);
            const bool raiseFloor = floorRoll < RarityFloorThreshold(context.tavernLevel);
            // A rolled 3 leaves scores 2 and 3, or just 3 when the floor is raised; a rolled 2
            // leaves 1 and 2, or just 2. A rolled 1 ignores the floor.
            if (rarity == 3) {
                const int lowest = raiseFloor ? 2 : 1;
                RemoveIf(candidates,
                         [lowest](const CardData& card) { return card.score <= lowest; });
            } else if (rarity == 2 && raiseFloor) {
                RemoveIf(candidates, [](const CardData& card) { return card.score <= 1; });
            }
            std::vector<std::pair<const CardData*, std::int32_t>> ranked;
            for (const CardData* card : candidates) {
                ranked.emplace_back(card, GetSynergyForCard(context, *card));
            }
            // The stable sort keeps cards of equal synergy in database order, so the index drawn
            // below means the same card whenever the stream is replayed.
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
            const int kept = Draw(context, kMinKept, kMaxKeptExclusive);
            // Taking the minimum stops resize from padding a short list with null cards. With 30
            // ranked and 9 kept, the index drawn next is 0 to 8.
            ranked.resize(std::min(ranked.size(), static_cast<std::size_t>(kept)));
            const int index = Draw(context, 0, static_cast<int>(ranked.size()));
            if (!ranked.empty()) {
                offer = ranked[static_cast<std::size_t>(index)].first;
            }
        }
        if (!offer) {
            platform::Log::Error("the card draft found no card for slot {} at tavern level {}",
                                 slot, context.tavernLevel);
            continue;
        }
        offered.push_back(offer);
        offers.push_back(*offer);
        if (wildcards) {
            wildcards->push_back(isWildcard);
        }
        // Wildcards are recorded too. The entry already counts for the next slot, and after two
        // showings a name can come up again only as a wildcard.
        deck.cardsShownInDraft.push_back(*offer);
    }
    return offers;
}

std::vector<CardData> CardDraftPicker::PickDraftCharacterClassCards(const Context& context) {
    std::vector<CardData> offers;
    const GameDataManager* database = GameDataManager::Instance();
    if (!context.characterDatabase || !database) {
        platform::Log::Error("the class-card draft has no character database");
        return offers;
    }
    std::vector<CardName> classCards;
    for (const Character& character : *context.characterDatabase) {
        for (const CardData& card : character.cards) {
            // Each name is gathered once, so a card that several characters share does not become
            // more likely.
            if (std::find(classCards.begin(), classCards.end(), card.cardName) ==
                classCards.end()) {
                classCards.push_back(card.cardName);
            }
        }
    }
    std::vector<CardData> levels[3];
    for (const CardName classCard : classCards) {
        const std::string base = BaseName(classCard);
        // One listed level stands for all three: a name ending in 2 loses its digit and is looked
        // up with 1, 2 and 3. A level without a record is logged and left out, so the three lists
        // can differ in length.
        for (int level = 1; level <= 3; ++level) {
            const std::string name = base + std::to_string(level);
            const std::optional<CardName> cardName = platform::EnumFromName<CardName>(name);
            std::optional<CardData> record =
                cardName ? database->GetCardDataFromCardDatabaseByCardName(*cardName)
                         : std::nullopt;
            if (!record) {
                platform::Log::Error("the class card {} is missing from the card database", name);
                continue;
            }
            levels[level - 1].push_back(std::move(*record));
        }
    }
    const std::vector<IntRange> levelWeights = {{1, 1, 70}, {2, 2, 20}, {3, 3, 10}};
    for (int slot = 0; slot < 3; ++slot) {
        // The level comes from the bounty stream whatever stream the context names, while the card
        // itself is drawn through the context. The clamp keeps the array index within 0 to 2.
        const int level =
            std::clamp(RandomRange::Range(Seed::BountyRewardSeed, levelWeights), 1, 3);
        std::vector<CardData>& list = levels[level - 1];
        const int index = Draw(context, 0, static_cast<int>(list.size()));
        if (list.empty()) {
            platform::Log::Error("the class-card draft has no level-{} card left for slot {}",
                                 level, slot);
            continue;
        }
        // The record is moved out and its place erased at once, so a later slot of the same level
        // draws from what remains.
        offers.push_back(std::move(list[static_cast<std::size_t>(index)]));
        list.erase(list.begin() + index);
    }
    return offers;
}
