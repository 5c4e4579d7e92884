#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/RichText.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "view/CardStatusIcon.h"

namespace platform {
class DissolveSprite;
}

class Card;
class CardParticle;
class BonfireCardAnimation;
class ExitDoorAnimation;
class SoulChestSoulController;

// The view of one card: shadow, frame, face texts and icons, all drawn in the card's layer
// (MoveToLayer). The face is shown or the back; the view only shows the card, it never
// changes game state, except that a selection marks the card selected.
class CardUI : public platform::SceneObject {
public:
    // Whether the card takes touches.
    struct TouchArea {
        bool enabled = false;
    };

    // The card's size in world units.
    static constexpr platform::Vector2 cardSize{140, 190};
    // Where the shadow rests under a card that lies on the table.
    static constexpr platform::Vector3 shadowRestingPosition{3, -5, 0};

    explicit CardUI(Card* owner);

    Card* card = nullptr;
    TouchArea col;
    // Its sorting order is the card's layer, which effects drawn over the card read.
    platform::Sprite* cardBg = nullptr;
    platform::Sprite* cardShadow = nullptr;
    // The glow of a treasure on the path; null while there is none.
    platform::SceneObject* treasureHighlight = nullptr;
    // The lock sprites of a mechanical chest, by direction 0 to 3 (top, right, bottom, left).
    std::array<platform::Sprite*, 4> mLocks{};
    bool hasDamagePreview = false;
    bool hasStatusPreview = false;
    std::vector<CardStatusIcon*> cardStatusIcons;
    std::vector<CardImmuneIcon*> cardImmuneIcons;
    bool hasRemoveAnimation = false;
    bool frontIsVisible = false;

    // The face's parts, bottom to top.
    platform::Sprite* selectionHighlight = nullptr;
    platform::Sprite* cardImage = nullptr;
    platform::Text* nameText = nullptr;
    platform::RichText* abilityText = nullptr;
    // The dark backdrop behind the ability text, sized by its line count.
    platform::Sprite* cardTextOverlay = nullptr;
    // The type icon in the picture's corner, and an invisible keyword link over it.
    platform::Sprite* cardIcon = nullptr;
    platform::RichText* iconTooltipText = nullptr;
    platform::Sprite* hiddenChestSymbolImage = nullptr;
    platform::Sprite* cursedNumberChestImage = nullptr;
    // The move arrows of a combining card, by direction 0 to 3.
    std::array<platform::Sprite*, 4> MoveDirArrows{};
    platform::Sprite* border = nullptr;
    platform::Sprite* healthIcon = nullptr;
    platform::Text* healthText = nullptr;
    platform::Sprite* energyIcon = nullptr;
    platform::Text* energyText = nullptr;
    platform::Sprite* damageStone = nullptr;
    platform::Text* damageText = nullptr;
    // Dims the card while another is being chosen.
    platform::Sprite* selectionOverlay = nullptr;
    // The animated art of bonfire and exit cards, made once per spawn by the card's name;
    // null on other cards.
    BonfireCardAnimation* bonfireCardAnimation = nullptr;
    ExitDoorAnimation* exitDoorAnimation = nullptr;
    // The souls over a soul chest (made for the first soul chest this object shows).
    std::vector<SoulChestSoulController*> souls;
    // The burst when the last soul is freed; made with the souls.
    platform::Sprite* chainOpenParticle = nullptr;
    // How many souls a soul chest can show.
    static constexpr int maxSouls = 5;
    // The atlas sprite the background shows: "cardBaseBlack" (face) or "cardBack".
    std::string backgroundSpriteName = "cardBack";
    // The layer given by the last MoveToLayer.
    int layer = 0;
    // The frost of an ice queen and the notes of an impatient patron while they are on.
    CardParticle* frostPart = nullptr;
    CardParticle* notePart = nullptr;
    // A lifted card drifts after a point circling round the place it was lifted to: the inner
    // anchor is the point, turned by the outer one.
    platform::SceneObject* circleAnchor = nullptr;
    platform::SceneObject* circleAnchorInner = nullptr;
    // True while the lifted card circles.
    bool canRotate = false;
    // Drawn in place of the base, border, shadow and picture while they burn away; made at the
    // first removal and kept (cleared) until the card is set up again.
    struct DissolvePart {
        platform::Sprite* sprite = nullptr;
        platform::DissolveSprite* dissolve = nullptr;
    };
    std::vector<DissolvePart> dissolveParts;

    // Redraws the face from the card; no effect on game state, except that a neutral monster
    // without a stored picture name keeps the one it was given.
    void UpdateUI();
    // Chooses the border sprite and tint (deck cards, monsters, bosses, treasure, merchant).
    void SetCardBorder();

