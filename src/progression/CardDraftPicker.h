#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/CardData.h"
#include "data/IntRange.h"
#include "data/RunEnumerations.h"

struct PlayerDeck;
struct SynergyCards;
struct Character;

// How the card draft chooses its offers. Every draw comes from one seeded stream of the run, in
// a fixed order per slot, so that a resumed run (its streams rewound to the last snapshot) and
// every player of a weekly run are offered the same cards from the same stream position.
class CardDraftPicker {
public:
    using CardName = CardEnumerations::CardName;
    using Seed = RunEnumerations::RandomSeedType;

    // What a pick reads: the database's lists, the run's deck (its shown-in-draft list grows
    // with every regular offer) and the tavern level.
    struct Context {
        const std::vector<CardData>* cardDatabase = nullptr;
        const std::vector<SynergyCards>* cardSynergyDatabase = nullptr;
        const std::vector<Character>* characterDatabase = nullptr;
        PlayerDeck* deck = nullptr;
        std::int32_t tavernLevel = 1;
        // The stream the draft draws from; None draws from the engine's generator.
        Seed stream = Seed::MerchantSeed;
    };

    // The game's own lists, deck and level, drawing from the given stream.
    static Context CurrentContext(Seed stream);

    // Up to three different offers, slot by slot. No offer shares a name with a card of
    // pickedCardsFromReroll (the offers a reroll replaces). A slot whose filters leave nothing
    // is logged and stays empty. wildcards, when given, learns which offers came from the
    // wildcard roll.
    static std::vector<CardData> PickDraftCards(const Context& context,
                                                const std::vector<CardData>& pickedCardsFromReroll,
                                                std::vector<bool>* wildcards = nullptr);
    // Three class cards of the characters: each slot's level is drawn from the bounty stream,
    // then the card among that level's records; a record is offered once at most.
    static std::vector<CardData> PickDraftCharacterClassCards(const Context& context);
    // How many cards of the deck go well with the card (each copy counts).
    static std::int32_t GetSynergyForCard(const Context& context, const CardData& draftCard);

    // The rarity weights of a tavern level (levels past 5, or below 1, use level 5's).
    static std::vector<IntRange> RarityRanges(std::int32_t tavernLevel);
    // The rarity floor roll must be below this for the low scores to be dropped.
    static std::int32_t RarityFloorThreshold(std::int32_t tavernLevel);
    // The chance out of 100 (plus one) that a name with this many copies in the deck is dropped.
    static std::int32_t CopyRemovalChance(std::int32_t copies);

    // A card's name without its level digits and dashes ("SharpDagger2" gives "SharpDagger").
    static std::string BaseName(CardName cardName);
    static std::string BaseName(std::string_view cardName);

private:
    static int Draw(const Context& context, int min, int max);
};
