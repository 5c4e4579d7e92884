/*
 * Draws one card as a tree of sprites and texts and keeps it in step with its Card. CoSetupUI
 * clears what an earlier use of a pooled card left behind and calls UpdateUI, which rebuilds the
 * face; ApplyVisibility then switches parts on or off from the flags and textures that were set.
 * Flips, lifts, fades and the removal burn are routines that tween these same parts, so a reset
 * has to end their tweens first. Sorting orders follow from the layer given to MoveToLayer, which
 * must run again when parts are added later.
 */
#include "view/CardUI.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "board/Card.h"
#include "board/CardSlotController.h"
#include "data/AssetPaths.h"
#include "data/PersistentDataManager.h"
#include "platform/App.h"
#include "platform/CosmeticRandom.h"
#include "platform/DissolveSprite.h"
#include "platform/EnumNames.h"
#include "platform/Font.h"
#include "platform/ObjectPool.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "shell/LocManager.h"
#include "view/AtlasManager.h"
#include "view/CardArt.h"
#include "view/CardFaceImage.h"
#include "view/CardImageManager.h"
#include "view/CardParticle.h"
#include "view/LayerManager.h"
#include "view/TextTooltip.h"
#include "view/TextUtility.h"

using platform::Color;
using platform::Ease;
using platform::Sprite;
using platform::Tween;
using platform::Vector3;
using IconType = CardStatusIcon::CardStatusIconType;

namespace {

// These two fill the base when the atlas has no background picture for that side; with a picture
// the tint is white instead.
constexpr Color kFaceBackground{0.10f, 0.09f, 0.09f, 1};
constexpr Color kBackBackground{0.36f, 0.13f, 0.11f, 1};
constexpr Color kBorderGrey{0xA2 / 255.0f, 0xA2 / 255.0f, 0xA2 / 255.0f, 1};
constexpr Color kBorderGold{1.0f, 0.80f, 0.25f, 1};
// The shadow at rest.
constexpr Color kShadow{0, 0, 0, 0.3f};
// Alpha 0 here and in the overlay below means hidden at rest; fades raise or lower the alpha, and
// RestoreColors returns to these values.
constexpr Color kHighlight{1.0f, 0.88f, 0.48f, 0};
constexpr Color kOverlay{0, 0, 0, 0};
constexpr Color kTextLight{0.96f, 0.93f, 0.86f, 1};
constexpr Color kHealthRed{0.78f, 0.14f, 0.16f, 1};
constexpr Color kDurabilitySteel{0.45f, 0.52f, 0.60f, 1};
constexpr Color kEnergyBlue{0.20f, 0.50f, 0.90f, 1};
constexpr Color kDamageStone{0.22f, 0.22f, 0.24f, 1};
constexpr Color kDamageRed{1.0f, 0.35f, 0.30f, 1};
constexpr Color kLockBrass{0.72f, 0.58f, 0.28f, 1};

// The text backdrop at rest.
constexpr Color kBackdrop{0, 0, 0, 0.78f};
constexpr Color kMonsterRed{226 / 255.0f, 84 / 255.0f, 92 / 255.0f, 1};
constexpr Color kTreasureYellow{1, 206 / 255.0f, 0, 1};
// Leaves 7 units free on each side of the card; the height follows from a width to height ratio of
// 1.28.
constexpr platform::Vector2 kPictureSize{CardUI::cardSize.x - 14,
                                         (CardUI::cardSize.x - 14) / 1.28f};
constexpr Vector3 kPictureRest{0, 18, 0};
constexpr float kBackdropHeight = 100;
// Face positions are laid out on a card 570 units high; ours is smaller.
constexpr float kFaceUnit = CardUI::cardSize.y / 570.0f;

// Heights are measured from the card's centre in the 570-unit layout and scaled by kFaceUnit when
// used. The backdrop's scale is a share of kBackdropHeight, so 0.33 gives a strip 33 units high.
struct TextPlacement {
    float textY;
    float lineSpacing;
    float backdropY;
    float backdropScale;
};
// By line count - 1; four to seven lines share the last row. Our lines with a large number
// in them are taller than an em and a half, so the texts of two or more lines sit a little
// higher than a plain scaling would put them, keeping the last line clear of the frame, and
// each backdrop reaches from the card's bottom edge to just above the tallest text of its
// line count (leaving the picture above it clear).
constexpr std::array<TextPlacement, 7> kTextPlacements{{{-231, 1500, -235.5f, 0.33f},
                                                        {-210, 1000, -211.5f, 0.49f},
                                                        {-192, 500, -195, 0.6f},
                                                        {-165, 0, -168, 0.78f},
                                                        {-165, 0, -168, 0.78f},
                                                        {-165, 0, -168, 0.78f},
                                                        {-165, 0, -168, 0.78f}}};

constexpr float kHalfWidth = CardUI::cardSize.x / 2;
constexpr float kHalfHeight = CardUI::cardSize.y / 2;
constexpr float kIconSize = 32;
// The top band: the energy gem on the left, the name, the heart and the value on the right.
constexpr float kBandY = CardUI::cardSize.y / 2 - 14;

// The rules text's size on a face; a text that does not fit its face at it is set smaller.
constexpr float kAbilityTextSize = 9.0f;
// UpdateUI goes down from 9 to this in steps of 0.5, so a text is laid out at seven sizes at the
// most.
constexpr float kSmallestAbilityTextSize = 6.0f;
constexpr int kMostAbilityLines = 4;

// Inside the frame, on its backdrop and in at most four lines, as placed for its line count.
bool AbilityTextFits(const platform::RichText& text, const platform::Sprite& backdrop) {
    // The bounds are relative to the text's own position and y grows upwards, so bounds.y is the
    // lower edge. The result holds only for the layout made last: change the size or the spacing
    // and the text needs ForceLayout before this is asked again.
    const platform::Rect bounds = text.visibleBounds();
    const float bottom = text.localPosition.y + bounds.y;
    const float backdropTop =
        backdrop.localPosition.y + backdrop.localScale.y * backdrop.size.y / 2;
    return text.lineCount() <= kMostAbilityLines && bottom >= -kHalfHeight + 5 &&
           bottom + bounds.height <= backdropTop && bounds.width <= CardUI::cardSize.x - 14;
}

constexpr float kHeartSize = 21;
constexpr float kEnergySize = 25;
// The right edge of the health number. PlaceHeart measures the heart's place from here, leftwards.
constexpr float kValueRight = CardUI::cardSize.x / 2 - 7;
constexpr float kBandMargin = 7;
constexpr float kNameSize = 12.5f;
constexpr float kTwoLineNameSize = 10;
constexpr float kStatusIconSpacing = 26;

// The frame: a white outline on a transparent middle, tinted by the border's colour. Made by
// the renderer of the running app; without one the border stays a plain (hidden) sprite.
const platform::Texture* FrameTexture() {
    platform::App* app = platform::App::Instance();
    platform::Renderer* renderer = app ? app->GetRenderer() : nullptr;
    if (!renderer) {
        return nullptr;
    }
    // The border sprite stretches this small picture to the card's size, so the width of the line
    // on screen scales with it.
    constexpr int width = 70;
    constexpr int height = 95;
    constexpr int line = 3;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x < line || y < line || x >= width - line || y >= height - line;
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
            // The clear middle is white too and only the alpha differs, so smoothing at the inner
            // edge cannot mix a dark colour into the line.
            rgba[at] = rgba[at + 1] = rgba[at + 2] = 255;
            rgba[at + 3] = edge ? 255 : 0;
        }
    }
    return renderer->CreateTexture("cardFrame", width, height, rgba);
}

Sprite* MakeSprite(platform::SceneObject& parent, const char* name, platform::Vector2 size,
                   Vector3 at, Color color) {
    auto* sprite = parent.CreateChild<Sprite>(name);
    sprite->size = size;
    sprite->localPosition = at;
    sprite->SetColor(color);
    return sprite;
}

platform::Text* MakeText(platform::SceneObject& parent, const char* name, float fontSize,
                         Vector3 at) {
    auto* text = parent.CreateChild<platform::Text>(name);
    text->fontSize = fontSize;
    text->localPosition = at;
    text->bold = true;
    text->SetColor(kTextLight);
    return text;
}

// The space nearest the middle of a name; npos for a single word.
std::size_t NameSplit(const std::string& name) {
    std::size_t best = std::string::npos;
    const double middle = static_cast<double>(name.size()) / 2;
    for (std::size_t at = name.find(' '); at != std::string::npos; at = name.find(' ', at + 1)) {
        // "Goblin Queen the Elder" has 22 characters and its middle at 11; of the spaces at 6, 12
        // and 16 the one at 12 wins. The strict comparison keeps the earlier space when two are
        // equally near.
        if (best == std::string::npos || std::abs(static_cast<double>(at) - middle) <
                                             std::abs(static_cast<double>(best) - middle)) {
            best = at;
        }
    }
    return best;
}

// Whether a card of this name is in the run's deck.
bool InRunDeck(const Card& card) {
    // Names are compared, not objects, so another copy of a deck card on the board counts as well.
    // Without a manager or a deck nothing matches.
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->currentPlayerDeck) {
        return false;
    }
    return std::any_of(
        progress->currentPlayerDeck->cards.begin(), progress->currentPlayerDeck->cards.end(),
        [&](const auto& deckCard) { return deckCard.card.cardName == card.cardName; });
}

void PlaySound(AudioManager::SoundEvent sound) {
    AudioManager::Play(sound);
}

}  // namespace

