/*
 * Keeps one line whose points follow the selected cards, and animates it by tweening single
 * points. Card places come from the board's slots in world units and are turned into canvas units
 * before they are stored. CreatePath must come first: adding and removing cards do nothing until
 * pathCreated and path are set, and ResetPath clears both together. Tweens outlive the calls that
 * start them, so their callbacks check that their line is still the current one before they touch
 * it.
 */
#include "view/PathUIController.h"

#include <algorithm>
#include <utility>

#include "board/Card.h"
#include "board/CardSlotController.h"
#include "data/AssetPaths.h"
#include "platform/Log.h"
#include "run/GameBoardState.h"

namespace {

std::string PathArt(const char* file) {
    return (ArtDirectory() / "Path" / file).string();
}

}  // namespace

PathUIController::PathUIController()
    : platform::SceneObject("PathUIController"),
      lineTex(PathArt("pathLine.png")),
      frontTex(PathArt("pathTail.png")),
      backTex(PathArt("pathHead.png")) {}

void PathUIController::Awake() {
    canvas = CreateChild<platform::VectorCanvas>();
    canvas->sortingOrder = kCreatedCanvasOrder;
    // Both ends inside the line; the head at the end is wider than the line, the tail as wide.
    platform::EndCaps::Set(std::string(kEndCapName), {.frontOffset = -1,
                                                      .backOffset = -1,
                                                      .frontScale = 1,
                                                      .backScale = 1.6f,
                                                      .lineTexture = lineTex,
                                                      .backTexture = backTex,
                                                      .frontTexture = frontTex});
}

// Goes by the card's cell rather than by where the card is drawn, so a card that is moving or
// already lifted does not shift the path. The first slot with the same x and y wins; a null card
// gives a default point.
platform::Vector2 PathUIController::GetPathPointFromCard(const Card* card) const {
    if (!card) {
        return {};
    }
    if (const GameBoardState* game = GameBoardState::Instance()) {
        for (const CardSlotController* slot : game->cardSlots) {
            if (slot && slot->x == card->x && slot->y == card->y) {
                return slot->position().xy() + platform::Vector2{0, kLift};
            }
        }
    }
    return card->position().xy() + platform::Vector2{0, kLift};
}

std::shared_ptr<platform::VectorLine> PathUIController::MakeLine(
    std::vector<platform::Vector2> points, float width, bool smoothWidth) {
    auto line = std::make_shared<platform::VectorLine>(std::string(kLineName), std::move(points),
                                                       width, platform::LineType::Continuous,
                                                       platform::Joins::Weld);
    line->smoothColor = true;
    line->smoothWidth = smoothWidth;
    line->color = kPathColor;
    line->endCap = std::string(kEndCapName);
    // Before Awake has run there is no canvas: the line is still made and returned, but it is on
    // no canvas.
    if (canvas) {
        canvas->Add(line);
        canvas->sortingOrder = kCreatedCanvasOrder;
    }
    return line;
}

platform::TweenHandle PathUIController::TweenPoint(
    const std::shared_ptr<platform::VectorLine>& line, std::size_t index, platform::Vector2 from,
    platform::Vector2 to, float seconds, platform::Ease ease) {
    // The tween holds the line weakly: once the path is removed or rebuilt the line is gone
    // (or no longer ours), and the tween's remaining updates do nothing. It moves the point it
    // started on, so a card added meanwhile grows its own segment and every point still ends
    // on its card.
    std::weak_ptr<platform::VectorLine> held = line;
    return platform::Tween::Value(
               platform::Vector3{from.x, from.y, 0}, platform::Vector3{to.x, to.y, 0}, seconds,
               [this, held, index](platform::Vector3 value) {
                   const std::shared_ptr<platform::VectorLine> target = held.lock();
                   // The index is checked on each update because the line may have lost points
                   // since the tween began.
                   if (!target || target != path || index >= target->points.size()) {
                       return;
                   }
                   target->points[index] = value.xy();
                   target->Draw();
               },
               this)
        .SetEase(ease);
}

