#pragma once

#include <string>

#include "platform/RichText.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"

// The one keyword tooltip box: a shadow, the box and the keyword's description.
class TextTooltipBoxController : public platform::SceneObject {
public:
    TextTooltipBoxController();

    platform::Sprite* shadow = nullptr;
    platform::Sprite* box = nullptr;
    platform::RichText* text = nullptr;

    // Shadow at layer, box at layer + 1, text at layer + 3.
    void MoveToLayer(int layer);
    // The drawn size of box and shadow.
    void SetBoxSize(platform::Vector2 size);
};

// Lives for the whole run of the game and holds the shared box; the first one made is the one.
class TextTooltipManager : public platform::SceneObject {
public:
    TextTooltipManager();
    ~TextTooltipManager() override;

    static TextTooltipManager* Instance() { return instance; }

    TextTooltipBoxController* textTooltipBoxController = nullptr;
    // A tooltip is showing (the board's long press waits while it is).
    bool isActive = false;

    void Awake() override;

private:
    static inline TextTooltipManager* instance = nullptr;
};

// Explains the keywords of one text: while the pointer rests on a keyword link of the text, the
// shared box above the text shows the keyword's description. The link ids are keyword ids.
class TextTooltipController : public platform::SceneObject {
public:
    // Watches the text (its owner); the driver is made a child of it.
    explicit TextTooltipController(platform::RichText* watched);

    platform::RichText* text = nullptr;
    // The position of the shown link in the text's link list; -1 when nothing is shown.
    int currentIndex = -1;
    bool isHovering = false;
    bool hasStoppedReminder = false;

    void Update() override;
    // The frame after the reminder was stopped, while the tutorial waits on it.
    double NextTimedUpdate() const override;
    platform::Routine CoDisplayToolTip(int linkIndex);

    // Where the box goes for a text at textPosition (world) with a box of boxSize (world
    // units), kept on the camera's screen: right, then left, then top, each measured from the
    // uncorrected place.
    static platform::Vector3 PlaceBox(platform::Vector3 textPosition, platform::Vector2 boxSize);

    // Padding around the description and the gap between the text and the box (world units).
    static constexpr float padding = 18;
    static constexpr float gap = 35;
    // The screen margin the box keeps, in pixels.
    static constexpr float screenMargin = 20;

private:
    void Hide();
    // The pointer is over the watched text (its laid-out box).
    bool PointerOverText() const;
    void TutorialCheck();
    // The tutorial's card step waits for the reminder this text stopped.
    bool TutorialStepDue() const;
    // A raycast target of another object lies over the text at this point.
    bool CoveredAt(platform::Vector3 world) const;

    // What the last look found the pointer away from: while the pointer rests and the text
    // stays the same, it is not looked for again.
    bool checkedAway = false;
    platform::Vector2 checkedPointer;
    std::string checkedText;
};
