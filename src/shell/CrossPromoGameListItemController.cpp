/*
 * Builds one row of the other-games panel and fills it in two stages. The name and description
 * appear at once in Setup; the icon follows when the downloader's callback has passed the byte
 * checks and ShowIcon has produced a picture. Setup and the callback write through widgets that
 * Awake creates, so Awake has to run first. A tap reaches OpenGame, which works from the copy of
 * the record kept in gameData.
 */
#include "shell/CrossPromoGameListItemController.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/App.h"
#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Url.h"
#include "shell/CrossPromoDownloader.h"
#include "shell/MenuWidgets.h"

using namespace menu_widgets;

namespace {
constexpr platform::Vector2 kRowSize{1100, 220};
constexpr float kIconSize = 180;
}  // namespace

void CrossPromoGameListItemController::Awake() {
    button = MakeButton(
        *this, "row", {0, 0, 0}, kRowSize, "", 10, 310, [this] { OpenGame(); }, "crosspromo");
    button->SetColors(kButtonColor, kTextColor);
    gameIcon =
        MakeSprite(*this, "gameIcon", {-440, 0, 0}, {kIconSize, kIconSize}, {1, 1, 1, 0}, 312);
    gameNameText = MakeText(*this, "gameNameText", {-320, 50, 0}, 52, 315);
    // With the pivot on the left edge, x is where the text begins. The icon covers -530 to -350,
    // so text from -320 clears it by 30, and a width of 820 ends at 500, inside the row's half
    // width of 550.
    gameNameText->pivot = {0, 0.5f};
    gameNameText->bold = true;
    gameNameText->maxWidth = 820;
    gameDescText = MakeText(*this, "gameDescText", {-320, -30, 0}, 36, 315, {}, kDimTextColor);
    gameDescText->pivot = {0, 0.5f};
    gameDescText->wrapWidth = 820;
}

void CrossPromoGameListItemController::Setup(const CrossPromoGameData& gD,
                                             CrossPromoDownloader* downloader) {
    gameData = gD;
    platform::Log::Message("other game: {}", gD.gameName);
    gameNameText->text = gD.gameName;
    gameDescText->text = gD.gameDesc;
    // Without a downloader or an icon address the row stays usable with text alone.
    if (!downloader || gD.gameIconURL.empty()) {
        return;
    }
    // The reply can come after the panel and its rows are gone, so the callback holds a reference
    // it can test instead of a bare this.
    const platform::ObjectRef<CrossPromoGameListItemController> row(this);
    const std::string address = gD.gameIconURL;
    downloader->Get(
        address, cross_promo::kMaxIconBytes,
        [row, address](CrossPromoDownloader::Response response) {
            CrossPromoGameListItemController* self = row.Get();
            if (!self) {
                return;
            }
            if (!response.ok) {
                platform::Log::Warning("other game icon {}: {}", address, response.error);
                return;
            }
            const std::string problem = cross_promo::IconProblem(response.body);
            if (!problem.empty()) {
                platform::Log::Warning("other game icon {} refused: {}", address, problem);
                return;
            }
            if (ShowIcon(*self->gameIcon, address, response.body)) {
                self->gameIcon->SetAlpha(1);
                self->iconArrived = true;
            }
        });
}

void CrossPromoGameListItemController::OpenGame() {
    platform::Log::Message("Open game {}", gameData.storeURLAndroid);
    // Checked at the tap because the parser keeps rows whose store address it has blanked; an
    // empty address fails here.
    if (!cross_promo::IsHttpsAddress(gameData.storeURLAndroid)) {
        platform::Log::Warning("the game '{}' has no https store address; nothing opened",
                               gameData.gameName);
        return;
    }
    platform::OpenUrl(gameData.storeURLAndroid);
}

bool CrossPromoGameListItemController::ShowIcon(platform::Sprite& icon, const std::string& address,
                                                const std::string& bytes) {
    platform::App* app = platform::App::Instance();
    platform::Renderer* renderer = app ? app->GetRenderer() : nullptr;
    if (!renderer) {
        return true;
    }
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path(error) / "tarnwick-other-games";
    std::filesystem::create_directories(folder, error);
    // Hashing the address gives a plain number as the name, so no slash or other character from
    // the server's text reaches the path.
    const std::filesystem::path file =
        folder / (std::to_string(std::hash<std::string>{}(address)) + ".png");
    {
        // The inner block ends the stream's life, which closes the file before the renderer opens
        // it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            platform::Log::Warning("the icon of {} could not be kept for drawing", address);
            return false;
        }
    }
    renderer->ReleaseTexture(file.string());
    const platform::Texture* texture = renderer->LoadTexture(file.string());
    // A placeholder counts as failure, so the row's sprite stays transparent.
    if (!texture || texture->isPlaceholder()) {
        platform::Log::Warning("the icon of {} could not be read", address);
        return false;
    }
    icon.texture = texture;
    return true;
}
