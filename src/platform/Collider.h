#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace platform {

// A box the pointer can find: a tag that tells hits apart, a switch, and reactions when the
// pointer comes onto it or leaves it. Only colliders answer the point query; other raycast
// targets (buttons, panels) are not in its way, but an enabled collider does cover a button
// below it.
class Collider : public SceneObject {
public:
    explicit Collider(std::string objectName = "Collider");

    std::string tag;
    // Called when the pointer comes onto this collider (the topmost enabled one under it) and
    // when it leaves it, is covered, or the collider is switched off.
    std::function<void()> onPointerEnter;
    std::function<void()> onPointerExit;

    // The hit box, in local units, centred on the position.
    void SetSize(Vector2 size) { hitSize = size; }
    void SetEnabled(bool isEnabled) { raycastTarget = isEnabled; }
    bool enabled() const { return raycastTarget; }

    // The enabled, active colliders under the world point, topmost (last drawn) first.
    static std::vector<Collider*> OverlapPointAll(Vector2 worldPoint);
    // The topmost of them, or nullptr.
    static Collider* OverlapPoint(Vector2 worldPoint);
    // Sends enter and exit as the topmost collider under the pointer changes. The first call
    // of a frame does the work; later calls in the same frame do nothing, so every reader of
    // the pointer may call it before it looks at hover state.
    static void UpdatePointer(Vector2 worldPoint);
    // The collider the pointer is on since the last UpdatePointer, or nullptr.
    static Collider* hovered();
    // Forgets the hover state (a new App).
    static void ResetPointer();
};

}  // namespace platform