// The parts made here last as long as the view, and later code changes them in place. MoveToLayer
// and ApplyVisibility come at the end because they reach through all of these pointers. No atlas
// picture is set yet: LoadFaceSprites does that at the first redraw of the front that finds an
// AtlasManager.
CardUI::CardUI(Card* owner) : platform::SceneObject("CardUI"), card(owner) {
    cardShadow = MakeSprite(*this, "cardShadow", cardSize, shadowRestingPosition, kShadow);
    selectionHighlight = MakeSprite(*this, "selectionHighlight",
                                    cardSize + platform::Vector2{12, 12}, {}, kHighlight);
    cardBg = MakeSprite(*this, "cardBg", cardSize, {}, kBackBackground);
    cardImage = MakeSprite(*this, "cardImage", kPictureSize, kPictureRest, Color::White());
    cardImage->SetActive(false);
    hiddenChestSymbolImage =
        MakeSprite(*this, "hiddenChestSymbolImage", {44, 34}, kPictureRest, Color::White());
    cursedNumberChestImage =
        MakeSprite(*this, "cursedNumberChestImage", {44, 34}, kPictureRest, Color::White());
    cardIcon = MakeSprite(*this, "cardIcon", {22, 22}, {-kHalfWidth + 17, kPictureRest.y + 36, 0},
                          Color::Clear());
    // Lies on the type icon as a transparent text and holds the keyword link, which UpdateUI
    // rewrites for each card.
    iconTooltipText = CreateChild<platform::RichText>("iconTooltipText");
    iconTooltipText->fontSize = 22;
    iconTooltipText->localPosition = cardIcon->localPosition;
    iconTooltipText->SetColor(Color::Clear());
    nameText = MakeText(*this, "nameText", kNameSize, {0, kBandY, 0});
    nameText->maxWidth = cardSize.x - 2 * kBandMargin;
    nameText->centreLines = true;
    cardTextOverlay = MakeSprite(*this, "cardTextOverlay", {cardSize.x - 8, kBackdropHeight},
                                 {0, -45, 0}, kBackdrop);
    abilityText = CreateChild<platform::RichText>("abilityText");
    abilityText->fontSize = kAbilityTextSize;
    abilityText->wrapWidth = cardSize.x - 18;
    abilityText->localPosition = {0, -kHalfHeight + 39, 0};
    abilityText->SetColor(kTextLight);
    border = MakeSprite(*this, "border", cardSize, {}, kBorderGrey);
    border->texture = FrameTexture();
    // Hearts of classes the face does not tint (weapons, treasure) keep this steel colour.
    healthIcon = MakeSprite(*this, "healthIcon", {kHeartSize, kHeartSize},
                            {kValueRight - 24, kBandY, 0}, kDurabilitySteel);
    healthText = MakeText(*this, "healthText", 18, {kValueRight, kBandY, 0});
    // With the pivot at its right edge the number grows to the left, and PlaceHeart moves the
    // heart out of its way.
    healthText->pivot = {1, 0.5f};
    energyIcon = MakeSprite(*this, "energyIcon", {kEnergySize, kEnergySize},
                            {-kHalfWidth + 4 + kEnergySize / 2, kBandY, 0}, kEnergyBlue);
    energyText = MakeText(*this, "energyText", 16, energyIcon->localPosition);
    // The index runs clockwise: 0 top, 1 right, 2 bottom, 3 left. The locks below and the arrays
    // in FaceText use the same order.
    const std::array<Vector3, 4> arrowPositions{{{0, kHalfHeight - 4, 0},
                                                 {kHalfWidth - 4, 0, 0},
                                                 {0, -kHalfHeight + 4, 0},
                                                 {-kHalfWidth + 4, 0, 0}}};
    for (std::size_t direction = 0; direction < MoveDirArrows.size(); ++direction) {
        MoveDirArrows[direction] =
            MakeSprite(*this, "MoveDirArrow", {18, 18}, arrowPositions[direction], Color::White());
        // One picture serves all four edges, turned by 0, -90, -180 and -270 degrees.
        MoveDirArrows[direction]->localRotation = -90.0f * static_cast<float>(direction);
        MoveDirArrows[direction]->SetActive(false);
    }
    // On the edges, just outside the frame so that they cover neither the name nor the text.
    const std::array<Vector3, 4> lockPositions{{{0, kHalfHeight + 3, 0},
                                                {kHalfWidth + 3, kPictureRest.y, 0},
                                                {0, -kHalfHeight - 3, 0},
                                                {-kHalfWidth - 3, kPictureRest.y, 0}}};
    for (std::size_t direction = 0; direction < mLocks.size(); ++direction) {
        mLocks[direction] =
            MakeSprite(*this, "mLock", {26, 26}, lockPositions[direction], kLockBrass);
    }
    damageStone = MakeSprite(*this, "damageStone", {26, 26}, {0, kBandY, 0}, kDamageStone);
    damageText = MakeText(*this, "damageText", 15, damageStone->localPosition);
    damageText->SetColor(kDamageRed);
    selectionOverlay = MakeSprite(*this, "selectionOverlay", cardSize, {}, kOverlay);
    // The rules text and the type icon explain their keywords.
    abilityText->CreateChild<TextTooltipController>(abilityText);
    iconTooltipText->CreateChild<TextTooltipController>(iconTooltipText);
    // The pair that CoMoveCircle turns. It rests under the view and is moved out to the view's
    // parent while the card circles.
    circleAnchor = CreateChild<platform::SceneObject>("circleAnchor");
    circleAnchorInner = circleAnchor->CreateChild<platform::SceneObject>("circleAnchorInner");
    MoveToLayer(0);
    ApplyVisibility();
}

// Gives the side opposite to the edge on which that index is drawn: arrow 0 sits at the top and
// reads "#Bottom", arrow 1 at the right and reads "#Left". Index 2, like a value out of range,
// gives "#Top".
std::string CardUI::DirectionTag(int direction) {
    switch (direction) {
        case 0:
            return "#Bottom";
        case 1:
            return "#Left";
        case 3:
            return "#Right";
        default:
            return "#Top";
    }
}

// Works from the card's data and touches no sprite. Ability number i owns the placeholder "#i", so
// an ability at index 1 with the amount 3 turns "#1" into "[3]". The arrows, locks and cursed
// number are collected even when the text lacks the placeholder; UpdateUI and ApplyVisibility show
// them later. A card without abilities gets its text back unchanged.
CardUI::FaceText CardUI::ComposeAbilityText(const Card& card, std::string localisedText,
                                            bool inLibraryScene) {
    using Action = CardAbility::AbilityActionType;
    FaceText face;
    face.text = std::move(localisedText);
    if (!card.cardAbilities) {
        return face;
    }
    const std::vector<CardAbility>& abilities = *card.cardAbilities;
    // Gives the amount of the first counting ability. With no such ability the result is nullopt,
    // which does not equal 4, so the chest is handled like one whose count has not reached 4.
    auto unlockCounter = [&]() -> std::optional<int> {
        for (const CardAbility& ability : abilities) {
            if (ability.abilityActionType == Action::IncreaseUnlockCounter) {
                return ability.abilityActionAmount;
            }
        }
        return std::nullopt;
    };
    const std::vector<std::int32_t>& unlocks = card.unlockDirectionsForMechanicalChest;
    for (std::size_t i = 0; i < abilities.size(); ++i) {
        const CardAbility& ability = abilities[i];
        const int amount = ability.abilityActionAmount;
        auto inRange = [](int direction) { return direction >= 0 && direction < 4; };
        switch (ability.abilityActionType) {
            case Action::CheckSelectedDirectionForCombine:
                if (inRange(amount)) {
                    face.arrows[amount] = true;
                }
                break;
            case Action::CheckSelectedDirectionForUnlock:
                // In the library the chest starts with every lock shown, elsewhere with none, and
                // this is also what stays when the unlock directions are empty or the counter
                // stands at 4.
                face.locks.fill(inLibraryScene);
                if (!unlocks.empty() && unlockCounter().value_or(0) != 4 && amount >= 0 &&
                    amount <= 2) {
                    // The chest's directions are all locked first, then the first "amount" of them
                    // are opened again. With directions {1, 3, 0} and the amount 1, locks 1, 3 and
                    // 0 are set and lock 1 is cleared, leaving 3 and 0. Directions outside 0 to 3
                    // are skipped, as they would index past the array.
                    for (std::int32_t direction : unlocks) {
                        if (inRange(direction)) {
                            face.locks[direction] = true;
                        }
                    }
                    for (int n = 0; n < amount && n < static_cast<int>(unlocks.size()); ++n) {
                        if (inRange(unlocks[n])) {
                            face.locks[unlocks[n]] = false;
                        }
                    }
                }
                break;
            case Action::IncreaseUnlockCounter:
                if (card.cardName == Card::CardName::CursedNumberChest) {
                    // Amount 1 picks picture 0 and amount 4 picks picture 3; the clamp holds other
                    // amounts to these four pictures.
                    face.cursedNumber = std::clamp(amount - 1, 0, 3);
                }
                break;
            default:
                break;
        }
        const std::string placeholder = "#" + std::to_string(i);
        if (face.text.find(placeholder) == std::string::npos) {
            continue;
        }
        std::string value;
        switch (ability.abilityActionType) {
            case Action::CheckSelectedDirectionForCombine:
                if (inRange(amount)) {
                    face.arrows[amount] = true;
                }
                value = DirectionTag(amount);
                break;
            case Action::CheckSelectedDirectionForUnlock:
                // At a count of 4 the whole text goes, and the placeholders of later abilities
                // then find nothing to replace.
                if (unlockCounter() == 4) {
                    face.text.clear();
                } else if (unlocks.empty() || amount > 2 || amount < 0 ||
                           amount >= static_cast<int>(unlocks.size())) {
                    value = "#Top";
                } else {
                    // The amount counts the locks already opened, so it is also the index of the
                    // next one. Directions {1, 3, 0} with the amount 1 give direction 3, which
                    // reads "#Right".
                    value = DirectionTag(unlocks[amount]);
                }
                break;
            case Action::AddCardBasedOnEnergy:
                value = std::to_string(std::abs(card.energy));
                break;
            default:
                // Amounts may be negative, but the text shows only their size: -3 reads "[3]".
                value = "[" + std::to_string(std::abs(amount)) + "]";
                break;
        }
        face.text = TextUtility::ReplaceAll(face.text, placeholder, value);
    }

    // Two blockers take the element the generator gave them.
    auto filtersOf = [&](Action action) -> const std::vector<CardAbility::AbilityTargetFilter>* {
        for (const CardAbility& ability : abilities) {
            if (ability.abilityActionType == action) {
                return &ability.abilityTargetFilters;
            }
        }
        return nullptr;
    };
    using Filter = CardAbility::AbilityTargetFilter;
    // A null list means that the card has no ability of that kind. It counts as no match, so the
    // text keeps the element it was written with.
    auto has = [](const std::vector<Filter>* filters, Filter filter) {
        return filters && std::find(filters->begin(), filters->end(), filter) != filters->end();
    };
    if (card.cardName == Card::CardName::Blocker1) {
        const auto* filters = filtersOf(Action::PreventDamageAmount);
        const std::array<std::pair<Filter, const char*>, 3> elements{
            {{Filter::DamageType_Fire, "Fire"},
             {Filter::DamageType_Ice, "Ice"},
             {Filter::DamageType_Lightning, "Lightning"}}};
        // The text is written for physical damage. Both the colour tag and the icon tag must
        // change, or the words and the icon would name different elements; the break lets the
        // first match in the list win.
        for (const auto& [filter, element] : elements) {
            if (has(filters, filter)) {
                face.text = TextUtility::ReplaceAll(face.text, "#ColorPhysicalDamage",
                                                    std::string("#Color") + element + "Damage");
                face.text = TextUtility::ReplaceAll(face.text, "#PhysicalDamageIcon",
                                                    std::string("#") + element + "DamageIcon");
                break;
            }
        }
    } else if (card.cardName == Card::CardName::Blocker3) {
        const auto* filters = filtersOf(Action::Immune);
        const std::array<std::pair<Filter, const char*>, 3> elements{
            {{Filter::Immune_Fire, "#FireDamageIcon"},
             {Filter::Immune_Ice, "#IceDamageIcon"},
             {Filter::Immune_Physical, "#PhysicalDamageIcon"}}};
        // This text is written with the lightning icon and has only that one tag to change, so a
        // card immune to lightning needs no entry here.
        for (const auto& [filter, icon] : elements) {
            if (has(filters, filter)) {
                face.text = TextUtility::ReplaceAll(face.text, "#LightningDamageIcon", icon);
                break;
            }
        }
    }
    return face;
}

