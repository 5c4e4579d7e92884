#include "platform/Button.h"

#include <cstdint>
#include <utility>

#include "platform/DrawOrder.h"
#include "platform/Ease.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace platform {
namespace {

constexpr float kPressedScale = 0.98f;
constexpr float kPressSeconds = 0.2f;

// The topmost raycast target under the pointer, asked once per frame for all buttons.
struct TopmostCache {
    std::int64_t frame = -1;
    ObjectRef<SceneObject> topmost;
};

TopmostCache& Cache() {
    static TopmostCache cache;
    return cache;
}

void CollectButtons(const SceneObject& object, std::string_view tag, std::vector<Button*>& out) {
    for (const auto& child : object.children()) {
        if (auto* button = dynamic_cast<Button*>(child.get());
            button && button->tag == tag && !button->isBeingDestroyed()) {
            out.push_back(button);
        }
        CollectButtons(*child, tag, out);
    }
}

}  // namespace

Button::Button(std::string objectName) : SceneObject(std::move(objectName)) {
    raycastTarget = true;
    hitSize = {200, 70};
}

void Button::Awake() {
    box = CreateChild<Sprite>("background");
    box->size = hitSize;
    box->SetColor({0.36f, 0.22f, 0.12f, 1});
    caption = CreateChild<Text>("label");
    caption->fontSize = 26;
    caption->bold = true;
    caption->SetColor({0.98f, 0.93f, 0.80f, 1});
    restScale = localScale;
    SetOrder(sortingOrder);
}

void Button::SetSize(Vector2 newSize) {
    hitSize = newSize;
    box->size = newSize;
    caption->maxWidth = newSize.x - 16;
}

void Button::SetCaption(std::string text, float fontSize) {
    caption->text = std::move(text);
    caption->fontSize = fontSize;
}

void Button::SetColors(Color boxColor, Color textColor) {
    box->SetColor(boxColor);
    caption->SetColor(textColor);
}

void Button::SetOrder(int order) {
    sortingOrder = order;
    box->sortingOrder = order;
    caption->sortingOrder = order + 1;
}

void Button::Click() {
    if (onClick) {
        // The handler may destroy the button with its menu: keep the call alive on its own.
        const std::function<void()> handler = onClick;
        handler();
    }
}

bool Button::IsTopmostUnderPointer() const {
    TopmostCache& cache = Cache();
    if (cache.frame != Time::frameCount()) {
        cache.frame = Time::frameCount();
        const Vector3 pointer = Input::Get().mouseWorldPosition();
        const std::vector<SceneObject*> hits = Input::RaycastAll({pointer.x, pointer.y});
        cache.topmost = hits.empty() ? nullptr : hits.front();
    }
    return cache.topmost.Get() == this;
}

void Button::Release() {
    pressed = false;
    Tween::Kill(this);
    Tween::Scale(this, restScale, kPressSeconds).SetEase(Ease::OutBack);
}

void Button::Update() {
    const Input& input = Input::Get();
    if (input.GetMouseButtonDown(0) && interactable && IsTopmostUnderPointer()) {
        pressed = true;
        pressedAt = input.mousePosition();
        if (!Tween::IsTweening(this)) {
            restScale = localScale;
        }
        Tween::Kill(this);
        Tween::Scale(this, restScale * kPressedScale, kPressSeconds).SetEase(Ease::OutSine);
        if (onAnyPress) {
            onAnyPress();
        }
    }
    if (pressed && input.GetMouseButtonUp(0)) {
        const Vector2 moved = input.mousePosition() - pressedAt;
        const bool dragged = moved.x * moved.x + moved.y * moved.y > dragThreshold * dragThreshold;
        const bool clicked = interactable && !dragged && IsTopmostUnderPointer();
        Release();
        if (clicked) {
            Click();
        }
    }
}

std::vector<Button*> Button::FindWithTag(std::string_view buttonTag) {
    std::vector<Button*> found;
    SceneManager& scenes = SceneManager::Get();
    CollectButtons(scenes.sceneRoot(), buttonTag, found);
    CollectButtons(scenes.persistentRoot(), buttonTag, found);
    return found;
}

}  // namespace platform
