#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "abilities/CardAbilityController.h"
#include "board/BoardController.h"
#include "board/Card.h"
#include "board/CardSlotController.h"
#include "board/DeckController.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/VectorExtensionMethods.h"
#include "equipment/EquipmentAbilityController.h"
#include "platform/CosmeticRandom.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "view/CardUI.h"
#include "view/LayerManager.h"
#include "view/UIController.h"

namespace {

using platform::Ease;
using platform::Tween;
using platform::Vector3;
using CardName = CardEnumerations::CardName;
using CardType = CardEnumerations::CardType;
using SoundEvent = AudioManager::SoundEvent;
using Trigger = CardAbility::AbilityTrigger;

constexpr const char* kDrawPile = "Draw";

platform::ObjectPool& Pool() {
    return platform::ObjectPool::Get("Game");
}

int NextHighestSortingOrder(GameBoardState& game) {
    return game.layerManager ? game.layerManager->GetNextHeighestSortingOrder() : 0;
}

void UpdateUI(GameBoardState& game) {
    if (game.uiController) {
        game.uiController->UpdateUI();
    }
}

void ApplyAllyGem(CardData& card) {
    if (card.cardType == CardType::Ally &&
        EquipmentAbilityController::IsEquipped(Equipment::EquipmentItem::AllyGem)) {
        card.health += 2;
        card.maxHealth += 2;
    }
}

std::optional<CardData> LookUp(CardName cardName) {
    const GameDataManager* database = GameDataManager::Instance();
    std::optional<CardData> card =
        database ? database->GetCardDataFromCardDatabaseByCardName(cardName) : std::nullopt;
    if (!card) {
        platform::Log::Error("card {} is not in the game database; it is not added",
                             platform::EnumName(cardName));
    }
    return card;
}

std::vector<DeckData>& ListFor(GameBoardState& game, bool canAddToDrawPile) {
    return canAddToDrawPile ? game.deck : game.discard;
}

// The moth cloud of a bone golem or a summon, drawn just over the card.
void PlayMothParticle(GameBoardState& game, const Card& card) {
    if (!Pool().HasTemplate("MothParticle")) {
        return;
    }
    platform::SceneObject* particle = Pool().Spawn("MothParticle", game.BoardAnchor);
    if (!particle) {
        return;
    }
    particle->SetPosition(card.position());
    particle->localPosition.z = 0;
    particle->sortingOrder = card.cardUI->cardBg->sortingOrder + 50;
}

// The rise of a shown card from where it was placed to 70 units above its target.
platform::Routine CoRiseTowards(Card* card, Vector3 target) {
    card->localRotation = static_cast<float>(platform::CosmeticRandom::Range(-45, 45));
    Tween::Scale(card, 1.05f, 0.3f).SetEase(Ease::OutSine);
    Tween::Move(card, {target.x, target.y + 70, 0}, 0.8f).SetEase(Ease::OutQuart);
    Tween::LocalRotate(card, static_cast<float>(platform::CosmeticRandom::Range(-3, 3)), 0.5f)
        .SetEase(Ease::OutSine);
    AudioManager::Play(SoundEvent::CardMoves);
    co_await platform::WaitForSeconds{0.55f};
}

// A card spawned face down above the game, set up from the data; null when the pool has none.
platform::Routine CoSpawnShownCard(GameBoardState& game, const CardData& data, Card*& card) {
    card = nullptr;
    if (!game.GameAnchor) {
        platform::Log::Warning("no game anchor; card {} is not shown", data.cardID);
        co_return;
    }
    card = Pool().Spawn<Card>("Card", game.CardAnchor);
    if (!card) {
        co_return;
    }
    card->SetPosition(game.GameAnchor->position() + Vector3{0, 500, 0});
    card->localScale = {0, 0, 0};
    co_await card->CoSetup(data, false, false);
}

// A board card made from the entry, standing in cell (x, y) under the pile anchor.
platform::Routine CoSpawnGridCard(GameBoardState& game, const DeckData& entry,
                                  platform::SceneObject* anchor, int x, int y, Card*& card) {
    card = Pool().Spawn<Card>("Card", anchor);
    if (!card) {
        co_return;
    }
    card->localPosition = {};
    card->localScale = Vector3::One();
    game.cardGrid[x][y] = card;
    card->x = x;
    card->y = y;
    card->currentCardData = VectorExtensionMethods::Clone(entry.currentCardData);
    card->originalCardData = VectorExtensionMethods::Clone(entry.originalCardData);
    card->hexCardData =
        entry.hexCardData
            ? std::optional<CardData>(VectorExtensionMethods::Clone(*entry.hexCardData))
            : std::nullopt;
    card->cardID = entry.cardID;
    card->originalCardData->cardID = entry.cardID;
    co_await card->CoSetup(*card->currentCardData, false, false);
    card->name =
        std::string(platform::EnumName(card->cardName)) + " / " + std::to_string(entry.cardID);
    card->cardUI->ToggleCardSide(false);
    card->cardUI->ResetSelection();
}

// The three stages of a deal flight; the card stays face down.
platform::Routine CoDealFlight(Card* card, Vector3 dealPosition, int sortingOrder) {
    card->cardUI->ToggleCardSide(false);
    card->cardUI->cardShadow->localPosition = {30, -30, 0};
    card->cardUI->MoveToLayer(sortingOrder);
    card->localRotation = static_cast<float>(platform::CosmeticRandom::Range(-45, 45));
    Tween::Scale(card, 1.05f, 0.3f).SetEase(Ease::OutSine);
    Tween::Move(card, {dealPosition.x, dealPosition.y + 70, 0}, 0.8f).SetEase(Ease::OutQuart);
    Tween::LocalRotate(card, static_cast<float>(platform::CosmeticRandom::Range(-3, 3)), 0.5f)
        .SetEase(Ease::OutSine);
    AudioManager::Play(SoundEvent::CardMoves);
    co_await platform::WaitForSeconds{0.55f};

    Tween::LocalMove(card->cardUI->cardShadow, {3, -5, 0}, 0.3f);
    Tween::Move(card, {dealPosition.x, dealPosition.y - 10, 0}, 0.3f).SetEase(Ease::InSine);
    Tween::Scale(card, 0.98f, 0.3f).SetEase(Ease::InSine);
    AudioManager::Play(SoundEvent::CardDeselect);
    co_await platform::WaitForSeconds{0.3f};

    Tween::Scale(card, 1, 0.2f).SetEase(Ease::OutBack);
    Tween::Move(card, {dealPosition.x, dealPosition.y, 0}, 0.2f).SetEase(Ease::OutBack);
    co_await platform::WaitForSeconds{0.2f};
}

}  // namespace