// The flag stays unset while there is no AtlasManager, so each redraw of the front tries again
// until the pictures can be had; after that the body is skipped. A lock whose picture is missing
// keeps its plain brass sprite.
void CardUI::LoadFaceSprites() {
    if (faceSpritesLoaded || !AtlasManager::Instance()) {
        return;
    }
    faceSpritesLoaded = true;
    healthIcon->texture = AtlasManager::Sprite("heartIcon", "GameUIAtlas");
    energyIcon->texture = AtlasManager::Sprite("energyIcon", "GameUIAtlas");
    if (platform::App* app = platform::App::Instance(); app && app->GetRenderer()) {
        damageStone->texture = app->GetRenderer()->LoadTexture(
            (ArtDirectory() / "Dissolve" / "previewStone.png").string());
        // White shows the stone in its picture's own colours; until then the sprite is a plain
        // dark square.
        damageStone->SetColor(Color::White());
    }
    const std::array<const char*, 4> locks{"Treasure/mChestLockTop", "Treasure/mChestLockRight",
                                           "Treasure/mChestLockBottom", "Treasure/mChestLockLeft"};
    for (std::size_t direction = 0; direction < 4; ++direction) {
        MoveDirArrows[direction]->texture = AtlasManager::Sprite("moveArrow", "GameUIAtlas");
        if (const platform::Texture* lock = CardImageManager::Picture(locks[direction])) {
            mLocks[direction]->texture = lock;
            mLocks[direction]->SetColor(Color::White());
        }
    }
}

// Moves the text and its backdrop to the table row of the line count; 0 uses the first row and 8
// the last. Two lines give a spacing of 1000 / 100 = 10 and a backdrop at 0.49 of its height. The
// text is not laid out again here, so a caller that wants its new bounds must call ForceLayout
// afterwards.
void CardUI::PlaceAbilityText(int lineCount) {
    const TextPlacement& row =
        kTextPlacements[static_cast<std::size_t>(std::clamp(lineCount, 1, 7) - 1)];
    abilityText->localPosition = {0, row.textY * kFaceUnit, 0};
    // Spacing is given in hundredths of the text's line units.
    abilityText->lineSpacing = row.lineSpacing / 100;
    cardTextOverlay->localPosition = {0, row.backdropY * kFaceUnit, 0};
    cardTextOverlay->localScale = {1, row.backdropScale, 1};
}

// Later tests overrule earlier ones, so their order is the priority. For the picture, a card of
// the deck beats a monster; for the tint, the merchant beats treasure, and treasure beats a
// monster. The tint is remembered in borderTint, to which the treasure highlight and RestoreColors
// return.
void CardUI::SetCardBorder() {
    if (!card) {
        return;
    }
    const bool inDeck = InRunDeck(*card);
    const bool monster = card->cardClass == Card::CardClass::Monster;
    const bool treasure = card->cardGroup == Card::CardGroup::Treasure;
    const bool merchant = card->cardName == Card::CardName::Merchant;
    Color tint = TextUtility::HexToColor("#A2A2A2");
    std::string sprite = "cardBorderNeutral";
    if (treasure) {
        tint = TextUtility::HexToColor(TextUtility::GetColorByTag("#ColorGold"));
    }
    if (monster) {
        sprite = "cardBorderMonster";
    }
    if (merchant) {
        tint = TextUtility::HexToColor("#DAE853");
    }
    if (inDeck) {
        sprite = "cardBorderPlayer";
    }
    // Without the atlas picture the border keeps the texture it has, which at first is the outline
    // drawn by FrameTexture.
    if (const platform::Texture* texture = AtlasManager::Sprite(sprite, "CardAtlas")) {
        border->texture = texture;
    }
    // The front chooses its tint afresh, with the monster and deck colours added; the back shows
    // only grey, gold or the merchant's colour.
    if (frontIsVisible) {
        tint = TextUtility::HexToColor(inDeck ? "#C8C8C8" : "#727272");
        if (monster) {
            tint = TextUtility::HexToColor(card->cardType == Card::CardType::Boss ? "#BF474E"
                                                                                  : "#525252");
        }
        if (treasure) {
            tint = TextUtility::HexToColor(TextUtility::GetColorByTag("#ColorGold"));
        }
        if (merchant) {
            tint = TextUtility::HexToColor("#DAE853");
        }
    }
    borderTint = tint;
    // The alpha is carried over, so a new tint does not undo a fade that is under way.
    border->SetColor({tint.r, tint.g, tint.b, border->alpha()});
}

