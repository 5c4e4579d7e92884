#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The player's name on the weekly boards and the player id the game server hands out.
namespace player_names {

// The longest player id kept. Longer replies are no id of ours and are refused.
inline constexpr std::size_t kMaxUserIDLength = 64;

// The name kept of what the player typed: the stored name itself when it was typed again
// unchanged, otherwise the typed text with everything but ASCII letters and digits taken out
// (spaces, punctuation and letters of other scripts alike). Empty when nothing is left.
std::string CleanedName(std::string_view typed, std::string_view storedName);

// The name to store: the cleaned name, or "Player_" and the player id when it is empty.
std::string NameToStore(std::string_view cleanedName, std::string_view userID);

// The player id of the server's reply, with every space, tab and line break taken out. An id
// is shown on the boards and sent back in every weekly request, so only ASCII letters, digits,
// '-' and '_' are accepted, at most kMaxUserIDLength of them; anything else gives nothing. A
// reply of whitespace alone gives the empty id.
std::optional<std::string> UserIDFromReply(std::string_view reply);

}  // namespace player_names
