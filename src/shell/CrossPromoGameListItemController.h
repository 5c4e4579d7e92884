#pragma once

#include <string>

#include "platform/SceneObject.h"
#include "shell/CrossPromoGameInfo.h"

namespace platform {
class Button;
class Sprite;
class Text;
}  // namespace platform

class CrossPromoDownloader;

// One row of the other-games panel: the game's icon, name and description; a tap opens its
// store page.
class CrossPromoGameListItemController : public platform::SceneObject {
public:
    CrossPromoGameListItemController() : platform::SceneObject("CrossPromoGameListItem") {}
    void Awake() override;

    platform::Text* gameNameText = nullptr;
    platform::Text* gameDescText = nullptr;
    // Transparent until its icon arrives.
    platform::Sprite* gameIcon = nullptr;
    platform::Button* button = nullptr;
    CrossPromoGameData gameData;
    bool iconArrived = false;

    // Fills the row and fetches its icon through the panel's downloader (none: no icon).
    void Setup(const CrossPromoGameData& gD, CrossPromoDownloader* downloader);
    void OpenGame();

    // Turns icon bytes into the row's picture; by default through a file the renderer reads.
    static bool ShowIcon(platform::Sprite& icon, const std::string& address,
                         const std::string& bytes);
};
