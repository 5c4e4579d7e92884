/*
 * Builds an open book with four card slots and turns its page when tapped. Start lays out the
 * cover, paper, slots, leaf and an invisible button, starts CoLoadCards to put one blank card in
 * each slot, and filters the card database into allCards. A tap runs NextPage, which starts
 * CoNextPage unless isTurning is set. That routine lifts the leaf above the cards, deals a random
 * record to each card, plays the turn, then puts cards and leaf back in their resting order. The
 * draw orders and isTurning are the state the steps share.
 */
#include "shell/BookAnimationController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "platform/Button.h"
#include "platform/CosmeticRandom.h"
#include "platform/Ease.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "shell/CardListExclusions.h"
#include "shell/MenuWidgets.h"
#include "view/CardUI.h"

namespace {

using Name = CardEnumerations::CardName;

// Draw orders from the bottom up: cover 2, paper 3, cards during a turn 4, resting leaf 5, cards
// on show 6, turning leaf 25. The leaf has to pass from below the cards to above them, so the two
// card values must stay on either side of kPageOrder.
constexpr int kCoverOrder = 2;
constexpr int kPaperOrder = 3;
constexpr int kPageOrder = 5;
constexpr int kTurningPageOrder = 25;
constexpr int kCardLayer = 6;
constexpr int kHiddenCardLayer = 4;
constexpr float kSlotPitchX = 170;
constexpr float kSlotPitchY = 220;

using Property = platform::Timeline::Property;
using Shape = platform::SlotData::Shape;

// PageFigure stores the turn under this key and CoNextPage plays it by the same key.
constexpr const char* kTurnAnimation = "animation";

// Each key is a time in seconds and a value. The target is a bone index for the scale properties
// and a slot index for alpha.
platform::Timeline Keys(Property property, int target, std::vector<platform::Timeline::Key> keys) {
    platform::Timeline line;
    line.property = property;
    line.target = target;
    line.keys = std::move(keys);
    return line;
}

// Picks the records whose set-up CoNextPage awaits before it goes on to the next slot; the set-up
// of other cards runs as a routine of the card itself.
bool WaitsForSetup(const CardData& record) {
    return record.cardGroup == CardEnumerations::CardGroup::Bonfire ||
           record.cardGroup == CardEnumerations::CardGroup::TreasureChest ||
           record.cardName == Name::Exit;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid. It
// holds the card library's exclusions plus RustyDagger, so a change to one list probably concerns
// the other.
const std::vector<CardEnumerations::CardName>& BookAnimationController::ExcludedCards() {
    static const std::vector<Name> excluded{Name::BonfireCursedBread,
                                            Name::BonfireCursedWater,
                                            Name::BonfireFlame,
                                            Name::BonfireMushroom,
                                            Name::BonfirePotatoe,
                                            Name::BonfireSparkingWater,
                                            Name::BonfireTee,
                                            Name::Frog,
                                            Name::Hex,
                                            Name::HiddenGoblinStash,
                                            Name::LockedFountain,
                                            Name::SmallVase,
                                            Name::TimeWarp,
                                            Name::TavernGhost,
                                            Name::CursedApple,
                                            Name::RustyDagger};
    return excluded;
}

std::vector<CardData> BookAnimationController::BookCards(
    const std::vector<CardData>& cardDatabase) {
    return card_lists::Without(cardDatabase, ExcludedCards());
}

// The lambda runs once, on the first call, and later calls hand out the same figure. The data is
// const because it is shared: a change made for one book would show in the others.
std::shared_ptr<const platform::SkeletonData> BookAnimationController::PageFigure() {
    static const auto figure = [] {
        auto data = std::make_shared<platform::SkeletonData>();
        data->name = "BookPage";
        // The leaf turns about the spine by its width: scaled from 1 through 0 (edge on, lifted
        // a little) to -1, which lays it on the left page.
        data->bones = {{"root", -1, {0, 0}, 0, {1, 1}}, {"leaf", 0, {0, 0}, 0, {1, 1}}};
        constexpr float w = pageWidth;
        constexpr float h = pageHeight;
        const platform::Color paper{0.93f, 0.88f, 0.76f, 1};
        const platform::Color paperBack{0.84f, 0.78f, 0.64f, 1};
        const platform::Color ink{0.45f, 0.36f, 0.26f, 1};
        // Each slot hangs on bone 1, the leaf, and the paper boxes are centred half a width to its
        // right. Their left edge therefore lies at x 0, the spine, and stays there while the
        // bone's scaleX changes.
        data->slots = {
            // Under the written side, which hides it at rest.
            {"back", 1, Shape::box, {w / 2, 0}, {w, h}, 0, paperBack},
            {"front", 1, Shape::box, {w / 2, 0}, {w, h}, 0, paper},
            // The fold by the spine and the ruled lines of the written side.
            {"fold", 1, Shape::box, {8, 0}, {16, h}, 0, {0.70f, 0.62f, 0.48f, 1}},
        };
        // Six lines from y 170 down to -140 in steps of 62, since h / 2 - 70 is 170. Each is 130
        // wide and centred at x 101, so it runs from 36 to 166 and keeps clear of the fold.
        for (int line = 0; line < 6; ++line) {
            const float y = h / 2 - 70 - static_cast<float>(line) * 62;
            data->slots.push_back({"line" + std::to_string(line),
                                   1,
                                   Shape::box,
                                   {w / 2 + 6, y},
                                   {w - 60, 5},
                                   0,
                                   ink});
        }
        // The alpha timelines address slots by index, so these lookups must come after the slots
        // are in place.
        const int front = data->FindSlot("front");
        const int back = data->FindSlot("back");
        constexpr float t = pageTurnSeconds;
        constexpr float half = t / 2;
        // The sides swap between 0.4 and 0.401 seconds, just as scaleX reaches 0 and the leaf is
        // edge on, so the change of paper is not seen. A longer flip would show both sides
        // blended.
        constexpr float flip = 0.001f;
        auto& turn = data->animations[kTurnAnimation];
        turn.name = kTurnAnimation;
        turn.duration = t;
        turn.timelines = {
            Keys(Property::scaleX, 1,
                 {{0, 1}, {t * 0.25f, 0.72f}, {half, 0}, {t * 0.75f, -0.72f}, {t, -1}}),
            Keys(Property::scaleY, 1, {{0, 1}, {half, 1.06f}, {t, 1}}),
            // The written side shows while the leaf faces right, its back once it has passed
            // the spine; the lines are on the written side.
            Keys(Property::alpha, back, {{0, 0}, {half, 0}, {half + flip, 1}, {t, 1}}),
        };
        // The count and the names must match the loop that made the slots, line0 to line5.
        for (int line = 0; line < 6; ++line) {
            turn.timelines.push_back(Keys(Property::alpha,
                                          data->FindSlot("line" + std::to_string(line)),
                                          {{0, 1}, {half, 1}, {half + flip, 0}, {t, 0}}));
        }
        turn.timelines.push_back(
            Keys(Property::alpha, front, {{0, 1}, {half, 1}, {half + flip, 0}, {t, 0}}));
        return std::shared_ptr<const platform::SkeletonData>(data);
    }();
    return figure;
}

// Nothing is removed here: an end time of 0 leaves each current entry already past its end, for
// the animation state to finish. A track may have no current entry, hence the test.
void BookAnimationController::ClearAnimation(platform::SkeletonAnimation& skeleton) {
    platform::AnimationState& state = skeleton.state();
    for (int track = 0; track < state.trackCount(); ++track) {
        if (platform::TrackEntry* entry = state.GetCurrent(track)) {
            entry->trackEnd = 0;
        }
    }
}

BookAnimationController::BookAnimationController() : platform::SceneObject("BookAnimation") {}

void BookAnimationController::Start() {
    // The cover, and the two pages on it the cards lie on.
    menu_widgets::MakeSprite(*this, "book", {}, {2 * pageWidth + 40, pageHeight + 40},
                             {0.45f, 0.30f, 0.18f, 1}, kCoverOrder);
    for (const float side : {-1.0f, 1.0f}) {
        menu_widgets::MakeSprite(*this, "paper", {side * pageWidth / 2, 0, 0},
                                 {pageWidth, pageHeight}, {0.93f, 0.88f, 0.76f, 1}, kPaperOrder);
    }
    menu_widgets::MakeSprite(*this, "spine", {}, {6, pageHeight}, {0.62f, 0.52f, 0.38f, 1},
                             kPaperOrder);
    // Slots supplied before Start are kept; the grid is made only when there are none.
    if (cardSlots.empty()) {
        for (int i = 0; i < slotCount; ++i) {
            auto* slot = CreateChild<platform::SceneObject>("cardSlot");
            // Columns come from i % 2 and rows from i / 2, centred on the spine: slot 0 lies at
            // (-85, 110), slot 1 at (85, 110), slot 2 at (-85, -110) and slot 3 at (85, -110).
            slot->localPosition = {(static_cast<float>(i % 2) - 0.5f) * kSlotPitchX,
                                   (0.5f - static_cast<float>(i / 2)) * kSlotPitchY, 0};
            cardSlots.push_back(slot);
        }
    }
    PageAnchor = CreateChild<platform::SceneObject>("PageAnchor");
    pageAnimation =
        PageAnchor->CreateChild<platform::SkeletonAnimation>("pageAnimation", PageFigure());
    // The leaf's origin is its hinge, so it must sit exactly on the anchor at the middle of the
    // book.
    pageAnimation->localPosition = {};
    pageAnimation->sortingOrder = kPageOrder;
    pageButton = CreateChild<platform::Button>("pageButton");
    pageButton->SetSize({2 * pageWidth + 40, pageHeight + 40});
    pageButton->SetCaption({}, 10);
    pageButton->SetColors({0, 0, 0, 0}, {0, 0, 0, 0});
    // One above the turning leaf, so the button stays on top of the book in both resting and
    // turning order.
    pageButton->SetOrder(kTurningPageOrder + 1);
    pageButton->onClick = [this] { NextPage(); };
    StartRoutine(CoLoadCards(), "CoLoadCards");
    // Without a database allCards stays empty; a tap then still turns the page, but no card is
    // dealt.
    if (const GameDataManager* database = GameDataManager::Instance()) {
        allCards = BookCards(database->cardDatabase);
    }
}

// The cards get no record here; that happens in CoNextPage, which uses the same Card objects again
// for each page.
platform::Routine BookAnimationController::CoLoadCards() {
    for (platform::SceneObject* slot : cardSlots) {
        Card* card = slot->CreateChild<Card>();
        card->localPosition = {};
        if (card->cardUI) {
            card->cardUI->MoveToLayer(kCardLayer);
        }
        currentDisplayedCards.push_back(card);
    }
    // A function needs a co_await or co_return to be a coroutine at all, so this wait cannot
    // simply be dropped.
    co_await platform::NextFrame{};
}

void BookAnimationController::NextPage() {
    if (!isTurning) {
        StartRoutine(CoNextPage(), "CoNextPage");
    }
}

platform::Routine BookAnimationController::CoNextPage() {
    isTurning = true;
    pageAnimation->sortingOrder = kTurningPageOrder;
    // The book or a card can be destroyed while this routine is suspended. The references are
    // tested after the waits, before a member is touched again.
    const platform::ObjectRef<BookAnimationController> self(this);
    for (Card* card : currentDisplayedCards) {
        // With no records there is no valid index to draw, so the dealing stops, but the turn
        // below still plays.
        if (allCards.empty() || !card) {
            break;
        }
        const platform::ObjectRef<Card> cardRef(card);
        if (card->cardUI) {
            card->cardUI->MoveToLayer(kHiddenCardLayer);
        }
        card->OnSpawned();
        // The size is passed as the upper bound and is not an index itself, so this counts on
        // Range leaving that bound out. The record is a reference into allCards, which must not be
        // changed while it is in use.
        const CardData& record = allCards[static_cast<std::size_t>(
            platform::CosmeticRandom::Range(0, static_cast<int>(allCards.size())))];
        if (WaitsForSetup(record)) {
            co_await card->CoSetup(record, false, false);
        } else {
            card->StartRoutine(card->CoSetup(record, false, false), "CoSetup");
        }
        if (!self || !cardRef) {
            co_return;
        }
        if (CardUI* view = card->cardUI) {
            view->UpdateUI();
            view->col.enabled = false;
            view->ResetSelection();
            view->ToggleCardSide(true);
        }
    }
    co_await platform::WaitForEndOfFrame{};
    if (!self) {
        co_return;
    }
    pageAnimation->state().timeScale = 1;
    const platform::TrackEntry* entry =
        pageAnimation->state().SetAnimation(0, kTurnAnimation, false);
    const platform::ObjectRef<platform::SkeletonAnimation> page(pageAnimation);
    // The order of the tests matters: the entry is read only once it is known to be still current
    // on track 0. If another animation takes the track, the wait ends instead of reading a
    // replaced entry.
    while (entry && page && page->state().GetCurrent(0) == entry && !entry->IsComplete()) {
        co_await platform::NextFrame{};
    }
    if (!self || !page) {
        co_return;
    }
    // No wait follows, so the rest runs in one go and no tap can start a new turn before the cards
    // and the leaf are back in their resting order.
    isTurning = false;
    for (Card* card : currentDisplayedCards) {
        if (card && card->cardUI) {
            card->cardUI->MoveToLayer(kCardLayer);
        }
    }
    pageAnimation->state().ClearTrack(0);
    pageAnimation->sortingOrder = kPageOrder;
    ++pagesTurned;
}
