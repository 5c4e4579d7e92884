#pragma once

#include <filesystem>

// The folder of the shipped game files (game database, localisation tables, generated art).
// Kept in one source so that the build folder's path reaches a single object file.
std::filesystem::path AssetDirectory();

// The folder of the generated art (card pictures, atlases, text icons), made by the build.
std::filesystem::path ArtDirectory();

// The folder of the generated sounds and music with the sound bank's manifest, made by the build.
std::filesystem::path AudioDirectory();
