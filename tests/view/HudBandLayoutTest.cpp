// The display's top band against the board on windows of every shape a player may give the
// game, from a landscape desktop window to a tall phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "board/Card.h"
#include "board/CardSlotController.h"
#include "platform/Button.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "progression/TavernQuestMenuController.h"
#include "run/GameController.h"
#include "run/StoredRun.h"
#include "support/WindowShapes.h"
#include "view/CardUI.h"
#include "view/UIController.h"

namespace {

using testing_support::Harness;

using window_shapes::WindowCase;

class HudBand : public ::testing::TestWithParam<WindowCase> {
protected:
    HudBand() : h(60, GetParam().width, GetParam().height) {}

    struct Edges {
        // The edges start inverted, so the first object taken replaces both; if nothing is shown
        // they stay that way.
        float top = std::numeric_limits<float>::lowest();
        float bottom = std::numeric_limits<float>::max();
        // The name of the object that set the bottom edge, kept so that a failure can say what
        // hangs too low.
        std::string lowest;
    };

    // Widens the edges by one object, treating its position as its centre. Missing and hidden
    // objects are skipped, so callers can pass every field of the display unchecked. With y 100, a
    // half height of 20 and a world scale of 0.5 the object spans 90 to 110. The absolute value
    // keeps a mirrored object from swapping its top and bottom.
    static void Take(Edges& edges, const platform::SceneObject* object, float halfHeight) {
        if (!object || !object->activeInHierarchy()) {
            return;
        }
        const float y = object->position().y;
        const float half = halfHeight * std::abs(object->lossyScale().y);
        edges.top = std::max(edges.top, y + half);
        if (y - half < edges.bottom) {
            edges.bottom = y - half;
            edges.lowest = object->name;
        }
    }

    static void TakeSprite(Edges& edges, const platform::Sprite* sprite) {
        if (sprite) {
            Take(edges, sprite, sprite->size.y / 2);
        }
    }

    // A label's line is about as tall as its font.
    static void TakeText(Edges& edges, const platform::Text* text) {
        if (text) {
            Take(edges, text, text->fontSize / 2);
        }
    }

    static void TakeButton(Edges& edges, const platform::Button* button) {
        if (button) {
            Take(edges, button, button->size().y / 2);
        }
    }

    // Everything the top band shows.
    Edges BandEdges(const UIController& hud) const {
        Edges edges;
        for (const platform::Sprite* sprite : {hud.uiBG, hud.bossIcon, hud.levelIcon, hud.drawIcon,
                                               hud.bossCompleteIcon, hud.questCompleteIcon}) {
            TakeSprite(edges, sprite);
        }
        for (const platform::Text* text :
             {hud.dungeonText, hud.bossText, hud.levelText, hud.deckText}) {
            TakeText(edges, text);
        }
        // The gold's markup is a few units of the display scaled up.
        if (hud.playerGoldText) {
            // The 3 is a half height in the label's own units, which Take multiplies by the world
            // scale: at a scale of 10 the gold reaches 30 units up and down.
            Take(edges, hud.playerGoldText, 3);
        }
        TakeButton(edges, hud.pauseButton);
        // The cast gives null when the object is not a Button, and TakeButton then leaves the
        // edges alone.
        TakeButton(edges, dynamic_cast<const platform::Button*>(hud.tavernButton));
        return edges;
    }

    // The top of the board's first row of cards.
    float FirstRowTop(const GameController& game) const {
        // Starts at the lowest float, which is also the result when the board has no slot in row
        // 0.
        float top = std::numeric_limits<float>::lowest();
        for (const CardSlotController* slot : game.cardSlots) {
            if (slot && slot->y == 0) {
                // The height comes from the card's size at the slot's scale, so a slot counts as
                // if it held a card even when it is empty.
                top = std::max(top, slot->position().y +
                                        CardUI::cardSize.y / 2 * std::abs(slot->lossyScale().y));
            }
        }
        return top;
    }