// Redraws the front from the card's present state and may be called at any time. The steps build
// on one another: the line count of step 3 raises the picture in step 6, and the numbers of step 4
// decide the room for the name. ApplyVisibility comes last because it reads the textures and flags
// set on the way. A view that lies face down or has no card only gets its visibility refreshed.
void CardUI::UpdateUI() {
    ++updateCount;
    if (!card || !frontIsVisible) {
        ApplyVisibility();
        return;
    }
    LoadFaceSprites();
    using Class = Card::CardClass;
    using Type = Card::CardType;
    nameText->text = LocManager::GetText(platform::EnumNameString(card->cardName) + ".name");

    // 1. The type icon's keyword link.
    std::string_view keyword;
    switch (card->cardType) {
        case Type::Item:
            keyword = "#ItemIcon";
            break;
        case Type::Spell:
            keyword = "#SpellIcon";
            break;
        case Type::Minion:
            keyword = "#MonsterIcon";
            break;
        case Type::Boss:
            keyword = "#BossIcon";
            break;
        case Type::Ally:
            keyword = "#AllyIcon";
            break;
        default:
            break;
    }
    // The class beats the type, and the chest group below beats both: an item of class Obstacle
    // links to "#ObstacleIcon".
    if (card->cardClass == Class::Obstacle) {
        keyword = "#ObstacleIcon";
    } else if (card->cardClass == Class::Treasure) {
        keyword = "#TreasureIcon";
    }
    if (card->cardGroup == Card::CardGroup::TreasureChest) {
        keyword = "#TreasureIcon";
    }
    const int linkId = keyword.empty() ? 0 : TextUtility::KeywordId(keyword);
    iconTooltipText->text = "<link=\"" + std::to_string(linkId) + "\">O</link>";

    // 2. Everything a redraw may switch on is reset first.
    healthText->SetColor(kTextLight);
    cardIcon->SetColor(Color::White());
    const bool aboveZero = card->CheckIfCardCurrentValueIsAboveZero();
    // A permanent card goes to full colour at once, and one with value left fades back up from the
    // dimming of step 10. A used-up card is left alone here, or every redraw would brighten it
    // before step 10 dims it again.
    if (card->isPermanent) {
        Tween::Kill(cardImage);
        cardImage->SetColor(Color::White());
    } else if (aboveZero) {
        if (cardImage->alpha() != 1) {
            Tween::Fade(cardImage, 1, 0.2f).SetEase(Ease::OutSine);
        } else {
            cardImage->SetColor(Color::White());
        }
    }
    hiddenChestSymbolImage->SetColor(Color::White());
    hiddenChestSymbolImage->texture = nullptr;
    cursedNumberChestImage->texture = nullptr;
    energyText->SetColor(kTextLight);
    healthText->text.clear();
    energyText->text.clear();
    abilityText->text.clear();
    // Stays at 0 unless step 5 finds a type icon for the card, so an icon from the redraw before
    // cannot linger.
    cardIcon->SetAlpha(0);
    for (SoulChestSoulController* soul : souls) {
        if (soul->isActive) {
            soul->ToggleVisible(true);
        }
    }
    showsHealth = false;
    showsEnergy = false;
    faceText = FaceText{};

    // 3. The ability text.
    int lineCount = 0;
    if (card->cardAbilities) {
        const bool library =
            platform::SceneManager::Get().activeSceneName().starts_with("LibraryScene");
        faceText = ComposeAbilityText(
            *card, LocManager::GetText(platform::EnumNameString(card->cardName)), library);
        // Below 0 means that the card has no cursed number, and the picture cleared above stays
        // empty.
        if (faceText.cursedNumber >= 0) {
            cursedNumberChestImage->texture = CardImageManager::Picture(
                "Treasure/cursedNumberChest" + std::to_string(faceText.cursedNumber));
        }
        if (!faceText.text.empty()) {
            abilityText->text = TextUtility::GetTextWithIcons(faceText.text, true, card, false);
            // The lines are counted without spacing, then the spacing of that count is set.
            // A redraw that leaves the text as it was keeps the count it had, so the layout at
            // the set spacing stays valid instead of being made twice over.
            const LaidOutText shape{abilityText->text, kAbilityTextSize, abilityText->wrapWidth,
                                    abilityText->fontName};
            // The shape records what goes into the layout, with the starting size and not the size
            // chosen in the end. A text that had to shrink to 7.5 therefore still compares equal
            // at the next redraw and keeps its 7.5.
            if (shape != laidOutAbilityText) {
                // Longer translations and taller scripts step the size down until the text
                // fits its face.
                for (float size = kAbilityTextSize; size >= kSmallestAbilityTextSize;
                     size -= 0.5f) {
                    abilityText->fontSize = size;
                    // Each size takes two layouts. The first, without spacing, gives the line
                    // count; PlaceAbilityText then sets the spacing and backdrop for that count,
                    // and the second layout gives the bounds that the fit test reads. When even
                    // the smallest size does not fit, the loop runs out and the text stays at that
                    // size.
                    abilityText->lineSpacing = 0;
                    abilityText->ForceLayout();
                    laidOutLineCount = abilityText->lineCount();
                    PlaceAbilityText(laidOutLineCount);
                    abilityText->ForceLayout();
                    if (AbilityTextFits(*abilityText, *cardTextOverlay)) {
                        break;
                    }
                }
                laidOutAbilityText = shape;
            }
            lineCount = laidOutLineCount;
            // Needed when the loop was skipped too: a card without abilities sets the backdrop's
            // scale to zero, and this brings it back.
            PlaceAbilityText(lineCount);
        }
    } else {
        cardTextOverlay->localScale = {0, 0, 1};
    }

    // 4. Numbers.
    if (!card->isPermanent) {
        showsHealth = true;
        const int health = card->GetCardValue();
        // A running preview survives a redraw, and the number stops at zero: 5 health and 8 damage
        // show 0. The card's own value is not changed.
        const int shownHealth =
            hasDamagePreview ? std::max(0, health - damagePreviewAmount) : health;
        healthText->text = std::to_string(shownHealth);
        // Has to come before the name is placed, because the name's right limit is read from the
        // heart's position.
        PlaceHeart();
        if (card->cardClass == Class::Monster || card->cardClass == Class::Ally) {
            healthIcon->SetColor(kMonsterRed);
        } else if (card->cardClass == Class::Obstacle) {
            healthIcon->SetColor(Color::White());
        }
    }
    if (card->energy >= 1) {
        showsEnergy = true;
        energyText->text = std::to_string(card->energy);
    }
    if (card->cardClass == Class::Monster || card->cardClass == Class::Ally) {
        healthText->SetColor(kMonsterRed);
    } else if (card->cardClass == Class::Treasure) {
        healthText->SetColor(kTreasureYellow);
    }

    // The name takes the room the numbers leave in the top band.
    const float nameLeft =
        showsEnergy ? energyIcon->localPosition.x + kEnergySize / 2 + 2 : -kHalfWidth + kBandMargin;
    const float nameRight =
        showsHealth ? healthIcon->localPosition.x - kHeartSize / 2 - 2 : kHalfWidth - kBandMargin;
    // Centred between the two limits and not on the card, so a wide number on the right pushes the
    // name to the left.
    nameText->localPosition = {(nameLeft + nameRight) / 2, kBandY, 0};
    const float room = nameRight - nameLeft;
    nameText->maxWidth = room;
    // A long name of several words ("Goblin Queen the Elder") goes on two smaller lines, split
    // at the space nearest its middle, rather than shrinking to a size nobody can read.
    nameText->fontSize = kNameSize;
    const std::size_t space = NameSplit(nameText->text);
    if (space != std::string::npos && !platform::Font::ContainsCjk(nameText->text)) {
        // The width is measured at size 100 and scaled down, which keeps any rounding small: 600
        // units at size 100 become 600 * 12.5 / 100 = 75 at the name's size.
        constexpr int kMeasureSize = 100;
        const float width =
            static_cast<float>(platform::Font::Get().MeasureWidth(
                {"DejaVuSans-Bold.ttf", false, false}, kMeasureSize, nameText->text)) *
            kNameSize / kMeasureSize;
        // A name that is only a little too wide stays on one line under its maxWidth. With a room
        // of 60 the limit is 90, so a name 85 wide stays whole and one 95 wide is split.
        if (width > room * 1.5f) {
            nameText->fontSize = kTwoLineNameSize;
            nameText->text[space] = '\n';
        }
    }

    // 5. Picture and type icon.
    const std::string stored = card->currentCardData && card->currentCardData->cardImage
                                   ? *card->currentCardData->cardImage
                                   : std::string{};
    const std::string cardName = platform::EnumNameString(card->cardName);
    const CardFaceImage::Input imageInput{cardName,
                                          card->cardType,
                                          card->cardClass,
                                          card->cardGroup,
                                          card->cardAbilities ? &*card->cardAbilities : nullptr,
                                          stored};
    const CardFaceImage::Choice choice = CardFaceImage::Choose(imageInput);
    // The choice may hand back a picture name to keep. Stored in the card's data, it is passed in
    // again as "stored" at the next redraw.
    if (choice.storeImage && card->currentCardData) {
        card->currentCardData->cardImage = *choice.storeImage;
    }
    const platform::Texture* picture = nullptr;
    if (!choice.image.empty()) {
        // A choice without an atlas is a path for CardImageManager, which loads and caches the
        // picture.
        picture = choice.imageAtlas.empty() ? CardImageManager::Picture(choice.image)
                                            : AtlasManager::Sprite(choice.image, choice.imageAtlas);
    }
    if (!picture) {
        // A named picture that does not exist falls back like a card no rule names.
        const std::string fallback = CardFaceImage::Fallback(imageInput);
        // A fallback equal to the name that has just failed is not looked up a second time.
        if (!fallback.empty() && fallback != choice.image) {
            picture = CardImageManager::Picture(fallback);
        }
    }
    // May be null, in which case ApplyVisibility hides the sprite.
    cardImage->texture = picture;
    if (!choice.typeIcon.empty()) {
        cardIcon->texture = AtlasManager::Sprite(choice.typeIcon, "GameUIAtlas");
        cardIcon->SetAlpha(1);
    }
    if (!choice.hiddenSymbol.empty()) {
        hiddenChestSymbolImage->texture = CardImageManager::Picture(choice.hiddenSymbol);
    }

    // 6. A picture is raised over a three- or four-line text.
    cardImage->localPosition = kPictureRest;
    const std::string pictureName = picture ? CardImageManager::SpriteName(*picture) : "";
    const bool raisable = picture && CardFaceImage::IsRaisedPicture(pictureName);
    if (lineCount == 4 && raisable) {
        cardImage->localPosition = kPictureRest + Vector3{0, 50 * kFaceUnit, 0};
    } else if (lineCount == 3 && raisable) {
        cardImage->localPosition = kPictureRest + Vector3{0, 40 * kFaceUnit, 0};
    }
    if (bonfireCardAnimation) {
        bonfireCardAnimation->Refresh();
        if (lineCount == 4) {
            bonfireCardAnimation->localPosition = kPictureRest + Vector3{0, 70 * kFaceUnit, 0};
        } else if (lineCount == 3) {
            bonfireCardAnimation->localPosition = kPictureRest + Vector3{0, 60 * kFaceUnit, 0};
        }
    }
    if (exitDoorAnimation) {
        exitDoorAnimation->Refresh();
    }

    // 7. A shocked card's text fades.
    Tween::Kill(abilityText);
    // The kill just before leaves one fade on the text; with an older one still running, the two
    // would pull the alpha to different ends.
    Tween::Fade(abilityText, card->isShocked ? 0.3f : 1.0f, 0.3f);

    // 8. Status icons, once each.
    const std::array<std::pair<IconType, bool>, 6> statuses{{{IconType::Shock, card->isShocked},
                                                             {IconType::Freeze, card->isFrozen},
                                                             {IconType::Curse, card->hasCurse},
                                                             {IconType::Bleed, card->hasBleed},
                                                             {IconType::Burn, card->hasBurn},
                                                             {IconType::Block, card->isBlocked}}};
    // Only real icons are handled here, since the flag is false; previews come and go through
    // calls of their own. The check before a removal saves starting a routine for each status that
    // the card simply does not have.
    for (const auto& [type, active] : statuses) {
        if (active) {
            AddCardStatusIcon(type, false);
        } else if (FindStatusIcon(type, false)) {
            StartRoutine(CoRemoveCardStatusIcon(type, false));
        }
    }

    // 9. Immunity icons.
    UpdateImmuneIcons();

    // 10. A used-up card's picture dims.
    if (!card->isPermanent && !aboveZero && cardImage->alpha() != 0.5f) {
        // The test against 0.5 keeps a redraw from fading a picture again that is already dim.
        Tween::Fade(cardImage, 0.5f, 0.2f).SetEase(Ease::OutSine);
    }
    ApplyVisibility();
}

// Brings a view back to rest before it shows a card, which may differ from the one it showed last.
// Movement and tweens are stopped first, then places, colours and borrowed pool objects are put
// back, and only then is the card read. There is no wait inside, so once it runs it goes through
// in one piece.
platform::Routine CardUI::CoSetupUI() {
    ++setupCount;
    StopCircleMove();
    Tween::Kill(this);
    localScale = Vector3::One();
    localRotation = 0;
    ResetSelection();
    // A removed card comes back with its sprites at alpha 0 and their burn children in their
    // place. The children are switched off here, and RestoreColors then makes the sprites visible
    // again.
    ClearDissolve();
    RestoreColors();
    ToggleFrostParticles(false);
    ToggleNoteParticles(false);
    hasRemoveAnimation = false;
    hasDamagePreview = false;
    hasStatusPreview = false;
    damagePreviewAmount = 0;
    auto& pool = platform::ObjectPool::Get("Game");
    // Given back at once, without the shrink, so that the list is empty before UpdateUI runs. An
    // old icon still listed would pass for the new card's, and its status would not be added.
    for (CardStatusIcon* icon : cardStatusIcons) {
        pool.Despawn(icon);
    }
    cardStatusIcons.clear();
    for (CardImmuneIcon* icon : cardImmuneIcons) {
        pool.Despawn(icon);
    }
    cardImmuneIcons.clear();
    if (treasureHighlight) {
        ToggleTreasureHighlight(false);
    }
    // The border, the art and the souls come before UpdateUI, whose last step sets the visibility
    // of whatever these calls have made.
    SetCardBorder();
    SetupCardArt();
    SetupSoulChestUI();
    UpdateUI();
    co_return;
}

// Puts every soul away first, because this card may no longer be a soul chest. Then it shows as
// many as the largest CheckDefeatedAdjacentEnemies amount asks for, held between 0 and maxSouls.
// The souls and the chain burst are made when first needed, the full set together, and are kept
// for later cards.
void CardUI::SetupSoulChestUI() {
    for (SoulChestSoulController* soul : souls) {
        soul->isActive = false;
        soul->canMove = false;
        soul->ToggleVisible(false);
        soul->SetActive(false);
    }
    if (chainOpenParticle) {
        chainOpenParticle->SetActive(false);
    }
    if (!card || card->cardName != Card::CardName::SoulChest || !card->cardAbilities) {
        return;
    }
    int shown = 0;
    for (const CardAbility& ability : *card->cardAbilities) {
        if (ability.abilityActionType ==
            CardAbility::AbilityActionType::CheckDefeatedAdjacentEnemies) {
            shown = std::max(shown, std::clamp(ability.abilityActionAmount, 0, maxSouls));
        }
    }
    if (souls.empty() && shown > 0) {
        for (int index = 0; index < maxSouls; ++index) {
            souls.push_back(CreateChild<SoulChestSoulController>());
            souls.back()->SetActive(false);
        }
        chainOpenParticle =
            MakeSprite(*this, "chainOpenParticle", {70, 70}, kPictureRest, Color::White());
        chainOpenParticle->texture = CardImageManager::Picture("Treasure/chainOpenBurst");
        chainOpenParticle->SetActive(false);
    }
    // In a row over the chest, the first soul on the left.
    constexpr float kSpacing = 22;
    for (int index = 0; index < shown; ++index) {
        SoulChestSoulController* soul = souls[static_cast<std::size_t>(index)];
        // Centred over the chest: three souls lie at -22, 0 and 22, two at -11 and 11.
        soul->localPosition = {
            (static_cast<float>(index) - static_cast<float>(shown - 1) / 2) * kSpacing,
            kPictureRest.y + 30, 0};
        soul->SetActive(frontIsVisible);
        soul->Setup();
    }
    // Souls just made have no place in the sorting yet, so the present layer is handed out again.
    MoveToLayer(layer);
}

