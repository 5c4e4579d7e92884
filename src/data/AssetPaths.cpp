#include "data/AssetPaths.h"

std::filesystem::path AssetDirectory() {
    return std::filesystem::path(TARNWICK_ASSET_DIR);
}