    // The ability text before tag expansion, with what the text's abilities show on the face.
    struct FaceText {
        std::string text;
        std::array<bool, 4> arrows{};
        std::array<bool, 4> locks{};
        // The cursed number's state 0 to 3, when the card shows one.
        int cursedNumber = -1;
    };
    // From the card's localised text: "#i" becomes ability i's amount in brackets (the number
    // font), the card's energy for AddCardBasedOnEnergy, or a direction tag for the direction
    // abilities; a mechanical chest shows its locks, an open one no text.
    static FaceText ComposeAbilityText(const Card& card, std::string localisedText,
                                       bool inLibraryScene);
    // The tag of the edge opposite a direction number (0 gives "#Bottom").
    static std::string DirectionTag(int direction);
    platform::Routine CoSetupUI();
    void MoveToLayer(int newLayer);
    void ResetSelection();
    void ToggleCardSide(bool isFront);
    // The animated flip: half a turn, the side change, the other half, each then 0.05 s.
    platform::Routine CoToggleCardSide(bool isFront, float speed);
    // Lift (a band above all others, the shadow falling away, a slight turn, then circling
    // when asked) or set-down into the card's slot and its row's band.
    platform::Routine CoToggleSelection(bool isSelected, float speed, bool canMoveInCircle);
    // Started by name "CoMoveCircle"; runs until StopCircleMove.
    platform::Routine CoMoveCircle();
    void StopCircleMove();
    // The whole card to an alpha; at 1 the dimming, backdrop and shadow go to their resting
    // values instead, and a shocked card's text stays dim.
    platform::Routine CoFadeCard(float alpha, float time);
    void ToggleFrostParticles(bool isActive);
    void ToggleNoteParticles(bool isActive);
    void SpawnCardPickupParticle(platform::Vector3 position, int sortingOrder);
    // isSelected has no effect.
    void FadeCardBoarder(bool isSelected);
    // Only isSelected is read.
    void ToggleSelectionHighlight(bool isSelected, bool isDamage, bool isCurrentSelectedCard);
    void ToggleDamagePreview(bool isActive, int amount);
    // Nothing when the card already shows an icon of that type and flag.
    void AddCardStatusIcon(CardStatusIcon::CardStatusIconType type, bool isPreview);
    platform::Routine CoRemoveCardStatusIcon(CardStatusIcon::CardStatusIconType type,
                                             bool isPreview);
    void RemoveStatusPreview();
    // Shows the souls a soul chest still holds (one per enemy still to die next to it).
    void SetupSoulChestUI();
    // Frees soul i; the last one (0) bursts the chains and the face shows the open chest.
    void UpdateSoulChestUI(int soulIndex);
    // An immunity shield per damage type the card ignores, in a column at its right edge.
    void AddImmuneIcon(CardImmuneIcon::CardImmuneIconType type);
    platform::Routine CoRemoveImmuneIcon(CardImmuneIcon::CardImmuneIconType type);
    // Every icon back to the pool at once.
    platform::Routine CoClearStatusIcons();
    platform::Routine CoClearImmuneIcons();
    CardImmuneIcon* FindImmuneIcon(CardImmuneIcon::CardImmuneIconType type) const;
    void ToggleTreasureHighlight(bool isActive);
    // Shakes the health icon; started without waiting.
    platform::Routine CoShakeHeart();
    // isWinAnimation has no effect. The card rises and burns away along a noise mask in 2 s,
    // then goes back to the pool or is parked out of sight.
    platform::Routine CoRemoveCard(float delay, bool isWinAnimation, bool canPoolCards);
    // Where a card that is removed but not pooled is left.
    static constexpr platform::Vector3 parkedPosition{5000, 5000, 0};
    // The card's distances in world units from those of a face 570 units high.
    static constexpr float faceUnit = cardSize.y / 570.0f;

    CardStatusIcon* FindStatusIcon(CardStatusIcon::CardStatusIconType type, bool isPreview) const;

    // How often each was asked for.
    int updateCount = 0;
    int setupCount = 0;
    int heartShakeCount = 0;

private:
    // Shows the parts the side and the card call for.
    void ApplyVisibility();
    void LayOutStatusIcons();
    void LayOutImmuneIcons();
    // Makes or drops the bonfire and exit-door art by the card's name.
    void SetupCardArt();
    // Step 9 of a redraw: the immunity icons follow the card's immunities.
    void UpdateImmuneIcons();
    // Every part that can be faded, for the removal.
    std::vector<platform::SceneObject*> ColoredParts() const;
    void RestoreColors();
    // Takes the dissolve off the parts: they draw as themselves again.
    void ClearDissolve();
    // Lets the kept particle go and, when asked, attaches a fresh one of the template.
    void ToggleKeptParticle(CardParticle*& kept, const char* templateName, bool isActive);
    CardParticle* SpawnCardParticle(const char* templateName, platform::SceneObject* parent,
                                    platform::Vector3 worldPosition, int order);

    void PlaceAbilityText(int lineCount);
    // The heart left of the number the health text shows.
    void PlaceHeart();
    // The heart, energy, arrow and lock sprites, once the sprite services are there.
    void LoadFaceSprites();
    bool faceSpritesLoaded = false;

    int damagePreviewAmount = 0;
    // What the last redraw showed of the abilities (arrows, locks).
    FaceText faceText;
    // The ability text whose lines were last counted, and the count.
    struct LaidOutText {
        std::string text;
        float fontSize = 0;
        float wrapWidth = 0;
        std::string fontName;
        bool operator==(const LaidOutText&) const = default;
    };
    LaidOutText laidOutAbilityText;
    int laidOutLineCount = 0;
    platform::Color borderTint{0xA2 / 255.0f, 0xA2 / 255.0f, 0xA2 / 255.0f, 1};
    bool showsEnergy = false;
    bool showsHealth = false;
};
