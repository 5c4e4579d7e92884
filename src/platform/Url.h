#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Percent-encodes text for a URL query value: letters, digits and "-._~" stay, every other
// byte becomes %XX (upper-case hex), so "&", "=", "#", spaces and non-ASCII bytes cannot break
// the query apart.
std::string UrlEncode(std::string_view text);

// Opens an http or https address in the system browser; any other scheme is refused (logged),
// so a configured address cannot start a program. Without a window (headless runs, tests) the
// address is only logged. False when it was not handed to the system.
bool OpenUrl(std::string_view address);

// The addresses OpenUrl was asked for, in order (what a headless run would have opened).
const std::vector<std::string>& OpenedUrls();

}  // namespace platform
