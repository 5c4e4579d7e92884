#pragma once

#include <cstdint>
#include <string>

#include "data/Character.h"

namespace platform {
class SceneObject;
class Sprite;
}  // namespace platform

// The texts and pictures the result screen, its rows and the run history share.
namespace result_texts {

// "charPortraitScroundrel" and its kin, of the atlas "GenericMenuAtlas".
std::string PortraitSpriteName(Character::CharacterName character);
// "Score:" with the gold icon and the score in gold: on two lines for the screens' score
// line, on one for the rows.
std::string ScoreLine(std::int32_t score, bool twoLines);
// The endless mode's "levels passed" text with its number.
std::string EndlessScoreText(std::int32_t levelsPassed);
// Shows the character's portrait on the sprite; without the picture, the character's colour
// with its initial.
void ShowPortrait(platform::Sprite& portrait, Character::CharacterName character, int order);

}  // namespace result_texts