// Takes one soul away. Index 0 stands for the last one: only its removal plays the chain burst and
// redraws the face. An index outside the list is ignored, which also covers a card whose souls
// were never made.
void CardUI::UpdateSoulChestUI(int soulIndex) {
    if (soulIndex < 0 || soulIndex >= static_cast<int>(souls.size())) {
        return;
    }
    souls[static_cast<std::size_t>(soulIndex)]->RemoveSoul();
    if (soulIndex != 0) {
        return;
    }
    if (chainOpenParticle) {
        chainOpenParticle->SetActive(true);
        chainOpenParticle->sortingOrder = cardImage->sortingOrder + 5;
        Tween::Kill(chainOpenParticle);
        // A burst ends large and transparent, so a second one has to start over from the small
        // size and full alpha.
        chainOpenParticle->localScale = Vector3::One() * 0.4f;
        chainOpenParticle->SetAlpha(1);
        Tween::Scale(chainOpenParticle, 1.3f, 0.5f).SetEase(Ease::OutSine);
        Tween::Fade(chainOpenParticle, 0, 0.5f).SetEase(Ease::InSine);
    }
    UpdateUI();
}

// Gives the card its animated picture when its name contains "Bonfire" or "Exit", and removes one
// that no longer belongs. An animation that still fits is kept. A view without a card has an empty
// name here and loses both.
void CardUI::SetupCardArt() {
    // A pooled card may have been another card before.
    const std::string cardName = card ? platform::EnumNameString(card->cardName) : std::string{};
    const bool bonfire = cardName.find("Bonfire") != std::string::npos;
    const bool exit = cardName.find("Exit") != std::string::npos;
    if (bonfireCardAnimation && !bonfire) {
        platform::DestroyImmediate(bonfireCardAnimation);
        bonfireCardAnimation = nullptr;
    }
    if (exitDoorAnimation && !exit) {
        platform::DestroyImmediate(exitDoorAnimation);
        exitDoorAnimation = nullptr;
    }
    if (bonfire && !bonfireCardAnimation) {
        cardImage->texture = nullptr;
        bonfireCardAnimation = CreateChild<BonfireCardAnimation>();
        bonfireCardAnimation->localPosition = kPictureRest + Vector3{0, 20 * kFaceUnit, 0};
    }
    if (exit && !exitDoorAnimation) {
        cardImage->texture = nullptr;
        exitDoorAnimation = CreateChild<ExitDoorAnimation>();
        exitDoorAnimation->localPosition = kPictureRest + Vector3{0, 75 * kFaceUnit, 0};
    }
    // A new animation gets its sorting order here, from the layer the card is already in.
    MoveToLayer(layer);
}

// Spreads the parts over a band that reaches from two below the layer, for the shadow, to ten
// above it, for the treasure highlight. Cards that overlap need layers further apart than this, or
// their parts mix. The layer is remembered, so code that adds a part can call this again with it
// or add its own offset.
void CardUI::MoveToLayer(int newLayer) {
    layer = newLayer;
    cardShadow->sortingOrder = newLayer - 2;
    selectionHighlight->sortingOrder = newLayer - 1;
    cardBg->sortingOrder = newLayer;
    cardImage->sortingOrder = newLayer + 1;
    hiddenChestSymbolImage->sortingOrder = newLayer + 2;
    cursedNumberChestImage->sortingOrder = newLayer + 2;
    cardTextOverlay->sortingOrder = newLayer + 2;
    // Texts draw one above the layer they are put in.
    abilityText->sortingOrder = newLayer + 4;
    border->sortingOrder = newLayer + 4;
    cardIcon->sortingOrder = newLayer + 5;
    iconTooltipText->sortingOrder = newLayer + 5;
    healthIcon->sortingOrder = newLayer + 5;
    energyIcon->sortingOrder = newLayer + 5;
    for (Sprite* lock : mLocks) {
        lock->sortingOrder = newLayer + 5;
    }
    for (Sprite* arrow : MoveDirArrows) {
        arrow->sortingOrder = newLayer + 5;
    }
    for (CardStatusIcon* icon : cardStatusIcons) {
        icon->MoveToLayer(newLayer + 5);
    }
    for (CardImmuneIcon* icon : cardImmuneIcons) {
        icon->MoveToLayer(newLayer + 5);
    }
    nameText->sortingOrder = newLayer + 6;
    healthText->sortingOrder = newLayer + 6;
    energyText->sortingOrder = newLayer + 6;
    damageStone->sortingOrder = newLayer + 6;
    damageText->sortingOrder = newLayer + 8;
    selectionOverlay->sortingOrder = newLayer + 8;
    if (treasureHighlight) {
        treasureHighlight->sortingOrder = newLayer + 10;
    }
    if (bonfireCardAnimation) {
        bonfireCardAnimation->MoveToLayer(newLayer + 1);
    }
    if (exitDoorAnimation) {
        exitDoorAnimation->MoveToLayer(newLayer + 1);
    }
    for (SoulChestSoulController* soul : souls) {
        soul->MoveToLayer(newLayer + 1);
    }
}

// Sets both places at once but ends no tween, so a move still running on the view or the shadow
// would carry it off again.
void CardUI::ResetSelection() {
    cardShadow->localPosition = shadowRestingPosition;
    localPosition = Vector3{};
}

// Swaps the side at once; CoToggleCardSide calls it in the middle of the turn. The flag must be
// set before SetCardBorder and UpdateUI, as both branch on it.
void CardUI::ToggleCardSide(bool isFront) {
    frontIsVisible = isFront;
    backgroundSpriteName = isFront ? "cardBaseBlack" : "cardBack";
    const platform::Texture* background = AtlasManager::Sprite(backgroundSpriteName, "CardAtlas");
    cardBg->texture = background;
    const Color plain = isFront ? kFaceBackground : kBackBackground;
    const Color shown = background ? Color::White() : plain;
    cardBg->SetColor({shown.r, shown.g, shown.b, cardBg->alpha()});
    if (isFront) {
        SetCardBorder();
        UpdateUI();
        return;
    }
    if (treasureHighlight) {
        ToggleTreasureHighlight(false);
    }
    ApplyVisibility();
}

// Runs in two halves of speed plus 0.05 s each, so a speed of 0.2 makes a flip of 0.5 s. The side
// is swapped between them, while the width is zero and the change cannot be seen.
platform::Routine CardUI::CoToggleCardSide(bool isFront, float speed) {
    PlaySound(AudioManager::SoundEvent::CardFlip);
    // Half a turn about the vertical axis is, seen from above, the width going to nothing; the
    // card rises off its shadow and tilts a little the way it turns.
    const int tilt = platform::CosmeticRandom::Range(3, 10);
    const float rise = 50 * faceUnit;
    Tween::LocalRotate(this, static_cast<float>(isFront ? tilt : -tilt), speed)
        .SetEase(Ease::InSine);
    // Both come back to where they started, even when something else put the card back
    // meanwhile (a reset of its selection).
    const float cardY = localPosition.y;
    const float shadowY = cardShadow->localPosition.y;
    Tween::LocalMoveY(this, cardY + rise, speed).SetEase(Ease::InOutSine);
    // The shadow is a child of the view, so lowering it by the rise keeps it about where it was
    // while the card goes up.
    Tween::LocalMoveY(cardShadow, shadowY - rise, speed).SetEase(Ease::InOutSine);
    Tween::Scale(this, Vector3{0, 1.05f, 1.05f}, speed).SetEase(Ease::InOutSine);
    Tween::Scale(cardShadow, Vector3{0, 1.05f, 1.05f}, speed).SetEase(Ease::InSine);
    // The extra 0.05 s lets the tweens reach zero width before the side changes.
    co_await platform::WaitForSeconds{speed + 0.05f};

    ToggleCardSide(isFront);
    if (card) {
        using Name = Card::CardName;
        // Effects that belong to the face follow its side: notes and frost start when the front
        // comes up and go back to the pool when it turns away.
        if (card->cardName == Name::ImpatientPatron) {
            ToggleNoteParticles(isFront);
        } else if (card->cardName == Name::SoulChest && !isFront) {
            for (SoulChestSoulController* soul : souls) {
                soul->SetActive(false);
            }
        } else if (card->cardName == Name::IceQueen1 || card->cardName == Name::IceQueen2 ||
                   card->cardName == Name::IceQueen3) {
            ToggleFrostParticles(isFront);
        }
    }

    Tween::LocalMoveY(this, cardY, speed).SetEase(Ease::InOutSine);
    Tween::LocalMoveY(cardShadow, shadowY, speed).SetEase(Ease::InOutSine);
    Tween::Scale(cardShadow, 1, speed).SetEase(Ease::OutSine);
    Tween::Scale(this, 1, speed).SetEase(Ease::InOutSine);
    Tween::LocalRotate(this, 0, speed).SetEase(Ease::InOutSine);
    co_await platform::WaitForSeconds{speed + 0.05f};
}

// Lifts the view or sets it down. In a lift the card object stays in place and only the view's
// offset from it changes. The circling that may follow is a routine of its own, so this one ends
// while the card is still moving. When setting down, the circling must stop before the tweens
// start, because both write the view's position.
platform::Routine CardUI::CoToggleSelection(bool isSelected, float speed, bool canMoveInCircle) {
    if (card) {
        card->isSelected = isSelected;
    }
    GameBoardState* game = GameBoardState::Instance();
    if (isSelected) {
        PlaySound(AudioManager::SoundEvent::CardSelect);
        if (game && game->layerManager) {
            MoveToLayer(game->layerManager->GetNextHeighestSortingOrder());
        } else {
            MoveToLayer(layer + 10);
        }
        // The further right the card lies, the further right its shadow falls.
        const float column = card ? static_cast<float>(card->x) : 0;
        // A card in column 2 gets 2 * 10 + 30 = 50 layout units to the right and 60 down, before
        // faceUnit scales them.
        Tween::LocalMove(cardShadow,
                         cardShadow->localPosition + Vector3{column * 10 + 30, -60, 0} * faceUnit,
                         speed)
            .SetEase(Ease::OutBack);
        Tween::LocalMove(this, localPosition + Vector3{0, 50 * faceUnit, 0}, speed)
            .SetEase(Ease::OutBack);
        Tween::LocalRotate(this, platform::CosmeticRandom::Range(-3.0f, 3.0f), speed)
            .SetEase(Ease::OutBack);
        SpawnCardPickupParticle(position(), cardBg->sortingOrder - 1);
        // Goes on 0.1 s before the lift ends, so that the icon's bounce overlaps it; a speed below
        // 0.1 would make the wait negative and is held at 0.
        co_await platform::WaitForSeconds{std::max(0.0f, speed - 0.1f)};
        // The type icon settles with a small bounce.
        const Vector3 iconRest = cardIcon->localPosition;
        cardIcon->localPosition = iconRest - Vector3{0, 5, 0};
        Tween::LocalMove(cardIcon, iconRest, 0.2f).SetEase(Ease::OutBack);
        if (canMoveInCircle) {
            // Started under a name, by which StopCircleMove ends it.
            StartRoutine(CoMoveCircle(), "CoMoveCircle");
        }
        co_return;
    }
    PlaySound(AudioManager::SoundEvent::CardDeselect);
    StopCircleMove();
    Tween::LocalMove(cardShadow, shadowRestingPosition, speed).SetEase(Ease::InSine);
    if (card && game) {
        // The card goes to the slot with its own grid position; when no slot matches, it stays
        // where it is.
        for (CardSlotController* slot : game->cardSlots) {
            if (slot && slot->x == card->x && slot->y == card->y) {
                Tween::Move(card, slot->position(), speed).SetEase(Ease::InSine);
                break;
            }
        }
    }
    // The lift was the view's own offset from the card: it comes back to the card.
    Tween::LocalMove(this, Vector3{}, speed).SetEase(Ease::InSine);
    Tween::LocalRotate(this, platform::CosmeticRandom::Range(-3.0f, 3.0f), speed)
        .SetEase(Ease::InSine);
    co_await platform::WaitForSeconds{speed};
    // Set down: back into the band of its grid row.
    game = GameBoardState::Instance();
    // The board was asked for again after the wait, since the one found before it may be gone by
    // now.
    if (card && game && game->layerManager) {
        MoveToLayer(game->layerManager->GetLayerForCard(card));
    }
}

