/*
 * Plays the card's movements against the clock and checks where its parts are at chosen moments.
 * The fixture puts one monster card face up on the test board. A test then starts one of the
 * card's routines and steps the frames, either by a fixed time or until the routine ends.
 * Particles are checked through the "Game" pool, because an effect must be handed back to it and
 * not merely hidden. Routine and movement don't always end together: a lift goes on after its
 * routine is over, so several tests advance further before they measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/Card.h"
#include "board/CardSlotController.h"
#include "board/CardTestBoard.h"
#include "platform/DissolveSprite.h"
#include "platform/ObjectPool.h"
#include "platform/ParticleEmitter.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "run/GameFeedbackHooks.h"
#include "shell/AudioManager.h"
#include "view/AtlasManager.h"
#include "view/CardParticle.h"
#include "view/CardUI.h"
#include "view/LayerManager.h"

namespace {

using namespace card_test;
using Class = Card::CardClass;
using Name = Card::CardName;
using Sound = AudioManager::SoundEvent;
using platform::ObjectPool;
using platform::Vector3;

// Shared ground for all the tests here; the parameterized suites derive from it and add only their
// case type.
class CardMotion : public CardTestBoard {
protected:
    // The card starts face up, so a test of the turn to the front has to lay it face down first.
    CardMotion() {
        h.app().camera().orthographicSize = 1200;
        audio = platform::SceneManager::Get().sceneRoot().CreateChild<AudioManager>();
        card = AddCard(Class::Monster, 1, 1, 5, 2);
        ui = card->cardUI;
        ui->ToggleCardSide(true);
    }

    static ObjectPool& Pool() { return ObjectPool::Get("Game"); }

    // Looks through all the sounds since the fixture was built. It tells that a sound was played,
    // not when or how often.
    bool Played(Sound sound) const {
        return std::find(audio->playedSounds.begin(), audio->playedSounds.end(), sound) !=
               audio->playedSounds.end();
    }

    // A slot under the card and the layer manager, as on the board.
    CardSlotController* LayOnBoard(int x) {
        // Only the column changes; the row stays as AddCard set it. Slot, grid entry and layer
        // manager must all be in place before the sorting order is reset at the end.
        card->x = x;
        auto* layers = game->CreateChild<LayerManager>();
        game->layerManager = layers;
        auto* slot = game->CreateChild<CardSlotController>();
        slot->x = x;
        slot->y = card->y;
        slot->localPosition = {static_cast<float>(x) * 175, -400, 0};
        game->cardSlots.push_back(slot);
        game->cardGrid[x][card->y] = card;
        layers->ResetSortingOrder();
        return slot;
    }

    // Steps until the routine ends; the seconds it took.
    double SecondsToEnd(platform::RoutineHandle& routine) {
        // Time is measured in whole frames, so the result can be late by up to one; the callers
        // allow 1/60 s for that.
        const double start = platform::Time::time();
        // The limit of 1200 frames, 20 s at 60 frames a second, keeps a routine that never ends
        // from hanging the test. The check after the loop reports it instead.
        for (int frame = 0; frame < 1200 && routine.IsRunning(); ++frame) {
            h.StepFrames(1);
        }
        EXPECT_FALSE(routine.IsRunning());
        return platform::Time::time() - start;
    }

    AudioManager* audio = nullptr;
    Card* card = nullptr;
    CardUI* ui = nullptr;
};

struct FlipCase {
    std::string name;
    // Seconds until the card stands edge on, not the length of the whole turn.
    float speed;
    double swapAt;
    double endsAt;
};

class CardFlip : public CardMotion, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(CardFlip, TurnsOverRisingOffItsShadowAndSwapsTheFaceHalfway) {
    const FlipCase& c = GetParam();
    ui->ToggleCardSide(false);
    // The shadow's resting place is kept so that both its drop and its return can be measured from
    // it.
    const Vector3 shadowAt = ui->cardShadow->localPosition;
    const double start = platform::Time::time();
    platform::RoutineHandle flip = ui->StartRoutine(ui->CoToggleCardSide(true, c.speed));
    // No frame has been stepped yet: the routine runs up to its first wait as soon as it is
    // started, and the sound belongs to that part.
    EXPECT_TRUE(Played(Sound::CardFlip));
    // The turn is now at its narrowest. The face has no width and is lifted by 50 face units, and
    // the shadow has dropped by the same amount.
    h.Advance(c.speed);
    EXPECT_NEAR(ui->localScale.x, 0, 1e-4);
    EXPECT_NEAR(ui->localPosition.y, 50 * CardUI::faceUnit, 1e-3);
    EXPECT_NEAR(ui->cardShadow->localPosition.y, shadowAt.y - 50 * CardUI::faceUnit, 1e-3);
    // The tilt is checked as a range from 3 to 9 and not as one value; only its direction and
    // limits are fixed.
    EXPECT_GE(ui->localRotation, 3.0f) << "tilted the way it turns";
    EXPECT_LE(ui->localRotation, 9.0f);
    // The front appears shortly after the narrowest point. Stepping single frames finds the moment
    // to within one frame, and 120 frames bound the wait.
    for (int frame = 0; frame < 120 && !ui->frontIsVisible; ++frame) {
        h.StepFrames(1);
    }
    EXPECT_NEAR(platform::Time::time() - start, c.swapAt, 1.0 / 60 + 1e-6);
    // The time it returns is not used, since it would count only the second half; the whole turn
    // is measured from start.
    SecondsToEnd(flip);
    EXPECT_NEAR(platform::Time::time() - start, c.endsAt, 1.0 / 60 + 1e-6);
    EXPECT_FLOAT_EQ(ui->localScale.x, 1);
    EXPECT_NEAR(ui->localRotation, 0, 1e-4);
    EXPECT_NEAR(ui->localPosition.y, 0, 1e-3);
    EXPECT_NEAR(ui->cardShadow->localPosition.y, shadowAt.y, 1e-3);
    EXPECT_FLOAT_EQ(ui->cardShadow->localScale.x, 1);
}

INSTANTIATE_TEST_SUITE_P(Speeds, CardFlip,
                         ::testing::Values(FlipCase{"Deal", 0.2f, 0.25, 0.5},
                                           FlipCase{"Slow", 0.3f, 0.35, 0.7}),
                         [](const auto& testCase) { return testCase.param.name; });

TEST_F(CardMotion, FlippingBackTiltsTheOtherWayAndSwitchesTheFrostOff) {
    // The effect of a flip is chosen by the card's name, so the name has to be set before the card
    // is turned.
    card->cardName = Name::IceQueen1;
    ui->ToggleFrostParticles(true);
    ASSERT_NE(ui->frostPart, nullptr);
    platform::RoutineHandle flip = ui->StartRoutine(ui->CoToggleCardSide(false, 0.2f));
    // Halfway through, the tilt lies in the same range as when turning to the front, but with the
    // opposite sign.
    h.Advance(0.2);
    EXPECT_LE(ui->localRotation, -3.0f);
    EXPECT_GE(ui->localRotation, -9.0f);
    SecondsToEnd(flip);
    // Two things are needed: the card has let go of the effect, and the pool counts none in use. A
    // particle that was only hidden would pass the first check and fail the second.
    EXPECT_EQ(ui->frostPart, nullptr);
    EXPECT_EQ(Pool().CountSpawned("FrostParticle"), 0);

    Run(card, ui->CoToggleCardSide(true, 0.2f));
    ASSERT_NE(ui->frostPart, nullptr) << "the frost comes back with the face";
    // Ten layers above the background, so the frost is drawn over the card and not behind it.
    EXPECT_EQ(ui->frostPart->sortingOrder, ui->cardBg->sortingOrder + 10);
}

TEST_F(CardMotion, NotesFollowThePatronsSide) {
    card->cardName = Name::ImpatientPatron;
    Run(card, ui->CoToggleCardSide(true, 0.2f));
    ASSERT_NE(ui->notePart, nullptr);
    // Kept in a local because notePart is cleared by the turn, while the pool still has to be
    // asked about this very particle.
    CardParticle* notes = ui->notePart;
    EXPECT_EQ(notes->parent(), ui);
    // A second call must not spawn another one, because the card remembers only one and the other
    // could never be given back.
    ui->ToggleNoteParticles(true);
    EXPECT_EQ(Pool().CountSpawned("NoteParticle"), 1) << "turning them on again keeps one";
    Run(card, ui->CoToggleCardSide(false, 0.2f));
    EXPECT_EQ(ui->notePart, nullptr);
    EXPECT_FALSE(Pool().IsSpawned(notes));
}

// The patron's notes and the ice queen's flakes are drawn as pictures, not dots.
TEST_F(CardMotion, NotesAndFlakesArePictures) {
    // The fixture has no atlas manager, and the pictures are looked up through it, so it must
    // exist before the first effect is spawned.
    platform::SceneManager::Get().sceneRoot().CreateChild<AtlasManager>();
    const struct {
        Name name;
        const char* sprite;
    } cases[] = {{Name::ImpatientPatron, "particleNote"}, {Name::IceQueen1, "particleFlake"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        card->cardName = c.name;
        Run(card, ui->CoToggleCardSide(true, 0.2f));
        CardParticle* particle = c.name == Name::IceQueen1 ? ui->frostPart : ui->notePart;
        ASSERT_NE(particle, nullptr);
        const platform::Texture* picture = AtlasManager::Sprite(c.sprite, "GameUIAtlas");
        ASSERT_NE(picture, nullptr) << "drawn by the effect art";
        // Gives null both when there is no such child and when it is of another type, so the check
        // below covers both.
        const auto* emitter =
            dynamic_cast<platform::ParticleEmitter*>(particle->FindChild("emitter"));
        ASSERT_NE(emitter, nullptr);
        // Compares the pointers: the emitter has to use the atlas's own texture, not a copy of it.
        EXPECT_EQ(emitter->texture, picture);
        // Turning back returns the effect, so the next name starts on a card without one.
        Run(card, ui->CoToggleCardSide(false, 0.2f));
    }
}

// Column and the sideways shift of the shadow in face units. The shift grows by 10 for each
// column: 30, 40 and 50.
struct LiftCase {
    std::string name;
    int column;
    float shadowX;
};

class CardLift : public CardMotion, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(CardLift, TheShadowFallsFurtherRightForCardsFurtherRight) {
    const LiftCase& c = GetParam();
    LayOnBoard(c.column);
    Run(card, ui->CoToggleSelection(true, 0.2f, false));
    // The selection routine ends before the movement does, so the rest of the 0.2 s has to pass
    // before the shadow is measured.
    h.Advance(0.2);
    // Only the shift from the resting place is compared, so the shadow's normal offset doesn't
    // enter the numbers.
    const Vector3 moved = ui->cardShadow->localPosition - CardUI::shadowRestingPosition;
    EXPECT_NEAR(moved.x, c.shadowX * CardUI::faceUnit, 1e-3);
    EXPECT_NEAR(moved.y, -60 * CardUI::faceUnit, 1e-3);
    // A lifted card may lean up to 3 degrees to either side, so the size is checked and not the
    // sign.
    EXPECT_LE(std::abs(ui->localRotation), 3.0f);
    EXPECT_FALSE(ui->canRotate);
}

INSTANTIATE_TEST_SUITE_P(Columns, CardLift,
                         ::testing::Values(LiftCase{"Left", 0, 30}, LiftCase{"Middle", 1, 40},
                                           LiftCase{"Right", 2, 50}),
                         [](const auto& testCase) { return testCase.param.name; });

TEST_F(CardMotion, ALiftedCardCirclesCloseToWhereItWasLifted) {
    LayOnBoard(1);
    platform::RoutineHandle lift = ui->StartRoutine(ui->CoToggleSelection(true, 0.2f, true));
    // Half of the 0.2 s: whoever waits for the routine can go on while the card is still rising.
    EXPECT_NEAR(SecondsToEnd(lift), 0.1, 1.0 / 60 + 1e-6) << "the routine ends before the lift";
    h.Advance(0.1);
    EXPECT_FALSE(ui->canRotate) << "circling starts 0.2 s later";
    // The routine ended at 0.1 s, so circling is due at 0.3 s. The check before this line was made
    // at about 0.2 s, the one after it at about 0.35 s.
    h.Advance(0.15);
    ASSERT_TRUE(ui->canRotate);
    // The anchor marks the place of the lift. It has left the card by now, because a child of the
    // card would move along and the circle would never close.
    const Vector3 lifted = ui->circleAnchor->position();
    EXPECT_NE(ui->circleAnchor->parent(), ui) << "the anchor stays while the card moves";
    float farthest = 0;
    std::vector<Vector3> seen;
    // Eight seconds at 60 frames a second. The distance is taken in every frame, while a position
    // is kept once a second, which leaves eight in the list.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        h.StepFrames(1);
        const Vector3 off = ui->position() - lifted;
        farthest = std::max(farthest, std::sqrt(off.x * off.x + off.y * off.y));
        if (frame % 60 == 0) {
            seen.push_back(ui->position());
        }
    }
    // The card starts on the rim of a circle of radius 4.5, so the farthest it can get from its
    // start is the diameter, 9; the 0.01 covers rounding.
    EXPECT_LE(farthest, 4.5f * 2 + 0.01f) << "within the circle's diameter";
    EXPECT_GT(farthest, 0.1f) << "it moves";
    EXPECT_NE(seen[1], seen[2]);

    // Stopping has to undo all of it: the flag, the anchor's place outside the card and the tween
    // that moves the anchor.
    ui->StopCircleMove();
    EXPECT_FALSE(ui->canRotate);
    EXPECT_EQ(ui->circleAnchor->parent(), ui);
    EXPECT_FALSE(platform::Tween::IsTweening(ui->circleAnchor));
}

TEST_F(CardMotion, SettingDownStopsTheCircling) {
    LayOnBoard(0);
    Run(card, ui->CoToggleSelection(true, 0.2f, true));
    // Well past the start of the circling, so the card is set down out of the middle of it.
    h.Advance(1);
    ASSERT_TRUE(ui->canRotate);
    Run(card, ui->CoToggleSelection(false, 0.2f, false));
    EXPECT_FALSE(ui->canRotate);
    // A circling that was left running would carry the card away from its place during this
    // second.
    h.Advance(1);
    EXPECT_EQ(ui->localPosition, Vector3{});
}

TEST_F(CardMotion, FadingToOneRestoresTheRestingValuesAndKeepsAShockedTextDim) {
    // Fading to less than one puts all these parts at the same value, even the ones that rest at
    // another.
    Run(card, ui->CoFadeCard(0.5f, 1));
    h.Advance(1);
    for (const platform::Sprite* part :
         {ui->cardShadow, ui->cardBg, ui->border, ui->cardTextOverlay, ui->selectionOverlay}) {
        EXPECT_NEAR(part->alpha(), 0.5f, 1e-4) << part->name;
    }
    card->isShocked = true;
    // Set by hand to the value a shocked text has. The fade back to one must leave it there and
    // not raise it to full strength.
    ui->abilityText->SetColor({1, 1, 1, 0.3f});
    Run(card, ui->CoFadeCard(1, 1));
    h.Advance(1);
    // Going to one means going back to each part's resting value: 0.3 for the shadow, 0.78 for the
    // text's backdrop and 0 for the selection overlay. Plain ones would leave the overlay shining
    // on a card that isn't selected.
    EXPECT_NEAR(ui->cardShadow->alpha(), 0.3f, 1e-4);
    EXPECT_NEAR(ui->cardTextOverlay->alpha(), 0.78f, 1e-4);
    EXPECT_NEAR(ui->selectionOverlay->alpha(), 0, 1e-4);
    EXPECT_NEAR(ui->cardBg->alpha(), 1, 1e-4);
    EXPECT_NEAR(ui->abilityText->color().a, 0.3f, 1e-4);

    // At once with no time.
    Run(card, ui->CoFadeCard(0.2f, 1));
    h.Advance(1);
    Run(card, ui->CoFadeCard(1, 0));
    // Read without stepping a frame after the routine, which shows that a time of 0 sets the
    // values directly.
    EXPECT_NEAR(ui->cardBg->alpha(), 1, 1e-4);
}

TEST_F(CardMotion, TheDamageStoneDropsOntoTheHeartOnlyWhenFirstShown) {
    card->health = 3;
    ui->UpdateUI();
    ui->ToggleDamagePreview(true, 5);
    // 3 health less 5 damage would be -2; the preview stops at 0, while the stone still shows the
    // full 5.
    EXPECT_EQ(ui->healthText->text, "0");
    EXPECT_EQ(ui->damageText->text, "5");
    const Vector3 heart = ui->healthIcon->localPosition;
    // The stone comes to rest 10 face units above the middle of the heart.
    const Vector3 onHeart = heart + Vector3{0, 10, 0} * CardUI::faceUnit;
    EXPECT_GT(ui->damageStone->localPosition.y, onHeart.y) << "it starts above";
    h.Advance(0.2);
    EXPECT_NEAR(ui->damageStone->localPosition.y, onHeart.y, 1e-3);
    EXPECT_NEAR(ui->damageStone->localPosition.x, onHeart.x, 1e-3);

    ui->ToggleDamagePreview(true, 2);
    // Checked without letting time pass: a new drop would have put the stone back at its starting
    // height.
    EXPECT_NEAR(ui->damageStone->localPosition.y, onHeart.y, 1e-3) << "no second drop";
    // Counted from the card's health, 3 - 2 = 1, and not from the 0 of the preview before it.
    EXPECT_EQ(ui->healthText->text, "1");
    ui->ToggleDamagePreview(false, 0);
    // The preview changes only the texts, so the real health of 3 comes back when it is switched
    // off.
    EXPECT_EQ(ui->healthText->text, "3");
    EXPECT_FALSE(ui->damageStone->activeSelf());
}

TEST_F(CardMotion, TheHeartShakesBackToItsSizeWithAHitAboveIt) {
    // Enlarged by hand, to show that the shake ends at the normal size and not at the size it
    // found.
    ui->healthIcon->localScale = {1.4f, 1.4f, 1};
    platform::RoutineHandle shake = ui->StartRoutine(ui->CoShakeHeart());
    EXPECT_EQ(Pool().CountSpawned("HeartHitParticle"), 1);
    EXPECT_NEAR(SecondsToEnd(shake), 0.3, 1.0 / 60 + 1e-6);
    EXPECT_EQ(ui->healthIcon->localScale, Vector3::One());
    h.Advance(1);
    EXPECT_EQ(Pool().CountSpawned("HeartHitParticle"), 0) << "the hit goes back by itself";
}

TEST_F(CardMotion, RemovalBurnsForTwoSecondsThenParksTheCardOutOfSight) {
    // Switched on first, so that the removal has something to clear away.
    ui->ToggleTreasureHighlight(true);
    platform::RoutineHandle removal = ui->StartRoutine(ui->CoRemoveCard(0, false, false));
    EXPECT_TRUE(ui->hasRemoveAnimation);
    EXPECT_TRUE(Played(Sound::CardDissapear));
    EXPECT_EQ(Pool().CountSpawned("CardRemoveFireParticle"), 1);
    EXPECT_EQ(Pool().CountSpawned("CardRemoveSmokeParticle"), 1);
    EXPECT_EQ(ui->treasureHighlight, nullptr);
    // The middle of the two seconds, where the parts must be partly dissolved.
    h.Advance(1);
    ASSERT_EQ(ui->dissolveParts.size(), 4u);
    for (const CardUI::DissolvePart& part : ui->dissolveParts) {
        // The sprite itself is made transparent while its dissolve draws the same part. If both
        // were visible, the unburnt picture would cover the holes.
        EXPECT_NEAR(part.sprite->alpha(), 0, 1e-6) << "drawn by its dissolve instead";
        EXPECT_GT(part.dissolve->level, 0.2f) << part.sprite->name;
        EXPECT_LT(part.dissolve->level, 0.9f) << part.sprite->name;
    }
    EXPECT_NEAR(ui->healthText->color().a, 0, 1e-4) << "the face's marks are gone by now";
    EXPECT_TRUE(ui->hasRemoveAnimation);
    // One of the two seconds has already passed, so one is left.
    EXPECT_NEAR(SecondsToEnd(removal), 1, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(ui->hasRemoveAnimation);
    EXPECT_EQ(card->position(), CardUI::parkedPosition);
    EXPECT_FALSE(card->activeSelf());
    for (const CardUI::DissolvePart& part : ui->dissolveParts) {
        // The dissolves stay at their final level until the card is set up again.
        EXPECT_FLOAT_EQ(part.dissolve->level, 1);
    }

    // Set up again, the card looks as new and draws as itself.
    card->SetActive(true);
    // Cards are used again, so the setup has to take back whatever a removal has left: alphas,
    // position, rotation and the dissolves that replaced the sprites.
    Run(card, ui->CoSetupUI());
    EXPECT_FLOAT_EQ(ui->cardBg->alpha(), 1);
    EXPECT_FLOAT_EQ(ui->cardShadow->alpha(), 0.3f);
    EXPECT_EQ(ui->localPosition, Vector3{});
    EXPECT_FLOAT_EQ(ui->localRotation, 0);
    for (const CardUI::DissolvePart& part : ui->dissolveParts) {
        EXPECT_FALSE(part.dissolve->activeSelf());
    }
}

TEST_F(CardMotion, RemovalWaitsItsDelayAndReturnsAPooledCard) {
    Card* pooled = Pool().Spawn<Card>("Card");
    ASSERT_NE(pooled, nullptr);
    // The first argument is the delay in seconds. The routine is started on the game and not on
    // the card that is going to be removed.
    platform::RoutineHandle removal =
        game->StartRoutine(pooled->cardUI->CoRemoveCard(0.3f, true, true));
    h.Advance(0.2);
    // Still within the delay of 0.3 s, so the burning must not have begun.
    EXPECT_FALSE(Played(Sound::CardDissapear));
    // 0.1 s of the delay is left, and the burning takes 2 s.
    EXPECT_NEAR(SecondsToEnd(removal), 2.1, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(Pool().IsSpawned(pooled));
    // The next user of the pooled card would otherwise receive it marked as being removed.
    EXPECT_FALSE(pooled->cardUI->hasRemoveAnimation);
    // Fire and smoke outlast the card and return to the pool on their own, so they are counted
    // only after some time.
    h.Advance(3);
    EXPECT_EQ(Pool().CountSpawned("CardRemoveFireParticle"), 0);
    EXPECT_EQ(Pool().CountSpawned("CardRemoveSmokeParticle"), 0);
}

// A card half burnt away, written to the test output, and read back: part of the card is gone,
// part still shows, and the rim glows where the burning passes.
TEST_F(CardMotion, PictureOfACardMidDissolve) {
    // Much closer than the fixture's 1200, so that the sampled points lie well apart on the
    // screen.
    h.app().camera().orthographicSize = 160;
    // Alone on the table: the player's card lies at the same place.
    player->SetActive(false);
    // The sample grid is laid around the world's origin, so the card has to lie exactly there.
    card->SetPosition({0, 0, 0});
    ui->UpdateUI();
    platform::Renderer& screen = *h.app().GetRenderer();
    const platform::Camera& camera = h.app().camera();
    // The base's pixels over a grid on the card, away from the frame.
    auto sample = [&] {
        std::vector<platform::Pixel> pixels;
        // Eleven columns by fifteen rows, 11 units apart: 165 points reaching 55 units to the
        // sides and 77 up and down.
        for (int gx = -5; gx <= 5; ++gx) {
            for (int gy = -7; gy <= 7; ++gy) {
                const platform::Vector2 at = camera.WorldToScreen(
                    {static_cast<float>(gx) * 11, static_cast<float>(gy) * 11, 0});
                pixels.push_back(screen.ReadPixel(static_cast<int>(at.x), static_cast<int>(at.y)));
            }
        }
        return pixels;
    };
    // Nearly black counts as the empty table. This holds only while none of the sampled points of
    // the unburnt card is that dark, which the first pass over the samples makes sure of.
    auto isBackground = [](const platform::Pixel& pixel) {
        return pixel.r < 8 && pixel.g < 8 && pixel.b < 8;
    };
    // The pixels come from the last picture drawn, so each sampling needs a fresh one before it.
    h.app().RenderNow();
    for (const platform::Pixel& pixel : sample()) {
        ASSERT_FALSE(isBackground(pixel)) << "whole before it burns";
    }
    ui->StartRoutine(ui->CoRemoveCard(0, false, false));
    h.Advance(1.0);
    h.StepFrames(1);
    // Saved before the effects are hidden, so the picture shows the card together with its fire.
    ASSERT_TRUE(h.app().SaveScreenshot(
        (testing_support::Harness::OutputFolder() / "card-mid-dissolve.png").string()));
    // The fire and smoke rise over the card: read the card itself without them.
    game->BoardAnchor->SetActive(false);
    h.app().RenderNow();
    int gone = 0;
    int glowing = 0;
    const std::vector<platform::Pixel> pixels = sample();
    for (const platform::Pixel& pixel : pixels) {
        // A pixel is either gone or tested for the glow, never both. Glowing means a warm colour:
        // red 200, green 120, blue 60 counts, since 200 > 120 and 120 > 80, while green 70 with
        // the same red and blue does not.
        if (isBackground(pixel)) {
            ++gone;
        } else if (pixel.r > pixel.b + 60 && pixel.g > pixel.b + 20) {
            ++glowing;
        }
    }
    // With 165 points the whole-number limits are 16 and 148, so from 17 to 147 points must be
    // gone. The wide range leaves room for the pattern of the burning.
    const int total = static_cast<int>(pixels.size());
    EXPECT_GT(gone, total / 10) << "part of the card has burnt away";
    EXPECT_LT(gone, total * 9 / 10) << "part of it still shows";
    EXPECT_GT(glowing, 0) << "the burning rim shows";
}

}  // namespace