platform::Routine BoardController::CoShowAndFileEntry(DeckData entry,
                                                      Card* cardThatSpawnedThisMonster,
                                                      bool isCycleAnimation,
                                                      bool canAddToDrawPile) {
    GameBoardState* game = GameBoardState::Instance();
    if (cardThatSpawnedThisMonster) {
        cardThatSpawnedThisMonster->cardIDsOfSpawnedCards.push_back(entry.cardID);
    }
    if (isCycleAnimation) {
        co_await CoDisplayCycleAnimation(entry.originalCardData);
    } else {
        co_await CoDisplayNewCards(entry.originalCardData, canAddToDrawPile,
                                   cardThatSpawnedThisMonster);
    }
    ListFor(*game, canAddToDrawPile).push_back(std::move(entry));
    UpdateUI(*game);
}

platform::Routine BoardController::CoRevealAndFile(Card* card, bool canAddToDrawPile) {
    co_await card->cardUI->CoToggleCardSide(true, 0.2f);
    co_await platform::WaitForSeconds{0.8f};
    if (canAddToDrawPile) {
        co_await CoMoveCardToDrawPile(card, true);
    } else {
        co_await CoMoveCardToDiscardPile(card, true);
    }
}

platform::Routine BoardController::CoAddNewCardWithName(CardName cardName,
                                                        Card* cardThatSpawnedThisMonster,
                                                        bool isCycleAnimation,
                                                        bool canAddToDrawPile) {
    DeckData entry;
    entry.cardID = id++;
    std::optional<CardData> card = LookUp(cardName);
    if (!card) {
        co_return;
    }
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (NameContains(cardName, "OgreRoyalGuard") && deckController && progress &&
        progress->currentTaverns->currentTavernLevel > 5 &&
        progress->currentGameMode == GameBoardState::GameMode::endless) {
        deckController->IncreaseMonsterCardDifficulty(*card, false);
    }
    card->cardID = entry.cardID;
    ApplyAllyGem(*card);
    entry.currentCardData = *card;
    entry.originalCardData = *card;
    co_await CoShowAndFileEntry(std::move(entry), cardThatSpawnedThisMonster, isCycleAnimation,
                                canAddToDrawPile);
}

