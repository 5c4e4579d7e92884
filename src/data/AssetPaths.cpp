#include "data/AssetPaths.h"

std::filesystem::path AssetDirectory() {
    return std::filesystem::path(TARNWICK_ASSET_DIR);
}

std::filesystem::path ArtDirectory() {
    return std::filesystem::path(TARNWICK_ART_DIR);
}

std::filesystem::path AudioDirectory() {
    return std::filesystem::path(TARNWICK_AUDIO_DIR);
}
