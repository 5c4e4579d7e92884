/*
 * Builds and runs a menu that offers up to three tavern charms above a scrollable strip of the
 * run's held charms and deck cards. Setup reads the held charms, draws the offers one by one into
 * draftedCharms, fills the strip, then starts the deck display and the opening as two separate
 * routines. A press on an offer goes through SelectCardWithIndex to the routine that stores and
 * saves the charm, and then on to Close, which the close button calls directly. isClosing keeps
 * those two ways out from both running, while isDone tells the outside that the draft is over.
 */
#include "progression/TavernCharmMenuController.h"

#include <algorithm>
#include <set>

#include "board/Card.h"
#include "data/IntRange.h"
#include "data/PersistentDataManager.h"
#include "data/PlayerDeck.h"
#include "data/RandomRange.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/EngineRandom.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "progression/Charm.h"
#include "run/GameBoardState.h"
#include "shell/LocManager.h"
#include "view/CardUI.h"
#include "view/UIUtility.h"

namespace {

// Sorting orders build up from here: shadow 299, panel 300, texts 301, scroll view 302, close
// button 303, charms and cards 305, offer buttons 309. Moving one of them means checking its
// neighbours.
constexpr int kLayer = 300;
constexpr int kItemLayer = 305;
constexpr float kSlotSpacing = 165;
// The list below the offers: the held charms over the deck's cards, scrolled sideways.
constexpr float kListWidth = 500;
constexpr float kCharmSpacing = 90;
constexpr float kCharmScale = 0.5f;
constexpr float kCardSpacing = 58;
constexpr float kCardScale = 0.3f;

// Compares the type alone, so a charm of the same type but another tier counts as a match and is
// kept out of the draft.
bool HasType(const std::vector<TavernCharm>& list, TavernCharm::TavernCharmType type) {
    return std::any_of(list.begin(), list.end(),
                       [&](const TavernCharm& charm) { return charm.tavernCharmType == type; });
}

}  // namespace

TavernCharmMenuController::TavernCharmMenuController() : platform::SceneObject("TavernCharmMenu") {
    shadow = CreateChild<platform::Sprite>("shadow");
    shadow->size = {4000, 4000};
    shadow->SetColor({0, 0, 0, 0});
    // As a raycast target much larger than the 530 by 900 panel, the shadow takes the presses that
    // land beside the menu.
    shadow->raycastTarget = true;
    bg = CreateChild<platform::Sprite>("bg");
    bg->size = {530, 900};
    bg->SetColor({0.16f, 0.10f, 0.07f, 0.96f});
    canvas = bg;
    headlineText = CreateChild<platform::Text>("headlineText");
    headlineText->fontSize = 30;
    headlineText->bold = true;
    headlineText->localPosition = {0, 400, 0};
    emptyText = CreateChild<platform::Text>("emptyText");
    emptyText->fontSize = 22;
    emptyText->wrapWidth = 460;
    emptyText->localPosition = {0, 220, 0};
    emptyText->SetActive(false);
    for (int i = 0; i < slotCount; ++i) {
        auto* slot = CreateChild<platform::SceneObject>("slot");
        // The slots lie around the centre: i = 0, 1, 2 gives x = -165, 0, 165.
        slot->localPosition = {kSlotSpacing * static_cast<float>(i - 1), 220, 0};
        slots.push_back(slot);
        // A press on the offer takes it.
        auto* take = slot->CreateChild<platform::Button>("offerButton");
        take->tag = buttonTag;
        take->SetSize({150, 200});
        take->SetCaption("", 10);
        // Fully transparent, so that the charm placed in the slot shows while the button takes the
        // press.
        take->SetColors({0, 0, 0, 0}, {0, 0, 0, 0});
        // The index is captured by value: each button keeps its own slot number after the loop has
        // moved on.
        take->onClick = [this, i] { SelectCardWithIndex(i); };
        offerButtons.push_back(take);
    }
    scrollUI = CreateChild<platform::ScrollView>("scrollUI");
    scrollUI->localPosition = {0, -130, 0};
    scrollUI->hitSize = {kListWidth, 420};
    scrollUI->clipsChildren = true;
    scrollUI->content = scrollUI->CreateChild<platform::SceneObject>("content");
    // A way out, also when there is nothing to take.
    closeButton = CreateChild<platform::Button>("closeButton");
    closeButton->tag = buttonTag;
    closeButton->SetSize({220, 64});
    closeButton->SetCaption("", 26);
    closeButton->SetColors({0.48f, 0.23f, 0.18f, 1}, {1, 1, 1, 1});
    closeButton->localPosition = {0, -392, 0};
    // The guard stands here and not in Close, because CoSelectCardWithIndex calls Close with
    // isClosing already set.
    closeButton->onClick = [this] {
        if (!isClosing) {
            Close();
        }
    };
}