// Lets the lifted view drift in a small circle until canRotate is cleared. The outer anchor marks
// the turning point, at the place where the view hung when this began. The inner one sits 0.5 to
// 4.5 units off it and so travels round as the outer one turns, and in each frame the view covers
// part of the way towards it.
platform::Routine CardUI::CoMoveCircle() {
    co_await platform::WaitForSeconds{0.2f};
    canRotate = true;
    Tween::Kill(circleAnchor);
    platform::SceneObject* home = parent() ? parent() : this;
    // As a child of the view the anchor would move along with the card that follows it, and the
    // target would keep running away; under the parent it stays put.
    circleAnchor->SetParent(home);
    circleAnchor->localPosition = home->InverseTransformPoint(position());
    circleAnchor->localRotation = 0;
    circleAnchorInner->localPosition = {0, platform::CosmeticRandom::Range(0.5f, 4.5f), 0};
    // A quarter turn every 2 s, round and round; the card drifts after the turning point.
    constexpr float quarter = 2;
    // Starts as a full quarter, so the first pass of the loop begins a turn without waiting.
    float turnedFor = quarter;
    int quarters = 0;
    while (canRotate) {
        if (turnedFor >= quarter) {
            // Taking the quarter off, and not setting the time to zero, keeps the excess of a late
            // frame, so the turns do not fall behind.
            turnedFor -= quarter;
            quarters = (quarters + 1) % 4;
            Tween::LocalRotate(circleAnchor, -90.0f * static_cast<float>(quarters), quarter)
                .SetEase(Ease::Linear);
        }
        co_await platform::NextAnimationFrame{};
        const float step = platform::Time::deltaTime();
        turnedFor += step;
        // At 60 frames a second a step of about 0.017 s gives a blend of about 0.28, a little over
        // a quarter of the remaining way. The cap at 1 keeps a long frame from carrying the view
        // past the target.
        const float blend = std::min(1.0f, step * 17);
        if (circleAnchor->parent() == parent() && circleAnchorInner->parent() == circleAnchor) {
            // Both ends in the parent's space, which keeps a straight blend straight: no walk
            // up to the world and back every frame.
            const Vector3 target =
                circleAnchor->TransformPointToParent(circleAnchorInner->localPosition);
            localPosition = platform::Lerp(localPosition, target, blend);
            continue;
        }
        // The way for an anchor or view that no longer shares the same parent: both points are
        // taken in world space, and the result is turned back into the view's own.
        const Vector3 target = circleAnchorInner->position();
        const Vector3 next = platform::Lerp(position(), target, blend);
        localPosition = parent() ? parent()->InverseTransformPoint(next) : next;
    }
}

// Returns the anchor to the view, which owns it at rest. The view stays wherever the circle had
// taken it, so callers bring it home themselves: CoSetupUI through ResetSelection, a deselection
// through its tween.
void CardUI::StopCircleMove() {
    canRotate = false;
    circleAnchor->SetParent(this);
    StopRoutine("CoMoveCircle");
    Tween::Kill(circleAnchor);
}

// Selecting only lightens the card by fading the dark overlay out; otherwise the highlight goes
// out as well and the overlay darkens to 0.4. The two unnamed flags change nothing.
void CardUI::ToggleSelectionHighlight(bool isSelected, bool, bool) {
    if (isSelected) {
        Tween::Fade(selectionOverlay, 0, 0.4f).SetEase(Ease::OutSine);
        return;
    }
    Tween::Fade(selectionHighlight, 0, 0.3f).SetEase(Ease::OutSine);
    Tween::Fade(selectionOverlay, 0.4f, 0.3f).SetEase(Ease::OutSine);
}

// A monster's border blends over half a second, while other cards change at once. Neither way
// writes borderTint, so RestoreColors still returns to the tint that SetCardBorder chose.
void CardUI::FadeCardBoarder(bool) {
    if (!card) {
        return;
    }
    if (card->cardClass != Card::CardClass::Monster) {
        border->SetColor(TextUtility::HexToColor(InRunDeck(*card) ? "#C8C8C8" : "#727272"));
        return;
    }
    const bool boss = card->cardType == Card::CardType::Boss;
    Tween::Tint(border, TextUtility::HexToColor(boss ? "#BF474E" : "#525252"), 0.5f)
        .SetEase(Ease::OutSine);
}

// Starts the fades and ends one frame later, not when they are done; a caller that needs the
// finished state has to wait for the time it passed in.
platform::Routine CardUI::CoFadeCard(float alpha, float time) {
    auto fade = [time](platform::SceneObject* part, float to) {
        Tween::Fade(part, to, time).SetEase(Ease::OutSine);
    };
    for (platform::SceneObject* part : std::initializer_list<platform::SceneObject*>{
             cardBg, cardIcon, healthIcon, border, cardImage, hiddenChestSymbolImage,
             cursedNumberChestImage, nameText, healthText, energyText, energyIcon}) {
        fade(part, alpha);
    }
    // An alpha of 1 means the resting look, not full strength everywhere: the overlay goes to 0,
    // the backdrop to 0.78 and the shadow to 0.3. With 0.5 all three go to 0.5.
    const bool whole = alpha == 1;
    fade(selectionOverlay, whole ? 0 : alpha);
    fade(cardTextOverlay, whole ? kBackdrop.a : alpha);
    fade(cardShadow, whole ? kShadow.a : alpha);
    // The text of a shocked card rests at 0.3, so bringing the whole card back leaves it alone;
    // fading the card out still takes the text along.
    if (!whole || !(card && card->isShocked)) {
        fade(abilityText, alpha);
    }
    for (std::size_t direction = 0; direction < mLocks.size(); ++direction) {
        fade(mLocks[direction], alpha);
        fade(MoveDirArrows[direction], alpha);
    }
    // The icons' keyword links stay invisible.
    for (CardStatusIcon* icon : cardStatusIcons) {
        fade(icon->iconImage, alpha);
    }
    co_await platform::NextFrame{};
}

void CardUI::PlaceHeart() {
    // The heart sits left of the number, whatever its width (bold digits are about two thirds
    // of an em wide).
    const float width = static_cast<float>(healthText->text.size()) * healthText->fontSize * 0.62f;
    // Two digits at size 18 count as 2 * 18 * 0.62 = 22.3 units, which puts the heart's centre
    // 22.3 + 2 + 10.5 = 34.8 units left of kValueRight.
    healthIcon->localPosition = {kValueRight - width - 2 - kHeartSize / 2, kBandY, 0};
}

// Shows what the damage would leave without changing the card. The flag and the amount are kept,
// so a redraw during the preview shows the same reduced number. Switching it off brings back the
// card's current health.
void CardUI::ToggleDamagePreview(bool isActive, int amount) {
    const bool wasShown = hasDamagePreview;
    hasDamagePreview = isActive;
    damagePreviewAmount = isActive ? amount : 0;
    if (isActive) {
        damageText->text = std::to_string(amount);
        if (card) {
            healthText->text = std::to_string(std::max(0, card->currentHealth() - amount));
        }
        // The number may have lost a digit, as from 12 to 9, so the heart moves first and the
        // stone is then laid on its new place.
        PlaceHeart();
        // The stone lies on the heart, its number on it; a new one drops in from above.
        const Vector3 onHeart = healthIcon->localPosition + Vector3{0, 10, 0} * faceUnit;
        Tween::Kill(damageStone);
        if (wasShown) {
            damageStone->localPosition = onHeart;
        } else {
            damageStone->localPosition = healthIcon->localPosition + Vector3{0, 25, 0} * faceUnit;
            Tween::LocalMove(damageStone, onHeart, 0.2f).SetEase(Ease::OutBack);
        }
        damageText->localPosition = healthIcon->localPosition;
    } else if (card && !card->isPermanent) {
        healthText->text = std::to_string(card->currentHealth());
        PlaceHeart();
    }
    ApplyVisibility();
}

// The type and the preview flag together are the key, so a card can show a real icon and a preview
// of the same status side by side. AddCardStatusIcon keeps each pair single.
CardStatusIcon* CardUI::FindStatusIcon(IconType type, bool isPreview) const {
    auto found = std::find_if(cardStatusIcons.begin(), cardStatusIcons.end(),
                              [&](const CardStatusIcon* icon) {
                                  return icon->type == type && icon->isPreview == isPreview;
                              });
    return found == cardStatusIcons.end() ? nullptr : *found;
}

// A second call for the same type and flag adds nothing, which lets UpdateUI call this at each
// redraw for every status that is active.
void CardUI::AddCardStatusIcon(IconType type, bool isPreview) {
    if (FindStatusIcon(type, isPreview)) {
        // Listed already: no second one, but every icon of the type shows again.
        for (CardStatusIcon* icon : cardStatusIcons) {
            if (icon->type == type) {
                icon->SetActive(frontIsVisible);
            }
        }
        return;
    }
    auto* icon = platform::ObjectPool::Get("Game").Spawn<CardStatusIcon>("CardStatusIcon", this);
    if (!icon) {
        return;
    }
    icon->Setup(type, isPreview);
    icon->MoveToLayer(layer + 5);
    // OnSpawned leaves the scale at one, so the zero from which the icon grows is set after
    // spawning.
    icon->localScale = Vector3{0, 0, 0};
    cardStatusIcons.push_back(icon);
    Tween::Scale(icon, 1, 0.3f).SetEase(Ease::OutBack);
    LayOutStatusIcons();
    ApplyVisibility();
}

