#pragma once

#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Sprite;
}

// One coin of the end screen: spat from the sack it jumps, falls back under its own strong
// pull, hops a few times with ever smaller bounces over a floor line that moves down, its
// shadow shrinking while it is in the air, and settles on one of two resting faces. The gnome
// later collects it along a curve. It moves on its own small integrator at a fixed step of
// 0.01 s, so its flight does not depend on the frame rate.
class EndScreenCoinAnimation : public platform::SceneObject {
public:
    enum class CoinType { top = 0, back = 1 };

    // The fixed step of the coin's motion and of its downward force.
    static constexpr float kStep = 0.01f;

    EndScreenCoinAnimation() : platform::SceneObject("EndScreenCoin") {}
    void Awake() override;
    void Update() override;

    int canBounce = 0;
    float bounceHeight = 0;
    platform::Sprite* sprite = nullptr;
    platform::Sprite* shadow = nullptr;
    bool canCheck = false;
    std::string xDir;
    int gravity = -4500;
    float maxShadowHeight = 250;
    float maxShadowSize = 1;
    platform::SceneObject* shadowTransform = nullptr;
    int bounce = 0;
    CoinType coinType = CoinType::top;
    int maxBounce = 3;
    // How many gold pieces the coin stands for: one, unless the run won more than the screen
    // can show coin by coin.
    int worth = 1;

    // The body: velocity in local units a second; a kinematic body does not move.
    platform::Vector2 velocity;
    bool isKinematic = false;
    float mass = 1;
    // Slows the sideways slide so that the coins stay on the table.
    float linearDrag = 1.5f;

    // Launches the coin; neither argument changes anything.
    void Display(bool canAdjustLayer, int index);
    platform::Routine CheckBounce();
    void ScaleShadow(float distanceFromGround);
    platform::Routine CoMovePathBetweenPositons(platform::Vector3 endPosition);

    void AddImpulse(platform::Vector2 impulse);

    // The shadow's scale at a height above the floor line: full on the floor, nothing at
    // maxHeight and above.
    static float ShadowScale(float distanceFromGround, float maxHeight, float maxSize);
    // The direction from one point to another in degrees, 0 to 360; right is not used.
    static float angle360(platform::Vector3 from, platform::Vector3 to, platform::Vector3 right);
    // Whether a move at this angle counts as mostly sideways (the curve then bends up and down).
    static bool IsMostlyHorizontal(float angle);
    // After a bounce the coin shows its resting face once it has bounced more than four times.
    static bool ShowsRestingFaceAfter(int bounceCount) { return bounceCount > 4; }
    // The resting face's sprite name.
    static std::string_view RestingFace(CoinType type) {
        return type == CoinType::top ? "coin2_2" : "coin1_2";
    }

    // The sprite name both faces show now.
    std::string faceName;

private:
    void ShowFace(std::string_view face);
    void ShowFaces(std::string_view spriteFace, std::string_view shadowFace);
    // One fixed step of the bounce loop.
    void Step();
    void Settle();

    float stepTime = 0;
    platform::Vector2 bounceImpulse;
};