// Walks down one tier at a time until the pool holds a charm of that tier. With charms of tiers 2
// and 5 and a drawn 4 it goes 4, 3, 2 and returns 2; the 5 is not considered, since the walk does
// not climb above the drawn tier except from 1 to 2.
std::optional<int> TavernCharmMenuController::SettleTier(const std::vector<TavernCharm>& pool,
                                                         int drawnTier) {
    // Stepping down from tier 1 goes to tier 2 and back again: a tier seen twice ends the walk.
    std::set<int> seen;
    int tier = drawnTier;
    while (!std::any_of(pool.begin(), pool.end(),
                        [&](const TavernCharm& charm) { return charm.tier == tier; })) {
        // An insert that fails means the tier was tried before. An empty pool with a drawn 3 goes
        // 3, 2, 1, 2 and ends here; without this check it would swing between 1 and 2 forever.
        if (!seen.insert(tier).second) {
            return std::nullopt;
        }
        tier = tier <= 1 ? 2 : tier - 1;
    }
    return tier;
}

// The weights add up to 100, so they read as percentages: half of the draws give tier 1, one in
// twenty gives tier 5.
int TavernCharmMenuController::DrawTier() {
    return RandomRange::Range(GameBoardState::RandomSeedType::BountyRewardSeed,
                              {IntRange{1, 1, 50}, IntRange{2, 2, 20}, IntRange{3, 3, 15},
                               IntRange{4, 4, 10}, IntRange{5, 5, 5}});
}

// Filters the pool by type first and settles the tier on what remains, so a tier whose charms are
// all held or offered counts as empty. The tier comes from the run's seeded bounty stream, the
// charm within the tier from the engine's general generator.
std::optional<TavernCharm> TavernCharmMenuController::DrawOffer(
    const std::vector<TavernCharm>& pool, const std::vector<TavernCharm>& held,
    const std::vector<TavernCharm>& offered) {
    std::vector<TavernCharm> candidates;
    for (const TavernCharm& charm : pool) {
        if (!HasType(held, charm.tavernCharmType) && !HasType(offered, charm.tavernCharmType)) {
            candidates.push_back(charm);
        }
    }
    // Drawn before it is known whether a candidate exists, so each call makes its tier draw even
    // when it ends without an offer.
    const int drawn = DrawTier();
    const std::optional<int> tier = SettleTier(candidates, drawn);
    if (!tier) {
        platform::Log::Warning("no charm to offer (tier {} drawn, {} charms left)", drawn,
                               candidates.size());
        return std::nullopt;
    }
    std::erase_if(candidates, [&](const TavernCharm& charm) { return charm.tier != *tier; });
    // The range cannot be empty: SettleTier returns a tier only when at least one candidate has
    // it, and the erase above keeps that candidate.
    const int pick = platform::EngineRandom::Range(0, static_cast<int>(candidates.size()));
    return candidates[static_cast<std::size_t>(pick)];
}

