/*
 * Builds a board fixture whose card, synergy and character tables are small and fixed, so a draft
 * test can work out by hand which cards may turn up. The constructor fills the tables of the
 * shared database, then the run's character, tavern level and random streams. Tests take copies of
 * rows with RowOf, fill the run's deck through GiveDeck, ask for a picker context on a chosen
 * stream, and compare results as lists of names.
 */
#pragma once

#include <string>
#include <vector>

#include "abilities/CardFamilyBoard.h"
#include "data/Character.h"
#include "data/PersistentDataManager.h"
#include "data/SynergyCards.h"
#include "data/TavernData.h"
#include "platform/EnumNames.h"
#include "progression/CardDraftPicker.h"

namespace card_draft_test {

using namespace ability_test;

// A small card table for the draft: drafting cards of each score and class, cards that never
// join a draft (monsters, treasure, a quest item, score 0), class cards of three levels and
// two characters; the run's streams seeded, the run at tavern level 1.
class CardDraftTable : public CardFamilyBoard {
protected:
    // The order matters: RowOf searches the card table, so the rows must be in place before the
    // characters take their cards from it.
    CardDraftTable() {
        // The assignment replaces whatever rows were there before. The last number of a row is its
        // score, which is what tests count on: the only attack items of score 3, for instance, are
        // FlamingSword and ExplosiveArrow.
        database->cardDatabase = {
            Row(Name::Dagger, Class::Attack, Type::Item, 0, 1),
            Row(Name::RustyDagger, Class::Attack, Type::Item, 0, 1),
            Row(Name::Arrow, Class::Attack, Type::Item, 0, 1),
            Row(Name::Shield, Class::Utility, Type::Item, 0, 1),
            Row(Name::Apple, Class::Utility, Type::Item, 0, 1),
            Row(Name::Sword, Class::Attack, Type::Item, 0, 2),
            Row(Name::CurvedAxe, Class::Attack, Type::Item, 0, 2),
            Row(Name::JaggedDagger, Class::Attack, Type::Item, 0, 2),
            Row(Name::PiercingArrow, Class::Attack, Type::Item, 0, 2),
            Row(Name::Quiver, Class::Utility, Type::Item, 0, 2),
            Row(Name::SteadyAim, Class::Utility, Type::Item, 0, 2),
            Row(Name::Archer, Class::Ally, Type::Ally, 0, 2),
            Row(Name::FrostBolt, Class::Attack, Type::Spell, 0, 2),
            Row(Name::FlamingSword, Class::Attack, Type::Item, 0, 3),
            Row(Name::ExplosiveArrow, Class::Attack, Type::Item, 0, 3),
            Row(Name::Rally, Class::Utility, Type::Spell, 0, 3),
            Row(Name::SpikedShield, Class::Defense, Type::Item, 0, 2),
            Row(Name::Captain, Class::Ally, Type::Ally, 0, 3),
            Row(Name::SmallSlime1, Class::Monster, Type::Minion, 3, 2),
            Row(Name::BagOfGold, Class::Treasure, Type::Item, 1, 2),
            Row(Name::AssembledKey, Class::Utility, Type::QuestItem, 1, 2),
            Row(Name::ShortSword, Class::Attack, Type::Item, 0, 0),
            Row(Name::SharpDagger1, Class::Attack, Type::Item, 0, 0),
            Row(Name::SharpDagger2, Class::Attack, Type::Item, 0, 0),
            Row(Name::SharpDagger3, Class::Attack, Type::Item, 0, 0),
            Row(Name::Leech1, Class::Utility, Type::Spell, 0, 0),
            Row(Name::Leech2, Class::Utility, Type::Spell, 0, 0),
            Row(Name::Leech3, Class::Utility, Type::Spell, 0, 0),
            Row(Name::IceLance1, Class::Attack, Type::Item, 0, 0),
            Row(Name::IceLance2, Class::Attack, Type::Item, 0, 0),
            Row(Name::IceLance3, Class::Attack, Type::Item, 0, 0),
        };
        // Every name used here, as key or as partner, has a row in the table above. Keep it so
        // when adding entries, or a partner would have no card to offer.
        database->cardSynergyDatabase = {
            SynergyCards{Name::Arrow, {Name::Quiver, Name::SteadyAim}},
            SynergyCards{Name::PiercingArrow, {Name::Quiver, Name::Arrow}},
            SynergyCards{Name::Captain, {Name::Archer}},
        };
        // Characters list only the first level of their class cards; levels 2 and 3 exist as rows
        // alone. SharpDagger1 belongs to both characters, so class cards gathered over all
        // characters meet it twice.
        Character rogue;
        rogue.characterName = Character::CharacterName::Rogue;
        rogue.cards = {RowOf(Name::SharpDagger1), RowOf(Name::Leech1)};
        Character warden;
        warden.characterName = Character::CharacterName::FrostWarden;
        warden.cards = {RowOf(Name::IceLance1), RowOf(Name::SharpDagger1)};
        database->characterDatabase = {rogue, warden};
        // Assigned after the Rogue's cards are filled in, so the deck's character carries both of
        // them.
        progress->currentPlayerDeck->character = rogue;
        progress->currentTaverns->currentTavernLevel = 1;
        // Fixed seeds make each draw repeat from run to run, and six different values keep the
        // streams apart.
        game->SeedRandomStreams(11, 12, 13, 14, 15, 16);
    }

    // The table's row of that name.
    CardData RowOf(Name name) const {
        // The first row of the name wins. The caller gets a copy, so a test may change energy or
        // score without touching the table.
        for (const CardData& row : database->cardDatabase) {
            if (row.cardName == name) {
                return row;
            }
        }
        // Marks the test as failed but does not stop it; the caller goes on with a default card.
        ADD_FAILURE() << "no row " << platform::EnumName(name);
        return {};
    }

    // Replaces the run's deck and restarts its card ids. Three names therefore get the ids 1 to 3,
    // and the next card added gets 4, which the forge test checks.
    void GiveDeck(const std::vector<Name>& names) {
        PlayerDeck& deck = *progress->currentPlayerDeck;
        deck.cards.clear();
        deck.playerDeckCardID = 0;
        for (const Name name : names) {
            deck.AddNewCard(RowOf(name));
        }
    }

    // Without an argument the context draws from the merchant's stream; tests of other drafts name
    // theirs.
    CardDraftPicker::Context Context(
        CardDraftPicker::Seed stream = CardDraftPicker::Seed::MerchantSeed) {
        return CardDraftPicker::CurrentContext(stream);
    }

    // Keeps order and duplicates, so a comparison with an expected list also checks the order of
    // the cards.
    static std::vector<std::string> Names(const std::vector<CardData>& cards) {
        std::vector<std::string> names;
        for (const CardData& card : cards) {
            names.emplace_back(platform::EnumName(card.cardName));
        }
        return names;
    }
};

}  // namespace card_draft_test
