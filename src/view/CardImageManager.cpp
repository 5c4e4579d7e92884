/*
 * Keeps a list of loaded card pictures, fetches missing ones through a replaceable loader and lets
 * go of those no longer needed. A request goes from Picture to GetSpriteByName, which searches the
 * list first and only then asks the loader, whose folder version reads PNG files below the art
 * directory. Entries are known by bare name, without folder, so two pictures with the same file
 * name in different folders would share one entry. Unloading runs in routines that edit the same
 * list, so code that starts them first copies the names it needs.
 */
#include "view/CardImageManager.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <system_error>

#include "board/Card.h"
#include "data/AssetPaths.h"
#include "platform/App.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "platform/Texture.h"
#include "run/GameBoardState.h"
#include "view/CardUI.h"

namespace {

// Parts of the special chests that their cards show besides the picture.
constexpr std::array<std::string_view, 17> kChestPartNames{"soulIcon",
                                                           "cursedNumberChest0",
                                                           "cursedNumberChest1",
                                                           "cursedNumberChest2",
                                                           "cursedNumberChest3",
                                                           "mChestLockBottom",
                                                           "mChestLockLeft",
                                                           "mChestLockRight",
                                                           "mChestLockTop",
                                                           "hiddenChestSymbol_0",
                                                           "hiddenChestSymbol_1",
                                                           "hiddenChestSymbol_2",
                                                           "hiddenChestSymbol_3",
                                                           "hiddenChestSymbol_4",
                                                           "hiddenChestSymbol_5",
                                                           "hiddenChestSymbol_6",
                                                           "hiddenChestSymbol_7"};

}  // namespace

CardImageManager::CardImageManager()
    : platform::SceneObject("CardImageManager"),
      loader(std::make_unique<FolderCardImageLoader>()) {}

CardImageManager::~CardImageManager() = default;

// If the instance claim fails, this object stops here and is not marked to outlive scene changes.
void CardImageManager::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
}

void CardImageManager::SetLoader(std::unique_ptr<Loader> newLoader) {
    loader = std::move(newLoader);
}

// "Attack/daggerImage.png" becomes "daggerImage". Requests, list entries and texture keys all pass
// through here, which is what makes them comparable.
std::string CardImageManager::SpriteName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.ends_with(".png")) {
        name.remove_suffix(4);
    }
    return std::string(name);
}

std::string CardImageManager::SpriteName(const platform::Texture& picture) {
    return SpriteName(picture.key());
}

// A picture that could not be loaded is not remembered, so the next request for it tries the
// loader again.
const platform::Texture* CardImageManager::GetSpriteByName(std::string_view path) {
    const std::string key = SpriteName(path);
    for (const CardImage& image : currentLoadedCardImages) {
        if (image.name == key) {
            return image.texture;
        }
    }
    const platform::Texture* picture = LoadSpriteByName(path);
    if (!picture) {
        platform::Log::Warning("Sprite Not Found: {}", path);
    }
    return picture;
}

// Adds an entry without looking for an existing one, so go through GetSpriteByName unless the name
// is known to be absent.
const platform::Texture* CardImageManager::LoadSpriteByName(std::string_view path) {
    const platform::Texture* picture = loader ? loader->Load(path) : nullptr;
    if (!picture) {
        platform::Log::Warning("Sprite Not Found: {}", path);
        return nullptr;
    }
    currentLoadedCardImages.push_back({SpriteName(path), picture});
    return picture;
}

// The name is taken by value so that the routine owns its text, because the callers pass strings
// from local vectors that are gone once they finish.
platform::Routine CardImageManager::CoUnloadSpriteByName(std::string spriteName, bool unloadAll) {
    auto found = std::find_if(currentLoadedCardImages.begin(), currentLoadedCardImages.end(),
                              [&](const CardImage& image) { return image.name == spriteName; });
    if (found == currentLoadedCardImages.end()) {
        co_return;
    }
    // The texture has to be released before the erase below, which makes found invalid.
    if (loader && found->texture) {
        loader->Unload(*found->texture);
    }
    std::erase_if(currentLoadedCardImages,
                  [&](const CardImage& image) { return image.name == spriteName; });
    co_await platform::WaitForEndOfFrame{};
    // With unloadAll set, the sweep for unused assets is left to the caller, so a batch does not
    // repeat it for every picture.
    if (!unloadAll && loader) {
        loader->UnloadUnusedAssets();
    }
}

platform::Routine CardImageManager::CoUnloadAllSprites(float delay) {
    if (delay > 0) {
        co_await platform::WaitForSeconds{delay};
    }
    // Copies the names first, because each routine started below erases from the list and would
    // upset a loop running over it.
    std::vector<std::string> names;
    for (const CardImage& image : currentLoadedCardImages) {
        names.push_back(image.name);
    }
    for (std::string& spriteName : names) {
        StartRoutine(CoUnloadSpriteByName(std::move(spriteName), true));
    }
    if (loader) {
        loader->UnloadUnusedAssets();
    }
}

void CardImageManager::CheckPossibleCardUnloads() {
    // The chest parts are kept from the start because the scan below looks only at each card's
    // main picture and would miss them.
    std::set<std::string, std::less<>> keep(kChestPartNames.begin(), kChestPartNames.end());
    // Without a game board no card is scanned, and everything but the chest parts is unloaded.
    if (GameBoardState* game = GameBoardState::Instance()) {
        for (Card* card : game->cards) {
            if (card && card->cardUI && card->cardUI->cardImage &&
                card->cardUI->cardImage->texture) {
                keep.insert(SpriteName(*card->cardUI->cardImage->texture));
            }
        }
    }
    std::vector<std::string> unload;
    for (const CardImage& image : currentLoadedCardImages) {
        if (!keep.contains(image.name)) {
            unload.push_back(image.name);
        }
    }
    for (std::string& spriteName : unload) {
        StartRoutine(CoUnloadSpriteByName(std::move(spriteName), true));
    }
    // The strings were moved out above, but the vector keeps its length, so empty() still tells
    // whether anything was unloaded.
    if (!unload.empty() && loader) {
        loader->UnloadUnusedAssets();
    }
}

const platform::Texture* CardImageManager::Picture(std::string_view path) {
    CardImageManager* manager = Instance();
    return manager ? manager->GetSpriteByName(path) : nullptr;
}

// "Attack/daggerImage" is read from Cards/Attack/daggerImage.png in the art directory, so the path
// must come without its extension.
const platform::Texture* FolderCardImageLoader::Load(std::string_view path) {
    platform::App* app = platform::App::Instance();
    platform::Renderer* renderer = app ? app->GetRenderer() : nullptr;
    const std::filesystem::path file = ArtDirectory() / "Cards" / (std::string(path) + ".png");
    // Passing an error code makes the file check report failure as false instead of throwing.
    std::error_code error;
    if (!renderer || !std::filesystem::is_regular_file(file, error)) {
        return nullptr;
    }
    return renderer->LoadTexture(file.string());
}

// Releases by the texture's key, and does nothing when there is no app or renderer.
void FolderCardImageLoader::Unload(const platform::Texture& picture) {
    platform::App* app = platform::App::Instance();
    if (platform::Renderer* renderer = app ? app->GetRenderer() : nullptr) {
        renderer->ReleaseTexture(picture.key());
    }
}