// Resets the state flags, draws the offers and lays out the strip before the opening starts. The
// strip's scroll range is worked out from the deck's size, as the cards themselves are created
// later by CoShowDeck.
void TavernCharmMenuController::Setup() {
    isDone = false;
    isClosing = false;
    GameBoardState* game = GameBoardState::Instance();
    if (game) {
        game->canTap = false;
        if (game->GameAnchor) {
            SetParent(game->GameAnchor);
        }
    }
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    // Set after the new parent and the position, so that the menu ends up at depth zero within its
    // parent.
    localPosition.z = 0;
    shadow->SetAlpha(0);
    shadow->sortingOrder = kLayer - 1;
    bg->sortingOrder = kLayer;
    headlineText->sortingOrder = kLayer + 1;
    emptyText->sortingOrder = kLayer + 1;
    scrollUI->sortingOrder = kLayer + 2;
    closeButton->SetOrder(kLayer + 3);
    headlineText->text = LocManager::GetText("tavernrewardmenu.headline");
    closeButton->label()->text = LocManager::GetText("button.close");

    const PersistentDataManager* progress = PersistentDataManager::Instance();
    // A copy of the held charms, empty when there is no progress or no current deck. The draft
    // then excludes nothing as held and the charm row stays empty.
    const std::vector<TavernCharm> held = progress && progress->currentPlayerDeck
                                              ? progress->currentPlayerDeck->tavernCharms
                                              : std::vector<TavernCharm>{};
    // Emptied first because this list is also the "offered" argument of DrawOffer: it grows with
    // each slot, which keeps two slots from showing the same type.
    draftedCharms.clear();
    for (platform::Button* take : offerButtons) {
        take->SetActive(false);
        take->SetOrder(kItemLayer + 4);
    }
    for (platform::SceneObject* slot : slots) {
        std::optional<TavernCharm> offer = DrawOffer(charmPool, held, draftedCharms);
        if (!offer) {
            // Nothing is left to offer for this slot, nor for the ones after it.
            break;
        }
        draftedCharms.push_back(*offer);
        auto* view = slot->CreateChild<Charm>();
        view->localPosition = {0, 0, 0};
        view->Setup(*offer);
        view->MoveToLayer(kItemLayer);
        charms.push_back(view);
        // The loop stops at the first slot without an offer, so offers fill the slots from the
        // left without gaps, and the offer's index, the slot's and the button's are the same
        // number. SelectCardWithIndex relies on this.
        offerButtons[draftedCharms.size() - 1]->SetActive(true);
    }
    emptyText->SetActive(draftedCharms.empty());
    if (draftedCharms.empty()) {
        emptyText->text = LocManager::GetText("charmmenu.empty");
        platform::Log::Message("the charm draft has no charm to offer");
    }
    float x = 0;
    for (const TavernCharm& charm : held) {
        auto* view = scrollUI->content->CreateChild<Charm>();
        view->localPosition = {x, 100, 6};
        view->localScale = {kCharmScale, kCharmScale, 1};
        view->Setup(charm);
        view->MoveToLayer(kItemLayer);
        charms.push_back(view);
        x += kCharmSpacing;
    }
    const std::size_t deckSize =
        progress && progress->currentPlayerDeck ? progress->currentPlayerDeck->cards.size() : 0;
    // The list starts at its first entry and scrolls as far as the end of its longer row.
    const float length =
        std::max(x - kCharmSpacing, static_cast<float>(deckSize) * kCardSpacing - kCardSpacing);
    // One card spacing in from the left edge: -250 + 58 = -192.
    const float first = -kListWidth / 2 + kCardSpacing;
    scrollUI->content->localPosition.x = first;
    scrollUI->maxX = first;
    // For a length of 1102 this is 250 - 58 - 1102 = -910, which puts the last card at 192, as far
    // from the right edge as the first was from the left. A list of 384 or less gives minX equal
    // to maxX and does not scroll.
    scrollUI->minX = std::min(first, kListWidth / 2 - kCardSpacing - length);
    StartRoutine(CoShowDeck(), "CoShowDeck");
    StartRoutine(UIUtility::CoToggleDisplay(this, true, false, true), "CoToggleDisplay");
    platform::Tween::Fade(shadow, 0.5f, 0.1f).SetEase(platform::Ease::OutSine);
}