platform::Routine BoardController::CoAddNewCardWithName(CardName cardName, bool canAddToDrawPile) {
    GameBoardState* game = GameBoardState::Instance();
    DeckData entry;
    entry.cardID = id++;
    if (std::optional<CardData> card = LookUp(cardName)) {
        card->cardID = entry.cardID;
        entry.currentCardData = *card;
        entry.originalCardData = *card;
        ListFor(*game, canAddToDrawPile).push_back(std::move(entry));
        UpdateUI(*game);
    }
    co_await platform::NextFrame{};
}

platform::Routine BoardController::CoAddNewCardWithDeckData(DeckData& deckData,
                                                            Card* cardThatSpawnedThisMonster,
                                                            bool isCycleAnimation,
                                                            bool canAddToDrawPile) {
    deckData.cardID = id++;
    deckData.currentCardData = VectorExtensionMethods::Clone(deckData.originalCardData);
    deckData.currentCardData.cardID = deckData.cardID;
    deckData.originalCardData = VectorExtensionMethods::Clone(deckData.originalCardData);
    // The caller's object may not outlive the first wait: work on a copy from here on.
    DeckData entry = deckData;
    co_await CoShowAndFileEntry(std::move(entry), cardThatSpawnedThisMonster, isCycleAnimation,
                                canAddToDrawPile);
}

platform::Routine BoardController::CoDisplayNewCards(CardData newCard, bool canAddToDrawPile,
                                                     Card* cardThatSpawnedThisCard) {
    GameBoardState* game = GameBoardState::Instance();
    Card* card = nullptr;
    co_await CoSpawnShownCard(*game, newCard, card);
    if (!card) {
        co_return;
    }

    if (game->layerManager) {
        game->layerManager->ResetSortingOrder();
    }
    card->currentCardData = newCard;
    card->cardUI->ToggleCardSide(false);
    card->cardUI->ResetSelection();
    card->cardUI->MoveToLayer(NextHighestSortingOrder(*game));
    Vector3 target = CellPosition(*game, 1, 1);
    if (cardThatSpawnedThisCard) {
        target = cardThatSpawnedThisCard->position();
        card->SetPosition(target);
    } else {
        const Vector3 at = card->position();
        card->SetPosition({at.x, 2500, at.z});
    }
    co_await card->cardUI->CoToggleSelection(true, 0.2f, false);

    co_await CoRiseTowards(card, target);
    if (NameContains(newCard.cardName, "BoneGolem")) {
        AudioManager::Play(SoundEvent::MothFly);
        AudioManager::Play(SoundEvent::BoneGolem);
        PlayMothParticle(*game, *card);
    }
    co_await CoRevealAndFile(card, canAddToDrawPile);
}

platform::Routine BoardController::CoShowRemovedCard() {
    GameBoardState* game = GameBoardState::Instance();
    const std::optional<CardData> removed = LookUp(cardThatGotRemovedFromTavernTrait);
    if (!removed) {
        co_return;
    }
    Card* card = nullptr;
    co_await CoSpawnShownCard(*game, *removed, card);
    if (!card) {
        co_return;
    }

    card->currentCardData = *removed;
    card->cardUI->ToggleCardSide(false);
    card->cardUI->ResetSelection();
    card->cardUI->MoveToLayer(NextHighestSortingOrder(*game));
    const Vector3 target = CellPosition(*game, 1, 1);
    const Vector3 at = card->position();
    card->SetPosition({at.x, 2500, at.z});
    co_await card->cardUI->CoToggleSelection(true, 0.2f, false);

    co_await CoRiseTowards(card, target);
    co_await card->cardUI->CoToggleCardSide(true, 0.2f);
    co_await platform::WaitForSeconds{0.8f};
    const platform::ObjectRef<Card> shown(card);
    co_await card->cardUI->CoRemoveCard(0, false, true);
    // The dissolve returns the card to the pool; make sure it does not stay on screen.
    if (shown && Pool().IsSpawned(card)) {
        Pool().Despawn(card);
    }
}

