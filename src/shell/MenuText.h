#pragma once

#include <string>
#include <string_view>

// The text a player reads for a localisation key. Until the tables are looked up, the key
// itself stands for its text.
std::string MenuText(std::string_view key);
