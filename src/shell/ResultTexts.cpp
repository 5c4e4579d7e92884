/*
 * Turns a character or a score into what the result screens show. The text functions fetch a
 * localised string and put the number into it. ShowPortrait asks the atlas for the picture that
 * PortraitSpriteName names and, when there is none, falls back to a colour and a letter. It can be
 * called again on the same sprite, since each path undoes what the other left behind.
 */
#include "shell/ResultTexts.h"

#include "platform/Sprite.h"
#include "platform/Text.h"
#include "shell/LocManager.h"
#include "view/AtlasManager.h"
#include "view/TextUtility.h"

namespace result_texts {

namespace {

using CharacterName = Character::CharacterName;

platform::Color PortraitColor(CharacterName character) {
    switch (character) {
        case CharacterName::Rogue:
            return {0.30f, 0.36f, 0.26f, 1};
        case CharacterName::FlameMage:
            return {0.62f, 0.26f, 0.10f, 1};
        case CharacterName::FrostWarden:
            return {0.22f, 0.42f, 0.58f, 1};
        case CharacterName::Mechanica:
            return {0.50f, 0.44f, 0.26f, 1};
        case CharacterName::BloodCultist:
            return {0.48f, 0.06f, 0.10f, 1};
        case CharacterName::Necromancer:
            return {0.30f, 0.18f, 0.40f, 1};
    }
    // Reached only by a value that is none of the enumerators above; white leaves the sprite
    // untinted.
    return platform::Color::White();
}

}  // namespace

std::string PortraitSpriteName(CharacterName character) {
    switch (character) {
        case CharacterName::Rogue:
            return "charPortraitScroundrel";
        case CharacterName::FlameMage:
            return "charPortraitPyromancer";
        case CharacterName::FrostWarden:
            return "charPortraitFrostWarden";
        case CharacterName::Mechanica:
            return "charPortraitMechanica";
        case CharacterName::BloodCultist:
            return "charPortraitBloodCultist";
        case CharacterName::Necromancer:
            return "charPortraitNecromancer";
    }
    return {};
}

// A score of 120 on one line becomes the label, then ": #GoldIcon <color=#ColorGold>120</color>",
// which GetTextWithIcons then processes.
std::string ScoreLine(std::int32_t score, bool twoLines) {
    // The gold icon, then the score in gold.
    const std::string line = LocManager::GetText("gameresultmenu.score") +
                             (twoLines ? ":\n " : ": ") + "#GoldIcon <color=#ColorGold>" +
                             std::to_string(score) + "</color>";
    return TextUtility::GetTextWithIcons(line, false);
}

// The localised text marks the number's place with "#", so "#" must not stand in it for anything
// else.
std::string EndlessScoreText(std::int32_t levelsPassed) {
    return TextUtility::ReplaceAll(LocManager::GetText("endlessmenu.scoredesc"), "#",
                                   std::to_string(levelsPassed));
}

void ShowPortrait(platform::Sprite& portrait, CharacterName character, int order) {
    portrait.sortingOrder = order;
    const platform::Texture* picture =
        AtlasManager::Sprite(PortraitSpriteName(character), "GenericMenuAtlas");
    auto* initial = portrait.FindChild("initial");
    if (picture) {
        portrait.texture = picture;
        // Clears the tint that an earlier call without a picture may have left.
        portrait.SetColor(platform::Color::White());
        if (initial) {
            initial->SetActive(false);
        }
        return;
    }
    portrait.texture = nullptr;
    portrait.SetColor(PortraitColor(character));
    // The cast gives null both when there is no child and when the child is not a text, so one
    // check covers both; later calls reuse the text made here.
    auto* letter = dynamic_cast<platform::Text*>(initial);
    if (!letter) {
        letter = portrait.CreateChild<platform::Text>("initial");
        letter->bold = true;
    }
    letter->SetActive(true);
    letter->fontSize = portrait.size.y * 0.6f;
    letter->sortingOrder = order + 1;
    // The first letter of the enumerator's name, not of the sprite's: Rogue shows "R". FlameMage
    // and FrostWarden share "F" and differ by colour alone.
    letter->text = std::string(platform::EnumName(character)).substr(0, 1);
}

}  // namespace result_texts
