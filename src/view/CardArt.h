#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"

// The living art of the bonfire cards: a warm glow, the logs, a flickering flame and rising
// sparks, drawn in the card's image layer and above.
class BonfireCardAnimation : public platform::SceneObject {
public:
    BonfireCardAnimation();

    platform::Sprite* bg = nullptr;
    platform::Sprite* log = nullptr;
    platform::Sprite* flame = nullptr;
    platform::Sprite* sparks = nullptr;

    // bg L + 1, log L + 2, flame L + 3, sparks L + 4.
    void MoveToLayer(int layer);
    // Takes the pictures again (after the card images were unloaded).
    void Refresh();
    void Update() override;
};

// The exit card's door, with a light behind it that breathes slowly.
class ExitDoorAnimation : public platform::SceneObject {
public:
    ExitDoorAnimation();

    platform::Sprite* glow = nullptr;
    platform::Sprite* door = nullptr;

    void MoveToLayer(int layer);
    void Refresh();
    void Update() override;
};

// One soul over a soul chest: a skull in a flame that bobs about its place until an enemy dies
// next to the chest, when it bursts into smoke.
class SoulChestSoulController : public platform::SceneObject {
public:
    SoulChestSoulController();

    platform::Sprite* flame = nullptr;
    platform::Sprite* skull = nullptr;
    // The smoke left when the soul is freed.
    platform::Sprite* deathImage = nullptr;
    bool alreadyDead = false;
    bool canMove = false;
    bool isActive = false;

    // Alive, hidden until shown, and bobbing.
    void Setup();
    void ToggleVisible(bool visible);
    void RemoveSoul();
    // flame L + 1, skull L + 2, death image L + 3.
    void MoveToLayer(int layer);
    platform::Routine CoMove();

private:
    bool visible = false;
};