platform::Routine BoardController::CoDrawCardFromPile(DeckData deckData, std::string pile) {
    GameBoardState* game = GameBoardState::Instance();
    int cellX = -1;
    int cellY = -1;
    for (int x = 0; x < 3 && cellX < 0; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (!game->cardGrid[x][y]) {
                cellX = x;
                cellY = y;
                break;
            }
        }
    }
    if (cellX < 0) {
        co_await platform::NextFrame{};
        co_return;
    }

    const bool fromDrawPile = pile == kDrawPile;
    Card* card = nullptr;
    co_await CoSpawnGridCard(*game, deckData,
                             fromDrawPile ? game->DrawPileAnchor : game->DiscardPileAnchor, cellX,
                             cellY, card);
    if (!card) {
        co_return;
    }
    card->cardUI->MoveToLayer(NextHighestSortingOrder(*game));
    game->cards.push_back(card);
    UpdateUI(*game);

    std::vector<Card*>& backs = fromDrawPile ? drawPileCards : discardPileCards;
    if (!backs.empty()) {
        Pool().Despawn(backs.back());
        backs.pop_back();
    }

    card->SetParent(game->CardAnchor, true);
    co_await CoDealAnimation(card, CellPosition(*game, cellX, cellY));
    co_await platform::WaitForSeconds{0.3f};
    co_await card->cardUI->CoToggleCardSide(true, 0.2f);

    auto isEntry = [&deckData](const DeckData& entry) { return entry.cardID == deckData.cardID; };
    if (fromDrawPile) {
        const auto found = std::find_if(game->deck.begin(), game->deck.end(), isEntry);
        if (found != game->deck.end()) {
            game->deck.erase(found);
        }
    } else {
        const bool hasOnDraw = card->cardAbilities &&
                               std::any_of(card->cardAbilities->begin(), card->cardAbilities->end(),
                                           [](const CardAbility& ability) {
                                               return ability.abilityTrigger == Trigger::OnDraw;
                                           });
        if (hasOnDraw && card->cardAbilityController) {
            co_await card->cardAbilityController->CoTriggerAbility(Trigger::OnDraw, nullptr, true,
                                                                   nullptr, 0);
        }
        const auto found = std::find_if(game->discard.begin(), game->discard.end(), isEntry);
        if (found != game->discard.end()) {
            game->discard.erase(found);
        }
    }
    co_await platform::NextFrame{};
}

platform::Routine BoardController::CoSummonCardFromPlayer(CardName cardsToSummon,
                                                          Vector3 cardDisplayPosition,
                                                          bool canAddToDrawPile) {
    GameBoardState* game = GameBoardState::Instance();
    DeckData entry;
    entry.cardID = id++;
    std::optional<CardData> data = LookUp(cardsToSummon);
    if (!data) {
        co_return;
    }
    data->cardID = entry.cardID;
    ApplyAllyGem(*data);
    entry.currentCardData = *data;
    entry.originalCardData = *data;

    Card* card = nullptr;
    co_await CoSpawnShownCard(*game, entry.originalCardData, card);
    if (!card) {
        // Without a card to show, the summoned card still joins its list.
        ListFor(*game, canAddToDrawPile).push_back(std::move(entry));
        UpdateUI(*game);
        co_return;
    }
    card->currentCardData = entry.originalCardData;
    card->cardUI->ToggleCardSide(false);
    card->cardUI->ResetSelection();
    card->cardUI->MoveToLayer(NextHighestSortingOrder(*game));
    if (game->PlayerPortraitAnchor) {
        card->SetPosition(game->PlayerPortraitAnchor->position());
    }
    co_await card->cardUI->CoToggleSelection(true, 0.2f, false);

    co_await CoRiseTowards(card, cardDisplayPosition);
    if (NameContains(cardsToSummon, "Summon")) {
        AudioManager::Play(SoundEvent::MothFly);
        PlayMothParticle(*game, *card);
    }
    co_await CoRevealAndFile(card, canAddToDrawPile);
    ListFor(*game, canAddToDrawPile).push_back(std::move(entry));
    UpdateUI(*game);
}

