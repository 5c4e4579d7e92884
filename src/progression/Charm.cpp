/*
 * Draws a tavern charm from plain sprites and a rich text. Setup keeps the charm's data and turns
 * its description into text with inline icons, and MoveToLayer stacks the parts from one base
 * layer.
 */
#include "progression/Charm.h"

#include <array>
#include <string_view>

#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "view/TextUtility.h"

namespace {

struct WordIcon {
    std::string_view word;
    std::string_view icon;
};

// In this order: the damage kinds before the plain word "damage".
constexpr std::array<WordIcon, 9> kWordIcons{{
    {"fire damage", "<sprite=\"dmgTypeIcons\" index=2 color=#DE464F>"},
    {"lightning damage", "<sprite=\"dmgTypeIcons\" index=3 color=#FFD700>"},
    {"poison damage", "<sprite=\"dmgTypeIcons\" index=1 color=#54DD46>"},
    {"gold", "<sprite=\"unitUIFontIcons\" index=1 color=#000000>"},
    {"durability", "<sprite=\"unitUIFontIcons\" index=5 color=#000000>"},
    {"charge", "<sprite=\"unitUIFontIcons\" index=4 color=#000000>"},
    {"energy", "<sprite=\"unitUIFontIcons\" index=4 color=#000000>"},
    {"damage", "<sprite=\"unitUIFontIcons\" index=0 color=#000000>"},
    {"health", "<sprite=\"unitUIFontIcons\" index=3 color=#000000>"},
}};

constexpr platform::Vector2 kSize{150, 200};

}  // namespace

Charm::Charm() : platform::SceneObject("Charm") {
    shadow = CreateChild<platform::Sprite>("shadow");
    shadow->size = kSize;
    shadow->localPosition = {6, -6, 0};
    shadow->SetColor({0, 0, 0, 0.45f});
    bg = CreateChild<platform::Sprite>("bg");
    bg->size = kSize;
    bg->SetColor({0.86f, 0.78f, 0.60f, 1});
    image = CreateChild<platform::Sprite>("image");
    image->size = {70, 70};
    image->localPosition = {0, 50, 0};
    image->localRotation = 45;
    image->SetColor({0.62f, 0.30f, 0.60f, 1});
    descText = CreateChild<platform::RichText>("descText");
    descText->localPosition = {0, -40, 0};
    descText->fontSize = 15;
    descText->wrapWidth = kSize.x - 16;
    descText->SetColor({0.12f, 0.08f, 0.06f, 1});
}

std::string Charm::DescriptionWithIcons(const std::string& description) {
    std::string text = description;
    // Each pass scans the result of the one before, so an inserted tag must not contain a word
    // that comes later in the table. For "gain gold, deal fire damage" the first pass replaces
    // "fire damage", the "gold" pass the other word, and the "damage" pass then finds nothing.
    for (const WordIcon& entry : kWordIcons) {
        text = TextUtility::ReplaceAll(text, entry.word, entry.icon);
    }
    return text;
}

void Charm::Setup(const TavernCharm& tC) {
    tavernCharm = tC;
    descText->text = DescriptionWithIcons(tC.description);
}

// The children get the same order as the text itself, so that parts of a rich text held in child
// objects do not stay behind on the old layer.
void Charm::MoveTextToLayer(platform::SceneObject* text, int layer) {
    text->sortingOrder = layer + 1;
    for (const auto& child : text->children()) {
        child->sortingOrder = layer + 1;
    }
}

// For layer 10 the shadow gets 10, the back 11, the picture 12 and the text 13, since
// MoveTextToLayer adds one more.
void Charm::MoveToLayer(int layer) {
    shadow->sortingOrder = layer;
    bg->sortingOrder = layer + 1;
    image->sortingOrder = layer + 2;
    MoveTextToLayer(descText, layer + 2);
}
