#include "board/BoardController.h"

platform::Routine BoardController::CoCreateDeck() {
    co_return;
}

platform::Routine BoardController::CoCreatePlayerCard() {
    co_return;
}