int BoardController::CountEmptySlots() const {
    const GameBoardState* game = GameBoardState::Instance();
    int empty = 0;
    for (const auto& column : game->cardGrid) {
        empty += static_cast<int>(std::count(column.begin(), column.end(), nullptr));
    }
    return empty;
}

platform::Routine BoardController::CoDealAnimation(Card* card, Vector3 dealPosition) {
    GameBoardState* game = GameBoardState::Instance();
    co_await CoDealFlight(card, dealPosition, NextHighestSortingOrder(*game) + 25);
    card->localPosition.z = 0;
}

platform::Routine BoardController::CoDealFromDiscardAnimation(Card* card, Vector3 dealPosition) {
    GameBoardState* game = GameBoardState::Instance();
    card->SetParent(game->DiscardPileAnchor);
    card->localPosition = {};
    co_await CoDealFlight(card, dealPosition, NextHighestSortingOrder(*game));
    card->SetParent(game->CardAnchor, true);
    card->localPosition.z = 0;
}

platform::Routine BoardController::CoDealNewCardToEmptySlot() {
    GameBoardState* game = GameBoardState::Instance();
    if (!deckController) {
        platform::Log::Error("no new monster dealt: the board has no deck generator");
        co_return;
    }
    if (deckController->neutralMonsterPool.empty()) {
        co_await deckController->CoCreatNeutralMonsterPool();
    }
    if (deckController->neutralMonsterPool.empty()) {
        platform::Log::Warning("no new monster dealt: the neutral monster pool stays empty");
        co_return;
    }
    const DeckData taken = deckController->neutralMonsterPool.front();
    deckController->neutralMonsterPool.erase(deckController->neutralMonsterPool.begin());
    std::optional<DeckData> entry = DeckData{};
    entry->originalCardData = taken.originalCardData;
    entry->currentCardData = VectorExtensionMethods::Clone(taken.originalCardData);
    entry->cardID = id++;

    // Bottom row first, right to left within a row.
    for (int y = 2; y >= 0; --y) {
        for (int x = 2; x >= 0; --x) {
            if (game->cardGrid[x][y] || !entry) {
                continue;
            }
            Card* card = nullptr;
            co_await CoSpawnGridCard(*game, *entry, game->DrawPileAnchor, x, y, card);
            if (!card) {
                co_return;
            }
            game->cards.push_back(card);
            drawnCards.push_back(card);
            UpdateUI(*game);
            card->SetParent(game->CardAnchor, true);
            co_await CoDealAnimation(card, CellPosition(*game, x, y));
            entry.reset();
        }
    }
}

platform::Routine BoardController::CoMoveCard(int x, int y, int yOffset) {
    GameBoardState* game = GameBoardState::Instance();
    Card* card = game->cardGrid[x][y];
    if (!card) {
        co_return;
    }
    Tween::Move(card, CellPosition(*game, x, y + yOffset), 0.3f).SetEase(Ease::InSine);
    game->cardGrid[x][y + yOffset] = card;
    card->y = y + yOffset;
    game->cardGrid[x][y] = nullptr;
    co_await platform::WaitForSeconds{0.2f};
}

platform::Routine BoardController::CoMoveCardsDown() {
    GameBoardState* game = GameBoardState::Instance();
    for (int y = 2; y >= 0; --y) {
        for (int x = 2; x >= 0; --x) {
            if (!game->cardGrid[x][y]) {
                continue;
            }
            if (y == 1 && !game->cardGrid[x][2]) {
                co_await CoMoveCard(x, 1, 1);
            } else if (y == 0 && !game->cardGrid[x][1] && !game->cardGrid[x][2]) {
                co_await CoMoveCard(x, 0, 2);
            } else if (y == 0 && !game->cardGrid[x][1]) {
                co_await CoMoveCard(x, 0, 1);
            }
        }
    }
}
