/*
 * Checks what the other-games panel downloads before it is used. ParseGameInfo turns the list's
 * text into records, and IconProblem judges an icon from its size and PNG header without decoding
 * the picture. A fault in the list as a whole fails the parse with a problem text, while a fault
 * in a single row or field is logged and costs only that row or field.
 */
#include "shell/CrossPromoGameInfo.h"

#include <nlohmann/json.hpp>

#include "platform/Json.h"
#include "platform/Log.h"

namespace cross_promo {

bool IsHttpsAddress(std::string_view address) {
    constexpr std::string_view scheme = "https://";
    if (address.size() <= scheme.size()) {
        return false;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        const char c = address[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != scheme[i]) {
            return false;
        }
    }
    const char first = address[scheme.size()];
    return first != '/' && first != ':' && first != '@';
}

namespace {

// The text of a field; empty (and a log line) when the field is there but not text.
std::string TextField(const nlohmann::json& record, const char* key, std::size_t row) {
    const auto found = record.find(key);
    if (found == record.end() || found->is_null()) {
        return {};
    }
    if (!found->is_string()) {
        platform::Log::Warning("other games list, row {}: '{}' is not text; left empty", row, key);
        return {};
    }
    return found->get<std::string>();
}

std::string HttpsField(const nlohmann::json& record, const char* key, std::size_t row) {
    std::string address = TextField(record, key, row);
    // An empty text means the field is missing or was already logged by TextField, so it gets no
    // second warning.
    if (!address.empty() && !IsHttpsAddress(address)) {
        platform::Log::Warning("other games list, row {}: '{}' is not an https address; dropped",
                               row, key);
        address.clear();
    }
    return address;
}

}  // namespace

std::optional<CrossPromoGameInfo> ParseGameInfo(std::string_view body, std::string& problem) {
    // The size is tested before parsing, so an oversized list costs no parsing work.
    if (body.size() > kMaxListBytes) {
        problem = "the list is larger than " + std::to_string(kMaxListBytes) + " bytes";
        return std::nullopt;
    }
    const std::optional<nlohmann::json> json = platform::TryParseJson(body, problem);
    if (!json) {
        return std::nullopt;
    }
    if (!json->is_object()) {
        problem = "the list is not a JSON object";
        return std::nullopt;
    }
    CrossPromoGameInfo info;
    const auto games = json->find("crossPromoGameData");
    // A missing or null list is a valid answer with no games, unlike a list of the wrong type,
    // which is a failure.
    if (games == json->end() || games->is_null()) {
        return info;
    }
    if (!games->is_array()) {
        problem = "'crossPromoGameData' is not a list";
        return std::nullopt;
    }
    for (std::size_t row = 0; row < games->size(); ++row) {
        const nlohmann::json& record = (*games)[row];
        if (!record.is_object()) {
            platform::Log::Warning("other games list, row {}: not a record; skipped", row);
            continue;
        }
        // Tested after the record check, so skipped rows don't use up a place. The warning appears
        // only when a further record follows the last one allowed; a list of exactly kMaxGames
        // records gives none.
        if (info.crossPromoGameData.size() == kMaxGames) {
            platform::Log::Warning("other games list: only the first {} games are shown",
                                   kMaxGames);
            break;
        }
        // Fields that were missing or dropped stay empty and the game is still added, so users of
        // the list must expect empty names and addresses.
        CrossPromoGameData game;
        game.gameName = TextField(record, "gameName", row);
        game.gameDesc = TextField(record, "gameDesc", row);
        game.gameIconURL = HttpsField(record, "gameIconURL", row);
        game.storeURLiOS = HttpsField(record, "storeURLiOS", row);
        game.storeURLAndroid = HttpsField(record, "storeURLAndroid", row);
        info.crossPromoGameData.push_back(std::move(game));
    }
    return info;
}

std::optional<PixelSize> PngSize(std::string_view bytes) {
    constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
    // The first 24 bytes are the 8-byte signature, the chunk's 4-byte length and 4-byte type, then
    // width and height. The length test has to come first, because substr throws when it starts
    // beyond the end.
    if (bytes.size() < 24 || bytes.substr(0, 8) != signature || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    auto word = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // PNG stores numbers with the highest byte first: the bytes 0, 0, 1, 0 give 256. The
            // cast keeps a byte of 0x80 or more from turning negative where char is signed, which
            // would set all the higher bits.
            value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        return value;
    };
    const std::uint32_t width = word(16);
    const std::uint32_t height = word(20);
    // PNG allows no side of 0 or above 0x7fffffff, and the upper limit also makes the casts to int
    // below fit.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) {
        return std::nullopt;
    }
    return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

// Returns an empty text when the icon can be used. The cheap byte count comes first, and the pixel
// limit matters separately because a small compressed file can unpack to a huge picture. A side of
// exactly kMaxIconPixels still passes.
std::string IconProblem(std::string_view bytes) {
    if (bytes.size() > kMaxIconBytes) {
        return "the icon is larger than " + std::to_string(kMaxIconBytes) + " bytes";
    }
    const std::optional<PixelSize> size = PngSize(bytes);
    if (!size) {
        return "the icon is not a PNG picture";
    }
    if (size->width > kMaxIconPixels || size->height > kMaxIconPixels) {
        return "the icon is " + std::to_string(size->width) + " by " +
               std::to_string(size->height) + " pixels, more than " +
               std::to_string(kMaxIconPixels);
    }
    return {};
}

}  // namespace cross_promo
