/*
 * Escapes text for URL queries and hands web addresses to SDL, keeping a process-wide list of
 * every address that passed the scheme check, whether or not it then opened.
 */
#include "platform/Url.h"

#include <SDL.h>

#include "platform/App.h"
#include "platform/Log.h"

namespace platform {

std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Unsigned, because where char is signed a byte from 0x80 up would be negative and its
        // shift would index kHex out of bounds.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            // High half first: a space, 0x20, gives kHex[2] and kHex[0], so "%20".
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0x0F]);
        }
    }
    return encoded;
}

namespace {

std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}

}  // namespace

const std::vector<std::string>& OpenedUrls() {
    return Opened();
}

bool OpenUrl(std::string_view address) {
    const bool isWeb = address.starts_with("https://") || address.starts_with("http://");
    if (!isWeb) {
        Log::Warning("refused to open \"{}\": only http and https addresses are opened", address);
        return false;
    }
    // Recorded before the headless check and the SDL call, so addresses that return false below
    // are listed too.
    Opened().emplace_back(address);
    const App* app = App::Instance();
    if (!app || app->options().headless) {
        Log::Message("would open {}", address);
        return false;
    }
    // A string_view need not end in a null character, which SDL_OpenURL relies on, hence the copy.
    const std::string text(address);
    if (SDL_OpenURL(text.c_str()) != 0) {
        Log::Warning("could not open {}: {}", address, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace platform
