/*
 * Builds real card faces from the shipped game data in a chosen language and checks what ends up
 * on them. The fixture sets the language first, then creates the managers, loads the card database
 * and leaves it for the tests. One suite pages through every card in five languages and measures
 * the rules text; the other deals nine fixed cards in two languages and compares their names with
 * the localisation table. The language is shared by the whole process, so the fixture puts the
 * fallback back when it goes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "board/CardTestBoard.h"
#include "data/GameDataManager.h"
#include "platform/App.h"
#include "platform/Localisation.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "view/AtlasManager.h"
#include "view/CardImageManager.h"
#include "view/CardUI.h"
#include "view/ShownCells.h"
#include "view/TextUtility.h"
#include "view/UIController.h"

namespace {

using namespace card_test;

constexpr platform::Color kTable{0.10f, 0.22f, 0.14f, 1};

// The shipped cards in one of the other languages, laid out as the gallery lays out English.
class TranslatedCards : public CardTestBoard, public ::testing::WithParamInterface<std::string> {
protected:
    // The language is chosen before any manager or card data is made, so whatever they look up
    // while being built already comes from the case's language.
    TranslatedCards() {
        platform::Localisation::Get().SetLanguage(GetParam());
        platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
        root.CreateChild<AtlasManager>();
        root.CreateChild<CardImageManager>();
        TextUtility::InstallTextLayer();
        database = root.CreateChild<GameDataManager>();
        // A file that cannot be read becomes an empty text here; the gallery test then asserts
        // that the database holds cards, as its loop would otherwise pass without checking one.
        database->gameDataJson =
            GameDataManager::ReadGameDataFile(GameDataManager::DefaultGameDataPath())
                .value_or(std::string{});
        database->ParseGameData();
        database->CreateGameData();
        h.app().camera().backgroundColor = kTable;
    }
    // The setting would outlive this fixture and reach the next test in the process.
    ~TranslatedCards() override {
        platform::Localisation::Get().SetLanguage(platform::Localisation::fallbackLanguage);
    }

    // Fills a card from its database entry and builds its face at the given place. The fields must
    // be set before CoSetupUI is run, since the face is built from the card.
    Card* Show(const CardData& data, platform::Vector3 at) {
        Card* card = MakeCard(data.cardClass, data.health, data.energy);
        card->cardName = data.cardName;
        card->cardGroup = data.cardGroup;
        card->cardType = data.cardType;
        card->isPermanent = data.isPermanent;
        card->cardAbilities = data.cardAbilities;
        // The directions are optional in the data; without them the card keeps the ones it was
        // made with.
        if (data.unlockDirectionsForMechanicalChest) {
            card->unlockDirectionsForMechanicalChest = *data.unlockDirectionsForMechanicalChest;
        }
        card->currentCardData = data;
        card->localPosition = at;
        Run(card, card->cardUI->CoSetupUI());
        card->cardUI->ToggleCardSide(true);
        card->cardUI->MoveToLayer(25);
        return card;
    }

    GameDataManager* database = nullptr;
};

// Every card's rules text stays inside its frame, on its backdrop, in at most four lines; the
// first page of faces is left in the test output for a look.
TEST_P(TranslatedCards, EveryCardsTextFitsItsFace) {
    const std::vector<CardData>& cards = database->cardDatabase;
    ASSERT_FALSE(cards.empty());
    // Three columns and four rows of cards fill the portrait frame.
    h.app().camera().orthographicSize = 400;
    // The fixture's player card goes far below the rows, which run from y 300 to -300, so it stays
    // out of the picture.
    player->localPosition = {0, -5000, 0};
    constexpr int kPerPage = 12;
    std::vector<std::string> misfits;
    for (std::size_t first = 0; first < cards.size(); first += kPerPage) {
        std::vector<Card*> page;
        // The last page may be short, so the end is capped at the number of cards.
        for (std::size_t n = first; n < std::min(cards.size(), first + kPerPage); ++n) {
            const int slot = static_cast<int>(n - first);
            // Slot 7 gives column 1 and row 2, so the card sits at x 0 and y 300 - 400 = -100.
            const platform::Vector3 at{150.0f * static_cast<float>(slot % 3 - 1),
                                       300 - 200.0f * static_cast<float>(slot / 3), 0};
            Card* card = Show(cards[n], at);
            page.push_back(card);
            const std::string name = platform::EnumNameString(card->cardName);
            const platform::RichText& text = *card->cardUI->abilityText;
            // A card without rules text has nothing to measure.
            if (text.text.empty()) {
                continue;
            }
            const platform::Rect bounds = text.visibleBounds();
            // The bounds are relative to the text object, so its own position is added to compare
            // them with the card's edges, which are measured from the card's centre.
            const float bottom = text.localPosition.y + bounds.y;
            const platform::Sprite& backdrop = *card->cardUI->cardTextOverlay;
            const float backdropTop =
                backdrop.localPosition.y + backdrop.localScale.y * backdrop.size.y / 2;
            // The text needs 5 units of room above the card's lower edge and 14 across its width.
            // Misfits are collected rather than failed one by one, so a single run names every
            // card that needs attention.
            if (bottom < -CardUI::cardSize.y / 2 + 5 || bottom + bounds.height > backdropTop ||
                bounds.width > CardUI::cardSize.x - 14 || text.lineCount() > 4) {
                misfits.push_back(name + " (" + std::to_string(text.lineCount()) + " lines from " +
                                  std::to_string(bottom) + " to " +
                                  std::to_string(bottom + bounds.height) + ", " +
                                  std::to_string(bounds.width) + " wide)");
            }
        }
        // The picture must be taken before the page's cards are destroyed below.
        if (first == 0) {
            h.StepFrames(1);
            h.app().RenderNow();
            ASSERT_TRUE(h.app().SaveScreenshot(
                (h.OutputFolder() / ("card-gallery-" + GetParam() + ".png")).string()));
        }
        for (Card* card : page) {
            platform::Destroy(card);
        }
        // The frame lets the destroyed cards leave the scene before the next page takes the same
        // slots.
        h.StepFrames(1);
    }
    EXPECT_TRUE(misfits.empty()) << ::testing::PrintToString(misfits);
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedCards,
                         ::testing::Values("German", "Spanish", "Russian", "Japanese",
                                           "ChineseSimplified"),
                         [](const auto& language) { return language.param; });

struct Placed {
    Card::CardClass cardClass;
    Card::CardName name;
    int health;
    int energy;
};

// A dealt board with the display around it, in the language of the case.
class TranslatedBoard : public TranslatedCards {};

TEST_P(TranslatedBoard, ShowsTheTableInTheLanguage) {
    using Class = Card::CardClass;
    using Name = Card::CardName;
    // Listed row by row from y 0, three to a row; the loop below reads exactly nine entries.
    const std::vector<Placed> placed{
        {Class::Monster, Name::GoblinKing1, 3, 0},      {Class::Attack, Name::RustyDagger, 2, 1},
        {Class::Monster, Name::BigSlime1, 6, 0},        {Class::Defense, Name::Shield, 3, 1},
        {Class::Obstacle, Name::MechanicalChest, 4, 0}, {Class::Utility, Name::FireScroll, 1, 2},
        {Class::Ally, Name::Protector, 4, 0},           {Class::Treasure, Name::Gold, 1, 0},
        {Class::Monster, Name::OgreRoyalGuard1, 8, 0}};
    auto* hud = game->CreateChild<UIController>();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Cell x 2, y 1 reads entry 5, the FireScroll.
            const Placed& one = placed[static_cast<std::size_t>(y * 3 + x)];
            Card* card = AddCard(one.cardClass, x, y, one.health, one.energy);
            card->cardName = one.name;
            // Only the abilities come from the database; class, health and energy are those of the
            // table above.
            for (const CardData& data : database->cardDatabase) {
                if (data.cardName == one.name) {
                    card->cardAbilities = data.cardAbilities;
                }
            }
            shown_cells::ShowInCell(*game, card, [this](Card* owner, platform::Routine setup) {
                Run(owner, std::move(setup));
            });
        }
    }
    hud->UpdateUI();
    h.StepFrames(2);
    for (const Card* card : game->cards) {
        if (card == player) {
            continue;
        }
        const std::string key = platform::EnumNameString(card->cardName) + ".name";
        // A long name of two words goes on two lines.
        std::string shown = card->cardUI->nameText->text;
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        EXPECT_EQ(shown, platform::Localisation::Get().Text(key));
        // If a translation were missing and English came back for it, both sides of the check
        // above would agree; this one catches that.
        EXPECT_NE(shown, platform::Localisation::Get().Text(key, "English")) << key;
    }
    ASSERT_TRUE(h.app().SaveScreenshot(
        (h.OutputFolder() / ("dealt-board-" + GetParam() + ".png")).string()));
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedBoard, ::testing::Values("Japanese", "Russian"),
                         [](const auto& language) { return language.param; });

}  // namespace
