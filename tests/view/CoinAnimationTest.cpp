/*
 * Follows one pooled coin through its whole flight on the harness clock. It starts 300 units under
 * the camera's lower edge, rises by its own jumpHeight, drops back to the same height and returns
 * to the pool. The fixture adds an AudioManager to the scene so that played sounds can be counted.
 * The jump values are known only by range, so later checks read them from the coin.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/CardTestBoard.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "shell/AudioManager.h"
#include "view/CoinAnimationController.h"

namespace {

using Sound = AudioManager::SoundEvent;

class CoinShower : public card_test::CardTestBoard {
protected:
    CoinShower() { audio = platform::SceneManager::Get().sceneRoot().CreateChild<AudioManager>(); }
    int Played(Sound sound) const {
        return static_cast<int>(
            std::count(audio->playedSounds.begin(), audio->playedSounds.end(), sound));
    }
    AudioManager* audio = nullptr;
};

TEST_F(CoinShower, ACoinJumpsFromBelowTheScreenFallsBackWithAClinkAndGoesBack) {
    auto* coin = platform::ObjectPool::Get("Game").Spawn<CoinAnimationController>("CoinAnimation");
    ASSERT_NE(coin, nullptr);
    // Goes false once the coin is back in the pool, which the raw pointer could not show.
    platform::ObjectRef<CoinAnimationController> ref(coin);
    coin->StartRoutine(coin->CoDisplay());
    const platform::Camera& camera = h.app().camera();
    const float bottom = camera.position.y - camera.orthographicSize;
    const float ground = coin->position().y;
    EXPECT_NEAR(ground, bottom - 300, 1e-2) << "starts out of sight";
    EXPECT_GE(coin->jumpX, -500);
    EXPECT_LE(coin->jumpX, 499);
    EXPECT_GE(coin->jumpHeight, 700);
    EXPECT_LE(coin->jumpHeight, 1599);
    EXPECT_EQ(Played(Sound::CoinJump), 1);

    h.Advance(coin->riseSeconds);
    EXPECT_NEAR(coin->position().y, ground + coin->jumpHeight, 1e-2);
    EXPECT_NEAR(coin->localScale.x, 2, 1e-3);
    EXPECT_EQ(Played(Sound::CoinFall), 0);
    h.Advance(0.45);
    EXPECT_EQ(Played(Sound::CoinFall), 1) << "0.4 s into the fall";
    h.Advance(0.4);
    EXPECT_NEAR(coin->position().y, ground, 1e-2);
    ASSERT_TRUE(ref);
    // By now 2.9 s have passed since the top: 0.45, 0.4 and 2.05.
    h.Advance(2.05);
    EXPECT_FALSE(ref) << "back in the pool two seconds after it fell";
}

}  // namespace
