/*
 * Tests how a card's view turns the card's state into what the player sees: face and back, layers,
 * previews, icons, generated text, highlights and selection. The fixture puts one card on a test
 * board. A test then changes the card's fields or calls the view, moves time forward with
 * h.Advance where something is animated, and reads the scene objects back. Anything that shrinks,
 * grows or fades is checked only after enough time has passed, while lists and flags are often
 * checked at once. Spawn counts of the "Game" pool show whether icons and glows were handed back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "board/Card.h"
#include "board/CardSlotController.h"
#include "board/CardTestBoard.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "run/GameFeedbackHooks.h"
#include "shell/AudioManager.h"
#include "view/AtlasManager.h"
#include "view/CardArt.h"
#include "view/CardImageManager.h"
#include "view/CardUI.h"
#include "view/LayerManager.h"
#include "view/TextUtility.h"

namespace {

using namespace card_test;
using Class = Card::CardClass;
using IconType = CardStatusIcon::CardStatusIconType;
using Sound = AudioManager::SoundEvent;
using platform::ObjectPool;
using platform::SceneObject;

// Shared fixture for the tests below, including the parameterized StatusIconRules. GoogleTest
// builds a new instance for each test, so fields a test sets on the card do not carry over through
// this object.
class CardUITest : public CardTestBoard {
protected:
    // The audio manager is created before the card and kept, because Played reads the list of
    // sounds from it.
    CardUITest() {
        // The board is laid out in hundreds of units: frame it so that cards draw screen-sized.
        h.app().camera().orthographicSize = 1200;
        audio = platform::SceneManager::Get().sceneRoot().CreateChild<AudioManager>();
        card = AddCard(Class::Monster, 1, 1, 5, 2);
        ui = card->cardUI;
    }

    // The pool that the view's icons and glows are counted in. CountSpawned takes the name of the
    // pooled object, while IsSpawned takes one particular instance.
    static ObjectPool& Pool() { return ObjectPool::Get("Game"); }

    // Searches the whole list of sounds, so it tells that a sound was played at some time in the
    // test, not when or how often. Use a different sound for each step that has to be told apart.
    bool Played(Sound sound) const {
        return std::find(audio->playedSounds.begin(), audio->playedSounds.end(), sound) !=
               audio->playedSounds.end();
    }

    // The parts the face shows, and with them whether they are showing now.
    std::vector<std::pair<const char*, bool>> FaceParts() const {
        // The flags are copied when this is called, so ask again after each flip. The names are
        // there only to label failures in the loops that walk the list.
        return {{"cardImage", ui->cardImage->activeSelf()},
                {"nameText", ui->nameText->activeSelf()},
                {"abilityText", ui->abilityText->activeSelf()},
                {"border", ui->border->activeSelf()},
                {"healthIcon", ui->healthIcon->activeSelf()},
                {"healthText", ui->healthText->activeSelf()},
                {"energyIcon", ui->energyIcon->activeSelf()},
                {"energyText", ui->energyText->activeSelf()}};
    }

    AudioManager* audio = nullptr;
    Card* card = nullptr;
    CardUI* ui = nullptr;
};

// The flip, the Burn icon and the treasure glow come before the move because the table reads those
// objects, and the glow and the icon exist only once they have been asked for.
TEST_F(CardUITest, MoveToLayerPutsEveryPartAtItsOffset) {
    ui->ToggleCardSide(true);
    ui->AddCardStatusIcon(IconType::Burn, false);
    ui->ToggleTreasureHighlight(true);
    ui->MoveToLayer(35);

    // Offsets from the layer number, not absolute orders. In layer 35 the shadow lands on 33, the
    // background on 35 and the treasure glow on 45, so a card spans from two below its layer to
    // ten above it. Layers set closer together than that would let parts of neighbouring cards
    // mix.
    const std::vector<std::pair<const SceneObject*, int>> offsets{
        {ui->cardShadow, -2},
        {ui->selectionHighlight, -1},
        {ui->cardBg, 0},
        {ui->cardImage, 1},
        {ui->cardTextOverlay, 2},
        {ui->abilityText, 4},
        {ui->border, 4},
        {ui->cardIcon, 5},
        {ui->healthIcon, 5},
        {ui->energyIcon, 5},
        {ui->mLocks[2], 5},
        {ui->MoveDirArrows[1], 5},
        {ui->cardStatusIcons.front()->iconImage, 5},
        {ui->cardStatusIcons.front()->text, 4},
        {ui->nameText, 6},
        {ui->healthText, 6},
        {ui->energyText, 6},
        {ui->damageStone, 6},
        {ui->damageText, 8},
        {ui->selectionOverlay, 8},
        {ui->treasureHighlight, 10}};
    for (const auto& [part, offset] : offsets) {
        EXPECT_EQ(part->sortingOrder, 35 + offset) << part->name;
    }
    // An icon added later joins the layer the card is in.
    ui->AddCardStatusIcon(IconType::Shock, true);
    // 40 is layer 35 plus the offset 5 of a status icon's image: the view has to remember its
    // layer for icons that are created after the move.
    EXPECT_EQ(ui->cardStatusIcons.back()->iconImage->sortingOrder, 40);
}

// Flips one card both ways. The mechanical chest is used because its face also has locks, so the
// test can tell parts that belong to every face from parts that depend on the card's state.
TEST_F(CardUITest, ToggleCardSideShowsTheFaceOrOnlyTheBack) {
    card->cardName = Card::CardName::MechanicalChest;
    // Three directions to open, the first (right) already open.
    card->unlockDirectionsForMechanicalChest = {1, 0, 2};
    CardAbility unlock;
    unlock.abilityActionType = CardAbility::AbilityActionType::CheckSelectedDirectionForUnlock;
    unlock.abilityActionAmount = 1;
    CardAbility counter;
    counter.abilityActionType = CardAbility::AbilityActionType::IncreaseUnlockCounter;
    counter.abilityActionAmount = 1;
    // The abilities hold the progress of the chest: with the amount at 1, the first entry of {1,
    // 0, 2} counts as done and sides 0 and 2 are left. That is why locks 0 and 2 are expected
    // below, while 1 is open and 3 was never in the list.
    card->cardAbilities = std::vector<CardAbility>{unlock, counter};
    // An icon with no status flag behind it, so that the redraw of the flip keeps it.
    ui->AddCardStatusIcon(IconType::Water, false);
    // The generated art, so that the face has its picture.
    platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
    root.CreateChild<AtlasManager>();
    root.CreateChild<CardImageManager>();

    ui->ToggleCardSide(true);
    EXPECT_TRUE(ui->frontIsVisible);
    EXPECT_EQ(ui->backgroundSpriteName, "cardBaseBlack");
    for (const auto& [part, shown] : FaceParts()) {
        EXPECT_TRUE(shown) << part;
    }
    // A long name may be set on two lines.
    EXPECT_EQ(TextUtility::ReplaceAll(ui->nameText->text, "\n", " "), "Mechanical Chest");
    EXPECT_TRUE(ui->mLocks[0]->activeSelf());
    EXPECT_TRUE(ui->mLocks[2]->activeSelf());
    EXPECT_FALSE(ui->mLocks[1]->activeSelf()) << "an unlocked side shows no lock";
    EXPECT_FALSE(ui->mLocks[3]->activeSelf()) << "a side not asked for shows no lock";
    EXPECT_TRUE(ui->cardStatusIcons.front()->activeSelf());

    // The glow is switched on just before the flip so that the flip itself has to take it away:
    // the pointer must be cleared and the pooled particle returned, not merely hidden.
    ui->ToggleTreasureHighlight(true);
    ui->ToggleCardSide(false);
    EXPECT_FALSE(ui->frontIsVisible);
    EXPECT_EQ(ui->backgroundSpriteName, "cardBack");
    for (const auto& [part, shown] : FaceParts()) {
        EXPECT_FALSE(shown) << part;
    }
    // All four locks are checked, not just the two that were showing, since none may be left on
    // the back.
    for (const platform::Sprite* lock : ui->mLocks) {
        EXPECT_FALSE(lock->activeSelf());
    }
    EXPECT_FALSE(ui->cardStatusIcons.front()->activeSelf());
    EXPECT_EQ(ui->treasureHighlight, nullptr);
    EXPECT_EQ(Pool().CountSpawned("TreasureHighlightParticle"), 0);
    EXPECT_TRUE(ui->cardBg->activeSelf());

    // A redraw of a card lying face down keeps the face hidden.
    ui->UpdateUI();
    EXPECT_FALSE(ui->nameText->activeSelf());
}

// One row of the preview test: the card's health, the damage previewed and the text the health
// should then read.
struct DamagePreviewCase {
    int health;
    int amount;
    std::string shown;
};

TEST_F(CardUITest, DamagePreviewShowsHealthLessTheDamageNeverBelowZero) {
    // 5 - 2 gives 3 and 3 - 3 gives exactly 0. 2 - 7 would be -5 and 0 - 1 would be -1, and both
    // are held at 0.
    const std::vector<DamagePreviewCase> cases{{5, 2, "3"}, {3, 3, "0"}, {2, 7, "0"}, {0, 1, "0"}};
    ui->ToggleCardSide(true);
    for (const DamagePreviewCase& c : cases) {
        // Health is set straight on the card with no redraw, so the preview must read the current
        // value from the card and not from the text already showing.
        card->health = c.health;
        ui->ToggleDamagePreview(true, c.amount);
        EXPECT_TRUE(ui->hasDamagePreview);
        EXPECT_EQ(ui->healthText->text, c.shown) << c.health << " - " << c.amount;
        // The damage text shows the full amount even when it is more than the health left: for
        // health 2 and damage 7 it reads 7 beside a health of 0.
        EXPECT_EQ(ui->damageText->text, std::to_string(c.amount));
        EXPECT_TRUE(ui->damageStone->activeSelf());
        // A redraw during the preview keeps showing it.
        ui->UpdateUI();
        // UpdateUI writes the health text too, so without the preview flag being honoured there
        // the plain health would come back here.
        EXPECT_EQ(ui->healthText->text, c.shown);

        ui->ToggleDamagePreview(false, 0);
        EXPECT_FALSE(ui->hasDamagePreview);
        EXPECT_FALSE(ui->damageStone->activeSelf());
        // The preview is display only. Once it ends, the text is the card's own health again,
        // which the preview has not touched.
        EXPECT_EQ(ui->healthText->text, std::to_string(c.health));
    }
}

TEST_F(CardUITest, EndingThePreviewLeavesAPermanentCardsTextAlone) {
    card->isPermanent = true;
    ui->ToggleDamagePreview(true, 2);
    // A marker that no redraw would produce, so that any write to the text when the preview ends
    // shows up. The flag must still be cleared, even though the text is skipped.
    ui->healthText->text = "kept";
    ui->ToggleDamagePreview(false, 0);
    EXPECT_EQ(ui->healthText->text, "kept");
    EXPECT_FALSE(ui->hasDamagePreview);
}

// An icon is identified by its type and its preview flag together. Five calls here give three
// icons: real Freeze, preview Freeze and real Burn, the two repeats adding nothing to the list or
// to the pool's count.
TEST_F(CardUITest, StatusIconsAreKeptOncePerTypeAndPreviewFlag) {
    ui->ToggleCardSide(true);
    ui->AddCardStatusIcon(IconType::Freeze, false);
    ui->AddCardStatusIcon(IconType::Freeze, false);
    ui->AddCardStatusIcon(IconType::Freeze, true);
    ui->AddCardStatusIcon(IconType::Freeze, true);
    ui->AddCardStatusIcon(IconType::Burn, false);
    ASSERT_EQ(ui->cardStatusIcons.size(), 3u);
    EXPECT_EQ(Pool().CountSpawned("CardStatusIcon"), 3);

    const CardStatusIcon* preview = ui->FindStatusIcon(IconType::Freeze, true);
    const CardStatusIcon* real = ui->FindStatusIcon(IconType::Freeze, false);
    // Both lookups must succeed before the colours are read, since FindStatusIcon returns null
    // when nothing matches.
    ASSERT_TRUE(preview && real);
    const platform::Color grey = preview->iconImage->color();
    // Equal red, green and blue mean a shade of grey. The exact shade is left open, and the real
    // icon only has to differ from it.
    EXPECT_FLOAT_EQ(grey.r, grey.g);
    EXPECT_FLOAT_EQ(grey.g, grey.b);
    EXPECT_NE(real->iconImage->color(), grey);
    EXPECT_NE(preview->localPosition, real->localPosition) << "icons do not sit on each other";
}

// Follows one icon through its whole life: listed, shrunk, returned to the pool and handed out
// again for another type.
TEST_F(CardUITest, RemovingAnIconShrinksItAndReturnsItToThePool) {
    ui->AddCardStatusIcon(IconType::Bleed, false);
    ui->AddCardStatusIcon(IconType::Bleed, true);
    // Kept from before the removal so that the same object can be recognised when the pool reuses
    // it.
    CardStatusIcon* icon = ui->FindStatusIcon(IconType::Bleed, true);
    // The results are checked with no further Advance, so the routine has to be complete when Run
    // returns.
    Run(card, ui->CoRemoveCardStatusIcon(IconType::Bleed, true));
    EXPECT_EQ(ui->FindStatusIcon(IconType::Bleed, true), nullptr);
    EXPECT_NE(ui->FindStatusIcon(IconType::Bleed, false), nullptr);
    EXPECT_FALSE(Pool().IsSpawned(icon));

    // The pool hands it out again, growing to full size.
    ui->AddCardStatusIcon(IconType::Curse, false);
    EXPECT_EQ(ui->FindStatusIcon(IconType::Curse, false), icon);
    // A reused icon must start from scale 0 again, whatever scale it had before, and reach full
    // size within 0.3.
    EXPECT_FLOAT_EQ(icon->localScale.x, 0);
    h.Advance(0.3);
    EXPECT_FLOAT_EQ(icon->localScale.x, 1);
}

// One step of a status icon case: an icon added, or a removal started.
struct IconStep {
    // The cases below list the values by position, in the order add, type, isPreview, so
    // reordering these fields would change what the cases mean.
    bool add = true;
    IconType type = IconType::Freeze;
    bool isPreview = false;
};

struct IconCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    std::string name;
    std::vector<IconStep> steps;
    // The list right after the steps, in stacking order.
    std::vector<std::pair<IconType, bool>> listed;
};

// Reuses the card fixture and runs the one test body below for each IconCase.
class StatusIconRules : public CardUITest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(StatusIconRules, IconsAreListedOncePerTypeAndPreviewAndStackUnderTheTypeIcon) {
    const IconCase& c = GetParam();
    ui->ToggleCardSide(true);
    for (const IconStep& step : c.steps) {
        if (step.add) {
            ui->AddCardStatusIcon(step.type, step.isPreview);
        } else {
            // The removal is started and not waited for, so the steps follow each other with no
            // time passing and the list can be checked while icons are still shrinking.
            ui->StartRoutine(ui->CoRemoveCardStatusIcon(step.type, step.isPreview));
        }
    }
    std::vector<std::pair<IconType, bool>> listed;
    for (const CardStatusIcon* icon : ui->cardStatusIcons) {
        listed.emplace_back(icon->type, icon->isPreview);
    }
    EXPECT_EQ(listed, c.listed) << "a removal unlists the icon at once";
    const int removals = static_cast<int>(std::count_if(
        c.steps.begin(), c.steps.end(), [](const IconStep& step) { return !step.add; }));
    // A lower bound only, because an icon being removed leaves the list before it leaves the
    // pool's count. The exact count is checked once the shrinking has had time to end.
    EXPECT_GE(Pool().CountSpawned("CardStatusIcon"), static_cast<int>(c.listed.size()));
    h.Advance(0.45);
    EXPECT_EQ(Pool().CountSpawned("CardStatusIcon"), static_cast<int>(c.listed.size()))
        << "removed icons are back in the pool after their shrink (" << removals << " removals)";
    // A column under the type icon, one step apart, closed up after a removal.
    ASSERT_FALSE(ui->cardStatusIcons.empty());
    // The spacing is measured from the first icon instead of being written here, so the layout may
    // change its distance freely. The checks that follow then hold the other icons to that same
    // distance.
    const float step = ui->cardIcon->localPosition.y - ui->cardStatusIcons[0]->localPosition.y;
    EXPECT_GT(step, 0);
    for (std::size_t n = 0; n < ui->cardStatusIcons.size(); ++n) {
        const platform::Vector3 at = ui->cardStatusIcons[n]->localPosition;
        EXPECT_FLOAT_EQ(at.x, ui->cardIcon->localPosition.x);
        // Icon n sits n + 1 steps below the type icon. When Burn is removed from Bleed, Burn,
        // Shock, the Shock icon moves from three steps down to two, and it must have arrived there
        // by now.
        EXPECT_FLOAT_EQ(at.y, ui->cardIcon->localPosition.y - step * static_cast<float>(n + 1));
        EXPECT_FLOAT_EQ(ui->cardStatusIcons[n]->localScale.x, 1);
    }
}

// Each case gives its name, its steps and the icons still listed afterwards. The body needs at
// least one icon left to measure the spacing, so a case that ends with an empty list would fail
// there.
INSTANTIATE_TEST_SUITE_P(
    Steps, StatusIconRules,
    ::testing::Values(IconCase{"ARepeatAddsNothing",
                               {{true, IconType::Burn, false}, {true, IconType::Burn, false}},
                               {{IconType::Burn, false}}},
                      IconCase{"APreviewBesideTheRealStatusIsASecondIcon",
                               {{true, IconType::Freeze, false}, {true, IconType::Freeze, true}},
                               {{IconType::Freeze, false}, {IconType::Freeze, true}}},
                      IconCase{"RemovingThePreviewLeavesTheRealIcon",
                               {{true, IconType::Freeze, false},
                                {true, IconType::Freeze, true},
                                {false, IconType::Freeze, true}},
                               {{IconType::Freeze, false}}},
                      IconCase{"TheThirdMovesUpWhenTheMiddleOneGoes",
                               {{true, IconType::Bleed, false},
                                {true, IconType::Burn, false},
                                {true, IconType::Shock, false},
                                {false, IconType::Burn, false}},
                               {{IconType::Bleed, false}, {IconType::Shock, false}}},
                      IconCase{"RemovingAnUnlistedIconLeavesTheOthers",
                               {{true, IconType::Curse, false}, {false, IconType::Curse, true}},
                               {{IconType::Curse, false}}}),
    [](const auto& param) { return param.param.name; });

// Previews of all seven types are added, plus one real Freeze. The four previews that go are
// Freeze, Bleed, Shock and Curse; Burn, Water and Block stay, and the real Freeze shows that only
// previews are taken.
TEST_F(CardUITest, RemoveStatusPreviewTakesOnlyThePreviewsOfItsFourTypes) {
    for (IconType type : {IconType::Freeze, IconType::Bleed, IconType::Burn, IconType::Water,
                          IconType::Shock, IconType::Curse, IconType::Block}) {
        ui->AddCardStatusIcon(type, true);
    }
    ui->AddCardStatusIcon(IconType::Freeze, false);
    ui->RemoveStatusPreview();
    h.Advance(0.5);

    std::vector<std::pair<IconType, bool>> left;
    for (const CardStatusIcon* icon : ui->cardStatusIcons) {
        left.emplace_back(icon->type, icon->isPreview);
    }
    // The order matters: those left keep the order in which they were added, with the real Freeze
    // last.
    const std::vector<std::pair<IconType, bool>> expected{{IconType::Burn, true},
                                                          {IconType::Water, true},
                                                          {IconType::Block, true},
                                                          {IconType::Freeze, false}};
    EXPECT_EQ(left, expected);
    // Eight icons were spawned and four removed, so four are left once the shrinking is over.
    EXPECT_EQ(Pool().CountSpawned("CardStatusIcon"), 4);
}

// UpdateUI brings the icons in line with the card's flags in both directions, adding those that
// are missing and removing those whose flag has been cleared.
TEST_F(CardUITest, RedrawShowsTheStatusesTheCardCarries) {
    ui->ToggleCardSide(true);
    card->isFrozen = true;
    card->hasBurn = true;
    ui->UpdateUI();
    EXPECT_NE(ui->FindStatusIcon(IconType::Freeze, false), nullptr);
    EXPECT_NE(ui->FindStatusIcon(IconType::Burn, false), nullptr);
    // Water is added by hand with no flag set for it. A redraw that removed every icon it could
    // not find a flag for would take this one away.
    ui->AddCardStatusIcon(IconType::Water, false);

    card->isFrozen = false;
    ui->UpdateUI();
    h.Advance(0.5);
    EXPECT_EQ(ui->FindStatusIcon(IconType::Freeze, false), nullptr);
    EXPECT_NE(ui->FindStatusIcon(IconType::Burn, false), nullptr);
    EXPECT_NE(ui->FindStatusIcon(IconType::Water, false), nullptr) << "no flag of its own";
}

// Immunity icons have a list of their own, apart from the status icons, and are also matched
// against the card on each redraw. Additions show in the list at once, while removals are given
// time before they are checked.
TEST_F(CardUITest, ImmunityIconsFollowTheImmunitiesOncePerTypeDownTheRightEdge) {
    using Immune = CardImmuneIcon::CardImmuneIconType;
    ui->ToggleCardSide(true);
    card->isImmune = true;
    card->immunityTypes = {Card::ImmunityType::Fire, Card::ImmunityType::Ice};
    ui->UpdateUI();
    ui->UpdateUI();
    ASSERT_EQ(ui->cardImmuneIcons.size(), 2u) << "a second redraw adds no second icon";
    EXPECT_EQ(ui->cardImmuneIcons[0]->type, Immune::Fire);
    EXPECT_EQ(ui->cardImmuneIcons[1]->type, Immune::Ice);
    // The icon's centre lies less than 25 units inside the right edge of the card, or beyond it.
    // The next check puts Fire above Ice, following the order of the list.
    EXPECT_GT(ui->cardImmuneIcons[0]->localPosition.x, CardUI::cardSize.x / 2 - 25);
    EXPECT_GT(ui->cardImmuneIcons[0]->localPosition.y, ui->cardImmuneIcons[1]->localPosition.y);
    h.Advance(0.4);
    // Immunity icons grow to 0.7 and not to full size as status icons do.
    EXPECT_NEAR(ui->cardImmuneIcons[0]->localScale.x, 0.7f, 1e-3);

    // An immunity taken away loses its icon; the one kept stays.
    card->immunityTypes = {Card::ImmunityType::Ice};
    ui->UpdateUI();
    h.Advance(0.3);
    ASSERT_EQ(ui->cardImmuneIcons.size(), 1u);
    EXPECT_EQ(ui->cardImmuneIcons[0]->type, Immune::Ice);

    // No longer immune: every icon goes.
    card->isImmune = false;
    ui->UpdateUI();
    h.Advance(0.3);
    EXPECT_TRUE(ui->cardImmuneIcons.empty());
}

// The chest's souls stand for the enemies still to be defeated. The count passed to
// UpdateSoulChestUI says how many remain, and at 0 the chain effect plays and the picture changes
// to the open chest.
TEST_F(CardUITest, ASoulChestShowsItsSoulsAndOpensWhenTheLastIsFreed) {
    platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
    root.CreateChild<AtlasManager>();
    root.CreateChild<CardImageManager>();
    card->cardName = Card::CardName::SoulChest;
    card->cardClass = Class::Treasure;
    card->cardType = Card::CardType::Item;
    card->cardGroup = Card::CardGroup::TreasureChest;
    CardAbility souls;
    souls.abilityActionType = CardAbility::AbilityActionType::CheckDefeatedAdjacentEnemies;
    // Three souls to free, which is why three are expected to show after the setup.
    souls.abilityActionAmount = 3;
    card->cardAbilities = std::vector<CardAbility>{souls};
    Run(card, ui->CoSetupUI());
    ui->ToggleCardSide(true);
    auto shownSouls = [&] {
        int shown = 0;
        for (const SoulChestSoulController* soul : ui->souls) {
            // A soul counts only when its object is showing, it is in use for this card, and it
            // has not been freed yet.
            shown += soul->activeSelf() && soul->isActive && !soul->alreadyDead ? 1 : 0;
        }
        return shown;
    };
    EXPECT_EQ(shownSouls(), 3);
    // The count goes down one at a time, as it would in play. With one soul left the chest must
    // still be closed and the chain effect off.
    ui->UpdateSoulChestUI(2);
    ui->UpdateSoulChestUI(1);
    EXPECT_EQ(shownSouls(), 1);
    EXPECT_FALSE(ui->chainOpenParticle->activeSelf());
    ASSERT_NE(ui->cardImage->texture, nullptr);
    EXPECT_EQ(CardImageManager::SpriteName(*ui->cardImage->texture), "soulChestClosedImage");

    (*card->cardAbilities)[0].abilityActionAmount = 0;
    ui->UpdateSoulChestUI(0);
    EXPECT_EQ(shownSouls(), 0);
    EXPECT_TRUE(ui->chainOpenParticle->activeSelf());
    EXPECT_EQ(CardImageManager::SpriteName(*ui->cardImage->texture), "soulChestOpenImage");

    // Dealt again as another card, the object shows no souls.
    card->cardName = Card::CardName::Potion;
    card->cardAbilities = std::vector<CardAbility>{};
    Run(card, ui->CoSetupUI());
    ui->ToggleCardSide(true);
    EXPECT_EQ(shownSouls(), 0);
}

// Deals one card object as a bonfire card, then as the exit, to show that each kind brings its own
// animated art and that the art of the former kind is dropped.
TEST_F(CardUITest, BonfireAndExitCardsShowTheirArtRaisedOverLongTexts) {
    card->cardName = Card::CardName::BonfireSoup;
    card->cardClass = Class::Utility;
    card->cardType = Card::CardType::Item;
    card->cardAbilities = std::vector<CardAbility>{};
    Run(card, ui->CoSetupUI());
    ui->ToggleCardSide(true);
    ASSERT_NE(ui->bonfireCardAnimation, nullptr);
    EXPECT_EQ(ui->exitDoorAnimation, nullptr);
    EXPECT_TRUE(ui->bonfireCardAnimation->activeInHierarchy());
    // Height of the art over the first card's text, the measure for how far a longer text pushes
    // it up.
    const float resting = ui->bonfireCardAnimation->localPosition.y;

    // The cursed bread's text runs to three lines or more, and the art rises above it.
    card->cardName = Card::CardName::BonfireCursedBread;
    CardAbility heal;
    heal.abilityActionAmount = 2;
    card->cardAbilities = std::vector<CardAbility>{heal};
    // Only a redraw, with no new setup: the fire stays the same object and just moves to suit the
    // longer text.
    ui->UpdateUI();
    // Guards the next check, since the art is expected to rise only when the text really wraps to
    // three lines or more.
    ASSERT_GE(ui->abilityText->lineCount(), 3) << ui->abilityText->text;
    EXPECT_GT(ui->bonfireCardAnimation->localPosition.y, resting);
    ui->ToggleCardSide(false);
    // Asked through the hierarchy, so it does not matter whether the art itself or something above
    // it was switched off.
    EXPECT_FALSE(ui->bonfireCardAnimation->activeInHierarchy());

    // The same object dealt as the exit trades the fire for the door.
    card->cardName = Card::CardName::Exit;
    Run(card, ui->CoSetupUI());
    ui->ToggleCardSide(true);
    EXPECT_EQ(ui->bonfireCardAnimation, nullptr);
    ASSERT_NE(ui->exitDoorAnimation, nullptr);
    // The door takes the place of the still picture, so no texture may remain behind it.
    EXPECT_EQ(ui->cardImage->texture, nullptr);

    // A removed card's art goes with it at once.
    ui->StartRoutine(ui->CoRemoveCard(0, false, false));
    EXPECT_FALSE(ui->exitDoorAnimation->activeInHierarchy());
}

// ComposeAbilityText is called on the class, with the card and a template text, and gives back the
// text together with the arrows, locks and cursed number that go with it. Template and result can
// therefore be compared without reading any scene object.
TEST_F(CardUITest, PlaceholdersBecomeNumbersEnergyAndTheOppositeEdge) {
    using Action = CardAbility::AbilityActionType;
    using Filter = CardAbility::AbilityTargetFilter;
    struct PlaceholderCase {
        const char* name;
        Card::CardName cardName;
        std::vector<std::pair<Action, int>> abilities;
        // Given to the first ability only; the others in a case keep the filters of a new
        // CardAbility.
        std::vector<Filter> firstFilters;
        int energy;
        std::vector<std::int32_t> unlocks;
        // Passed on as the last argument: with it set, all four locks show even though the card
        // has no directions to open.
        bool library;
        std::string text;
        std::string expected;
        // Indexed by the amount of the combine ability: amount 0 names the bottom and sets arrow
        // 0, amount 3 names the right and sets arrow 3.
        std::array<bool, 4> arrows;
        // Indexed by the values in unlocks, leaving out those already opened. With {1, 0, 2} and
        // an amount of 1, locks 0 and 2 are set and the text names direction 0, the bottom.
        std::array<bool, 4> locks;
        // -1 means that the card shows no such number, as in every case but that of the cursed
        // number chest.
        int cursedNumber;
    };
    const std::array<bool, 4> none{};
    // Signs are dropped, so -3 reads [3] at both places and an energy of -2 reads 2, which there
    // replaces the ability's own amount of 5. An unlock amount of 3 against three directions
    // leaves none to name, so the text is empty and no lock shows. The damage filters swap the
    // icon in the text, and for the fire blocker the colour as well.
    const std::vector<PlaceholderCase> cases{
        {"AmountsInBracketsWithoutSign",
         Card::CardName::Dagger,
         {{Action::DealDamage, -3}},
         {},
         0,
         {},
         false,
         "Deal #0 #PhysicalDamageIcon, #0 again.",
         "Deal [3] #PhysicalDamageIcon, [3] again.",
         none,
         none,
         -1},
        {"EnergyFormIsAPlainNumber",
         Card::CardName::Dagger,
         {{Action::AddCardBasedOnEnergy, 5}},
         {},
         -2,
         {},
         false,
         "Adds #0 cards.",
         "Adds 2 cards.",
         none,
         none,
         -1},
        {"CombineZeroNamesTheBottom",
         Card::CardName::MapFragment,
         {{Action::CheckSelectedDirectionForCombine, 0}},
         {},
         0,
         {},
         false,
         "From #0.",
         "From #Bottom.",
         {true, false, false, false},
         none,
         -1},
        {"CombineThreeNamesTheRight",
         Card::CardName::MapFragment,
         {{Action::CheckSelectedDirectionForCombine, 3}},
         {},
         0,
         {},
         false,
         "From #0.",
         "From #Right.",
         {false, false, false, true},
         none,
         -1},
        {"UnlockNamesTheNextDirection",
         Card::CardName::MechanicalChest,
         {{Action::CheckSelectedDirectionForUnlock, 1}, {Action::IncreaseUnlockCounter, 1}},
         {},
         0,
         {1, 0, 2},
         false,
         "Enter from #0.",
         "Enter from #Bottom.",
         none,
         {true, false, true, false},
         -1},
        {"UnlockWithoutDirectionsIsTheTop",
         Card::CardName::MechanicalChest,
         {{Action::CheckSelectedDirectionForUnlock, 0}, {Action::IncreaseUnlockCounter, 0}},
         {},
         0,
         {},
         false,
         "Enter from #0.",
         "Enter from #Top.",
         none,
         none,
         -1},
        {"TheLibraryShowsEveryLock",
         Card::CardName::MechanicalChest,
         {{Action::CheckSelectedDirectionForUnlock, 0}, {Action::IncreaseUnlockCounter, 0}},
         {},
         0,
         {},
         true,
         "Enter from #0.",
         "Enter from #Top.",
         none,
         {true, true, true, true},
         -1},
        {"AnOpenChestHasNoText",
         Card::CardName::MechanicalChest,
         {{Action::CheckSelectedDirectionForUnlock, 3}, {Action::IncreaseUnlockCounter, 4}},
         {},
         0,
         {1, 0, 2},
         false,
         "Enter from #0.",
         "",
         none,
         none,
         -1},
        {"TheCursedNumberShowsItsState",
         Card::CardName::CursedNumberChest,
         {{Action::IncreaseUnlockCounter, 3}},
         {},
         0,
         {},
         false,
         "Exactly #0 cards.",
         "Exactly [3] cards.",
         none,
         none,
         2},
        {"TheFireBlockerTakesFire",
         Card::CardName::Blocker1,
         {{Action::PreventDamageAmount, 2}},
         {Filter::DamageType_Fire},
         0,
         {},
         false,
         "Blocks #0 <color=#ColorPhysicalDamage>#PhysicalDamageIcon</color>.",
         "Blocks [2] <color=#ColorFireDamage>#FireDamageIcon</color>.",
         none,
         none,
         -1},
        {"TheIceImmuneBlockerShowsIce",
         Card::CardName::Blocker3,
         {{Action::Immune, 0}},
         {Filter::Immune_Ice},
         0,
         {},
         false,
         "#Immune to #LightningDamageIcon.",
         "#Immune to #IceDamageIcon.",
         none,
         none,
         -1}};
    for (const PlaceholderCase& c : cases) {
        SCOPED_TRACE(c.name);
        card->cardName = c.cardName;
        // Every field that the text may depend on is set again for each case, so nothing is left
        // over from the case before.
        card->energy = c.energy;
        card->unlockDirectionsForMechanicalChest = c.unlocks;
        std::vector<CardAbility> abilities;
        for (const auto& [action, amount] : c.abilities) {
            CardAbility ability;
            ability.abilityActionType = action;
            ability.abilityActionAmount = amount;
            abilities.push_back(ability);
        }
        // Needs at least one ability in each case, because front on an empty vector is undefined.
        abilities.front().abilityTargetFilters = c.firstFilters;
        card->cardAbilities = abilities;
        const CardUI::FaceText face = CardUI::ComposeAbilityText(*card, c.text, c.library);
        EXPECT_EQ(face.text, c.expected);
        EXPECT_EQ(face.arrows, c.arrows);
        EXPECT_EQ(face.locks, c.locks);
        EXPECT_EQ(face.cursedNumber, c.cursedNumber);
    }
}

// The energy shows only when it is not 0, and the value is hidden for the permanent card. The same
// object is used for all rows, so parts hidden by one row must come back for the next and the
// other way round.
TEST_F(CardUITest, FaceShowsNameValueAndEnergyOnlyWhenItCosts) {
    struct FaceCase {
        Class cardClass;
        int energy;
        bool permanent;
        bool showsEnergy;
        bool showsValue;
    };
    // Energy 0 hides the energy text for the monster. The permanent utility card still shows its
    // cost of 1, but its value is both hidden and empty.
    const std::vector<FaceCase> cases{{Class::Monster, 0, false, false, true},
                                      {Class::Attack, 2, false, true, true},
                                      {Class::Utility, 1, true, true, false}};
    for (const FaceCase& c : cases) {
        card->cardClass = c.cardClass;
        card->energy = c.energy;
        card->health = 4;
        card->isPermanent = c.permanent;
        card->cardName = Card::CardName::Player;
        // The card is already face up from the second row on, so this call has to redraw the face
        // even when the side does not change.
        ui->ToggleCardSide(true);
        EXPECT_EQ(ui->nameText->text, "You");
        EXPECT_EQ(ui->healthText->text, c.showsValue ? "4" : "");
        EXPECT_EQ(ui->energyText->activeSelf(), c.showsEnergy);
        EXPECT_EQ(ui->healthText->activeSelf(), c.showsValue);
        if (c.showsEnergy) {
            EXPECT_EQ(ui->energyText->text, std::to_string(c.energy));
        }
    }
}

// The glow is a pooled object hung on the card, and the border's colour is animated along with it,
// so both have to be undone when the highlight ends.
TEST_F(CardUITest, TreasureHighlightGlowsAboveTheCardAndGildsTheBorder) {
    ui->ToggleCardSide(true);
    ui->MoveToLayer(45);
    ui->ToggleTreasureHighlight(true);
    ASSERT_NE(ui->treasureHighlight, nullptr);
    // Layer 45 plus the glow's offset of 10. The glow is created after the move here, so it has to
    // take its order from the layer the card is already in.
    EXPECT_EQ(ui->treasureHighlight->sortingOrder, 55);
    EXPECT_EQ(ui->treasureHighlight->parent(), ui);
    h.Advance(0.3);
    const platform::Color gold = ui->border->color();
    // Gold is tested loosely, as much more red than blue, which the grey border could not pass.
    EXPECT_GT(gold.r, gold.b + 0.3f);

    // Kept because the view clears its own pointer, and the pool must still be asked about this
    // very object.
    SceneObject* glow = ui->treasureHighlight;
    ui->ToggleTreasureHighlight(false);
    EXPECT_EQ(ui->treasureHighlight, nullptr);
    EXPECT_FALSE(Pool().IsSpawned(glow));
    h.Advance(0.3);
    // Back to the dark grey of a face-up monster that is no boss.
    const platform::Color grey{0x52 / 255.0f, 0x52 / 255.0f, 0x52 / 255.0f, 1};
    EXPECT_NEAR(ui->border->color().r, grey.r, 1e-4);
    EXPECT_NEAR(ui->border->color().b, grey.b, 1e-4);
}

// Takes the card through a whole selection: raised above everything, circling, stopped, and then
// flown back to the slot of its grid place. The layers go from 35 up to 65 and back again.
TEST_F(CardUITest, SelectionRaisesTheCardAboveAllAndDeselectionFliesItHome) {
    auto* layers = game->CreateChild<LayerManager>();
    game->layerManager = layers;
    auto* slot = game->CreateChild<CardSlotController>();
    // The slot has the same coordinates as the card's place in cardGrid, and a position away from
    // the origin, so that landing on it cannot be mistaken for never having moved.
    slot->x = 1;
    slot->y = 1;
    slot->localPosition = {320, -400, 0};
    game->cardSlots.push_back(slot);
    game->cardGrid[1][1] = card;
    // Gives the card the order of its row before it is picked up, which is the value it must
    // return to at the end.
    layers->ResetSortingOrder();
    ASSERT_EQ(ui->cardBg->sortingOrder, 35);

    Run(card, ui->CoToggleSelection(true, 0.2f, true));
    EXPECT_TRUE(card->isSelected);
    EXPECT_TRUE(Played(Sound::CardSelect));
    EXPECT_EQ(ui->cardBg->sortingOrder, 65);
    // The manager's record of the highest order must rise with the card, not just the card's own
    // parts.
    EXPECT_EQ(layers->highestSortingOrder, 65);
    h.Advance(0.1);
    // The lift is 50 face units, turned into the units of the position by faceUnit.
    EXPECT_NEAR(ui->localPosition.y, 50 * CardUI::faceUnit, 1e-3f);
    EXPECT_NE(ui->cardShadow->localPosition, CardUI::shadowRestingPosition);

    // The raised card circles until told to stop.
    h.Advance(1.5);
    EXPECT_TRUE(ui->canRotate);
    // Taken while the card is still moving, so the later comparison shows that stopping freezes it
    // where it is instead of sending it back.
    const platform::Vector3 circling = ui->localPosition;
    ui->StopCircleMove();
    EXPECT_FALSE(ui->canRotate);
    h.Advance(0.5);
    EXPECT_EQ(ui->localPosition, circling);

    Run(card, ui->CoToggleSelection(false, 0.2f, false));
    EXPECT_FALSE(card->isSelected);
    EXPECT_TRUE(Played(Sound::CardDeselect));
    // The view's own offset from the card goes back to zero, while the card itself moves to the
    // slot. Both are needed for the picture to lie on the slot.
    EXPECT_EQ(ui->localPosition, platform::Vector3{});
    EXPECT_EQ(ui->cardShadow->localPosition, CardUI::shadowRestingPosition);
    EXPECT_EQ(card->position(), slot->position());
    // The angle may differ from one drop to the next, so only its limit of 3 either way is
    // checked.
    EXPECT_LE(std::abs(ui->localRotation), 3.0f) << "it lies a little askew, as dropped";
    EXPECT_EQ(ui->cardBg->sortingOrder, 35) << "set down into its row's band";
}

// Unlike a deselection, this puts both positions back at once, with no time passing.
TEST_F(CardUITest, ResetSelectionPutsCardAndShadowBack) {
    ui->localPosition = {4, 7, -50};
    ui->cardShadow->localPosition = {20, -30, 0};
    ui->ResetSelection();
    EXPECT_EQ(ui->localPosition, platform::Vector3{});
    // Written out as numbers, so a change to the resting place of the shadow shows up here; the
    // selection test compares with the constant instead.
    EXPECT_EQ(ui->cardShadow->localPosition, (platform::Vector3{3, -5, 0}));
}

TEST_F(CardUITest, SelectionHighlightFadesTheDimmingInAndOut) {
    // Starts fully visible, so that the fade to 0 below is a real change.
    ui->selectionHighlight->SetAlpha(1);
    ui->ToggleSelectionHighlight(false, true, false);
    h.Advance(0.3);
    // The dimming stops at 0.4, which leaves the card readable under it.
    EXPECT_NEAR(ui->selectionOverlay->alpha(), 0.4f, 1e-4);
    EXPECT_NEAR(ui->selectionHighlight->alpha(), 0, 1e-4);

    ui->ToggleSelectionHighlight(true, false, true);
    h.Advance(0.2);
    // Halfway check: after 0.2 some dimming must be left, so the overlay fades out and does not
    // simply vanish. By 0.4 it must be gone.
    EXPECT_GT(ui->selectionOverlay->alpha(), 0);
    h.Advance(0.2);
    EXPECT_NEAR(ui->selectionOverlay->alpha(), 0, 1e-4);
}

// The scale is compared exactly after the whole shake, so that repeated shakes cannot slowly
// change the size of the heart.
TEST_F(CardUITest, ShakingTheHeartLeavesItsScaleAsItWas) {
    Run(card, ui->CoShakeHeart());
    EXPECT_EQ(ui->heartShakeCount, 1);
    EXPECT_EQ(ui->healthIcon->localScale, platform::Vector3::One());
}

}  // namespace
