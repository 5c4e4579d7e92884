#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"
#include "platform/VectorLine.h"

class Card;

// The selection path: a thick translucent red line with an arrow head through the selected
// cards in selection order, growing towards each new card and shrinking back from a deselected
// last one. It is drawn on a canvas of its own, whose sorting order keeps it above the cards.
class PathUIController : public platform::SceneObject {
public:
    PathUIController();

    void Awake() override;

    static constexpr std::string_view kLineName = "path";
    static constexpr std::string_view kEndCapName = "Arrow";
    static constexpr float kLineWidth = 50;
    static constexpr float kHighlightWidth = 40;
    // The canvas's order while a line is new, before the next re-layering moves it.
    static constexpr int kCreatedCanvasOrder = 250;
    // A selected card is lifted by this much; the path runs through the lifted cards.
    static constexpr float kLift = 50;
    static constexpr float kGrowSeconds = 0.35f;
    static constexpr float kShrinkSeconds = 0.2f;
    static constexpr platform::Color kPathColor{226 / 255.0f, 84 / 255.0f, 92 / 255.0f,
                                                155 / 255.0f};

    // The end cap's textures: the line body, the arrow head at the end, the tail at the start.
    std::string lineTex;
    std::string frontTex;
    std::string backTex;

    // The current line, or none.
    std::shared_ptr<platform::VectorLine> path;
    bool pathCreated = false;
    // The shared canvas the path is drawn on.
    platform::VectorCanvas* canvas = nullptr;

    // Starts the path from the first selected card to secondCard; its end grows out in 0.35 s.
    void CreatePath(Card* secondCard);
    // Extends the path from where its end is now to nextCard.
    platform::Routine CoAddCardToPath(Card* nextCard);
    // Shrinks the path back from a deselected last card, or rebuilds it through the cards
    // selected before a deselected inner card.
    platform::Routine CoRemoveCardFromPath(Card* removedCard);
    // Puts the canvas at layer + 20, over every card part of the band below it.
    void UpdatePathOrder(int layer);
    // Removes the path when there is one.
    void ResetPath();
    // The slot of the card's cell, lifted like a selected card; the card's own position when
    // its cell has no slot.
    platform::Vector2 GetPathPointFromCard(const Card* card) const;

    // Whole-path operations kept for callers that want the path at once, without animation.
    platform::Color GetColorForColorType(std::string_view pathColor) const;
    void CreatePathHighlight(std::string_view pathColor);
    void UpdatePathHighlight(std::string_view pathColor, bool pathSectionAdded);

    // The points of the current line in world units, empty without one; the points on
    // screen (those of its last drawing).
    std::vector<platform::Vector2> PathPoints() const;
    std::vector<platform::Vector2> DrawnPathPoints() const;

private:
    // The line lives on the canvas, which moves with the board: its points are kept in the
    // canvas's own units, so the path stays on its cards when the board shifts.
    platform::Vector2 ToCanvas(platform::Vector2 world) const;
    platform::Vector2 ToWorld(platform::Vector2 local) const;
    std::shared_ptr<platform::VectorLine> MakeLine(std::vector<platform::Vector2> points,
                                                   float width, bool smoothWidth);
    // Tweens one point of the line from one place to another; a line that has been replaced
    // or removed meanwhile is left alone.
    platform::TweenHandle TweenPoint(const std::shared_ptr<platform::VectorLine>& line,
                                     std::size_t index, platform::Vector2 from,
                                     platform::Vector2 to, float seconds, platform::Ease ease);
};
