#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"
#include "view/BouncingShard.h"

class Card;
class PathTrailController;

namespace platform {
class ParticleEmitter;
}

// A boss tooth knocked out of a killed monster: thrown away from the board's edge it fell on,
// it bounces, showing another of the five tooth pictures on each of its first bounces, and
// lies on the board until the boss counter collects it.
class BossTooth : public BouncingShard {
public:
    using DebrisType = BouncingShard::DebrisType;

    // The pictures "bossTooth0" to "bossTooth4" of the atlas "GameBgAtlas".
    static constexpr int toothImageCount = 5;

    BossTooth();

    platform::ParticleEmitter* bounceParticle = nullptr;
    // Not started by the game; the template carries it.
    PathTrailController* pathTrailController = nullptr;
    // The tooth pictures not shown yet.
    std::vector<int> toothIndex;
    // The picture it shows.
    int currentToothImage = -1;

    // Sorting orders above everything on the board, the first picture drawn.
    void OnSpawned() override;

    // Throws the tooth from the killed monster's card; never waited for.
    platform::Routine CoCheckBounce(Card* card);
    // Fades the tooth out over a second and returns it to the pool; never waited for.
    platform::Routine CoRemove();
    // Flies the tooth on the effects' bend over a second. Not used by the game.
    platform::Routine CoMovePathBetweenPositons(platform::Vector3 startPosition,
                                                platform::Vector3 endPosition);
    static float angle360(platform::Vector3 from, platform::Vector3 to, platform::Vector3 right);
    // Does nothing: the tooth is drawn by its own parts.
    void Display(Card* card);

protected:
    void OnBounce() override;

private:
    void ShowRandomUnseenImage();
};
