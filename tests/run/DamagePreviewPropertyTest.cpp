// The damage the next-card preview shows is the damage the card takes when it joins the path
// and the damage the confirmed turn leaves it with, for every item, card kind, damage kind and
// roll; and the roll stays the same through an undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "abilities/AbilityTestBoard.h"
#include "data/GameDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "run/InteractionController.h"
#include "run/TurnTestBoard.h"
#include "view/CardUI.h"

namespace {

using namespace ability_test;

// What the struck card carries before the path reaches it.
enum class Status { Healthy, Bleeding, Shocked };

struct PreviewCase {
    std::vector<Item> worn;
    Name attacker;
    Class struck;
    Status status;
    Filter damageType;
    Action action;
    std::int32_t amount;
    // When set, the attacker's abilities instead of the one above: a strike gated on a status
    // that an earlier ability of the same card gives, named by gate.
    std::vector<CardAbility> abilities = {};
    std::string gate = {};
    // When set, the card that stays out of the path stands below its maximum health and heals
    // itself by this much at the turn's end, more than it lacks.
    std::int32_t turnEndHeal = 0;
};

// The health the card that heals itself at the turn's end stands at, and its maximum.
constexpr std::int32_t kHealedFrom = 28;
constexpr std::int32_t kHealedMaximum = 30;

std::string NameOf(const PreviewCase& c) {
    std::string name;
    for (Item item : c.worn) {
        name += std::string(platform::EnumName(item));
    }
    name += name.empty() ? "NoItem" : "";
    name += "_" + std::string(platform::EnumName(c.attacker));
    name += "_" + std::string(platform::EnumName(c.struck));
    name += c.status == Status::Bleeding  ? "Bleeding"
            : c.status == Status::Shocked ? "Shocked"
                                          : "";
    if (c.turnEndHeal > 0) {
        name += "_HealedAtTurnEnd";
    }
    if (!c.gate.empty()) {
        return name + "_" + c.gate;
    }
    name += "_" + std::string(platform::EnumName(c.damageType));
    name += "_" + std::string(platform::EnumName(c.action)) + std::to_string(c.amount);
    return name;
}

// A sword's physical hit of 2 on a healthy monster, with the items worn.
PreviewCase SwordOnAHealthyMonster(std::vector<Item> worn) {
    return {std::move(worn),
            Name::Swordmaster,
            Class::Monster,
            Status::Healthy,
            Filter::DamageType_Physical,
            Action::DealDamage,
            2};
}

// Cards whose later strike asks for a status that an earlier ability gives (a bleed from the
// whetstone's hit, a bleed, a freeze, a shock or a curse of the card's own), or spares the
// card that an earlier ability burned, froze or shocked, with the items that change either.
std::vector<std::pair<std::string, std::vector<CardAbility>>> Gates() {
    const auto after = [](std::vector<Filter> more) {
        std::vector<Filter> filters = {Filter::Specific_After};
        filters.insert(filters.end(), more.begin(), more.end());
        return filters;
    };
    const auto strike = [&](std::int32_t amount, std::vector<Filter> gate) {
        std::vector<Filter> filters = {Filter::DamageType_Physical};
        filters.insert(filters.end(), gate.begin(), gate.end());
        return Ability(Trigger::OnSelect, Action::DealDamage, amount, after(filters));
    };
    return {
        {"HitThenHitTheBleeding", {strike(2, {}), strike(2, {Filter::Specific_IsBleed})}},
        {"BleedThenHitTheBleeding",
         {Ability(Trigger::OnSelect, Action::Bleed, 1, after({})),
          strike(3, {Filter::Specific_IsBleed})}},
        {"FreezeThenHitTheFrozen",
         {Ability(Trigger::OnSelect, Action::Freeze, 1, after({})),
          strike(3, {Filter::Specific_isFrozen})}},
        {"ShockThenHitTheShocked",
         {Ability(Trigger::OnSelect, Action::ShockWithAmount, 1, after({})),
          strike(3, {Filter::Specific_isShocked})}},
        {"CurseThenHitTheCursed",
         {Ability(Trigger::OnSelect, Action::Cursed, 1, after({})),
          strike(3, {Filter::Specific_isCursed})}},
        {"HitThenHitTheUnshocked", {strike(2, {}), strike(2, {Filter::Specific_isNotShocked})}},
        {"HitAndBurnThenHitTheUnburned",
         {strike(2, {}), Ability(Trigger::OnSelect, Action::Burn, 1, after({})),
          strike(3, {Filter::Specific_isNotBurned})}},
        {"HitAndFreezeThenHitTheUnfrozen",
         {strike(2, {}), Ability(Trigger::OnSelect, Action::Freeze, 1, after({})),
          strike(3, {Filter::Specific_isNotFrozen})}},
        {"HitAndShockThenHitTheUnshocked",
         {strike(2, {}), Ability(Trigger::OnSelect, Action::ShockWithAmount, 1, after({})),
          strike(3, {Filter::Specific_isNotShocked})}},
        {"FreezeTwiceThenHitTheFrozen",
         {Ability(Trigger::OnSelect, Action::FreezeWithAmount, 2, after({})),
          strike(3, {Filter::Specific_isFrozen})}},
        {"HitAndBurnInPassesThenHitTheUnburned",
         {strike(2, {}), Ability(Trigger::OnSelect, Action::BurnWithAmount, 1, after({})),
          strike(3, {Filter::Specific_isNotBurned})}},
    };
}

std::vector<PreviewCase> GatedCases() {
    const std::vector<std::vector<Item>> items = {{},
                                                  {Item::Whetstone1},
                                                  {Item::Whetstone1, Item::Whetstone2},
                                                  {Item::IronBoots, Item::Whetstone1},
                                                  {Item::FocusCap, Item::Whetstone1},
                                                  {Item::Whetstone4, Item::Whetstone1}};
    std::vector<PreviewCase> cases;
    for (const auto& worn : items) {
        for (const auto& [gate, abilities] : Gates()) {
            PreviewCase c = SwordOnAHealthyMonster(worn);
            c.abilities = abilities;
            c.gate = gate;
            cases.push_back(std::move(c));
        }
    }
    return cases;
}

// Turns whose end heals the card left out of the path, on top of the strikes of both tables:
// the heal is committed once, up to the card's maximum, whatever sweeps follow it.
std::vector<PreviewCase> HealedCases() {
    std::vector<PreviewCase> cases;
    for (PreviewCase c : GatedCases()) {
        if (c.worn.size() <= 1) {
            c.turnEndHeal = 3;
            cases.push_back(std::move(c));
        }
    }
    for (const Item worn : {Item::Whetstone2, Item::Battery2}) {
        PreviewCase c = SwordOnAHealthyMonster({worn});
        c.turnEndHeal = 3;
        cases.push_back(std::move(c));
    }
    return cases;
}

// Every item and charm of the game's database, each worn alone: a plain hit, a random fire hit
// on a bleeding obstacle, a lightning hit on a shocked monster and two gated strikes.
std::vector<PreviewCase> EveryItemCases() {
    const nlohmann::json database = nlohmann::json::parse(
        GameDataManager::ReadGameDataFile(GameDataManager::DefaultGameDataPath()).value_or(""),
        nullptr, false);
    std::vector<Item> items;
    if (database.is_object() && database.contains("equipmentDataBaseData")) {
        for (const nlohmann::json& row : database["equipmentDataBaseData"]) {
            const std::optional<Item> item = platform::EnumFromName<Item>(
                row.is_object() ? row.value("equipmentItem", std::string()) : std::string());
            if (item && *item != Item::None) {
                items.push_back(*item);
            }
        }
    }
    std::vector<std::pair<std::string, std::vector<CardAbility>>> gates;
    for (auto& gate : Gates()) {
        if (gate.first == "HitThenHitTheBleeding" || gate.first == "HitAndBurnThenHitTheUnburned") {
            gates.push_back(std::move(gate));
        }
    }
    std::vector<PreviewCase> cases;
    for (Item item : items) {
        cases.push_back(SwordOnAHealthyMonster({item}));
        cases.push_back({{item},
                         Name::Pickaxe,
                         Class::Obstacle,
                         Status::Bleeding,
                         Filter::DamageType_Fire,
                         Action::DealRandomDamage,
                         6});
        cases.push_back({{item},
                         Name::Swordmaster,
                         Class::Monster,
                         Status::Shocked,
                         Filter::DamageType_Lightning,
                         Action::DealDamage,
                         2});
        for (const auto& [gate, abilities] : gates) {
            PreviewCase c = SwordOnAHealthyMonster({item});
            c.abilities = abilities;
            c.gate = gate;
            cases.push_back(std::move(c));
        }
    }
    return cases;
}

std::vector<PreviewCase> Cases() {
    const std::vector<std::vector<Item>> items = {
        {},
        {Item::ThievesGloves},
        {Item::FocusCap},
        {Item::Whetstone2},
        {Item::ThievesGloves, Item::FocusCap, Item::Whetstone2},
        {Item::Battery2},
        {Item::IronBoots},
        {Item::Whetstone1, Item::Whetstone2},
        {Item::IronBoots, Item::Whetstone1, Item::Whetstone2, Item::FocusCap}};
    std::vector<PreviewCase> cases;
    for (const auto& worn : items) {
        for (Name attacker : {Name::Swordmaster, Name::Pickaxe}) {
            for (Class struck : {Class::Monster, Class::Obstacle}) {
                for (Status status : {Status::Healthy, Status::Bleeding, Status::Shocked}) {
                    for (Filter type : {Filter::DamageType_Physical, Filter::DamageType_Fire,
                                        Filter::DamageType_Lightning}) {
                        for (auto [action, amount] : {std::pair{Action::DealDamage, 2},
                                                      std::pair{Action::DealRandomDamage, 6}}) {
                            cases.push_back({worn, attacker, struck, status, type, action, amount});
                        }
                    }
                }
            }
        }
    }
    return cases;
}

class DamagePreview : public AbilityTestBoard, public ::testing::WithParamInterface<PreviewCase> {
protected:
    DamagePreview() {
        game->interactionController = game->CreateChild<InteractionController>();
        game->interactionController->gameController = controller;
    }

