#pragma once

#include <memory>
#include <string_view>

#include "platform/Math.h"
#include "platform/Skeleton.h"

namespace platform {
class SceneObject;
class Texture;
}  // namespace platform

// The pictures of the end screen that are drawn in code: the coin faces of "EndScreenAtlas",
// the coin sack and the beer mug as small skeletal figures, and the short bursts of sparks and
// dust that mark a coin, a bounce or the sack's landing.
namespace end_screen_art {

// "coin3_0" to "coin3_4" (spinning), "coin2_2" (resting, top up) and "coin1_2" (resting, back
// up); nullptr without a renderer (tests that draw nothing) or for any other name.
const platform::Texture* CoinFace(std::string_view spriteName);

// The sack plays "fall" (with an "impact" event as it lands), "barf", "idle" and "leave".
std::shared_ptr<const platform::SkeletonData> CoinSackFigure();
// The mug plays "mugFall" (with a "MugTableHit" event as it lands) and "foam".
std::shared_ptr<const platform::SkeletonData> MugFigure();

// A short burst of sparks at a world position, drawn at the sorting order; it removes itself.
void PlayBurst(platform::Vector3 worldPosition, int sortingOrder, platform::Color color,
               float size = 18, float speed = 260);

}  // namespace end_screen_art
