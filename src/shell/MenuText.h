#pragma once

#include <string>
#include <string_view>

// The text a player reads for a localisation key, in the current language (English, then the
// key itself, where the tables lack it).
std::string MenuText(std::string_view key);
