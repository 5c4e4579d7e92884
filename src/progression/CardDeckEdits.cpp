/*
 * Edits a run's deck in place, finding entries by playerDeckCardID, and works out what a
 * transformation or the forge may offer. A replacement is made in two steps, RemoveEntries and
 * then AddNewCard, so the new card does not take over the old slot. Card levels are read from the
 * digits in the enum names: UpgradeName raises them, and UpgradeFor and ForgeColumns build on it.
 * Random choices come in as functions from the caller, and their results are clamped to the list.
 * ReplaceInTavern repeats an upgrade in the running board's lists, which hold their own card data.
 */
#include "progression/CardDeckEdits.h"

#include <algorithm>
#include <string>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/DeckData.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "progression/CardDraftPicker.h"
#include "run/GameBoardState.h"

namespace card_deck_edits {

namespace {

using Entry = PlayerDeck::CardDataWithID;

// The pointer leads into deck.cards, so it holds only until an entry is added or removed. Callers
// read or copy what they need before changing the deck.
Entry* FindEntry(PlayerDeck& deck, std::int32_t playerDeckCardID) {
    const auto at = std::find_if(deck.cards.begin(), deck.cards.end(), [&](const Entry& entry) {
        return entry.playerDeckCardID == playerDeckCardID;
    });
    return at != deck.cards.end() ? &*at : nullptr;
}

std::string NameOf(CardName name) {
    return std::string(platform::EnumName(name));
}

bool HasUpgrade(const Entry& entry) {
    return UpgradeName(entry.card.cardName).has_value();
}

}  // namespace

std::vector<Entry> ListedEntries(const PlayerDeck& deck, BountyReward::BountyRewardType type) {
    std::vector<Entry> listed = deck.cards;
    if (type == BountyReward::BountyRewardType::DecreaseCardEnergy) {
        std::erase_if(listed, [](const Entry& entry) { return entry.card.energy <= 0; });
    }
    return listed;
}

bool Duplicate(PlayerDeck& deck, std::int32_t playerDeckCardID) {
    const Entry* marked = FindEntry(deck, playerDeckCardID);
    if (!marked) {
        return false;
    }
    // Copied by value first, because adding an entry can make the vector reallocate and leave
    // marked dangling.
    const CardData copy = marked->card;
    deck.AddNewCard(copy);
    return true;
}

bool DecreaseCardEnergy(PlayerDeck& deck, std::int32_t playerDeckCardID) {
    bool changed = false;
    for (Entry& entry : deck.cards) {
        if (entry.playerDeckCardID == playerDeckCardID) {
            entry.card.energy = 0;
            // UpgradeFor reads this flag to keep the cost at zero when the card is upgraded later.
            entry.card.hasEnergyCostRemoved = true;
            changed = true;
        }
    }
    return changed;
}

std::size_t RemoveEntries(PlayerDeck& deck, std::int32_t playerDeckCardID) {
    return std::erase_if(
        deck.cards, [&](const Entry& entry) { return entry.playerDeckCardID == playerDeckCardID; });
}

std::vector<const CardData*> TransformCandidates(const std::vector<CardData>& cardDatabase,
                                                 const CardData& marked) {
    // A score-3 card gets floor 2, so it draws among cards scoring 3 or more. A score-1 card gets
    // floor 1 and draws from 2 upwards; if nothing scores higher, atFloor holds just the score-1
    // cards.
    const std::int32_t floor = marked.score == 3 ? 2 : marked.score;
    std::vector<const CardData*> above;
    std::vector<const CardData*> atFloor;
    for (const CardData& card : cardDatabase) {
        if (card.cardClass != marked.cardClass || card.cardType != marked.cardType) {
            continue;
        }
        if (card.score > floor) {
            above.push_back(&card);
        }
        if (card.score >= floor) {
            atFloor.push_back(&card);
        }
    }
    return above.empty() ? atFloor : above;
}

std::optional<CardData> Transform(PlayerDeck& deck, std::int32_t playerDeckCardID,
                                  const std::vector<CardData>& cardDatabase,
                                  const std::function<int(int)>& draw) {
    const Entry* marked = FindEntry(deck, playerDeckCardID);
    if (!marked) {
        return std::nullopt;
    }
    const std::vector<const CardData*> candidates = TransformCandidates(cardDatabase, marked->card);
    if (candidates.empty()) {
        // Taking the card out with nothing to put in would lose it.
        platform::Log::Error("no card to transform {} into; it stays in the deck",
                             NameOf(marked->card.cardName));
        return std::nullopt;
    }
    // From here on marked must not be read, since it points into the deck. The candidates point
    // into cardDatabase and stay valid.
    RemoveEntries(deck, playerDeckCardID);
    // A draw outside the range is pulled to the nearest end: with four candidates, 4 becomes 3 and
    // -1 becomes 0.
    const int index = std::clamp(draw(static_cast<int>(candidates.size())), 0,
                                 static_cast<int>(candidates.size()) - 1);
    CardData drawn = *candidates[static_cast<std::size_t>(index)];
    deck.AddNewCard(drawn);
    return drawn;
}

std::optional<CardName> UpgradeName(CardName cardName) {
    std::string name = NameOf(cardName);
    char from = 0;
    // Only one digit is raised per call. Since 1 is looked for first, a level 1 name stops at 2
    // and is not carried on to 3.
    if (name.find('1') != std::string::npos) {
        from = '1';
    } else if (name.find('2') != std::string::npos) {
        from = '2';
    } else {
        return std::nullopt;
    }
    std::replace(name.begin(), name.end(), from, static_cast<char>(from + 1));
    return platform::EnumFromName<CardName>(name);
}

std::optional<CardData> UpgradeFor(const CardData& current,
                                   const std::vector<CardData>& cardDatabase) {
    const std::optional<CardName> next = UpgradeName(current.cardName);
    if (!next) {
        return std::nullopt;
    }
    const auto row = std::find_if(cardDatabase.begin(), cardDatabase.end(),
                                  [&](const CardData& card) { return card.cardName == *next; });
    if (row == cardDatabase.end()) {
        platform::Log::Error("the upgrade {} of {} is missing from the card database",
                             NameOf(*next), NameOf(current.cardName));
        return std::nullopt;
    }
    CardData upgrade = *row;
    // The database row brings its own energy cost, so a cost removed from the old card has to be
    // removed again here.
    if (current.hasEnergyCostRemoved) {
        upgrade.energy = 0;
        upgrade.hasEnergyCostRemoved = true;
    }
    return upgrade;
}

std::vector<Entry> ForgeColumns(const PlayerDeck& deck, const std::function<int(int)>& pick) {
    constexpr std::size_t kColumns = 3;
    std::vector<std::string> bases;
    for (const CardData& card : deck.character.cards) {
        std::string base = CardDraftPicker::BaseName(card.cardName);
        if (std::find(bases.begin(), bases.end(), base) == bases.end()) {
            bases.push_back(std::move(base));
        }
    }
    std::vector<Entry> columns;
    for (const std::string& base : bases) {
        // A base without a deck entry takes no column, so filled columns are counted, not bases
        // tried. The warning appears only when three are filled and another base is left.
        if (columns.size() == kColumns) {
            platform::Log::Warning("the forge shows three of the character's {} class cards",
                                   bases.size());
            break;
        }
        std::vector<Entry> matches;
        for (const Entry& entry : deck.cards) {
            if (NameOf(entry.card.cardName).find(base) != std::string::npos) {
                matches.push_back(entry);
            }
        }
        if (matches.empty()) {
            continue;
        }
        if (matches.size() > 1) {
            const bool someUpgradable = std::any_of(matches.begin(), matches.end(), HasUpgrade);
            const bool allUpgradable = std::all_of(matches.begin(), matches.end(), HasUpgrade);
            // Only a mixed group is filtered, so the list cannot become empty. With one upgradable
            // copy and two others, the two are dropped, one match is left and pick is not called;
            // if all or none can be upgraded, pick chooses among them all.
            if (someUpgradable && !allUpgradable) {
                std::erase_if(matches, [](const Entry& entry) { return !HasUpgrade(entry); });
            }
        }
        const int index = matches.size() > 1 ? std::clamp(pick(static_cast<int>(matches.size())), 0,
                                                          static_cast<int>(matches.size()) - 1)
                                             : 0;
        columns.push_back(matches[static_cast<std::size_t>(index)]);
    }
    return columns;
}

void ApplyUpgrade(PlayerDeck& deck, std::int32_t playerDeckCardID, const CardData& upgrade) {
    // The upgrade must not refer to an entry of this deck, because the removal runs before it is
    // read.
    RemoveEntries(deck, playerDeckCardID);
    deck.AddNewCard(upgrade);
}

Card* ReplaceInTavern(GameBoardState& game, CardName oldName, const CardData& upgrade) {
    auto replace = [&](DeckData& entry) {
        entry.currentCardData = upgrade;
        entry.originalCardData = upgrade;
    };
    auto named = [oldName](const DeckData& entry) {
        return entry.currentCardData.cardName == oldName;
    };
    Card* boardCard = nullptr;
    // The chain stops at its first hit, so at most one draw, discard or board card changes here.
    // boardCard stays null unless both lists lack the name and the board has it.
    if (auto at = std::find_if(game.deck.begin(), game.deck.end(), named); at != game.deck.end()) {
        replace(*at);
    } else if (auto in = std::find_if(game.discard.begin(), game.discard.end(), named);
               in != game.discard.end()) {
        replace(*in);
    } else if (auto on = std::find_if(
                   game.cards.begin(), game.cards.end(),
                   [oldName](const Card* card) { return card && card->cardName == oldName; });
               on != game.cards.end()) {
        boardCard = *on;
        boardCard->currentCardData = upgrade;
        boardCard->originalCardData = upgrade;
    }
    if (game.boardController) {
        // This list is gone through whether or not one of the searches above found the card.
        for (DeckData& entry : game.boardController->currentPlayerDeckCards) {
            if (named(entry)) {
                replace(entry);
            }
        }
    }
    return boardCard;
}

}  // namespace card_deck_edits
