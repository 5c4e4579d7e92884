/*
 * Sets up a board on which abilities can create real cards, and gives tests the helpers to place
 * cards, start triggers and read the results. The constructor builds a small card database under
 * the scene root and hangs the dealer, anchors and nine slots under game, so all of it is in place
 * before a derived fixture places its first card. Tests then place cards with PlaceOnGrid, arm
 * them with GiveAbilities, start a trigger and look at the draw pile through DeckNames.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "abilities/AbilityTestBoard.h"
#include "board/BoardController.h"
#include "board/CardSlotController.h"
#include "board/DeckController.h"
#include "data/GameDataManager.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/GameFeedbackHooks.h"
#include "run/InteractionController.h"
#include "view/LayerManager.h"
#include "view/StandInMenu.h"

namespace ability_test {

// A board that can make cards: a small card database, the dealer with its piles and slots,
// the selection's controller and the tavern's characters, with the real ability engine on
// every card the tests place.
class CardFamilyBoard : public AbilityTestBoard {
protected:
    CardFamilyBoard() {
        platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
        database = root.CreateChild<GameDataManager>();
        database->SetActive(false);
        // Order and score matter to the loot tests. Of the attack items only Arrow, Dagger and
        // Sword have a score, so they are the candidates, in this order; Potion is the only scored
        // utility item. A new scored row of either class changes what a seeded pick gives.
        database->cardDatabase = {
            Row(Name::SmallSlime1, Class::Monster, Type::Minion, 3, 0),
            Row(Name::Arrow, Class::Attack, Type::Item, 1, 1),
            Row(Name::Dagger, Class::Attack, Type::Item, 2, 1),
            Row(Name::Sword, Class::Attack, Type::Item, 4, 1),
            Row(Name::RustyDagger, Class::Attack, Type::Item, 2, 0),
            Row(Name::Shield, Class::Defense, Type::Item, 3, 1),
            Row(Name::Potion, Class::Utility, Type::Item, 1, 1),
            Row(Name::OgreRoyalGuard1, Class::Monster, Type::Minion, 6, 0),
            Row(Name::OgreRoyalGuard2, Class::Monster, Type::Minion, 7, 0),
            Row(Name::AssembledKey, Class::Treasure, Type::Item, 1, 0),
            Row(Name::Chest, Class::Treasure, Type::Item, 1, 0),
            Row(Name::BagOfGold, Class::Treasure, Type::Item, 1, 0),
            Row(Name::GoldenDagger, Class::Attack, Type::Item, 1, 0),
            Row(Name::GoldenIdol, Class::Treasure, Type::Item, 1, 0),
            Row(Name::CursedGold, Class::Treasure, Type::Item, 1, 0),
            Row(Name::BloodGold, Class::Treasure, Type::Item, 1, 0),
            Row(Name::ForbiddenGold, Class::Treasure, Type::Item, 1, 0),
        };
        board = game->CreateChild<BoardController>();
        board->deckController = game->CreateChild<DeckController>();
        game->boardController = board;
        game->layerManager = game->CreateChild<LayerManager>();
        game->interactionController = game->CreateChild<InteractionController>();
        characters = game->CreateChild<TavernCharacterAnimationController>();
        game->tavernCharacterAnimationController = characters;
        game->CardAnchor = game->CreateChild<platform::SceneObject>("CardAnchor");
        game->GameAnchor = game->CreateChild<platform::SceneObject>("GameAnchor");
        game->DrawPileAnchor = game->CreateChild<platform::SceneObject>("DrawPileAnchor");
        game->DrawPileAnchor->localPosition = {400, -300, 0};
        game->DiscardPileAnchor = game->CreateChild<platform::SceneObject>("DiscardPileAnchor");
        game->DiscardPileAnchor->localPosition = {-400, -300, 0};
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 3; ++y) {
                auto* slot = game->CreateChild<CardSlotController>();
                slot->x = x;
                slot->y = y;
                // The middle slot lies at the origin and y grows downwards in the grid but upwards
                // on screen: slot (2, 0) is at (150, 200) and slot (0, 2) at (-150, -200).
                slot->localPosition = {150.0f * (x - 1), 200.0f * (1 - y), 0};
                game->cardSlots.push_back(slot);
            }
        }
    }

    // Gives a card at full health, maximum equal to current. It has no abilities and no run id of
    // its own; a test that needs them sets them afterwards.
    static CardData Row(Name name, Class cardClass, Type type, std::int32_t health,
                        std::int32_t score) {
        CardData card;
        card.cardName = name;
        card.cardClass = cardClass;
        card.cardType = type;
        card.health = health;
        card.maxHealth = health;
        card.score = score;
        return card;
    }

    // A card of the database's kind placed in the grid at (x, y).
    Card* PlaceOnGrid(Name cardName, Class cardClass, Type cardType, std::int32_t x, std::int32_t y,
                      std::int32_t health = 5) {
        Card* card = Place(cardName, cardClass, cardType, x, y, health);
        // The cell has to be filled for the engine to count it as taken. x and y index the grid
        // unchecked, so keep them within 0 to 2, the range of the slots.
        game->cardGrid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = card;
        card->currentCardData->cardName = cardName;
        card->currentCardData->cardClass = cardClass;
        card->currentCardData->cardType = cardType;
        card->currentCardData->health = health;
        // Comes last, so that the original data carries the name, class, type and health set just
        // above.
        card->originalCardData = card->currentCardData;
        return card;
    }

    // Gives the card its abilities, in all three lists.
    static void GiveAbilities(Card* card, std::vector<CardAbility> abilities) {
        // Each call replaces the former lists, so a test can hand a card a new ability halfway
        // through.
        card->cardAbilities = abilities;
        card->currentCardData->cardAbilities = abilities;
        card->originalCardData->cardAbilities = abilities;
    }

    // Names in pile order, front first, so a newly made card is the last one. The discard pile is
    // not read.
    std::vector<Name> DeckNames() const {
        std::vector<Name> names;
        for (const DeckData& entry : game->deck) {
            names.push_back(entry.currentCardData.cardName);
        }
        return names;
    }

    // The open screen of that name under the scene, or null.
    static StandInMenu* OpenMenu(const std::string& menuName) {
        StandInMenu* found = nullptr;
        // Walks the scene depth first with its own stack, the root included. The last child is
        // looked at first, so of two open menus with the same name under one parent the later one
        // is returned.
        std::vector<platform::SceneObject*> stack{&platform::SceneManager::Get().sceneRoot()};
        while (!stack.empty() && !found) {
            platform::SceneObject* at = stack.back();
            stack.pop_back();
            // The cast gives null for objects that are no menu. A closed or inactive menu of the
            // right name is passed over, but its children are still searched.
            if (auto* menu = dynamic_cast<StandInMenu*>(at);
                menu && menu->name == menuName && menu->isOpen && menu->activeInHierarchy()) {
                found = menu;
            }
            for (const auto& child : at->children()) {
                stack.push_back(child.get());
            }
        }
        return found;
    }

    // Starts the card's run without waiting for it.
    platform::RoutineHandle StartTrigger(Card* card, Trigger trigger) {
        // The caller has to step the frames itself until the handle no longer reports running;
        // until then the card's lists may be half filled.
        return game->StartRoutine(
            card->cardAbilityController->CoTriggerAbility(trigger, nullptr, true, nullptr, 0));
    }

    // Undoes each of the card's actor records through its engine, newest last, and drops them.
    void RevokeActorRecords(Card* card) {
        // The loop goes over a copy, which keeps the records alive and the iteration valid even if
        // an undo changes the card's own list.
        const Card::AffectedCardList records = card->affectedCards;
        for (const auto& record : records) {
            RunOnGame(card->cardAbilityController->CoRevokeAbility(record, false));
        }
    }

    // Plain pointers for the tests' use; the objects belong to the parents they were created
    // under.
    GameDataManager* database = nullptr;
    BoardController* board = nullptr;
    TavernCharacterAnimationController* characters = nullptr;
};

}  // namespace ability_test