void PathUIController::CreatePath(Card* secondCard) {
    GameBoardState* game = GameBoardState::Instance();
    if (!game || game->selectedCards.empty() || !secondCard) {
        platform::Log::Warning("The selection path needs a first selected card and a second one");
        return;
    }
    const platform::Vector2 start = ToCanvas(GetPathPointFromCard(game->selectedCards.front()));
    const platform::Vector2 end = ToCanvas(GetPathPointFromCard(secondCard));
    // Takes any earlier line off the canvas before path is overwritten; afterwards there would be
    // no pointer left to remove it by.
    ResetPath();
    path = MakeLine({start, end}, kLineWidth, false);
    // Not drawn yet: the first tween update draws it, so the arrow grows out of the first card.
    TweenPoint(path, 1, start, end, kGrowSeconds, platform::Ease::OutExpo);
    pathCreated = true;
}

// Adds a point on top of the present end and moves it to the card. A path of two points gets a
// third at index 2, and that index is what the tween moves; a tween still growing index 1 carries
// on undisturbed. The routine itself ends after a frame and does not wait for the growth.
platform::Routine PathUIController::CoAddCardToPath(Card* nextCard) {
    if (!pathCreated || !path || path->points.empty() || !nextCard) {
        co_return;
    }
    const std::shared_ptr<platform::VectorLine> line = path;
    const platform::Vector2 start = line->points.back();
    const platform::Vector2 end = ToCanvas(GetPathPointFromCard(nextCard));
    line->points.push_back(start);
    // Held weakly, so that the completion callback does not keep a removed line alive.
    const std::weak_ptr<platform::VectorLine> held = line;
    TweenPoint(line, line->points.size() - 1, start, end, kGrowSeconds, platform::Ease::OutExpo)
        .OnComplete([this, held] {
            if (const std::shared_ptr<platform::VectorLine> target = held.lock();
                target && target == path) {
                target->Draw();
            }
        });
    co_await platform::NextFrame{};
}

// Must run while the card is still in selectedCards, since its index there decides what happens; a
// card not found leaves the path as it is. As with adding, the routine lasts a frame and the
// shrinking goes on after it.
platform::Routine PathUIController::CoRemoveCardFromPath(Card* removedCard) {
    if (!pathCreated || !path) {
        co_return;
    }
    GameBoardState* game = GameBoardState::Instance();
    if (!game) {
        co_return;
    }
    const std::vector<Card*>& selected = game->selectedCards;
    const auto at = std::find(selected.begin(), selected.end(), removedCard);
    if (at == selected.end()) {
        platform::Log::Warning("A card left the path that was not selected");
        co_return;
    }
    const std::size_t index = static_cast<std::size_t>(at - selected.begin());
    // The last card's segment can shrink away, as no later point depends on it.
    if (index + 1 == selected.size()) {
        const std::shared_ptr<platform::VectorLine> line = path;
        // With fewer than two points there is no earlier point to shrink towards.
        if (line->points.size() < 2) {
            ResetPath();
        } else {
            const std::size_t last = line->points.size() - 1;
            const platform::Vector2 from = line->points[last];
            const platform::Vector2 to = line->points[last - 1];
            const std::weak_ptr<platform::VectorLine> held = line;
            TweenPoint(line, last, from, to, kShrinkSeconds, platform::Ease::InSine)
                .OnComplete([this, held, last] {
                    const std::shared_ptr<platform::VectorLine> target = held.lock();
                    // A card added since grows its segment from this point: the point stays
                    // (a segment of no length draws nothing) so that growth keeps its place.
                    if (!target || target != path || last + 1 != target->points.size()) {
                        return;
                    }
                    // The end now lies on the point before it: one of the pair goes.
                    target->points.pop_back();
                    // A path of two cards comes down to a single point here, which is no line any
                    // more, so the whole path goes and CreatePath can start afresh.
                    if (target->points.size() <= 1) {
                        ResetPath();
                    } else {
                        target->Draw();
                    }
                });
        }
    } else {
        // An inner card left: the path keeps only the cards selected before it, at once.
        std::vector<platform::Vector2> points;
        // Cards after the removed one are dropped as well: with A, B, C and D selected, removing C
        // keeps A and B. Removing B would leave A alone, and then no line is made.
        for (std::size_t n = 0; n < index; ++n) {
            points.push_back(ToCanvas(GetPathPointFromCard(selected[n])));
        }
        ResetPath();
        if (points.size() >= 2) {
            path = MakeLine(std::move(points), kLineWidth, false);
            // No tween follows to draw this line, so it is drawn here.
            path->Draw();
            pathCreated = true;
        }
    }
    co_await platform::NextFrame{};
}

