/*
 * Checks the rules of the draft, modification and forge menus on the small card table: which
 * buttons show, which choice counts, what reaches the deck and which analytics events go out. Each
 * test prepares the run first, opens a menu through its opener routine, answers it by calling the
 * menu's methods, and waits for the routine to end before reading the deck. Parameterised tables
 * cover the draft's buttons and the kinds of reward. A recording sink collects the event names of
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "board/BoardController.h"
#include "data/DeckData.h"
#include "platform/Analytics.h"
#include "platform/Button.h"
#include "progression/CardDraftMenuController.h"
#include "progression/CardDraftTable.h"
#include "progression/CardModificationController.h"
#include "progression/CardSelectionUIController.h"
#include "progression/CardUpgradeMenuController.h"

namespace {

using namespace card_draft_test;
using Mode = GameFeedbackHooks::GameMode;
using RewardType = BountyReward::BountyRewardType;

// Keeps the names of design events in order and drops their values. Analytics owns the sink, so it
// writes into a vector of the fixture that the test can still read.
class RecordingSink : public platform::AnalyticsSink {
public:
    // Holds a reference only: the vector has to outlive the sink.
    explicit RecordingSink(std::vector<std::string>& events) : sent(events) {}
    void DesignEvent(std::string_view eventName, std::optional<float>) override {
        sent.emplace_back(eventName);
    }

private:
    std::vector<std::string>& sent;
};

// The card menus opened as their openers open them, on the small card table.
class CardMenus : public CardDraftTable {
protected:
    // The body runs after the members are built, so events already exists when the sink takes its
    // reference.
    CardMenus() { platform::Analytics::SetSink(std::make_unique<RecordingSink>(events)); }
    // Runs before the members are destroyed, while the vector the sink refers to is still there.
    ~CardMenus() override { platform::Analytics::Reset(); }

    PlayerDeck& Deck() { return *progress->currentPlayerDeck; }

    // Lists the run's deck in deck order, which lets tests see whether a card was changed in place
    // or removed and added again at the end.
    std::vector<std::string> DeckNames() {
        std::vector<CardData> cards;
        for (const auto& entry : Deck().cards) {
            cards.push_back(entry.card);
        }
        return Names(cards);
    }

    // Two frames are enough for the routine to bring the menu up. Asking for isOpen as well as the
    // name passes over an earlier menu of the same name that has been closed. Returns null when no
    // such menu opened or it is of another type.
    template <typename Menu, typename... Args>
    Menu* Open(const char* templateName, Args... args) {
        opened = game->StartRoutine(CoShowMenu<Menu>(templateName, game->GameAnchor, args...));
        h.StepFrames(2);
        for (StandInMenu* menu : StandInMenu::All()) {
            if (menu->name == templateName && menu->isOpen) {
                return dynamic_cast<Menu*>(menu);
            }
        }
        ADD_FAILURE() << templateName << " did not open";
        return nullptr;
    }

    // Steps until the opener has its answer.
    void WaitUntilDone() {
        // Ends as soon as the routine does; the limit only matters for a menu that never answers.
        for (int frame = 0; frame < 2400 && opened.IsRunning(); ++frame) {
            h.StepFrames(1);
        }
        EXPECT_FALSE(opened.IsRunning()) << "the menu never reported isDone";
    }

    // Gives the two flags names: bounty chooses between a bounty's draft and the merchant's,
    // classCards asks for class cards.
    CardDraftMenuController* OpenDraft(bool bounty, bool classCards) {
        return Open<CardDraftMenuController>("CardDraftMenu", bounty, classCards);
    }

    // Event names in the order they were sent, written by the sink.
    std::vector<std::string> events;
    platform::RoutineHandle opened;
};

// ---- The draft's buttons ----

struct ButtonCase {
    // Becomes the end of the test's name, so it may hold only characters that are valid there.
    std::string name;
    // This field and the next four describe the situation before the draft opens.
    Mode mode;
    bool tutorial;
    bool bounty;
    bool classCards;
    bool restricted;
    // From here on the fields are expectations: three buttons, the number of offers and the number
    // of visible select buttons.
    bool skip;
    bool reroll;
    bool equipment;
    std::size_t offers;
    std::size_t selectButtons;
};

class DraftButtons : public CardMenus, public ::testing::WithParamInterface<ButtonCase> {};

// Mode, tutorial flag and worn item are set before the draft opens, because the offers and buttons
// are already decided when OpenDraft returns.
TEST_P(DraftButtons, ShowWhatTheDraftAllows) {
    const ButtonCase& c = GetParam();
    progress->currentGameMode = c.mode;
    game->isTutorial = c.tutorial;
    if (c.restricted) {
        Wear(Item::DraftRestriction);
    }
    CardDraftMenuController* draft = OpenDraft(c.bounty, c.classCards);
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(draft->skipButton->activeSelf(), c.skip);
    EXPECT_EQ(draft->rerollButton->activeSelf(), c.reroll);
    EXPECT_EQ(draft->equipmentButton->activeSelf(), c.equipment);
    EXPECT_EQ(draft->offers.size(), c.offers);
    // Counts the visible buttons, since hidden ones stay in the list. With a single offer the
    // check on button 0 below also settles which one is left.
    EXPECT_EQ(std::count_if(draft->selectButtons.begin(), draft->selectButtons.end(),
                            [](const platform::Button* button) { return button->activeSelf(); }),
              static_cast<std::ptrdiff_t>(c.selectButtons));
    EXPECT_TRUE(draft->selectButtons[0]->activeSelf());
    // The table takes no taps while a draft is open.
    EXPECT_FALSE(game->canTap);
}

// Read as rules: skip shows only in a normal merchant draft and reroll only in an endless one,
// while the equipment button is missing only in the tutorial. The restriction cuts the merchant's
// three offers to one but leaves class card and tutorial drafts at three.
INSTANTIATE_TEST_SUITE_P(
    Drafts, DraftButtons,
    ::testing::Values(ButtonCase{"MerchantDraft", Mode::normal, false, false, false, false, true,
                                 false, true, 3, 3},
                      ButtonCase{"EndlessMerchantDraft", Mode::endless, false, false, false, false,
                                 false, true, true, 3, 3},
                      ButtonCase{"BountyDraft", Mode::normal, false, true, false, false, false,
                                 false, true, 3, 3},
                      ButtonCase{"EndlessBountyDraft", Mode::endless, false, true, false, false,
                                 false, false, true, 3, 3},
                      ButtonCase{"ClassCardDraft", Mode::normal, false, true, true, false, false,
                                 false, true, 3, 3},
                      ButtonCase{"TutorialDraft", Mode::normal, true, false, false, false, false,
                                 false, false, 3, 3},
                      ButtonCase{"RestrictedDraft", Mode::normal, false, false, false, true, true,
                                 false, true, 1, 1},
                      ButtonCase{"RestrictionSparesTheClassCardDraft", Mode::normal, false, true,
                                 true, true, false, false, true, 3, 3},
                      ButtonCase{"RestrictionSparesTheTutorial", Mode::normal, true, false, false,
                                 true, false, false, false, 3, 3}),
    [](const auto& param) { return param.param.name; });

TEST_F(CardMenus, TheTutorialDraftShowsItsThreeCardsWithoutADraw) {
    game->isTutorial = true;
    CardDraftMenuController* draft = OpenDraft(false, false);
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(Names(draft->offers), (std::vector<std::string>{"Sword", "Arrow", "SpikedShield"}));
    // The fixed three cards use up no number of the merchant's stream, so the drafts after the
    // tutorial are not shifted by it.
    EXPECT_EQ(game->merchantSeedCalledAmount, 0);
}

// ---- Taking, skipping, rerolling ----

TEST_F(CardMenus, OnlyTheFirstChoiceOfADraftCounts) {
    GiveDeck({Name::Dagger});
    const std::int32_t gold = Deck().gold;
    CardDraftMenuController* draft = OpenDraft(false, false);
    ASSERT_NE(draft, nullptr);
    const CardData taken = draft->offers[1];
    // The first answer is index 1. The four calls after it must do nothing: another card, the
    // skip's gold, a reroll or the closing default would show in the deck, the gold or the events
    // below.
    draft->SelectCardWithIndex(1);
    draft->SelectCardWithIndex(0);
    draft->Skip();
    draft->Reroll();
    draft->Close();
    WaitUntilDone();
    EXPECT_EQ(DeckNames(), (std::vector<std::string>{
                               "Dagger", std::string(platform::EnumName(taken.cardName))}));
    EXPECT_EQ(Deck().gold, gold);
    // One entry and not two, because GiveDeck put the Dagger into the run's deck only; the
    // tavern's own list starts empty.
    ASSERT_EQ(board->currentPlayerDeckCards.size(), 1u) << "the tavern's deck list has it";
    EXPECT_EQ(board->currentPlayerDeckCards[0].originalCardData.cardName, taken.cardName);
    EXPECT_TRUE(std::any_of(game->discard.begin(), game->discard.end(), [&](const DeckData& entry) {
        return entry.currentCardData.cardName == taken.cardName;
    })) << "the card comes from the merchant onto the discard pile";
    EXPECT_EQ(events, (std::vector<std::string>{"Draft:" +
                                                std::string(platform::EnumName(taken.cardName))}));
    EXPECT_TRUE(draft->isDone);
}

TEST_F(CardMenus, ABountyDraftPutsTheCardIntoTheRunDeckOnly) {
    CardDraftMenuController* draft = OpenDraft(true, false);
    ASSERT_NE(draft, nullptr);
    // Pins the exact number of draws, so a change to how the picker draws shows up here even when
    // the offers look right.
    EXPECT_EQ(game->bountyRewardSeedCalledAmount, 18) << "drawn from the bounty stream";
    EXPECT_EQ(game->merchantSeedCalledAmount, 0);
    const CardData taken = draft->offers[2];
    draft->SelectCardWithIndex(2);
    WaitUntilDone();
    ASSERT_EQ(Deck().cards.size(), 1u);
    EXPECT_EQ(Deck().cards[0].card.cardName, taken.cardName);
    // Tavern list, discard pile and events all stay empty, which is the difference from a merchant
    // draft.
    EXPECT_TRUE(board->currentPlayerDeckCards.empty());
    EXPECT_TRUE(game->discard.empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(CardMenus, ASkipPaysOneGoldAndTakesNoCard) {
    Deck().gold = 4;
    CardDraftMenuController* draft = OpenDraft(false, false);
    ASSERT_NE(draft, nullptr);
    // Read after the draft has opened, so the comparison at the end covers the skip alone.
    const int visits = characters->merchantVisits;
    draft->Skip();
    // Comes after the skip and must be ignored: gold goes from 4 to 5 and the deck stays empty.
    draft->SelectCardWithIndex(0);
    WaitUntilDone();
    EXPECT_EQ(Deck().gold, 5);
    EXPECT_TRUE(Deck().cards.empty());
    EXPECT_TRUE(board->currentPlayerDeckCards.empty());
    EXPECT_EQ(characters->merchantVisits, visits);
}

TEST_F(CardMenus, AnEndlessMerchantDraftRerollsOnceIntoNewNames) {
    progress->currentGameMode = Mode::endless;
    CardDraftMenuController* draft = OpenDraft(false, false);
    ASSERT_NE(draft, nullptr);
    // A copy, because the reroll replaces the offers.
    const std::vector<CardData> first = draft->offers;
    draft->Reroll();
    // Sent while the reroll is still running. It must not take a card, neither an old offer nor a
    // new one.
    draft->SelectCardWithIndex(0);
    h.Advance(3);
    EXPECT_FALSE(draft->rerollButton->activeSelf());
    // Counted after the first reroll, so a second one that still drew would raise it.
    const std::int32_t draws = game->merchantSeedCalledAmount;
    // Compares each new offer with each old one, nine pairs for three offers: no name may come
    // back.
    for (const CardData& offer : draft->offers) {
        for (const CardData& replaced : first) {
            EXPECT_NE(offer.cardName, replaced.cardName);
        }
    }
    draft->Reroll();
    EXPECT_EQ(game->merchantSeedCalledAmount, draws) << "one reroll per draft";
    EXPECT_TRUE(Deck().cards.empty()) << "the select during the reroll was ignored";
    const CardData taken = draft->offers[0];
    draft->SelectCardWithIndex(0);
    WaitUntilDone();
    ASSERT_EQ(Deck().cards.size(), 1u);
    EXPECT_EQ(Deck().cards[0].card.cardName, taken.cardName);
}

TEST_F(CardMenus, TheDatabaseRowsOfTheOffersStayAsTheyWere) {
    // A copy of the whole table, so the comparison at the end notices a change to any row.
    const std::vector<CardData> before = database->cardDatabase;
    CardDraftMenuController* draft = OpenDraft(false, false);
    ASSERT_NE(draft, nullptr);
    h.Advance(3);
    ASSERT_EQ(draft->cards.size(), 3u);
    // What a tavern later does to a card it was given.
    for (Card* card : draft->cards) {
        // Writes through both card data pointers of each shown card. If either pointed into the
        // database, the final comparison would fail.
        card->currentCardData->health = 42;
        card->originalCardData->energy = 9;
    }
    draft->SelectCardWithIndex(0);
    WaitUntilDone();
    // The deck's entry must be a copy of its own too, so it is changed after the card was taken.
    Deck().cards[0].card.score = 99;
    EXPECT_EQ(database->cardDatabase, before);
}

// Drivers of whole games answer an open draft through Close().
TEST_F(CardMenus, AMerchantDraftClosedUnansweredEndsEmptyAndAnExchangeTakesItsFirstOffer) {
    // Starts from zero so that a close which paid the skip's gold would be seen.
    Deck().gold = 0;
    CardDraftMenuController* merchant = OpenDraft(false, false);
    ASSERT_NE(merchant, nullptr);
    merchant->Close();
    merchant->SelectCardWithIndex(0);
    WaitUntilDone();
    EXPECT_EQ(Deck().gold, 0);
    EXPECT_TRUE(Deck().cards.empty());

    // Opened on the still empty deck, so the single card found afterwards can only come from this
    // draft.
    CardDraftMenuController* bounty = OpenDraft(true, false);
    ASSERT_NE(bounty, nullptr);
    const CardData first = bounty->offers[0];
    bounty->Close();
    WaitUntilDone();
    ASSERT_EQ(Deck().cards.size(), 1u);
    EXPECT_EQ(Deck().cards[0].card.cardName, first.cardName);
}

// ---- The card modification menu ----

struct ModificationCase {
    std::string name;
    RewardType type;
    // Gets the fixture and the final deck names. It takes the base class because Modification is
    // declared further down; a check that needs the deck itself casts to Modification.
    std::function<void(CardMenus&, const std::vector<std::string>&)> check;
};

// The using lines make Deck and DeckNames public, since the checks are lambdas outside the class
// and could not call protected members. The cast in them holds because this class's test passes
// itself to the check.
class Modification : public CardMenus, public ::testing::WithParamInterface<ModificationCase> {
public:
    using CardMenus::Deck;
    using CardMenus::DeckNames;
};

TEST_P(Modification, IsAppliedToTheMarkedCard) {
    CardData dagger = RowOf(Name::Dagger);
    // The energy list leaves out free cards. With a cost of 1 the Dagger stays in it, so index 1
    // is the Sword for each kind of reward.
    dagger.energy = 1;
    CardData sword = RowOf(Name::Sword);
    sword.energy = 2;
    Deck().AddNewCard(dagger);
    Deck().AddNewCard(sword);
    Deck().AddNewCard(RowOf(Name::Captain));
    BountyReward reward;
    reward.bountyRewardType = GetParam().type;
    auto* menu = Open<CardModificationController>("CardModificationMenu", reward);
    ASSERT_NE(menu, nullptr);
    h.Advance(1.5);
    // At least two and not three, because the Captain costs nothing and is missing from the energy
    // list.
    ASSERT_GE(menu->cardSelectionUIControllers.size(), 2u);
    EXPECT_EQ(menu->selectedCard, menu->cards[0]) << "the first card starts marked";
    menu->cardSelectionUIControllers[1]->Select();
    EXPECT_EQ(menu->selectedCard, menu->cards[1]);
    menu->Confirm();
    // The second confirm must have no effect; otherwise the duplicate case would end with five
    // cards.
    menu->Confirm();
    // The exchange rewards open a draft after the confirm. Closing it takes its first offer, which
    // lets the modification menu finish; the other rewards go through the loop without one.
    for (int frame = 0; frame < 1200 && !menu->isDone; ++frame) {
        for (StandInMenu* open : StandInMenu::All()) {
            if (open->name == "CardDraftMenu" && open->isOpen) {
                open->Close();
            }
        }
        h.StepFrames(1);
    }
    WaitUntilDone();
    GetParam().check(*this, DeckNames());
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, Modification,
    ::testing::Values(
        ModificationCase{
            "DuplicateOnce", RewardType::Duplicate,
            [](CardMenus&, const std::vector<std::string>& names) {
                // The copy goes to the end of the deck, and the original keeps its place.
                EXPECT_EQ(names, (std::vector<std::string>{"Dagger", "Sword", "Captain", "Sword"}));
            }},
        ModificationCase{"EnergyRemoval", RewardType::DecreaseCardEnergy,
                         [](CardMenus& test, const std::vector<std::string>& names) {
                             EXPECT_EQ(names.size(), 3u);
                             const auto& sword =
                                 static_cast<Modification&>(test).Deck().cards[1].card;
                             // The cost goes from 2 to 0 in one step, and the card keeps its place
                             // in the deck.
                             EXPECT_EQ(sword.energy, 0);
                             EXPECT_TRUE(sword.hasEnergyCostRemoved);
                         }},
        ModificationCase{"TransformIntoAScoreThreeAttackItem", RewardType::Transform,
                         [](CardMenus&, const std::vector<std::string>& names) {
                             ASSERT_EQ(names.size(), 3u);
                             EXPECT_EQ(names[0], "Dagger");
                             EXPECT_EQ(names[1], "Captain");
                             // The Sword is an attack item of score 2 and its replacement one of
                             // score 3. The table has exactly these two, and either may be drawn.
                             // The marked card is removed, so the new one stands last.
                             EXPECT_TRUE(names[2] == "FlamingSword" || names[2] == "ExplosiveArrow")
                                 << names[2];
                         }},
        ModificationCase{"ExchangeForADraftedCard", RewardType::Exchange,
                         [](CardMenus&, const std::vector<std::string>& names) {
                             // Only the size and the two untouched cards are checked, as the new
                             // card depends on the draw.
                             ASSERT_EQ(names.size(), 3u);
                             EXPECT_EQ(names[0], "Dagger");
                             EXPECT_EQ(names[1], "Captain");
                         }},
        ModificationCase{
            "ExchangeForAClassCard", RewardType::ExchangeClassCard,
            [](CardMenus&, const std::vector<std::string>& names) {
                ASSERT_EQ(names.size(), 3u);
                // BaseName takes off the level, so a class card of any level passes: Leech2 gives
                // Leech.
                const std::string base = CardDraftPicker::BaseName(names[2]);
                EXPECT_TRUE(base == "SharpDagger" || base == "Leech" || base == "IceLance")
                    << names[2];
            }},
        ModificationCase{
            "AnyOtherRewardChangesNothing", RewardType::IncreasePlayerHealth,
            [](CardMenus&, const std::vector<std::string>& names) {
                EXPECT_EQ(names, (std::vector<std::string>{"Dagger", "Sword", "Captain"}));
            }}),
    [](const auto& param) { return param.param.name; });

TEST_F(CardMenus, TheEnergyRemovalListLeavesOutFreeCards) {
    CardData sword = RowOf(Name::Sword);
    sword.energy = 2;
    Deck().AddNewCard(RowOf(Name::Dagger));
    Deck().AddNewCard(sword);
    BountyReward reward;
    reward.bountyRewardType = RewardType::DecreaseCardEnergy;
    auto* menu = Open<CardModificationController>("CardModificationMenu", reward);
    ASSERT_NE(menu, nullptr);
    h.Advance(1.5);
    ASSERT_EQ(menu->cards.size(), 1u);
    // The only entry left is the second card added. Its id of 2 shows that the list refers to the
    // deck's card and not to a position in the list.
    EXPECT_EQ(menu->cards[0]->playerDeckCardID, 2);
}

// ---- The card forge ----

TEST_F(CardMenus, TheForgeUpgradesOneClassCardOnce) {
    // Sword is no class card and gets no column. SharpDagger1 has an upgrade and takes column 0,
    // although Leech3 comes first in the deck.
    GiveDeck({Name::Leech3, Name::Sword, Name::SharpDagger1});
    auto* forge = Open<CardUpgradeMenuController>("CardUpgradeMenu", true);
    ASSERT_NE(forge, nullptr);
    h.Advance(1.5);
    ASSERT_EQ(forge->currentCharCards.size(), 2u);
    EXPECT_TRUE(forge->selectionButtons[0]->activeSelf());
    EXPECT_FALSE(forge->selectionButtons[1]->activeSelf()) << "a finished card has no upgrade";
    EXPECT_FALSE(forge->selectionButtons[2]->activeSelf());
    EXPECT_EQ(forge->cards.size(), 3u) << "two deck cards and one upgrade";
    // A column without an upgrade must not use up the choice, so hasChosen is still false and the
    // next call counts.
    forge->SelectCardWithIndex(1);
    EXPECT_FALSE(forge->hasChosen);
    forge->SelectCardWithIndex(0);
    forge->SelectCardWithIndex(0);
    WaitUntilDone();
    EXPECT_EQ(DeckNames(), (std::vector<std::string>{"Leech3", "Sword", "SharpDagger2"}));
    // The upgrade is a new card with a new id: GiveDeck used up 1 to 3, so it gets 4.
    EXPECT_EQ(Deck().cards.back().playerDeckCardID, 4);
    // The event names the card without its level and is sent once despite the two calls.
    EXPECT_EQ(events, (std::vector<std::string>{"TavernReward:CardUpgrade:SharpDagger"}));
}

TEST_F(CardMenus, TheBountyForgeSendsNoTavernRewardEvent) {
    GiveDeck({Name::Leech1});
    auto* forge = Open<CardUpgradeMenuController>("CardUpgradeMenu", false);
    ASSERT_NE(forge, nullptr);
    // Closing without a choice still takes the upgrade, as the closed bounty draft takes its first
    // offer.
    forge->Close();
    WaitUntilDone();
    EXPECT_EQ(DeckNames(), (std::vector<std::string>{"Leech2"}));
    EXPECT_TRUE(events.empty());
}

}  // namespace
