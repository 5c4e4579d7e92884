// The damage the next-card preview shows is the damage the card takes when it joins the path,
// for every item, card kind, damage kind and roll; and the roll stays the same through an undo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abilities/AbilityTestBoard.h"
#include "run/InteractionController.h"
#include "view/CardUI.h"

namespace {

using namespace ability_test;

struct PreviewCase {
    std::vector<Item> worn;
    Name attacker;
    Class struck;
    bool bleeds;
    Filter damageType;
    Action action;
    std::int32_t amount;
};

std::string NameOf(const PreviewCase& c) {
    std::string name;
    for (Item item : c.worn) {
        name += std::string(platform::EnumName(item));
    }
    name += name.empty() ? "NoItem" : "";
    name += "_" + std::string(platform::EnumName(c.attacker));
    name += "_" + std::string(platform::EnumName(c.struck)) + (c.bleeds ? "Bleeding" : "");
    name += "_" + std::string(platform::EnumName(c.damageType));
    name += "_" + std::string(platform::EnumName(c.action)) + std::to_string(c.amount);
    return name;
}

std::vector<PreviewCase> Cases() {
    const std::vector<std::vector<Item>> items = {
        {},
        {Item::ThievesGloves},
        {Item::FocusCap},
        {Item::Whetstone2},
        {Item::ThievesGloves, Item::FocusCap, Item::Whetstone2}};
    std::vector<PreviewCase> cases;
    for (const auto& worn : items) {
        for (Name attacker : {Name::Swordmaster, Name::Pickaxe}) {
            for (Class struck : {Class::Monster, Class::Obstacle}) {
                for (bool bleeds : {false, true}) {
                    for (Filter type : {Filter::DamageType_Physical, Filter::DamageType_Fire}) {
                        for (auto [action, amount] : {std::pair{Action::DealDamage, 2},
                                                      std::pair{Action::DealRandomDamage, 6}}) {
                            cases.push_back({worn, attacker, struck, bleeds, type, action, amount});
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
        game->interactionController->gameController = game;
    }

    // A board card whose saved data matches its live values, as a dealt card's does.
    static void Sync(Card* card) {
        CardData& data = *card->currentCardData;
        data.cardClass = card->cardClass;
        data.cardName = card->cardName;
        data.health = card->health;
        data.energy = card->energy;
        data.hasBleed = card->hasBleed;
        data.cardAbilities = card->cardAbilities;
    }

    static int Stone(const Card* card) {
        return card->cardUI->hasDamagePreview ? std::stoi(card->cardUI->damageText->text) : 0;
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
        Card* hunter = Place(c.attacker, Class::Attack, Type::Item, 0, 1, 3);
        hunter->cardAbilities = std::vector<CardAbility>{
            Ability(Trigger::OnSelect, c.action, c.amount, {Filter::Specific_After, c.damageType})};
        Sync(hunter);
        Card* struck = Place(Name::BlueCrystal, c.struck, Type::Minion, 1, 1, 30);
        struck->hasBleed = c.bleeds;
        // A card that does not join the path: the preview never touches it.
        Card* bystander = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 2, 2, 30);
        Sync(struck);
        Sync(bystander);

        Select(hunter);
        game->selectedCards = {hunter};
        RunOnGame(game->CoUpdateNextTurnPreview());
        const int shown = Stone(struck);
        ASSERT_GT(shown, 0) << "turn " << turn;
        EXPECT_TRUE(struck->damageRecievedThisTurn.empty());

        Select(struck);
        EXPECT_EQ(struck->GetDamageRecievedThisTurn(false), shown) << "turn " << turn;
        Deselect(struck);
        EXPECT_EQ(struck->GetDamageRecievedThisTurn(false), 0) << "turn " << turn;
        Select(struck);
        EXPECT_EQ(struck->GetDamageRecievedThisTurn(false), shown)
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

}  // namespace
