#pragma once

#include "board/CardTestBoard.h"
#include "platform/App.h"
#include "run/GameBoardState.h"
#include "run/InteractionController.h"
#include "view/LayerManager.h"
#include "view/PathUIController.h"

namespace card_test {

// A board with the input behaviour, the path arrow and the layers, laid out in screen pixels;
// the scene's own start (the tutorial or a run) has been stopped, so each test sets the table.
class InputTestBoard : public CardTestBoard {
protected:
    InputTestBoard() {
        interaction = game->CreateChild<InteractionController>();
        interaction->gameController = controller;
        game->interactionController = interaction;
        game->pathUIController = game->CreateChild<PathUIController>();
        game->layerManager = game->CreateChild<LayerManager>();
        game->GameAnchor = game->CreateChild<platform::SceneObject>("GameAnchor");
        // One pixel to a world unit.
        h.app().camera().orthographicSize = 640;
        game->RunStartIfNeeded();
        game->StopAllRoutines();
        game->isTutorial = false;
    }

    InteractionController* interaction = nullptr;
};

}  // namespace card_test