    Harness h;
};

// The band keeps inside the window and clear of the cards, and the pictures of its buttons sit
// on their buttons.
TEST_P(HudBand, StaysInsideTheWindowAndClearOfTheFirstRow) {
    GameController* game = stored_run::StartStoredTavernPastItsQuest(h, 7);
    ASSERT_NE(game, nullptr);
    // Waits in steps of a tenth of a second, at most 100 of them or ten seconds, until the game
    // accepts taps. The assertion after the loop tells a timeout from success.
    for (int n = 0; n < 100 && !game->canTap; ++n) {
        h.Advance(0.1);
    }
    ASSERT_TRUE(game->canTap);
    // One more second passes before measuring, so that movement still under way when taps open can
    // come to rest.
    h.Advance(1.0);
    const UIController* hud = game->uiController;
    ASSERT_NE(hud, nullptr);

    const Edges band = BandEdges(*hud);
    const float rowTop = FirstRowTop(*game);
    const float windowTop = h.app().camera().ScreenToWorld({0, 0}).y;
    // This check is strict, so a band that only touches the first row fails, while the top edge
    // below is allowed half a unit of slack.
    EXPECT_GT(band.bottom, rowTop) << band.lowest << " reaches into the first row";
    EXPECT_LE(band.top, windowTop + 0.5f) << "the band sticks out above the window";
    // Naming the element type converts the pointers to their common base; a plain braced list can
    // be deduced only when its entries share one type.
    for (const platform::SceneObject* button : std::initializer_list<const platform::SceneObject*>{
             hud->pauseButton, hud->tavernButton, hud->playerdeckButton}) {
        ASSERT_NE(button, nullptr);
        for (const auto& child : button->children()) {
            // Only a visible child sprite with this exact name is compared, so a button without
            // one passes. The check covers height alone, not the sideways position.
            if (const auto* picture = dynamic_cast<const platform::Sprite*>(child.get());
                picture && picture->activeSelf() && picture->name == "buttonIcon") {
                EXPECT_NEAR(picture->position().y, button->position().y, 0.5f)
                    << button->name << "'s picture is off its button";
            }
        }
    }
    // The buttons at the foot of the table stand apart.
    const auto* deck = dynamic_cast<const platform::Button*>(hud->playerdeckButton);
    // The cast result is tested here because HitBounds is called through it just below.
    ASSERT_TRUE(deck && hud->equipmentButton);
    const platform::Rect deckBox = deck->HitBounds();
    const platform::Rect equipmentBox = hud->equipmentButton->HitBounds();
    // Two boxes are apart when they clear each other on at least one axis. Touching counts as
    // apart: a deck box from x 0 to 100 beside an equipment box starting at x 100 meets the third
    // condition.
    const bool apart = deckBox.y + deckBox.height <= equipmentBox.y ||
                       equipmentBox.y + equipmentBox.height <= deckBox.y ||
                       deckBox.x + deckBox.width <= equipmentBox.x ||
                       equipmentBox.x + equipmentBox.width <= deckBox.x;
    EXPECT_TRUE(apart) << "the deck button lies on the equipment button";
    ASSERT_TRUE(h.app().SaveScreenshot(
        (Harness::OutputFolder() / ("hud-band-" + GetParam().name + ".png")).string()));
}

// While the quest popup is up, before the table move, the display waits below the window: its
// top band does not peek in at the window's foot.
TEST_P(HudBand, WaitsBelowTheWindowWhileTheQuestPopupIsUp) {
    ASSERT_NE(stored_run::StartStoredNormalRun(h, 7), nullptr);
    GameController* game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    // Steps single frames, at most 600, so that the loop stops on the very frame in which the
    // popup opens.
    for (int frame = 0; frame < 600 && !game->tavernQuestMenu->isOpen; ++frame) {
        h.StepFrames(1);
    }
    ASSERT_TRUE(game->tavernQuestMenu->isOpen);
    h.Advance(1.0);
    // Checked again after the extra second, since a popup that had closed meanwhile could let the
    // table move begin and the measurement would describe another state.
    ASSERT_TRUE(game->tavernQuestMenu->isOpen);
    const UIController* hud = game->uiController;
    ASSERT_NE(hud, nullptr);
    const Edges band = BandEdges(*hud);
    // The window's full height as a screen y is its lower edge. If even the band's highest point
    // lies below that, none of the band is in view.
    const float windowBottom =
        h.app().camera().ScreenToWorld({0, static_cast<float>(GetParam().height)}).y;
    EXPECT_LT(band.top, windowBottom) << "the top band shows at the window's foot";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, HudBand,
    ::testing::Values(WindowCase{"Landscape4x3", 1280, 960}, WindowCase{"Desktop16x10", 1280, 800},
                      WindowCase{"Square", 900, 900}, WindowCase{"Portrait9x16", 720, 1280},
                      WindowCase{"Portrait9x18", 720, 1440}, WindowCase{"JustTall", 600, 1140},
                      WindowCase{"Narrow440x953", 440, 953}, WindowCase{"Phone9x19", 720, 1520},
                      WindowCase{"Portrait9x21", 720, 1680}),
    [](const ::testing::TestParamInfo<WindowCase>& window) { return window.param.name; });

}  // namespace
