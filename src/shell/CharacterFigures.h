#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/Skeleton.h"

// The game's animated characters, drawn from shapes: a body, arms, a head with eyes and a
// mouth, and a piece of their own (a hood, horns, a crown, a flame, ...), with the named
// animations the game plays on them. Made from the template's name ("HoerniAnimation",
// "CharacterPortraitAnimationScoundrel", ...); the figure of each name is made once.
namespace character_figures {

// nullptr for a name the game has no character of.
std::shared_ptr<const platform::SkeletonData> Figure(std::string_view templateName);

// Every template name that has a figure.
std::vector<std::string_view> TemplateNames();

}  // namespace character_figures
