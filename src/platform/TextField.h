#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace platform {

class Sprite;
class Text;

// A box the player types a line of text into: a click on it gives it the keyboard, typed
// characters are appended, Backspace takes the last character away. It holds at most
// maxCharacters characters (UTF-8 code points); more typed or pasted text is dropped.
class TextField : public SceneObject {
public:
    explicit TextField(std::string objectName = "TextField");

    std::string text;
    // Shown greyed while the field is empty.
    std::string placeholder;
    std::size_t maxCharacters = 500;
    bool focused = false;

    void SetSize(Vector2 size, float fontSize);
    void SetOrder(int order);
    Sprite* background() const { return box; }
    Text* label() const { return caption; }

    void Awake() override;
    void Update() override;

    // Text the keyboard typed this frame (the window's text events, or a test); the focused
    // field takes it in its next Update.
    static void TypeText(std::string_view typed);
    // The text with characters beyond the limit dropped (never a character cut in half).
    static std::string Capped(std::string_view text, std::size_t maxCharacters);

private:
    void Refresh();
    Sprite* box = nullptr;
    Text* caption = nullptr;
    Vector2 boxSize{400, 120};
};

}  // namespace platform
