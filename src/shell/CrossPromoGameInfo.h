#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One of the maker's other games, as the downloaded list gives it.
struct CrossPromoGameData {
    std::string gameName;
    std::string gameDesc;
    std::string gameIconURL;
    std::string storeURLiOS;
    std::string storeURLAndroid;
};

// The downloaded list of other games, in display order.
struct CrossPromoGameInfo {
    std::vector<CrossPromoGameData> crossPromoGameData;
};

// The rules for what the other-games panel takes from the server. Everything in the list is
// outside input: only https addresses are fetched or opened, and the sizes are bounded.
namespace cross_promo {

// The list file under the game server's address.
inline constexpr std::string_view kListPath = "/CrossPromo/CrossPromoGameDataJson.txt";
// A list or an icon longer than this is refused.
inline constexpr std::size_t kMaxListBytes = 256 * 1024;
inline constexpr std::size_t kMaxIconBytes = 512 * 1024;
// An icon wider or taller than this is refused.
inline constexpr int kMaxIconPixels = 1024;
// Rows beyond this are not shown.
inline constexpr std::size_t kMaxGames = 50;

// An address that starts with "https://" and names a host.
bool IsHttpsAddress(std::string_view address);

// The list read from the server's reply; nothing (with what was wrong in problem) when the
// reply is not JSON of the list's shape. A missing list key is an empty list; a record whose
// values are not all text, or whose icon or store address is not https, loses those values
// (logged) but keeps its row.
std::optional<CrossPromoGameInfo> ParseGameInfo(std::string_view body, std::string& problem);

// The pixel size of a PNG picture from its header; nothing when the bytes are not a PNG.
struct PixelSize {
    int width = 0;
    int height = 0;
};
std::optional<PixelSize> PngSize(std::string_view bytes);

// Why icon bytes are refused (empty when they are fine): too many bytes, not a PNG, or too
// many pixels.
std::string IconProblem(std::string_view bytes);

}  // namespace cross_promo
