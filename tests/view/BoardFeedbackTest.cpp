/*
 * Exercises the brief visual and sound effects a board gives off: floating texts, status icons,
 * attack particles, coins and path particles. A test triggers an effect through the game object,
 * advances the simulated clock held by the fixture, then reads the spawned object and the count of
 * the "Game" pool. The pool count tells whether an effect is still out or has been returned, so
 * several tests end by waiting just past an effect's lifetime and expecting zero. Checks made
 * before the clock moves rely on the effect being spawned within the triggering call itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "platform/CosmeticRandom.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "run/GameFeedbackHooks.h"
#include "view/AttackParticleController.h"
#include "view/BoardFeedback.h"
#include "view/CardUI.h"
#include "view/Floater.h"
#include "view/FloaterData.h"
#include "view/PathParticleController.h"

namespace {

using namespace card_test;
using Class = Card::CardClass;
using Status = GameFeedbackHooks::CardStatusEffectType;
using platform::ObjectPool;

class BoardFeedbackTest : public CardTestBoard {
protected:
    static ObjectPool& Pool() { return ObjectPool::Get("Game"); }

    // Reads the newest entry of the game's list, so call it straight after creating a floater:
    // another creation changes the answer, and once the list has emptied there is no last entry to
    // read.
    Floater* LastFloater() const {
        return static_cast<Floater*>(game->floaterDatas.back().floater.Get());
    }

    // A card whose name counts as a dagger or a sword, that dealt damage to the target.
    void DealtDamage(Card* target, Card::CardName attackerName) {
        Card* attacker = AddCard(Class::Attack, 2, 2);
        attacker->cardName = attackerName;
        // Records pile up on the target and are not cleared between calls, so a test that calls
        // this several times builds up a mix of attackers.
        target->affectedByCards.push_back(std::make_shared<AffectedCardData>(
            attacker, target, Trigger::OnSelect, Action::DealDamage, 0, true));
    }
};

TEST_F(BoardFeedbackTest, FloatersOnOneTargetShowInOrderAtLeastTheQueueTimeApart) {
    Card* first = AddCard(Class::Monster, 0, 0);
    Card* second = AddCard(Class::Monster, 1, 0);
    std::vector<Floater*> queued;
    // Three floaters go to the first card, with one for the second card in between. That one must
    // not wait behind "a" and "b", which shows that the queue belongs to the target and not to the
    // board.
    game->CreateFloater("a", first, "neutral");
    queued.push_back(LastFloater());
    game->CreateFloaterWithIcon("b", Floater::FloaterType::fire, first);
    queued.push_back(LastFloater());
    game->CreateFloater("other", second, "neutral");
    Floater* other = LastFloater();
    game->CreateFloater("c", first, "neutral");
    queued.push_back(LastFloater());
    const double start = platform::Time::time();

    h.Advance(3.0);

    // shownAt stays empty until a floater is shown, so it is checked before being dereferenced
    // below. The raw pointers are read after the list has emptied, which relies on the pool
    // keeping returned floaters and their fields as they were.
    ASSERT_TRUE(queued[0]->shownAt && queued[1]->shownAt && queued[2]->shownAt);
    ASSERT_TRUE(other->shownAt);
    EXPECT_DOUBLE_EQ(*queued[0]->shownAt, start);
    EXPECT_DOUBLE_EQ(*other->shownAt, start);
    // The small tolerance absorbs rounding from adding up frame times.
    EXPECT_GE(*queued[1]->shownAt - *queued[0]->shownAt, Floater::queueSeconds - 1e-6);
    EXPECT_GE(*queued[2]->shownAt - *queued[1]->shownAt, Floater::queueSeconds - 1e-6);
    // Within one frame of the queue time: the next one goes as soon as the earlier one leaves.
    EXPECT_LE(*queued[2]->shownAt - *queued[0]->shownAt, 2 * Floater::queueSeconds + 2.0 / 60);
    EXPECT_EQ(queued[1]->iconType, Floater::FloaterType::fire);
    EXPECT_EQ(queued[1]->text, "b");
    EXPECT_TRUE(game->floaterDatas.empty());
    // The id counts floaters created across both cards, three plus one, and does not go down when
    // they leave the list.
    EXPECT_EQ(game->floaterId, 4);
}

// A card tapped on and off faster than its floaters can show keeps a short queue: the oldest
// waiting ones give way to the newest, and the one that shows is never cut short.
TEST_F(BoardFeedbackTest, AFullQueueWithdrawsItsOldestWaitingFloater) {
    Card* card = AddCard(Class::Monster, 0, 0);
    // References rather than raw pointers, because a reference turns false when its floater goes
    // back to the pool, and that is how the withdrawal is detected below.
    std::vector<platform::ObjectRef<Floater>> made;
    for (const char* text : {"1", "2", "3", "4", "5", "6"}) {
        game->CreateFloaterWithIcon(text, Floater::FloaterType::energy, card);
        made.emplace_back(LastFloater());
    }
    // Six are made and four remain: "1" is already showing and may not be removed, so "2" and "3",
    // the oldest still waiting, make room for "5" and "6".
    ASSERT_EQ(game->floaterDatas.size(), 4u);
    EXPECT_TRUE(made[0] && made[0]->shownAt) << "the first shows at once and stays";
    EXPECT_FALSE(made[1]) << "withdrawn to the pool";
    EXPECT_FALSE(made[2]) << "withdrawn to the pool";
    std::vector<std::string> queued;
    for (const FloaterData& data : game->floaterDatas) {
        queued.push_back(static_cast<Floater*>(data.floater.Get())->text);
    }
    EXPECT_EQ(queued, (std::vector<std::string>{"1", "4", "5", "6"}));

    // The last of the four needs three queue times before it shows and then its own showing time;
    // the fourth queue time and the 0.2 s are slack.
    h.Advance(4 * Floater::queueSeconds + Floater::longestShowSeconds + 0.2);
    EXPECT_TRUE(game->floaterDatas.empty());
    EXPECT_EQ(Pool().CountSpawned("Floater"), 0);
}

TEST_F(BoardFeedbackTest, AStatusIconInAFloaterPlaysThatStatusOnTheCard) {
    Card* card = AddCard(Class::Monster, 0, 0);
    // An unusual order is set on the background so that the 45 expected below can only come from
    // it: the effect is drawn ten above the card's own background.
    card->cardUI->cardBg->sortingOrder = 35;
    // The icon tag sits inside size markup, so it has to be found within the text rather than
    // matched against the whole of it.
    game->CreateFloater("<size=7>#FreezeIcon</size>", card, "neutral");
    ASSERT_EQ(Pool().CountSpawned("StatusEffectFreeze"), 1);
    auto* effect = dynamic_cast<platform::Sprite*>(card->FindChild("StatusEffectFreeze"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->localPosition, (platform::Vector3{-6, 0, 0}));
    EXPECT_FLOAT_EQ(effect->localScale.x, 2.25f);
    EXPECT_EQ(effect->sortingOrder, 45);
    EXPECT_FLOAT_EQ(effect->alpha(), 0);

    h.Advance(0.5);
    EXPECT_FLOAT_EQ(effect->alpha(), 1);
    // Shown 1.5 s, faded out over 0.8 s, then back in the pool.
    h.Advance(1.9);
    // 0.5 + 1.9 = 2.4 s have gone by, just over the 1.5 + 0.8 = 2.3 s that the effect lasts.
    EXPECT_EQ(Pool().CountSpawned("StatusEffectFreeze"), 0);
}

TEST_F(BoardFeedbackTest, BurnAndCurseFadeEverySpriteOfTheirEffect) {
    Card* card = AddCard(Class::Monster, 0, 0);
    // The routine runs up to its first wait as soon as it is started, so the effect can be looked
    // up on the card without stepping a frame.
    game->StartRoutine(game->CoCreateStatusEffectParticle(Status::Burn, card));
    platform::SceneObject* effect = card->FindChild("StatusEffectBurn");
    ASSERT_NE(effect, nullptr);
    // Here the sprite is a child of the effect, unlike the freeze effect, which is a sprite
    // itself. A fade that touched just the effect's root would leave this flame unchanged.
    auto* flame = dynamic_cast<platform::Sprite*>(effect->children().front().get());
    ASSERT_NE(flame, nullptr);
    EXPECT_FLOAT_EQ(flame->alpha(), 0);
    h.Advance(1.0);
    EXPECT_FLOAT_EQ(flame->alpha(), 1);
    h.Advance(1.2);
    EXPECT_EQ(Pool().CountSpawned("StatusEffectBurn"), 0);
}

TEST_F(BoardFeedbackTest, PhysicalHitsSoundLikeTheDaggersOrSwordsThatDealtThem) {
    Card* target = AddCard(Class::Monster, 0, 0);
    EXPECT_EQ(BoardFeedback::GetAttackSound(*target, DamageType::physical, true), "AttackPhysical");
    DealtDamage(target, Card::CardName::RustyDagger);
    EXPECT_EQ(BoardFeedback::GetAttackSound(*target, DamageType::physical, true), "AttackDagger");
    // With the last argument false the recorded attackers are ignored and the plain sound is used.
    EXPECT_EQ(BoardFeedback::GetAttackSound(*target, DamageType::physical, false),
              "AttackPhysical");
    DealtDamage(target, Card::CardName::ShortSword);
    // One dagger against one short sword favours neither, so the plain sound comes back. The
    // second sword added next makes it two to one and gives the sword sound.
    EXPECT_EQ(BoardFeedback::GetAttackSound(*target, DamageType::physical, true), "AttackPhysical");
    DealtDamage(target, Card::CardName::Sword);
    EXPECT_EQ(BoardFeedback::GetAttackSound(*target, DamageType::physical, true), "AttackSword");
    // The recorded weapons matter for physical damage alone; ice keeps its own sound with the same
    // three attackers on the target.
    EXPECT_EQ(BoardFeedback::GetAttackSound(*target, DamageType::ice, true), "AttackIce");
}

TEST_F(BoardFeedbackTest, AHitOnThePlayerShakesThePortraitAndPlaysThere) {
    const platform::Vector3 aimedAt{10, 20, 0};
    // The aimed point is deliberately away from the portrait, because a hit on the player must
    // ignore it and place the particle at the portrait anchor.
    game->CreateSlashParticle(player, aimedAt, DamageType::lightning, true);

    EXPECT_TRUE(platform::Tween::IsTweening(game->PlayerPortraitAnchor));
    EXPECT_FALSE(platform::Tween::IsTweening(player));
    ASSERT_EQ(Pool().CountSpawned("LightningAttackParticle"), 1);
    // The pool counts by the spawned kind, "LightningAttackParticle", while the object in the
    // scene goes by the shared name "AttackParticle". The two lookups therefore use different
    // strings.
    auto* particle = dynamic_cast<AttackParticleController*>(
        platform::SceneManager::Get().sceneRoot().FindChild("AttackParticle"));
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->position(), game->PlayerPortraitAnchor->position());
    EXPECT_EQ(particle->sortingOrder, 250);
    EXPECT_EQ(particle->hitSound, "PlayerHit");
    EXPECT_EQ(particle->attackSound, "AttackLightning");

    h.Advance(AttackParticleController::lifeSeconds + 0.1);
    // The shake must end at the exact resting scale, or repeated hits would slowly change the
    // portrait's size.
    EXPECT_EQ(game->PlayerPortraitAnchor->localScale, platform::Vector3::One());
    EXPECT_EQ(Pool().CountSpawned("LightningAttackParticle"), 0);
}

TEST_F(BoardFeedbackTest, AHitOnACardShakesItAndOnlyMonstersAndObstaclesSoundHit) {
    Card* ally = AddCard(Class::Ally, 0, 0);
    game->CreateSlashParticle(ally, {1, 2, 0}, DamageType::fire, false);
    EXPECT_TRUE(platform::Tween::IsTweening(ally));
    auto* particle = dynamic_cast<AttackParticleController*>(
        platform::SceneManager::Get().sceneRoot().FindChild("AttackParticle"));
    ASSERT_NE(particle, nullptr);
    // For a card, unlike the player, the particle stays at the point it was given.
    EXPECT_EQ(particle->position(), (platform::Vector3{1, 2, 0}));
    EXPECT_EQ(particle->hitSound, "");
    EXPECT_EQ(particle->attackSound, "AttackFire");
    EXPECT_EQ(BoardFeedback::GetHitSound(*AddCard(Class::Obstacle, 1, 0), false), "ObstacleHit");
    EXPECT_EQ(BoardFeedback::GetHitSound(*AddCard(Class::Monster, 2, 0), false), "MonsterHit");
}

TEST_F(BoardFeedbackTest, CoinsComeOneAfterAnotherAFewTenthsApart) {
    platform::CosmeticRandom::ScopedSource fixed(7u);
    std::vector<double> coinTimes;
    int out = 0;
    // Notes the time whenever the count of coins has risen since the last look. Two coins in one
    // frame would give one entry and fail the count of five. Coins stay out for 4.2 s and the
    // shower lasts about 1.5 s at most, so none returns while this is counting.
    auto watch = [&] {
        const int now = Pool().CountSpawned("CoinAnimation");
        if (now > out) {
            coinTimes.push_back(platform::Time::time());
        }
        out = now;
    };
    platform::RoutineHandle shower = game->StartRoutine(game->CoCreateCoinAnimation(5));
    watch();
    const double start = platform::Time::time();
    double end = start;
    // 300 frames are 5 s, a limit that keeps a shower that never finishes from hanging the test.
    for (int frame = 0; frame < 300 && shower.IsRunning(); ++frame) {
        h.StepFrames(1);
        watch();
        end = platform::Time::time();
    }
    ASSERT_EQ(coinTimes.size(), 5u);
    EXPECT_DOUBLE_EQ(coinTimes[0], start);
    for (std::size_t i = 1; i < coinTimes.size(); ++i) {
        EXPECT_GE(coinTimes[i] - coinTimes[i - 1], 0.1 - 1e-6);
        // The longest wait is 0.3 s, and a routine resumes on a frame, so up to one frame of 1/60
        // s is added.
        EXPECT_LE(coinTimes[i] - coinTimes[i - 1], 0.3 + 1.0 / 60 + 1e-6);
    }
    // The routine also waits after its last coin, so its end comes a usual gap later than that
    // coin.
    EXPECT_GE(end - coinTimes.back(), 0.1 - 1e-6);
    EXPECT_LE(end - coinTimes.back(), 0.3 + 1.0 / 60 + 1e-6);

    // A coin is out for its jump, its fall and two seconds more.
    h.Advance(1.4 + 0.8 + 2.0 + 0.1);
    EXPECT_EQ(Pool().CountSpawned("CoinAnimation"), 0);
    game->StartRoutine(game->CoCreateCoinAnimation(0));
    EXPECT_EQ(Pool().CountSpawned("CoinAnimation"), 0);
}

TEST_F(BoardFeedbackTest, APathParticleKeepsWhereItWasSentAndGoesBack) {
    Card* from = AddCard(Class::Monster, 0, 0);
    Card* to = AddCard(Class::Monster, 1, 0);
    // The target is moved to a known spot, so the end point stored in the particle can be compared
    // with plain numbers.
    to->localPosition = {100, 0, 0};
    game->CreatePathParticle(from, to, platform::Color{1, 0, 0, 1});
    ASSERT_EQ(Pool().CountSpawned("PathParticle"), 1);
    auto* particle = dynamic_cast<PathParticleController*>(
        platform::SceneManager::Get().sceneRoot().FindChild("PathParticle"));
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->from, from->position());
    EXPECT_EQ(particle->to, (platform::Vector3{100, 0, 0}));
    EXPECT_EQ(particle->color, (platform::Color{1, 0, 0, 1}));
    h.Advance(PathParticleController::lifeSeconds + 0.05);
    EXPECT_EQ(Pool().CountSpawned("PathParticle"), 0);
}

}  // namespace