platform::Routine TavernCharmMenuController::CoShowDeck() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->currentPlayerDeck) {
        co_return;
    }
    // Copied, because the loop below waits between cards and the deck may change in the meantime,
    // for instance when a charm is taken and saved.
    const std::vector<PlayerDeck::CardDataWithID> deck = progress->currentPlayerDeck->cards;
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    const platform::ObjectRef<TavernCharmMenuController> self(this);
    float x = 0;
    for (const PlayerDeck::CardDataWithID& entry : deck) {
        Card* card = pool.HasTemplate("Card") ? pool.Spawn<Card>("Card", scrollUI->content)
                                              : scrollUI->content->CreateChild<Card>();
        if (!card) {
            continue;
        }
        // Listed before the wait below, so that ReturnCards can hand back a card whose setup is
        // still running when the menu closes.
        cards.push_back(card);
        card->localPosition = {x, -90, 6};
        card->localScale = {kCardScale, kCardScale, 1};
        // Advances only for a card that was created, so a failed one leaves no gap in the row.
        x += kCardSpacing;
        const platform::ObjectRef<Card> cardRef(card);
        co_await card->CoSetup(entry.card, false, false);
        // The menu or the card may be gone after the wait; neither may be touched before this
        // check.
        if (!self || !cardRef) {
            co_return;
        }
        if (CardUI* view = card->cardUI) {
            view->UpdateUI();
            view->col.enabled = false;
            view->ResetSelection();
            view->ToggleCardSide(true);
            view->MoveToLayer(kItemLayer);
        }
    }
}

// Refuses an index without an offer and a press during closing. isClosing is set here, before the
// routine starts, so a quick second press cannot add a second charm.
void TavernCharmMenuController::SelectCardWithIndex(int index) {
    if (isClosing || index < 0 || static_cast<std::size_t>(index) >= draftedCharms.size()) {
        platform::Log::Warning("the charm draft has no offer {}", index);
        return;
    }
    isClosing = true;
    StartRoutine(CoSelectCardWithIndex(index), "CoSelectCardWithIndex");
}

platform::Routine TavernCharmMenuController::CoSelectCardWithIndex(int index) {
    if (PersistentDataManager* progress = PersistentDataManager::Instance();
        progress && progress->currentPlayerDeck) {
        // Stored and saved before the slide-out, so the pick does not depend on the animation
        // reaching its end.
        progress->currentPlayerDeck->tavernCharms.push_back(
            draftedCharms[static_cast<std::size_t>(index)]);
        progress->Save(true, false);
    }
    platform::Tween::LocalMove(this, {0, UIUtility::hiddenMenuHeight, 0}, 0.8f)
        .SetEase(platform::Ease::InBack);
    platform::Tween::Fade(shadow, 0, 0.1f).SetEase(platform::Ease::OutSine);
    // As long as the move above, so that Close starts once the menu has slid out.
    co_await platform::WaitForSeconds{0.8f};
    Close();
    co_await platform::NextFrame{};
}

void TavernCharmMenuController::ReturnCards() {
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    for (Card* card : cards) {
        // Cards made with CreateChild, for want of a pool template, are not the pool's to take
        // back; they remain children of the scroll content.
        if (pool.IsSpawned(card)) {
            pool.Despawn(card);
        }
    }
    // Without this, a second call would go through the same cards again after the pool may have
    // handed them to someone else.
    cards.clear();
}

void TavernCharmMenuController::Close() {
    ReturnCards();
    // Set before the closing display routine starts, so a waiting caller may go on while the menu
    // is still being put away.
    isDone = true;
    isClosing = true;
    platform::Tween::Fade(shadow, 0, 0.1f).SetEase(platform::Ease::OutSine);
    StartRoutine(UIUtility::CoToggleDisplay(this, false, true, true), "CoToggleDisplay");
}