// Does nothing without a path, so a new line keeps its creation order until the next call. With
// two selected cards LayerManager passes 85, and the canvas goes to 105.
void PathUIController::UpdatePathOrder(int layer) {
    if (pathCreated && canvas) {
        canvas->sortingOrder = layer + 20;
    }
}

void PathUIController::ResetPath() {
    if (!pathCreated) {
        return;
    }
    if (canvas) {
        // Has to come before the reset below, because the canvas finds the line by its pointer.
        // Running tweens need no cancelling: their callbacks see that path has changed and return.
        canvas->Remove(path.get());
    }
    path.reset();
    pathCreated = false;
}

platform::Color PathUIController::GetColorForColorType(std::string_view) const {
    // The name passed in is ignored, so all colour types share one colour.
    return kPathColor;
}

void PathUIController::CreatePathHighlight(std::string_view) {
    GameBoardState* game = GameBoardState::Instance();
    std::vector<platform::Vector2> points;
    if (game) {
        for (const Card* card : game->selectedCards) {
            points.push_back(ToCanvas(GetPathPointFromCard(card)));
        }
    }
    ResetPath();
    // Set after ResetPath, which would clear it again.
    pathCreated = true;
    path = MakeLine(std::move(points), kHighlightWidth, false);
    path->Draw();
}

// Adjusts the end by one point, without a tween. When adding, the new card must already be the
// last in selectedCards, since its place is read from there; when removing, the last point is
// dropped whatever the selection holds.
void PathUIController::UpdatePathHighlight(std::string_view pathColor, bool pathSectionAdded) {
    if (!pathCreated || !path) {
        return;
    }
    GameBoardState* game = GameBoardState::Instance();
    if (pathSectionAdded) {
        if (game && !game->selectedCards.empty()) {
            path->points.push_back(ToCanvas(GetPathPointFromCard(game->selectedCards.back())));
        }
    } else if (path->points.size() > 1) {
        path->points.pop_back();
        if (path->points.size() == 1) {
            // Returns straight after, because path is null from here on.
            ResetPath();
            return;
        }
    }
    path->color = GetColorForColorType(pathColor);
    path->Draw();
    if (canvas) {
        canvas->sortingOrder = kCreatedCanvasOrder;
    }
}

std::vector<platform::Vector2> PathUIController::PathPoints() const {
    std::vector<platform::Vector2> points;
    if (path) {
        for (const platform::Vector2& point : path->points) {
            points.push_back(ToWorld(point));
        }
    }
    return points;
}

// Differs from PathPoints when points have changed since the last Draw, as just after
// CoAddCardToPath has added its point.
std::vector<platform::Vector2> PathUIController::DrawnPathPoints() const {
    std::vector<platform::Vector2> points;
    if (path) {
        for (const platform::Vector2& point : path->DrawnPoints()) {
            points.push_back(ToWorld(point));
        }
    }
    return points;
}

// Without a canvas both conversions hand the point back unchanged, so they still undo each other.
platform::Vector2 PathUIController::ToCanvas(platform::Vector2 world) const {
    return canvas ? canvas->InverseTransformPoint({world.x, world.y, 0}).xy() : world;
}

platform::Vector2 PathUIController::ToWorld(platform::Vector2 local) const {
    return canvas ? canvas->TransformPoint({local.x, local.y, 0}).xy() : local;
}
