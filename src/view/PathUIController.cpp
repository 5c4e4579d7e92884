#include "view/PathUIController.h"

#include <algorithm>
#include <cmath>

#include "board/Card.h"
#include "platform/Renderer.h"
#include "platform/Tween.h"
#include "run/GameController.h"

namespace {
constexpr float kGrowSeconds = 0.35f;
constexpr float kLineWidth = 10;
constexpr float kHeadLength = 40;
constexpr platform::Color kArrowColor{1.0f, 0.86f, 0.45f, 0.9f};
}  // namespace

void PathUIController::CreatePath(Card* secondCard) {
    GameController* game = GameController::Instance();
    pathCards.clear();
    if (game && !game->selectedCards.empty()) {
        pathCards.push_back(game->selectedCards.front());
    }
    pathCards.push_back(secondCard);
    pathCreated = true;
    growth = 0;
    platform::Tween::Value(
        0.0f, 1.0f, kGrowSeconds, [this](float value) { growth = value; }, this)
        .SetEase(platform::Ease::OutExpo);
}

platform::Routine PathUIController::CoAddCardToPath(Card* nextCard) {
    if (!pathCreated) {
        CreatePath(nextCard);
        co_return;
    }
    pathCards.push_back(nextCard);
    co_return;
}

platform::Routine PathUIController::CoRemoveCardFromPath(Card* removedCard) {
    const auto at =
        std::find(pathCards.begin(), pathCards.end(), platform::ObjectRef<Card>(removedCard));
    pathCards.erase(at, pathCards.end());
    // A single card is no path: the arrow goes with its second card.
    if (pathCards.size() < 2) {
        ResetPath();
    }
    co_return;
}

void PathUIController::ResetPath() {
    if (!pathCreated) {
        return;
    }
    platform::Tween::Kill(this);
    pathCards.clear();
    growth = 0;
    pathCreated = false;
}

std::vector<platform::Vector3> PathUIController::PathPoints() const {
    std::vector<platform::Vector3> points;
    for (const platform::ObjectRef<Card>& card : pathCards) {
        if (card) {
            points.push_back(card->position());
        }
    }
    return points;
}

void PathUIController::Render(platform::Renderer& renderer) const {
    const std::vector<platform::Vector3> points = PathPoints();
    if (!pathCreated || points.size() < 2) {
        return;
    }
    // The arrow grows along its whole length: growth is the share of the segments drawn.
    const float drawnSegments = growth * static_cast<float>(points.size() - 1);
    platform::Vector2 tip = points.front().xy();
    platform::Vector2 direction;
    for (std::size_t n = 1; n < points.size(); ++n) {
        const float share = std::clamp(drawnSegments - static_cast<float>(n - 1), 0.0f, 1.0f);
        if (share <= 0) {
            break;
        }
        const platform::Vector2 from = points[n - 1].xy();
        const platform::Vector2 to = from + (points[n].xy() - from) * share;
        renderer.DrawLine(from, to, kArrowColor, kLineWidth);
        direction = points[n].xy() - from;
        tip = to;
    }
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length <= 0) {
        return;
    }
    const platform::Vector2 back = direction * (-kHeadLength / length);
    const platform::Vector2 side{-back.y * 0.5f, back.x * 0.5f};
    renderer.DrawLine(tip, tip + back + side, kArrowColor, kLineWidth);
    renderer.DrawLine(tip, tip + back - side, kArrowColor, kLineWidth);
}
