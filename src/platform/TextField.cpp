/*
 * Keyboard text arrives through TypeText into one buffer shared by every field, and the focused
 * field drains it in Update. Awake builds the box and, beneath it, the caption; until then both
 * pointers are null, which SetSize, SetOrder and Refresh check for. Refresh redraws caption and
 * colours from text, placeholder and focused, so those public members can be set directly and show
 * after the next Update.
 */
#include "platform/TextField.h"

#include "platform/Input.h"
#include "platform/Sprite.h"
#include "platform/Text.h"

namespace platform {

namespace {

std::string& Typed() {
    static std::string typed;
    return typed;
}

// UTF-8 marks every byte of a character after its first as 10xxxxxx, so counting the other bytes
// counts characters.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

constexpr Color kBoxColor{0.95f, 0.92f, 0.85f, 1};
constexpr Color kTextColor{0.12f, 0.09f, 0.07f, 1};
constexpr Color kPlaceholderColor{0.45f, 0.42f, 0.38f, 1};
constexpr Color kFocusColor{1, 1, 1, 1};

}  // namespace

TextField::TextField(std::string objectName) : SceneObject(std::move(objectName)) {}

void TextField::Awake() {
    box = CreateChild<Sprite>("box");
    caption = box->CreateChild<Text>("text");
    caption->pivot = {0, 1};
    SetSize(boxSize, 24);
    Refresh();
}

void TextField::SetSize(Vector2 size, float fontSize) {
    // Kept even before the box exists, because Awake applies boxSize.
    boxSize = size;
    if (!box) {
        return;
    }
    box->size = size;
    box->raycastTarget = true;
    box->hitSize = size;
    caption->fontSize = fontSize;
    caption->wrapWidth = size.x - 24;
    caption->localPosition = {-size.x / 2 + 12, size.y / 2 - 10, 0};
}

void TextField::SetOrder(int order) {
    if (box) {
        box->sortingOrder = order;
        caption->sortingOrder = order + 1;
    }
}

void TextField::TypeText(std::string_view typed) {
    Typed() += typed;
}

// Cuts only where a new character begins: "né!" capped at 2 reaches the limit at '!', byte 3, and
// returns the three bytes of "né".
std::string TextField::Capped(std::string_view text, std::size_t maxCharacters) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[i]))) {
            if (characters == maxCharacters) {
                return std::string(text.substr(0, i));
            }
            ++characters;
        }
    }
    return std::string(text);
}

void TextField::Refresh() {
    if (!caption) {
        return;
    }
    if (text.empty()) {
        caption->text = focused ? "|" : placeholder;
        caption->SetColor(kPlaceholderColor);
    } else {
        caption->text = focused ? text + "|" : text;
        caption->SetColor(kTextColor);
    }
    box->SetColor(focused ? kFocusColor : kBoxColor);
}

void TextField::Update() {
    const Input& input = Input::Get();
    if (input.GetMouseButtonDown(0)) {
        const bool wasFocused = focused;
        focused = box->activeInHierarchy() && box->HitTest(input.mouseWorldPosition().xy());
        if (focused && !wasFocused) {
            // What was typed before the field had the keyboard is not the field's.
            Typed().clear();
        }
    }
    if (focused) {
        if (!Typed().empty()) {
            text = Capped(text + Typed(), maxCharacters);
            Typed().clear();
        }
        if (input.GetKeyDown(Input::Key::Backspace)) {
            // Strips the trailing bytes of a multi-byte character first; the pop after the loop
            // then takes its lead byte, or a plain one-byte character.
            while (!text.empty() && IsContinuation(static_cast<unsigned char>(text.back()))) {
                text.pop_back();
            }
            if (!text.empty()) {
                text.pop_back();
            }
        }
    }
    Refresh();
}

}  // namespace platform
