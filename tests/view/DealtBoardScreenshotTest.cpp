#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/CardSlotController.h"
#include "board/CardTestBoard.h"
#include "data/PersistentDataManager.h"
#include "platform/App.h"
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
using Class = Card::CardClass;
using Name = Card::CardName;
using platform::Pixel;

constexpr platform::Color kTable{0.10f, 0.22f, 0.14f, 1};

bool IsTable(Pixel pixel) {
    auto near = [](int channel, float expected) { return std::abs(channel - expected * 255) <= 3; };
    return near(pixel.r, kTable.r) && near(pixel.g, kTable.g) && near(pixel.b, kTable.b);
}

bool IsLight(Pixel pixel) {
    return pixel.r > 200 && pixel.g > 190 && pixel.b > 170;
}

// White, or the red and yellow of monster and treasure values.
bool IsBright(Pixel pixel) {
    return pixel.r > 200 && (pixel.g > 190 || pixel.g < 110);
}

struct Placed {
    Class cardClass;
    Name name;
    int health;
    int energy;
};

// Nine cards set up in the grid's cells, face up, each row in its layer, with the display
// around the board.
class DealtBoardScreenshotTest : public CardTestBoard {
protected:
    DealtBoardScreenshotTest() {
        const std::vector<Placed> cards{{Class::Monster, Name::GoblinKing1, 3, 0},
                                        {Class::Attack, Name::RustyDagger, 2, 1},
                                        {Class::Monster, Name::BigSlime1, 6, 0},
                                        {Class::Defense, Name::Shield, 3, 1},
                                        {Class::Obstacle, Name::MechanicalChest, 4, 0},
                                        {Class::Utility, Name::FireScroll, 1, 2},
                                        {Class::Ally, Name::Protector, 4, 0},
                                        {Class::Treasure, Name::Gold, 1, 0},
                                        {Class::Monster, Name::OgreRoyalGuard1, 8, 0}};
        hud = game->CreateChild<UIController>();
        // The game's art and text layer, as the game scene has them.
        platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
        root.CreateChild<AtlasManager>();
        root.CreateChild<CardImageManager>();
        TextUtility::InstallTextLayer();
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                const Placed& placed = cards[static_cast<std::size_t>(y * 3 + x)];
                Card* card = AddCard(placed.cardClass, x, y, placed.health, placed.energy);
                card->cardName = placed.name;
                shown_cells::ShowInCell(*game, card, [this](Card* owner, platform::Routine setup) {
                    Run(owner, std::move(setup));
                });
            }
        }
        game->playerCard->health = 10;
        progress->currentPlayerDeck->playerHealth = 12;
        progress->currentPlayerDeck->playerEnergy = 3;
        progress->currentPlayerDeck->gold = 7;
        game->requiredTavernScore = 10;
        game->currentTavernScore = 4;
        hud->UpdateUI();
        h.app().camera().backgroundColor = kTable;
    }

    platform::Renderer& Screen() { return *h.app().GetRenderer(); }

    // The pixel at a world position in the last frame.
    Pixel At(platform::Vector3 world) {
        const platform::Vector2 screen = h.app().camera().WorldToScreen(world);
        return Screen().ReadPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    // Light (text) pixels in a box of world units around a point.
    int LightPixelsAround(platform::Vector3 centre, float halfWidth, float halfHeight,
                          bool (*counts)(Pixel) = IsLight) {
        const platform::Camera& camera = h.app().camera();
        const platform::Vector2 from =
            camera.WorldToScreen(centre + platform::Vector3{-halfWidth, halfHeight, 0});
        const platform::Vector2 to =
            camera.WorldToScreen(centre + platform::Vector3{halfWidth, -halfHeight, 0});
        int light = 0;
        for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y) {
            for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
                light += counts(Screen().ReadPixel(x, y)) ? 1 : 0;
            }
        }
        return light;
    }

    UIController* hud = nullptr;
};

TEST_F(DealtBoardScreenshotTest, NineCardsShowTheirFacesOnTheTable) {
    h.StepFrames(1);
    // The faces are read against the plain background: the tavern's table top is taken away.
    if (hud->tableMarkerAnimationController) {
        hud->tableMarkerAnimationController->SetActive(false);
    }
    h.StepFrames(1);
    const std::filesystem::path file = testing_support::Harness::OutputFolder() / "dealt-board.png";
    ASSERT_TRUE(h.app().SaveScreenshot(file.string()));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);

    EXPECT_TRUE(IsTable(At({0, 300, 0}))) << "between the board and the display";
    for (const Card* card : game->cards) {
        if (card == player) {
            continue;
        }
        const platform::Vector3 centre = card->position();
        EXPECT_FALSE(IsTable(At(centre))) << platform::EnumNameString(card->cardName);
        // The name sits in the top band of the card, the value in its upper-right corner.
        const float halfHeight = CardUI::cardSize.y / 2;
        const float halfWidth = CardUI::cardSize.x / 2;
        EXPECT_GT(
            LightPixelsAround(centre + platform::Vector3{0, halfHeight - 14, 0}, halfWidth - 32, 8),
            20)
            << platform::EnumNameString(card->cardName);
        EXPECT_GT(LightPixelsAround(centre + platform::Vector3{halfWidth - 16, halfHeight - 14, 0},
                                    14, 12, IsBright),
                  5)
            << platform::EnumNameString(card->cardName);
    }
    // The display reads the player's values; the maximum is the deck's 12 and the 3 of a player
    // who has not finished a game yet.
    EXPECT_TRUE(hud->playerHealthText->text.ends_with("</size> 10<size=6>/15</size>"))
        << hud->playerHealthText->text;
    EXPECT_TRUE(hud->playerGoldText->text.ends_with("</size> 7")) << hud->playerGoldText->text;
    EXPECT_EQ(hud->bossText->text, "4/10");
    EXPECT_GT(LightPixelsAround(hud->playerHealthText->position(), 60, 14), 20);
}

TEST_F(DealtBoardScreenshotTest, FaceDownCardsShowOnlyTheirBacks) {
    // Two cards with different faces, both turned: nothing of either face shows, so the two
    // look alike point for point.
    Card* turned = game->cardGrid[1][1];
    Card* other = game->cardGrid[2][1];
    turned->cardUI->ToggleCardSide(false);
    other->cardUI->ToggleCardSide(false);
    h.StepFrames(1);
    h.app().RenderNow();
    const platform::Vector3 centre = turned->position();
    const Pixel back = At(centre);
    EXPECT_FALSE(IsTable(back));
    int differing = 0;
    for (float y = -CardUI::cardSize.y / 2 + 6; y < CardUI::cardSize.y / 2 - 6; y += 5) {
        for (float x = -CardUI::cardSize.x / 2 + 6; x < CardUI::cardSize.x / 2 - 6; x += 5) {
            const platform::Vector3 offset{x, y, 0};
            differing += At(centre + offset) != At(other->position() + offset) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_NE(back, At(game->cardGrid[0][1]->position())) << "a face differs from a back";
}

}  // namespace
