/*
 * Draws real cards through the whole face code and saves the pictures, while measuring what can be
 * checked without an eye. The fixture loads the shipped database, and Show turns one of its
 * entries into a card lying face up at a given place. The first test pages through the database
 * and checks picture, text bounds and line count of each card. The second sets states on twelve
 * chosen cards, refreshes their faces and checks icons, fading and the keyword tooltip. The
 * managers and the text layer have to exist before the first card is shown.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "data/GameDataManager.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "view/AtlasManager.h"
#include "view/CardImageManager.h"
#include "view/CardUI.h"
#include "view/TextTooltip.h"
#include "view/TextUtility.h"

namespace {

using namespace card_test;

// Every card of the shipped database drawn face up, twelve to a page, into the test output:
// the way to review the pictures and the rules texts by eye.
class CardGalleryTest : public CardTestBoard {
protected:
    // The order counts: the picture managers and the text layer come first, then the data is read,
    // parsed and turned into the card list. When reading gives no value, the parser gets an empty
    // text.
    CardGalleryTest() {
        platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
        root.CreateChild<AtlasManager>();
        root.CreateChild<CardImageManager>();
        TextUtility::InstallTextLayer();
        database = root.CreateChild<GameDataManager>();
        database->gameDataJson =
            GameDataManager::ReadGameDataFile(GameDataManager::DefaultGameDataPath())
                .value_or(std::string{});
        database->ParseGameData();
        database->CreateGameData();
        // The fixture's own player card lies face down at the origin: out of the pictures.
        player->localPosition = {0, -5000, 0};
    }

    // Copies a database entry onto a new card by hand, field by field. A field of CardData that
    // affects the face must be added here as well, or the gallery shows the card without it. The
    // copying has to come before CoSetupUI, which builds the face from the card.
    Card* Show(const CardData& data, platform::Vector3 at) {
        Card* card = MakeCard(data.cardClass, data.health, data.energy);
        card->cardName = data.cardName;
        card->cardGroup = data.cardGroup;
        card->cardType = data.cardType;
        card->isPermanent = data.isPermanent;
        card->cardAbilities = data.cardAbilities;
        // The entry's lock directions are optional; without them the card keeps its own default.
        if (data.unlockDirectionsForMechanicalChest) {
            card->unlockDirectionsForMechanicalChest = *data.unlockDirectionsForMechanicalChest;
        }
        card->currentCardData = data;
        card->localPosition = at;
        // Run drives the setup routine to its end, so the card is turned face up only after its
        // face has been built.
        Run(card, card->cardUI->CoSetupUI());
        card->cardUI->ToggleCardSide(true);
        card->cardUI->MoveToLayer(25);
        return card;
    }

    GameDataManager* database = nullptr;
};

// A card that fails a check is reported by name and the loop goes on, so one run lists every
// faulty card and still writes the pages.
TEST_F(CardGalleryTest, EveryShippedCardHasAFaceWithPictureOrArtAndText) {
    const std::vector<CardData>& cards = database->cardDatabase;
    // Fails when a card is added to or removed from the database: the number has to be changed
    // along with the data. Stopping here also keeps an empty database from passing with no card
    // checked.
    ASSERT_EQ(cards.size(), 250u);
    platform::App& app = h.app();
    // Three columns and four rows of cards fill the portrait frame.
    app.camera().orthographicSize = 400;
    app.camera().backgroundColor = {0.10f, 0.22f, 0.14f, 1};
    constexpr int kColumns = 3;
    constexpr int kPerPage = 12;
    int withoutPicture = 0;
    int longTexts = 0;
    int outsideTexts = 0;
    // With 250 cards this makes 21 pages: twenty full ones and a last one with the remaining 10.
    for (std::size_t first = 0; first < cards.size(); first += kPerPage) {
        std::vector<Card*> page;
        for (std::size_t n = first; n < std::min(cards.size(), first + kPerPage); ++n) {
            const int slot = static_cast<int>(n - first);
            // Slots run left to right, then down, with the middle column at x 0. Slot 7 has column
            // 7 % 3 = 1 and row 7 / 3 = 2, so it lies at x 0, y -100.
            const platform::Vector3 at{150.0f * static_cast<float>(slot % kColumns - 1),
                                       300 - 200.0f * static_cast<float>(slot / kColumns), 0};
            Card* card = Show(cards[n], at);
            page.push_back(card);
            const std::string name = platform::EnumNameString(card->cardName);
            // Bonfires and the exit are left out because animations draw them; the other test
            // checks that those exist. The player is let off below as well.
            const bool doorOrFire = name.find("Bonfire") != std::string::npos || name == "Exit";
            if (!card->cardUI->cardImage->texture && !doorOrFire && name != "Player") {
                ++withoutPicture;
                ADD_FAILURE() << name << " has no picture";
            }
            // The text stays inside the frame and on its backdrop.
            const platform::RichText& text = *card->cardUI->abilityText;
            if (!text.text.empty()) {
                // The bounds are relative to the text, so its local position is added to compare
                // them with the card's edges and the backdrop.
                const platform::Rect bounds = text.visibleBounds();
                const float bottom = text.localPosition.y + bounds.y;
                const platform::Sprite& backdrop = *card->cardUI->cardTextOverlay;
                // Upper edge of the backdrop: its centre plus half its scaled height.
                const float backdropTop =
                    backdrop.localPosition.y + backdrop.localScale.y * backdrop.size.y / 2;
                // The text may start no lower than 5 units above the card's bottom edge, must end
                // below the backdrop's top and has to leave 14 units of the card's width free.
                if (bottom < -CardUI::cardSize.y / 2 + 5 || bottom + bounds.height > backdropTop ||
                    bounds.width > CardUI::cardSize.x - 14) {
                    ++outsideTexts;
                    ADD_FAILURE() << name << "'s text reaches from " << bottom << " to "
                                  << bottom + bounds.height << ", " << bounds.width << " wide";
                }
            }
            // Four lines are the most a rules text may take. Cards without abilities are not
            // counted.
            if (card->cardAbilities && card->cardUI->abilityText->lineCount() > 4) {
                ++longTexts;
                ADD_FAILURE() << name << " needs " << card->cardUI->abilityText->lineCount()
                              << " lines";
            }
        }
        // One frame passes before drawing, so that the new cards have been updated once when the
        // picture is taken.
        h.StepFrames(1);
        app.RenderNow();
        char file[64];
        // Pages are numbered from 01 with two digits, which keeps the files in order when sorted
        // by name.
        std::snprintf(file, sizeof file, "card-gallery-%02zu.png", first / kPerPage + 1);
        ASSERT_TRUE(app.SaveScreenshot((h.OutputFolder() / file).string()));
        // The next page uses the same twelve places, so the old cards have to be gone before it is
        // laid out.
        for (Card* card : page) {
            platform::Destroy(card);
        }
        h.StepFrames(1);
    }
    // The single failures name the cards; these totals sum them up at the end.
    EXPECT_EQ(withoutPicture, 0);
    EXPECT_EQ(longTexts, 0);
    EXPECT_EQ(outsideTexts, 0);
}

// A page of faces in the states a turn leaves them in: statuses, immunities, a used-up value,
// chest locks, move arrows, symbols and numbers, the bonfire and the exit.
TEST_F(CardGalleryTest, CardsInTheirStatesReadOnTheFace) {
    platform::App& app = h.app();
    app.camera().orthographicSize = 400;
    app.camera().backgroundColor = {0.10f, 0.22f, 0.14f, 1};
    // Returns a copy of the entry. A name that isn't found records a failure and gives an empty
    // entry, so the other cards are still drawn.
    auto find = [&](Card::CardName name) {
        for (const CardData& data : database->cardDatabase) {
            if (data.cardName == name) {
                return data;
            }
        }
        ADD_FAILURE() << platform::EnumNameString(name) << " is not in the database";
        return CardData{};
    };
    using Name = Card::CardName;
    // The order matters: the lines below address the cards by their index in this list, such as 4
    // for the dagger and 9 for the bonfire. Insert new names at the end, or change those indices
    // too.
    const std::vector<Name> names{Name::Burner1,
                                  Name::Freezer1,
                                  Name::Shocker1,
                                  Name::Blocker3,
                                  Name::RustyDagger,
                                  Name::MechanicalChest,
                                  Name::HiddenSymbolChest,
                                  Name::CursedNumberChest,
                                  Name::SoulChest,
                                  Name::BonfireSoup,
                                  Name::Exit,
                                  Name::Curser1};
    std::vector<Card*> cards;
    for (std::size_t n = 0; n < names.size(); ++n) {
        const int slot = static_cast<int>(n);
        const platform::Vector3 at{150.0f * static_cast<float>(slot % 3 - 1),
                                   300 - 200.0f * static_cast<float>(slot / 3), 0};
        cards.push_back(Show(find(names[n]), at));
    }
    // A burning, frozen, shocked and bleeding monster; an immune blocker; a used-up dagger.
    cards[0]->hasBurn = true;
    cards[0]->hasBleed = true;
    cards[1]->isFrozen = true;
    cards[2]->isShocked = true;
    cards[3]->isImmune = true;
    cards[3]->immunityTypes = {Card::ImmunityType::Fire, Card::ImmunityType::Physical};
    // A value of 0 is what makes the dagger count as used up; the dimmed picture is checked below.
    cards[4]->health = 0;
    cards[11]->hasCurse = true;
    // A mechanical chest whose three locks the treasure event has placed.
    cards[5]->unlockDirectionsForMechanicalChest = {0, 3, 1};
    // The states were set straight on the cards after their faces had been built, so each face has
    // to be refreshed to show them.
    for (Card* card : cards) {
        card->cardUI->UpdateUI();
    }
    // Gives the fades time to reach their final values before the alphas are read.
    h.Advance(0.5);
    // Burn and bleed make two icons; the blocker's two immunity types make two as well.
    EXPECT_EQ(cards[0]->cardUI->cardStatusIcons.size(), 2u);
    EXPECT_EQ(cards[3]->cardUI->cardImmuneIcons.size(), 2u);
    EXPECT_NEAR(cards[2]->cardUI->abilityText->alpha(), 0.3f, 1e-3) << "a shocked text fades";
    EXPECT_NEAR(cards[4]->cardUI->cardImage->alpha(), 0.5f, 1e-3) << "a used-up picture dims";
    EXPECT_NE(cards[9]->cardUI->bonfireCardAnimation, nullptr);
    EXPECT_NE(cards[10]->cardUI->exitDoorAnimation, nullptr);
    app.RenderNow();
    ASSERT_TRUE(app.SaveScreenshot((h.OutputFolder() / "card-states.png").string()));

    // Resting the pointer on a keyword of a rules text explains it in a box above the text.
    auto* tooltips = platform::SceneManager::Get().sceneRoot().CreateChild<TextTooltipManager>();
    const platform::RichText& rules = *cards[0]->cardUI->abilityText;
    // front() on an empty list is undefined, so the test stops here if the text has no keyword.
    ASSERT_FALSE(rules.links().empty());
    const platform::Rect link = rules.links().front().boxes.front();
    // The middle of the keyword's first box. The box is relative to the text, so the text's world
    // position is added before the point is converted to screen coordinates for the mouse.
    const platform::Vector3 over =
        rules.position() + platform::Vector3{link.x + link.width / 2, link.y + link.height / 2, 0};
    platform::Input::Get().InjectMouseMove(app.camera().WorldToScreen(over));
    // Two frames let the pointer's new place be noticed, and the 0.3 s after them give the tooltip
    // time to open.
    h.StepFrames(2);
    h.Advance(0.3);
    EXPECT_TRUE(tooltips->isActive);
    app.RenderNow();
    ASSERT_TRUE(app.SaveScreenshot((h.OutputFolder() / "card-keyword-tooltip.png").string()));
}

}  // namespace