platform::Routine CardUI::CoRemoveCardStatusIcon(IconType type, bool isPreview) {
    CardStatusIcon* icon = FindStatusIcon(type, isPreview);
    if (!icon) {
        LayOutStatusIcons();
        co_return;
    }
    // Off the list at once, so that the same icon can be added again during the shrink; the
    // others close up once it has gone.
    std::erase(cardStatusIcons, icon);
    // The icon may be destroyed during the wait. The reference then gives null, where a plain
    // pointer would be left dangling.
    const platform::ObjectRef<CardStatusIcon> ref(icon);
    Tween::Kill(icon);
    Tween::Scale(icon, 0, 0.2f).SetEase(Ease::InExpo);
    co_await platform::WaitForSeconds{0.2f};
    if (CardStatusIcon* still = ref.Get()) {
        platform::ObjectPool::Get("Game").Despawn(still);
    }
    LayOutStatusIcons();
}

// Each preview shrinks in a routine of its own, so they go together. Real icons of the same types
// stay, because the flag is part of the search.
void CardUI::RemoveStatusPreview() {
    for (IconType type : {IconType::Freeze, IconType::Bleed, IconType::Shock, IconType::Curse}) {
        if (FindStatusIcon(type, true)) {
            StartRoutine(CoRemoveCardStatusIcon(type, true));
        }
    }
}

CardImmuneIcon* CardUI::FindImmuneIcon(CardImmuneIcon::CardImmuneIconType type) const {
    for (CardImmuneIcon* icon : cardImmuneIcons) {
        if (icon->type == type) {
            return icon;
        }
    }
    return nullptr;
}

// Immunities have no preview, so the type alone is the key, and adding one that is already listed
// only sets its visibility again.
void CardUI::AddImmuneIcon(CardImmuneIcon::CardImmuneIconType type) {
    if (FindImmuneIcon(type)) {
        for (CardImmuneIcon* icon : cardImmuneIcons) {
            if (icon->type == type) {
                icon->SetActive(frontIsVisible);
            }
        }
        return;
    }
    auto* icon = platform::ObjectPool::Get("Game").Spawn<CardImmuneIcon>("CardImmuneIcon", this);
    if (!icon) {
        return;
    }
    icon->Setup(type);
    icon->localScale = Vector3{0, 0, 0};
    cardImmuneIcons.push_back(icon);
    // Settles at 0.7 and not at 1, so an icon of size 30 shows 21 units wide.
    Tween::Scale(icon, 0.7f, 0.3f).SetEase(Ease::OutBack);
    // Also gives the new icon its sorting order, which is why MoveToLayer is not called here.
    LayOutImmuneIcons();
    icon->SetActive(frontIsVisible);
}

// Follows the steps used for a status icon: off the list first, then the shrink, then back to the
// pool if it still exists.
platform::Routine CardUI::CoRemoveImmuneIcon(CardImmuneIcon::CardImmuneIconType type) {
    CardImmuneIcon* icon = FindImmuneIcon(type);
    if (!icon) {
        LayOutImmuneIcons();
        co_return;
    }
    std::erase(cardImmuneIcons, icon);
    const platform::ObjectRef<CardImmuneIcon> ref(icon);
    Tween::Kill(icon);
    Tween::Scale(icon, 0, 0.2f).SetEase(Ease::InExpo);
    co_await platform::WaitForSeconds{0.2f};
    if (CardImmuneIcon* still = ref.Get()) {
        platform::ObjectPool::Get("Game").Despawn(still);
    }
    LayOutImmuneIcons();
}

// Gives back every listed icon at once, previews included, without the shrink of a single removal.
platform::Routine CardUI::CoClearStatusIcons() {
    auto& pool = platform::ObjectPool::Get("Game");
    for (CardStatusIcon* icon : cardStatusIcons) {
        pool.Despawn(icon);
    }
    cardStatusIcons.clear();
    co_await platform::NextFrame{};
}

platform::Routine CardUI::CoClearImmuneIcons() {
    auto& pool = platform::ObjectPool::Get("Game");
    for (CardImmuneIcon* icon : cardImmuneIcons) {
        pool.Despawn(icon);
    }
    cardImmuneIcons.clear();
    co_await platform::NextFrame{};
}

// Brings the icons in line with the card's list of immunities. While the card is immune, missing
// icons are added; when it is not, the listed ones shrink away, and an empty list clears them all
// at once. The last part catches a card that stays immune but whose list has changed. The card
// must not be null; UpdateUI has checked that before calling.
void CardUI::UpdateImmuneIcons() {
    using ImmuneType = CardImmuneIcon::CardImmuneIconType;
    // The card's immunities by the icon type of the same name.
    auto iconTypeOf = [](Card::ImmunityType immunity) {
        switch (immunity) {
            case Card::ImmunityType::Fire:
                return ImmuneType::Fire;
            case Card::ImmunityType::Lightning:
                return ImmuneType::Lightning;
            case Card::ImmunityType::Ice:
                return ImmuneType::Ice;
            case Card::ImmunityType::Physical:
                break;
        }
        return ImmuneType::Physical;
    };
    if (card->isImmune) {
        for (Card::ImmunityType immunity : card->immunityTypes) {
            AddImmuneIcon(iconTypeOf(immunity));
        }
    } else if (card->immunityTypes.empty()) {
        StartRoutine(CoClearImmuneIcons());
    } else {
        for (Card::ImmunityType immunity : card->immunityTypes) {
            StartRoutine(CoRemoveImmuneIcon(iconTypeOf(immunity)));
        }
    }
    // Icons of immunities the card no longer has.
    std::vector<ImmuneType> stale;
    for (const CardImmuneIcon* icon : cardImmuneIcons) {
        const bool listed = std::any_of(
            card->immunityTypes.begin(), card->immunityTypes.end(),
            [&](Card::ImmunityType immunity) { return iconTypeOf(immunity) == icon->type; });
        if (!listed) {
            // Only noted here: a removal erases from cardImmuneIcons, which must not happen while
            // this loop walks it.
            stale.push_back(icon->type);
        }
    }
    for (ImmuneType type : stale) {
        StartRoutine(CoRemoveImmuneIcon(type));
    }
}

// Borrows the highlight from the pool at the first call and keeps it through repeated ones.
// Switching off clears the pointer after giving it back, since the pool may lend the same object
// to another card. The border goes to gold and later returns to borderTint.
void CardUI::ToggleTreasureHighlight(bool isActive) {
    auto& pool = platform::ObjectPool::Get("Game");
    if (isActive) {
        if (!treasureHighlight) {
            treasureHighlight = pool.Spawn("TreasureHighlightParticle", this);
        }
        if (treasureHighlight) {
            treasureHighlight->sortingOrder = cardBg->sortingOrder + 10;
            // The template need not be a CardParticle; any other object only gets its sorting
            // order and is not started.
            if (auto* particle = dynamic_cast<CardParticle*>(treasureHighlight)) {
                particle->MoveToLayer(cardBg->sortingOrder + 10);
                particle->Play();
            }
        }
        Tween::Tint(border, TextUtility::HexToColor(TextUtility::GetColorByTag("#ColorGold")), 0.3f)
            .SetEase(Ease::OutSine);
        return;
    }
    if (treasureHighlight) {
        pool.Despawn(treasureHighlight);
        treasureHighlight = nullptr;
    }
    Tween::Tint(border, borderTint, 0.3f).SetEase(Ease::OutSine);
}

// Returns null when the pool has no such template or hands nothing out. The parent decides what
// the effect follows: this view for one that moves with the card, the board for one that stays
// behind. The place is given in world space and turned into the parent's own. Effects with a
// duration return to the pool by themselves, so their callers may drop the result.
CardParticle* CardUI::SpawnCardParticle(const char* templateName, platform::SceneObject* parent,
                                        Vector3 worldPosition, int order) {
    auto& pool = platform::ObjectPool::Get("Game");
    if (!pool.HasTemplate(templateName)) {
        return nullptr;
    }
    auto* particle = pool.Spawn<CardParticle>(templateName, parent);
    if (!particle) {
        return nullptr;
    }
    particle->localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    particle->MoveToLayer(order);
    particle->Play();
    return particle;
}

void CardUI::SpawnCardPickupParticle(Vector3 at, int order) {
    GameBoardState* game = GameBoardState::Instance();
    // Hung on the board, the dust stays where the card lay while the view rises; without a board
    // the view's parent takes it.
    SpawnCardParticle("CardPickupParticle",
                      game && game->BoardAnchor ? game->BoardAnchor : parent(), at, order);
}

// Gives back the effect it holds before starting another, so switching on twice still leaves one.
// The pointer is the caller's member, passed by reference, and may be null even after switching on
// if the pool had nothing to give.
void CardUI::ToggleKeptParticle(CardParticle*& kept, const char* templateName, bool isActive) {
    if (kept) {
        platform::ObjectPool::Get("Game").Despawn(kept);
        kept = nullptr;
    }
    if (isActive) {
        kept = SpawnCardParticle(templateName, this, position(), cardBg->sortingOrder + 10);
    }
}

void CardUI::ToggleFrostParticles(bool isActive) {
    ToggleKeptParticle(frostPart, "FrostParticle", isActive);
}

void CardUI::ToggleNoteParticles(bool isActive) {
    ToggleKeptParticle(notePart, "NoteParticle", isActive);
}

platform::Routine CardUI::CoShakeHeart() {
    ++heartShakeCount;
    Tween::Kill(healthIcon);
    // A shake cut short leaves the heart at some odd scale, which the next one would take for its
    // rest.
    healthIcon->localScale = Vector3::One();
    SpawnCardParticle("HeartHitParticle", this, healthIcon->position(),
                      healthIcon->sortingOrder + 1);
    // The heart may be destroyed before the shake ends, so the callback holds a reference that can
    // be tested and not a plain pointer.
    const platform::ObjectRef<Sprite> heart(healthIcon);
    co_await Tween::ShakeScale(healthIcon, 0.3f, 1, 10, 100, true).OnComplete([heart] {
        if (Sprite* still = heart.Get()) {
            still->localScale = Vector3::One();
        }
    });
}

