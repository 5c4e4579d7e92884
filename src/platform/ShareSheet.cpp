#include "platform/ShareSheet.h"

#include <SDL.h>

#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/App.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace platform {

namespace {

std::unique_ptr<ShareSheet>& Installed() {
    static std::unique_ptr<ShareSheet> sheet;
    return sheet;
}

std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

// Writes the bytes to a temporary file beside path and renames it into place, so a share cut
// short leaves no half-written file under the final name.
bool WriteFile(const std::filesystem::path& path, const char* data, std::size_t size) {
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(data, static_cast<std::streamsize>(size));
        if (!out.good()) {
            Log::Error("could not write {}", temporary.string());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        Log::Error("could not write {}: {}", path.string(), error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace

ShareSheet& ShareSheet::Get() {
    if (std::unique_ptr<ShareSheet>& sheet = Installed()) {
        return *sheet;
    }
    // Follows the preference folder, which a test or a --data-dir may change.
    static std::unique_ptr<DesktopShareSheet> desktop;
    const std::filesystem::path folder = PreferenceStore::Get().folder() / "Shared";
    if (!desktop || desktop->folder() != folder) {
        desktop = std::make_unique<DesktopShareSheet>(folder);
    }
    return *desktop;
}

void ShareSheet::Install(std::unique_ptr<ShareSheet> sheet) {
    Installed() = std::move(sheet);
}

DesktopShareSheet::DesktopShareSheet(std::filesystem::path folder)
    : shareFolder(std::move(folder)) {}

void DesktopShareSheet::Share(const std::string& text, const std::vector<std::uint8_t>& image,
                              std::string_view imageExtension,
                              std::function<void(bool)> onComplete) {
    textFile.clear();
    imageFile.clear();
    clipboard = false;
    std::error_code error;
    std::filesystem::create_directories(shareFolder, error);
    if (error) {
        Log::Error("could not make the share folder {}: {}", shareFolder.string(), error.message());
    }
    // A second share within the same second gets a name of its own.
    const std::string stamp = "share-" + LocalStamp();
    std::string base = stamp;
    for (int n = 2; std::filesystem::exists(shareFolder / (base + ".txt")); ++n) {
        base = stamp + "-" + std::to_string(n);
    }
    bool written = false;
    if (!error && WriteFile(shareFolder / (base + ".txt"), text.data(), text.size())) {
        textFile = shareFolder / (base + ".txt");
        written = true;
        if (!image.empty() && !imageExtension.empty()) {
            const std::filesystem::path picture =
                shareFolder / (base + std::string(imageExtension));
            if (WriteFile(picture, reinterpret_cast<const char*>(image.data()), image.size())) {
                imageFile = picture;
            }
        }
    }
    const App* app = App::Instance();
    if (app && !app->options().headless && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (SDL_SetClipboardText(text.c_str()) == 0) {
            clipboard = true;
        } else {
            Log::Warning("could not copy the share text to the clipboard: {}", SDL_GetError());
        }
    }
    Log::Message("shared the run: {}{}{}", textFile.empty() ? "no file" : textFile.string(),
                 imageFile.empty() ? "" : " and " + imageFile.string(),
                 clipboard ? ", text on the clipboard" : "");
    if (onComplete) {
        onComplete(written || clipboard);
    }
}

}  // namespace platform
