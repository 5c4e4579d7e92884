/*
 * Turns typed names and server replies into the plain ASCII names and ids the game stores,
 * dropping unwanted characters from a name but rejecting a whole id for one.
 */
#include "online/PlayerNames.h"

namespace player_names {
namespace {

bool IsAsciiLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string CleanedName(std::string_view typed, std::string_view storedName) {
    if (typed.empty()) {
        return {};
    }
    // An unchanged name skips the filter: a stored "Player_a-1" stays as it is, while typed anew
    // it would become "Playera1".
    if (typed == storedName) {
        return std::string(typed);
    }
    std::string name;
    for (char c : typed) {
        // Every byte of a character beyond ASCII is at least 0x80, so such characters go whole.
        if (IsAsciiLetterOrDigit(c)) {
            name.push_back(c);
        }
    }
    return name;
}

std::string NameToStore(std::string_view cleanedName, std::string_view userID) {
    if (!cleanedName.empty()) {
        return std::string(cleanedName);
    }
    return "Player_" + std::string(userID);
}

std::optional<std::string> UserIDFromReply(std::string_view reply) {
    std::string id;
    for (char c : reply) {
        if (IsWhitespace(c)) {
            continue;
        }
        if (!IsAsciiLetterOrDigit(c) && c != '-' && c != '_') {
            return std::nullopt;
        }
        id.push_back(c);
        // Checked after the append, so an id of exactly kMaxUserIDLength characters passes and one
        // more fails; skipped whitespace does not count.
        if (id.size() > kMaxUserIDLength) {
            return std::nullopt;
        }
    }
    return id;
}

}  // namespace player_names
