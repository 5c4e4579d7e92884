/*
 * Checks how floaters look, sound, queue and return to the pool, and how a status icon in their
 * text sets off a particle burst. The tests make floaters through the game object, fetch the
 * newest from the game's queue and step the harness clock to see each phase. A floater leaves that
 * queue well before it goes back to the pool, so the tests keep the pointer they fetched at the
 * start. The last test plays a burst directly, without a board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "platform/ObjectPool.h"
#include "platform/ParticleEmitter.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "platform/Time.h"
#include "run/GameFeedbackHooks.h"
#include "shell/AudioManager.h"
#include "view/Floater.h"
#include "view/StatusEffectParticleController.h"
#include "view/TextUtility.h"

namespace {

using namespace card_test;
using Class = Card::CardClass;
using Type = Floater::FloaterType;
using Sound = AudioManager::SoundEvent;
using platform::Color;

// Goes through the game's own tag table, so the expected tints follow that table when its colours
// change.
Color TagColor(const char* tag) {
    return TextUtility::HexToColor(TextUtility::GetColorByTag(tag));
}

class FloaterTest : public CardTestBoard {
protected:
    FloaterTest() { audio = platform::SceneManager::Get().sceneRoot().CreateChild<AudioManager>(); }

    // The queue must not be empty, and its last entry must hold a Floater, since the cast is
    // unchecked. Call this straight after creating one, because entries leave the queue as time
    // passes.
    Floater* LastFloater() const {
        return static_cast<Floater*>(game->floaterDatas.back().floater.Get());
    }
    int Played(Sound sound) const {
        return static_cast<int>(
            std::count(audio->playedSounds.begin(), audio->playedSounds.end(), sound));
    }
    // Gives null when the board has no child of that name or the child is of another type.
    StatusEffectParticleController* Burst() const {
        return dynamic_cast<StatusEffectParticleController*>(
            game->BoardAnchor->FindChild("StatusEffectParticle"));
    }

    // Owned by the scene root; the fixture only looks at it.
    AudioManager* audio = nullptr;
};

TEST_F(FloaterTest, EachTypeShowsItsIconInItsTint) {
    struct Case {
        Type type;
        const char* icon;
        Color tint;
    };
    const Case cases[] = {
        {Type::physical, "floaterSword", Color::White()},
        {Type::fire, "floaterFireDamage", TagColor("#ColorFireDamage")},
        {Type::ice, "floaterIceDamage", TagColor("#ColorIceDamage")},
        {Type::lightning, "floaterLightningDamage", TagColor("#ColorLightningDamage")},
        {Type::energy, "floaterEnergy", Color::White()},
        {Type::health, "floaterHeart", TagColor("#ColorHealth")},
        {Type::gold, "floaterGold", TagColor("#ColorGold")},
        {Type::boss, "floaterBoss", Color::White()},
        {Type::shield, "floaterShield", Color::White()},
        {Type::energyDrain, "floaterEnergyDrain", Color::White()},
    };
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::EnumName(c.type));
        EXPECT_STREQ(Floater::LookOf(c.type).iconSprite, c.icon);
        // The column runs 0, 1, 2 and starts again, so the ten cases stay inside the grid while
        // each gets a new card.
        Card* card = AddCard(Class::Monster, x++ % 3, 0);
        game->CreateFloaterWithIcon("3", c.type, card);
        Floater* floater = LastFloater();
        EXPECT_EQ(floater->icon->color(), c.tint);
        EXPECT_EQ(floater->floaterText->color(), c.tint) << "the number takes the icon's tint";
        EXPECT_EQ(floater->floaterText->text, "3");
        // With the number hidden, the shield's icon sits in the centre at 0. The others stand 36
        // units to the left to leave room for it.
        const bool shield = c.type == Type::shield;
        EXPECT_EQ(floater->floaterText->activeSelf(), !shield) << "a shield shows no number";
        EXPECT_FLOAT_EQ(floater->icon->localPosition.x, shield ? 0.0f : -36.0f);
        // One above the plate, so the icon is drawn over it.
        EXPECT_EQ(floater->icon->sortingOrder, 351);
        EXPECT_EQ(floater->bg->sortingOrder, 350);
    }
}

TEST_F(FloaterTest, GoldAndShieldSoundWhenMadeEvenWhileTheyWait) {
    Card* card = AddCard(Class::Monster, 0, 0);
    game->CreateFloaterWithIcon("1", Type::physical, card);
    game->CreateFloaterWithIcon("2", Type::gold, card);
    game->CreateFloaterWithIcon("", Type::shield, card);
    // No time has been stepped yet, so the two sounds counted next can only come from the making
    // of the floaters.
    EXPECT_FALSE(LastFloater()->shownAt) << "waits behind the first";
    EXPECT_EQ(Played(Sound::PlayerGainsGold), 1);
    EXPECT_EQ(Played(Sound::ShieldHit), 1);
    // At 0.9 s in the queue for each, as the text floater below shows, three floaters need about
    // 2.7 s. After 3 s the gold one has had its turn and a second sound would be counted.
    h.Advance(3.0);
    EXPECT_EQ(Played(Sound::PlayerGainsGold), 1) << "not again when it shows";
}

TEST_F(FloaterTest, StandsHigherOverTheLiftedLastCardOfThePathOnly) {
    Card* first = AddCard(Class::Monster, 0, 0);
    Card* last = AddCard(Class::Monster, 1, 0);
    Card* unselected = AddCard(Class::Monster, 2, 0);
    for (Card* card : {first, last, unselected}) {
        // Spreads the cards to x 0, 200 and 400, so a floater placed over the wrong card would
        // fail the comparison.
        card->localPosition = {static_cast<float>(card->x) * 200, 100, 0};
    }
    // The order matters: the final entry is the end of the path, and only that card gets the 50
    // units of lift. The first card shows that being selected is not enough.
    game->selectedCards = {first, last};
    const struct {
        Card* card;
        float lift;
    } cases[] = {{first, 0}, {last, 50}, {unselected, 0}};
    for (const auto& c : cases) {
        game->CreateFloater("x", c.card, "neutral");
        const platform::Vector3 expected = c.card->position() + platform::Vector3{0, c.lift, 0};
        EXPECT_EQ(LastFloater()->position(), expected);
    }
}

TEST_F(FloaterTest, ATextFloaterPopsHoldsFallsAndGoesBackAfterItsShow) {
    Card* card = AddCard(Class::Monster, 0, 0);
    game->CreateFloater("hello", card, "gold");
    Floater* floater = LastFloater();
    // Watches for the return to the pool. Once it is false, the raw pointer no longer stands for
    // this floater's show.
    platform::ObjectRef<Floater> ref(floater);
    EXPECT_EQ(floater->bg->color(), (Color{1, 218 / 255.0f, 69 / 255.0f, 1}));
    EXPECT_FLOAT_EQ(floater->shadow->alpha(), 0.5f);
    EXPECT_EQ(floater->floaterTextSingle->text, "hello");
    EXPECT_FLOAT_EQ(floater->localScale.x, 0);
    // Taken before any time passes, as the base for both the hold and the fall.
    const float startY = floater->localPosition.y;

    h.Advance(0.3);
    EXPECT_FLOAT_EQ(floater->localScale.x, 1) << "popped in";
    EXPECT_NEAR(floater->textScaler->localPosition.y, 0, 1e-3);
    EXPECT_NEAR(floater->bg->alpha(), 0.3f, 1e-3);
    // Brings the clock to 0.95 s, just past the 0.9 s at which the queue lets go.
    h.Advance(0.65);
    EXPECT_TRUE(game->floaterDatas.empty()) << "leaves the queue 0.9 s after it shows";
    EXPECT_FLOAT_EQ(floater->localPosition.y, startY) << "still holding";

    // Stops at 2.10 s, 0.05 s before the earliest return, so the floater can still be read while
    // it falls.
    h.Advance(2.15 - 0.95 - 0.05);
    ASSERT_TRUE(ref) << "not back before 2.15 s";
    EXPECT_LT(floater->localPosition.y, startY - 50) << "falling";
    EXPECT_FLOAT_EQ(floater->shadow->alpha(), 0.5f) << "the shadow keeps its alpha";
    // 2.35 s at the longest, and a frame for each of its waits.
    h.Advance(0.25 + 4.0 / 60);
    EXPECT_FALSE(ref) << "back in the pool";
}

TEST_F(FloaterTest, APlateNameOutsideTheTableKeepsTheTintItHad) {
    Card* card = AddCard(Class::Monster, 0, 0);
    game->CreateFloater("a", card, "red");
    Floater* floater = LastFloater();
    const Color red{221 / 255.0f, 74 / 255.0f, 74 / 255.0f, 1};
    EXPECT_EQ(floater->bg->color(), red);
    // Longer than the 2.35 s a show can last, so the floater is back in the pool and free to be
    // handed out again.
    h.Advance(2.5);
    ASSERT_EQ(platform::ObjectPool::Get("Game").CountSpawned("Floater"), 0);
    game->CreateFloater("b", card, "blue");
    // The tint check below means something only if this is the same object. A different floater
    // would not carry the earlier red.
    ASSERT_EQ(LastFloater(), floater) << "the pool hands the same floater out again";
    EXPECT_EQ(floater->bg->color(), red);
}

TEST_F(FloaterTest, AStatusIconPlaysItsSoundBurstAndLastingEffect) {
    Card* card = AddCard(Class::Monster, 0, 0);
    game->CreateFloater("<size=7>#BurnIcon</size>", card, "neutral");
    StatusEffectParticleController* burst = Burst();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(Played(Sound::StatusBurn), 1);
    EXPECT_EQ(burst->particles[0]->sortingOrder, 350);
    EXPECT_EQ(burst->particles[0]->startColor, TagColor("#ColorFireDamage"));
    EXPECT_NE(card->FindChild("StatusEffectBurn"), nullptr) << "the burn plays on the card";
    // After 0.3 s the burst has its settled place, 12 units left of and 15 below its parent's
    // origin.
    h.Advance(0.3);
    EXPECT_NEAR(burst->localPosition.x, -12, 1e-3);
    EXPECT_NEAR(burst->localPosition.y, -15, 1e-3);

    Card* other = AddCard(Class::Monster, 1, 0);
    game->CreateFloater("plain", other, "neutral");
    // The first burst is only 0.3 s old and still out, so a count of 1 means that the plain text
    // added none.
    EXPECT_EQ(platform::ObjectPool::Get("Game").CountSpawned("StatusEffectParticle"), 1)
        << "a text without a status icon takes no burst";
}

TEST_F(FloaterTest, TwoStatusIconsPlayBothAndTheBurstEndsInTheLaterOnesColour) {
    Card* card = AddCard(Class::Monster, 0, 0);
    // The text names freeze first, the reverse of the order in which statuses are handled. The
    // final colour therefore shows which of the two orders decides.
    game->CreateFloater("#FreezeIcon #BleedIcon", card, "neutral");
    EXPECT_EQ(Played(Sound::StatusFrozen), 1);
    EXPECT_EQ(Played(Sound::StatusBleed), 1);
    EXPECT_NE(card->FindChild("StatusEffectFreeze"), nullptr);
    EXPECT_NE(card->FindChild("StatusEffectBleed"), nullptr);
    StatusEffectParticleController* burst = Burst();
    ASSERT_NE(burst, nullptr);
    // Bleed comes before freeze in the game's order of statuses.
    EXPECT_EQ(burst->particles[0]->startColor, TagColor("#ColorIceDamage"));
    // Both icons share one burst, so a single return must bring the count to 0.
    h.Advance(2.1);
    EXPECT_EQ(platform::ObjectPool::Get("Game").CountSpawned("StatusEffectParticle"), 0)
        << "back once, two seconds after its last play";
}

TEST(StatusBurst, TakesTheColourOfItsTagTheThirdEmitterAtHalfAlpha) {
    // This test has no fixture, so it makes its own harness, before anything touches the scene.
    testing_support::Harness h;
    auto& burst =
        *platform::SceneManager::Get().sceneRoot().CreateChild<StatusEffectParticleController>();
    burst.Play("#ColorBleed");
    const Color bleed = TagColor("#ColorBleed");
    // Stops the test here if the count is wrong, since the lines below index up to 2.
    ASSERT_EQ(burst.particles.size(), 3u);
    EXPECT_EQ(burst.particles[0]->startColor, bleed);
    EXPECT_EQ(burst.particles[1]->startColor, bleed);
    // The third emitter keeps the tag's red, green and blue, and only its alpha is replaced by
    // 0.5.
    EXPECT_EQ(burst.particles[2]->startColor, (Color{bleed.r, bleed.g, bleed.b, 0.5f}));
    EXPECT_TRUE(burst.particles[2]->isPlaying());
}

}  // namespace
