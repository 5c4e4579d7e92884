#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "shell/CrossPromoGameInfo.h"

namespace platform {
class ScrollView;
class Sprite;
class Text;
}  // namespace platform

class CrossPromoDownloader;
class CrossPromoGameListItemController;

// The panel of the maker's other games: it slides down over the main screen, downloads the
// list of games each time it opens and then each game's icon; a row opens the game's store
// page. While it is open the main screen's buttons are off.
class CrossPromoUIController : public platform::SceneObject {
public:
    CrossPromoUIController();
    ~CrossPromoUIController() override;
    void Awake() override;

    platform::SceneObject* canvas = nullptr;
    platform::SceneObject* topOverlay = nullptr;
    platform::Sprite* bottomBg = nullptr;
    platform::Sprite* topBg = nullptr;
    platform::Sprite* portait = nullptr;
    platform::Sprite* border = nullptr;
    std::vector<platform::Sprite*> divider;
    std::vector<platform::Text*> texts;
    platform::ScrollView* scrollUI = nullptr;
    // The line under the head while the list is loading, empty or unreadable.
    platform::Text* statusText = nullptr;
    std::optional<CrossPromoGameInfo> crossPromoGameInfo;
    std::vector<CrossPromoGameListItemController*> rows;
    bool listDone = false;
    bool isOpen = false;

    // The downloads of this panel; they end with it.
    std::unique_ptr<CrossPromoDownloader> downloader;

    void Display();
    void Close();
    void Newsletter();
    void Discord();
    void MoveToLayer(int layer);
    static void MoveTextToLayer(platform::SceneObject* text, int layer);

    platform::Routine CoDisplay(bool isActive);
    platform::Routine CoDisplayGamesList();

    // The height the panel waits at, just above the screen.
    static float HiddenHeight();
    // The head's drop and the list's height on a screen of this ratio (and offset).
    static float HeadCut(float screenRatio);
    static float ListHeight(float screenRatio, float screenOffset);

private:
    void ShowList(std::string_view body);
    void LayoutRows();
    bool isClosing = false;
};