    // A board card whose saved data matches its live values, as a dealt card's does.
    static void Sync(Card* card) {
        CardData& data = *card->currentCardData;
        data.cardClass = card->cardClass;
        data.cardName = card->cardName;
        data.health = card->health;
        data.energy = card->energy;
        data.hasBleed = card->hasBleed;
        data.isShocked = card->isShocked;
        data.cardAbilities = card->cardAbilities;
    }

    static int Stone(const Card* card) {
        return card->cardUI->hasDamagePreview ? std::stoi(card->cardUI->damageText->text) : 0;
    }

    // The case's cards: the card whose ability strikes the card selected after it, that card,
    // and a card that does not join the path.
    struct Table {
        Card* hunter;
        Card* struck;
        Card* bystander;
    };

    Table LayTable(const PreviewCase& c) {
        Card* hunter = Place(c.attacker, Class::Attack, Type::Item, 0, 1, 3);
        hunter->cardAbilities =
            c.abilities.empty()
                ? std::vector<CardAbility>{Ability(Trigger::OnSelect, c.action, c.amount,
                                                   {Filter::Specific_After, c.damageType})}
                : c.abilities;
        Card* struck = Place(Name::BlueCrystal, c.struck, Type::Minion, 1, 1, 30);
        struck->hasBleed = c.status == Status::Bleeding;
        struck->isShocked = c.status == Status::Shocked;
        Card* bystander = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 2, 2, 30);
        if (c.turnEndHeal > 0) {
            bystander->health = kHealedFrom;
            bystander->originalCardData->maxHealth = kHealedMaximum;
            bystander->cardAbilities = {Ability(Trigger::OnTurnEnd, Action::ChangeHealth,
                                                c.turnEndHeal,
                                                {Filter::Target_Card, Filter::Specific_Self})};
        }
        for (Card* card : {hunter, struck, bystander}) {
            Sync(card);
        }
        return {hunter, struck, bystander};
    }
};