// Burns the card up and takes it out of play. After the delay the view lifts off in fire and
// smoke, the marks on the face fade within 0.5 s, and the base burns for 2 s; then the card goes
// back to the pool or is parked. hasRemoveAnimation is true all this while, the delay included.
// The sprites are left transparent at the end, and CoSetupUI restores them for the next use. The
// unnamed flag changes nothing.
platform::Routine CardUI::CoRemoveCard(float delay, bool, bool canPoolCards) {
    hasRemoveAnimation = true;
    if (delay > 0) {
        co_await platform::WaitForSeconds{delay};
    }
    PlaySound(AudioManager::SoundEvent::CardDissapear);
    // It lifts off the table with a small turn, burning, and keeps drifting up as it goes.
    Tween::LocalMoveY(this, localPosition.y + 50 * faceUnit, 0.2f).SetEase(Ease::OutSine);
    Tween::LocalRotate(this, static_cast<float>(platform::CosmeticRandom::Range(-5, 5)), 0.2f)
        .SetEase(Ease::OutSine);
    GameBoardState* game = GameBoardState::Instance();
    // On the board the fire and smoke neither turn with the card nor end with it: the smoke plays
    // for 1.8 + 1.6 = 3.4 s, longer than the 2 s burn.
    platform::SceneObject* board = game && game->BoardAnchor ? game->BoardAnchor : parent();
    for (const char* burning : {"CardRemoveFireParticle", "CardRemoveSmokeParticle"}) {
        SpawnCardParticle(burning, board, position(), cardBg->sortingOrder + 5);
    }
    if (card) {
        const float drift = static_cast<float>(platform::CosmeticRandom::Range(50, 150)) * faceUnit;
        // At least 3 s, which outlasts the burn, so the card is still drifting when the end of
        // this routine kills the tween.
        const auto seconds = static_cast<float>(platform::CosmeticRandom::Range(3, 8));
        Tween::LocalMoveY(card, card->localPosition.y + drift, seconds).SetEase(Ease::OutSine);
    }

    // The face's marks go first.
    constexpr float faceFade = 0.5f;
    std::vector<platform::SceneObject*> marks{abilityText,
                                              healthIcon,
                                              cardIcon,
                                              nameText,
                                              healthText,
                                              energyIcon,
                                              energyText,
                                              damageText,
                                              cardTextOverlay,
                                              damageStone,
                                              hiddenChestSymbolImage,
                                              cursedNumberChestImage,
                                              selectionOverlay};
    for (std::size_t direction = 0; direction < mLocks.size(); ++direction) {
        marks.push_back(MoveDirArrows[direction]);
        marks.push_back(mLocks[direction]);
    }
    for (CardStatusIcon* icon : cardStatusIcons) {
        marks.push_back(icon->iconImage);
    }
    for (CardImmuneIcon* icon : cardImmuneIcons) {
        marks.push_back(icon->icon);
    }
    for (platform::SceneObject* mark : marks) {
        Tween::Fade(mark, 0, faceFade).SetEase(Ease::OutSine);
    }
    if (bonfireCardAnimation) {
        bonfireCardAnimation->SetActive(false);
    }
    if (exitDoorAnimation) {
        exitDoorAnimation->SetActive(false);
    }
    if (treasureHighlight) {
        // Given back directly, because ToggleTreasureHighlight would also start a tint on the
        // border, which is about to burn.
        platform::ObjectPool::Get("Game").Despawn(treasureHighlight);
        treasureHighlight = nullptr;
    }
    ToggleNoteParticles(false);
    ToggleFrostParticles(false);
    for (SoulChestSoulController* soul : souls) {
        soul->SetActive(false);
    }

    // Then the card itself burns away along a noise: the base, the frame and the shadow in
    // 2 s, the picture a little sooner.
    if (dissolveParts.empty()) {
        // Made at the first removal and kept for later ones. Each burn is a child of the sprite it
        // replaces and so moves with it.
        for (Sprite* part : {cardBg, border, cardShadow, cardImage}) {
            auto* burn = part->CreateChild<platform::DissolveSprite>(part, "dissolve");
            dissolveParts.push_back({part, burn});
        }
    }
    const std::string noiseFolder = (ArtDirectory() / "Dissolve").string();
    for (const DissolvePart& part : dissolveParts) {
        const int pick = platform::CosmeticRandom::Range(0, 3);
        part.dissolve->noise =
            platform::NoiseMap::Load(noiseFolder + "/noise" + std::to_string(pick) + ".png");
        // The colour, the order and the active state are copied before the sprite is made
        // transparent below; taken afterwards, the colour would give an invisible burn. A picture
        // that was switched off stays off.
        part.dissolve->SetColor(part.sprite->color());
        part.dissolve->level = 0;
        part.dissolve->sortingOrder = part.sprite->sortingOrder;
        part.dissolve->SetActive(part.sprite->activeSelf());
        Color hidden = part.sprite->color();
        hidden.a = 0;
        // A fade still running on the sprite would change its alpha again and show it through the
        // burn.
        Tween::Kill(part.sprite);
        // Hidden through its alpha and not by SetActive, since the burn is its child and would
        // vanish along with it.
        part.sprite->SetColor(hidden);
        const float seconds = part.sprite == cardImage ? 1.5f : 2.0f;
        platform::DissolveSprite* burn = part.dissolve;
        // The last argument ties the tween to the burn sprite, so that ClearDissolve can end it
        // with a kill on that sprite.
        Tween::Value(
            0.0f, 1.0f, seconds, [burn](float level) { burn->level = level; }, burn)
            .SetEase(Ease::InOutSine);
    }
    co_await platform::WaitForSeconds{2.0f};

    // Tweens left on the view or the card would go on moving them in their next use, or drag a
    // parked card away from its place.
    Tween::Kill(this);
    if (card) {
        Tween::Kill(card);
    }
    hasRemoveAnimation = false;
    if (!card) {
        co_return;
    }
    auto& pool = platform::ObjectPool::Get("Game");
    // Only a card that this pool has lent out can go back to it; all others are parked, as are
    // those the caller wants to keep.
    if (canPoolCards && pool.IsSpawned(card)) {
        pool.Despawn(card);
    } else {
        // Parked: out of sight and out of play until it is set up again.
        card->SetPosition(parkedPosition);
        card->SetActive(false);
    }
}

// Switches the burn sprites off but keeps them for the next removal. The sprites they replaced are
// still at alpha 0, so RestoreColors has to follow. Before a first removal the list is empty and
// nothing happens.
void CardUI::ClearDissolve() {
    for (const DissolvePart& part : dissolveParts) {
        Tween::Kill(part.dissolve);
        part.dissolve->level = 0;
        part.dissolve->SetActive(false);
    }
}

// Works out from the side, the textures and the flags which parts show. Changing a flag such as
// showsHealth has no effect on screen until this runs again. The base, its shadow, the highlight
// and the overlay are not touched, as both sides of the card have them.
void CardUI::ApplyVisibility() {
    const bool front = frontIsVisible;
    // A sprite without a texture draws as a plain rectangle, as the base does with its fill
    // colour, so parts that have no picture are switched off.
    cardImage->SetActive(front && cardImage->texture != nullptr);
    nameText->SetActive(front);
    abilityText->SetActive(front);
    cardTextOverlay->SetActive(front && card && card->cardAbilities.has_value());
    cardIcon->SetActive(front && cardIcon->texture != nullptr);
    iconTooltipText->SetActive(front);
    hiddenChestSymbolImage->SetActive(front && hiddenChestSymbolImage->texture != nullptr);
    cursedNumberChestImage->SetActive(front && cursedNumberChestImage->texture != nullptr);
    border->SetActive(front && border->texture != nullptr);
    healthIcon->SetActive(front && showsHealth);
    healthText->SetActive(front && showsHealth);
    energyIcon->SetActive(front && showsEnergy);
    energyText->SetActive(front && showsEnergy);
    damageStone->SetActive(front && hasDamagePreview);
    damageText->SetActive(front && hasDamagePreview);
    for (std::size_t direction = 0; direction < mLocks.size(); ++direction) {
        mLocks[direction]->SetActive(front && faceText.locks[direction]);
        MoveDirArrows[direction]->SetActive(front && faceText.arrows[direction]);
    }
    for (CardStatusIcon* icon : cardStatusIcons) {
        icon->SetActive(front);
    }
    for (CardImmuneIcon* icon : cardImmuneIcons) {
        icon->SetActive(front);
    }
    if (bonfireCardAnimation) {
        bonfireCardAnimation->SetActive(front);
    }
    if (exitDoorAnimation) {
        exitDoorAnimation->SetActive(front);
    }
    for (SoulChestSoulController* soul : souls) {
        soul->SetActive(front && (soul->isActive || soul->alreadyDead));
    }
}

// Places follow from the order in the list alone, so calling this after a removal closes the gap.
// The first icon lies 26 units under the type icon, the second 52; previews share the column.
void CardUI::LayOutStatusIcons() {
    // A column under the type icon.
    for (std::size_t index = 0; index < cardStatusIcons.size(); ++index) {
        cardStatusIcons[index]->localPosition =
            cardIcon->localPosition +
            Vector3{0, -kStatusIconSpacing * static_cast<float>(index + 1), 0};
    }
}

void CardUI::LayOutImmuneIcons() {
    // A column at the right edge, from the top of the picture.
    for (std::size_t index = 0; index < cardImmuneIcons.size(); ++index) {
        // In layout units the first three icons lie at heights 160, 85 and 10. The sorting order
        // is set here too, and AddImmuneIcon relies on it.
        cardImmuneIcons[index]->localPosition = {
            153 * kFaceUnit, (160 - 75 * static_cast<float>(index)) * kFaceUnit, 0};
        cardImmuneIcons[index]->MoveToLayer(layer + 5);
    }
}

// Lists the parts whose alpha RestoreColors brings back to full. The keyword links must stay
// transparent, so iconTooltipText is left out and a status icon gives only its image.
std::vector<platform::SceneObject*> CardUI::ColoredParts() const {
    std::vector<platform::SceneObject*> parts{cardShadow,
                                              cardBg,
                                              cardImage,
                                              nameText,
                                              abilityText,
                                              cardTextOverlay,
                                              cardIcon,
                                              border,
                                              healthIcon,
                                              healthText,
                                              energyIcon,
                                              energyText,
                                              damageStone,
                                              damageText,
                                              hiddenChestSymbolImage,
                                              cursedNumberChestImage};
    for (Sprite* lock : mLocks) {
        parts.push_back(lock);
    }
    for (Sprite* arrow : MoveDirArrows) {
        parts.push_back(arrow);
    }
    for (CardStatusIcon* icon : cardStatusIcons) {
        parts.push_back(icon->iconImage);
    }
    return parts;
}

// Every part gets full alpha first, and those that rest at less are then set from their constants.
// The other way round, the shadow and the text backdrop would end up opaque.
void CardUI::RestoreColors() {
    Tween::Kill(cardShadow);
    Tween::Kill(selectionHighlight);
    Tween::Kill(selectionOverlay);
    Tween::Kill(border);
    for (platform::SceneObject* part : ColoredParts()) {
        Tween::Kill(part);
        if (auto* colored = dynamic_cast<platform::Colored*>(part)) {
            // Only the alpha changes, so a tint such as the red of a monster's heart is kept.
            Color color = colored->color();
            color.a = 1;
            colored->SetColor(color);
        }
    }
    cardShadow->SetColor(kShadow);
    selectionHighlight->SetColor(kHighlight);
    selectionOverlay->SetColor(kOverlay);
    cardTextOverlay->SetColor(kBackdrop);
    // Returns to the tint that SetCardBorder chose last, which also undoes the gold of a treasure
    // highlight.
    border->SetColor(borderTint);
}
