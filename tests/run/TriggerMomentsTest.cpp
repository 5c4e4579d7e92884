#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "run/StoredRun.h"

namespace {

using Trigger = CardAbility::AbilityTrigger;
using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;

// Which card of a real dealt tavern learns to strike the player at the moment.
enum class Holder {
    // The first card of the path, kept alive to be discarded.
    DiscardedPathCard,
    // The first card of the path, marked to die.
    DestroyedPathCard,
    // A card the path does not take.
    CardOffThePath,
    // Every card still in the draw pile.
    DrawPile,
};

struct Moment {
    const char* name;
    Trigger trigger;
    Holder holder;
};

const Moment kMoments[] = {
    {"Select", Trigger::OnSelect, Holder::DiscardedPathCard},
    {"Discard", Trigger::OnDiscard, Holder::DiscardedPathCard},
    {"Destroy", Trigger::OnDestroy, Holder::DestroyedPathCard},
    {"TurnEnd", Trigger::OnTurnEnd, Holder::CardOffThePath},
    {"AfterTurnEnd", Trigger::OnAfterTurnEnd, Holder::CardOffThePath},
    {"Draw", Trigger::OnDraw, Holder::DrawPile},
};

// On the game's own engine, a card's ability fires at its moment of a real turn: the player
// takes its hit while the turn is played, and the next deal is dealt.
class TriggerMoments : public stored_run::StoredTavern {
protected:
    static CardAbility StrikeThePlayer(Trigger trigger) {
        CardAbility ability;
        ability.abilityTrigger = trigger;
        ability.abilityActionType = Action::DealDamage;
        ability.abilityActionAmount = 1;
        ability.abilityTargetFilters = {Filter::Target_Player};
        return ability;
    }

    // Gives the ability to the card as its last one; its index there.
    static std::int32_t Teach(std::optional<std::vector<CardAbility>>& abilities,
                              const CardAbility& ability) {
        if (!abilities) {
            abilities.emplace();
        }
        abilities->push_back(ability);
        return static_cast<std::int32_t>(abilities->size()) - 1;
    }

    // A card taught the ability, and where in its list the ability is.
    struct Taught {
        std::int32_t cardID;
        std::int32_t abilityIndex;
    };

    // Whether the player's damage of the turn holds a hit of a taught ability.
    bool PlayerWasStruckBy(const std::vector<Taught>& taught) const {
        const auto& log = game->playerCard->damageRecievedThisTurn;
        return std::any_of(log.begin(), log.end(), [&](const DamageRecievedThisTurn& entry) {
            return std::any_of(taught.begin(), taught.end(), [&](const Taught& one) {
                return entry.cardID == one.cardID && entry.abilityIndex == one.abilityIndex;
            });
        });
    }
};

const Moment& MomentOf(std::int32_t param) {
    return kMoments[static_cast<std::size_t>(param - 1) % std::size(kMoments)];
}

TEST_P(TriggerMoments, TheAbilityStrikesThePlayerAtItsMoment) {
    const Moment& moment = MomentOf(GetParam());
    // The first deal is the one after the popup.
    ASSERT_TRUE(WaitForInput(game->boardController->dealCounter));
    const std::int32_t deals = game->boardController->dealCounter;
    game->playerCard->health = game->playerCard->currentCardData->maxHealth;

    Card* first = PickCard();
    ASSERT_NE(first, nullptr);
    Card* second = PickNeighbour(first);
    ASSERT_NE(second, nullptr);
    const CardAbility ability = StrikeThePlayer(moment.trigger);
    std::vector<Taught> holders;
    switch (moment.holder) {
        case Holder::DiscardedPathCard:
        case Holder::DestroyedPathCard:
            holders.push_back({first->cardID, Teach(first->cardAbilities, ability)});
            break;
        case Holder::CardOffThePath:
            // Every card the path does not take: a turn's end may shock one of them (a shocked
            // card keeps its abilities to itself) or fell it, and the others still act.
            for (Card* card : game->cards) {
                if (card != first && card != second && card->cardName != Card::CardName::Exit) {
                    holders.push_back({card->cardID, Teach(card->cardAbilities, ability)});
                }
            }
            break;
        case Holder::DrawPile:
            for (DeckData& entry : game->deck) {
                holders.push_back(
                    {entry.cardID, Teach(entry.currentCardData.cardAbilities, ability)});
            }
            break;
    }
    ASSERT_FALSE(holders.empty()) << "no card to hold the ability";
    // Room for every holder's hit, so that the hits do not end the run before the next deal.
    game->playerCard->health += static_cast<std::int32_t>(holders.size());

    bool struck = false;
    for (Card* card : {first, second}) {
        card->canKill = card->cardClass == CardClass::Monster;
        Tap(card);
        ASSERT_FALSE(HasFatalFailure());
        struck = struck || PlayerWasStruckBy(holders);
    }
    first->canKill = moment.holder == Holder::DestroyedPathCard;
    ASSERT_EQ(game->selectedCards.size(), 2u);
    EXPECT_EQ(struck, moment.trigger == Trigger::OnSelect) << "the selection fired it";

    // The hit lasts until the player's states are cleared at the turn's end, or lands in the
    // next deal: watched frame by frame until input opens after that deal (the deal may wait
    // for a save written behind the game, so no frame count bounds it).
    game->interactionController->OnLongPress(second);
    auto nextDealDone = [&] {
        return game->canTap && !game->cards.empty() && game->boardController->dealCounter > deals;
    };
    for (int frame = 0; frame < 200000 && !struck && !nextDealDone(); ++frame) {
        h.StepFrames(1);
        struck = PlayerWasStruckBy(holders);
    }
    EXPECT_TRUE(struck) << "the ability did not strike the player during the turn";
    EXPECT_TRUE(WaitForInput(deals)) << "the turn and the next deal did not end";
}

INSTANTIATE_TEST_SUITE_P(Moments, TriggerMoments,
                         ::testing::Range(1, static_cast<int>(std::size(kMoments)) + 1),
                         [](const ::testing::TestParamInfo<std::int32_t>& momentInfo) {
                             return std::string(MomentOf(momentInfo.param).name);
                         });

}  // namespace