TEST_P(DamagePreview, ShowsTheDamageTheCardTakesWhenItJoinsThePath) {
    const PreviewCase& c = GetParam();
    for (Item item : c.worn) {
        Wear(item);
    }
    for (std::int32_t turn : {3, 4}) {
        game->turnCounter = turn;
        game->cards.clear();
        game->selectedCards.clear();
        equipment->activeEquipmentEffects.clear();
        const auto [hunter, struck, bystander] = LayTable(c);

        Select(hunter);
        game->selectedCards = {hunter};
        RunOnGame(controller->CoUpdateNextTurnPreview());
        const int shown = Stone(struck);
        ASSERT_GT(shown, 0) << "turn " << turn;
        EXPECT_TRUE(struck->damageRecievedThisTurn.empty());

        Select(struck);
        // A card the path leaves frozen and bleeding stays on the board, and its bleed takes
        // one more at the turn's end: the stone counts that too.
        const int tick = struck->isFrozen && struck->hasBleed ? 1 : 0;
        EXPECT_EQ(struck->GetDamageRecievedThisTurn(false) + tick, shown) << "turn " << turn;
        Deselect(struck);
        EXPECT_EQ(struck->GetDamageRecievedThisTurn(false), 0) << "turn " << turn;
        Select(struck);
        EXPECT_EQ(struck->GetDamageRecievedThisTurn(false) + tick, shown)
            << "turn " << turn << ", selected again";
        EXPECT_EQ(bystander->GetDamageRecievedThisTurn(false), 0);
        EXPECT_EQ(player->GetDamageRecievedThisTurn(false), 0);
        for (Card* card : {hunter, struck, bystander}) {
            std::erase(game->cards, card);
            platform::Destroy(card);
        }
        player->affectedByCards.clear();
        player->affectedCards.clear();
        player->energyChangedThisTurn.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DamagePreview, ::testing::ValuesIn(Cases()),
                         [](const auto& p) { return NameOf(p.param); });
INSTANTIATE_TEST_SUITE_P(Gated, DamagePreview, ::testing::ValuesIn(GatedCases()),
                         [](const auto& p) { return NameOf(p.param); });
INSTANTIATE_TEST_SUITE_P(EveryItem, DamagePreview, ::testing::ValuesIn(EveryItemCases()),
                         [](const auto& p) { return NameOf(p.param); });

// The same table played as whole turns: the path is previewed, taken back and taken again,
// then confirmed, and every card ends the turn with the health the preview showed.
class DamageOfTheTurn : public DamagePreview {
protected:
    DamageOfTheTurn() { card_test::SetUpOrdinaryTurns(h, *game, *progress); }

    // The health a card shows: a candidate's with its damage stone taken off.
    static std::int32_t Shown(const Card* card) {
        if (card->cardUI && card->cardUI->hasDamagePreview) {
            return std::stoi(card->cardUI->healthText->text);
        }
        return card->currentHealth();
    }

    // Where the card went: still on the board, on the discard or draw list with its saved
    // health, or killed; nullopt when it is nowhere.
    std::optional<std::int32_t> HealthAfterTurn(std::int32_t cardID, const Card* card) const {
        if (card == player) {
            return player->health;
        }
        for (const Card* onBoard : game->cards) {
            if (onBoard->cardID == cardID) {
                return onBoard->health;
            }
        }
        for (const auto* list : {&game->discard, &game->deck}) {
            for (const DeckData& entry : *list) {
                if (entry.cardID == cardID) {
                    return entry.currentCardData.health;
                }
            }
        }
        // Compared, never read: a killed card is gone by the turn's end.
        if (std::find(game->killedCards.begin(), game->killedCards.end(), card) !=
            game->killedCards.end()) {
            return 0;
        }
        return std::nullopt;
    }

    // Holds to confirm the path: the end-of-turn check hands the turn on, and the turn plays
    // to its end.
    void Confirm() {
        const std::int32_t turn = game->turnCounter;
        RunOnGame(controller->CoCheckForEndOfTurnDeath());
        for (int frame = 0; frame < 3600 && game->turnCounter == turn; ++frame) {
            h.StepFrames(1);
        }
        ASSERT_EQ(game->turnCounter, turn + 1) << "the turn did not end";
    }
};

TEST_P(DamageOfTheTurn, LeavesEveryCardAtTheHealthThePreviewShowed) {
    const PreviewCase& c = GetParam();
    for (Item item : c.worn) {
        Wear(item);
    }
    // Turn 3, then turn 4 on a fresh table: the roll changes with the turn.
    for (int played = 0; played < 2; ++played) {
        const std::int32_t turn = game->turnCounter;
        const auto [hunter, struck, bystander] = LayTable(c);
        const std::vector<Card*> everyone = {player, hunter, struck, bystander};

        Select(hunter);
        ASSERT_GT(Stone(struck), 0) << "turn " << turn;
        std::vector<std::pair<std::int32_t, std::int32_t>> shown;
        for (const Card* card : everyone) {
            shown.emplace_back(card->cardID, Shown(card));
        }

        // The struck card's health once it joins the path, after an undo and a redo.
        Select(struck);
        Deselect(struck);
        Select(struck);
        const int tick = struck->isFrozen && struck->hasBleed ? 1 : 0;
        EXPECT_EQ(struck->currentHealth() - tick, shown[2].second) << "turn " << turn;

        Confirm();
        if (HasFatalFailure()) {
            return;
        }
        // The card out of the path ends the turn healed, once and up to its maximum.
        if (c.turnEndHeal > 0) {
            shown[3].second = std::min(shown[3].second + c.turnEndHeal, kHealedMaximum);
        }
        for (std::size_t n = 0; n < everyone.size(); ++n) {
            EXPECT_EQ(HealthAfterTurn(shown[n].first, everyone[n]), shown[n].second)
                << "turn " << turn << ", card " << shown[n].first;
        }
        // The table of the next turn is laid on a cleared board.
        for (Card* card : std::vector<Card*>(game->cards)) {
            std::erase(game->cards, card);
            platform::Destroy(card);
        }
        game->discard.clear();
        game->deck.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DamageOfTheTurn, ::testing::ValuesIn(Cases()),
                         [](const auto& p) { return NameOf(p.param); });
INSTANTIATE_TEST_SUITE_P(Gated, DamageOfTheTurn, ::testing::ValuesIn(GatedCases()),
                         [](const auto& p) { return NameOf(p.param); });
INSTANTIATE_TEST_SUITE_P(EveryItem, DamageOfTheTurn, ::testing::ValuesIn(EveryItemCases()),
                         [](const auto& p) { return NameOf(p.param); });
INSTANTIATE_TEST_SUITE_P(Healed, DamageOfTheTurn, ::testing::ValuesIn(HealedCases()),
                         [](const auto& p) { return NameOf(p.param); });

}  // namespace
