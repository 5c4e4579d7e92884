/*
 * Looks up interface textures by atlas name and sprite name, fetching an atlas through the current
 * Loader when it is first needed. A lookup searches currentLoadedAtlases, then persistenAtlases,
 * and only then loads. An atlas that cannot be found is still kept, as an empty one, so later
 * lookups end at the list instead of asking the loader again. Unloading runs as a routine that
 * takes the atlas off the list first and tidies up at the end of the frame.
 */
#include "view/AtlasManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/AssetPaths.h"
#include "platform/App.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "platform/Texture.h"

const platform::Texture* SpriteAtlas::GetSprite(std::string_view spriteName) const {
    auto found = sprites.find(spriteName);
    return found == sprites.end() ? nullptr : found->second;
}

AtlasManager::AtlasManager()
    : platform::SceneObject("AtlasManager"), loader(std::make_unique<FolderAtlasLoader>()) {}

AtlasManager::~AtlasManager() = default;

void AtlasManager::Awake() {
    // Only the manager that claims the shared slot goes on to outlive scene loads.
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
}

void AtlasManager::SetLoader(std::unique_ptr<Loader> newLoader) {
    // Atlases already in the list stay there, and unloading them later goes through the new
    // loader. With a null loader, loads give empty atlases and unloads release nothing.
    loader = std::move(newLoader);
}

bool AtlasManager::IsLoaded(std::string_view atlasName) const {
    return std::any_of(currentLoadedAtlases.begin(), currentLoadedAtlases.end(),
                       [&](const auto& atlas) { return atlas->name == atlasName; });
}

const platform::Texture* AtlasManager::GetSpriteByNameFromAtlas(std::string_view spriteName,
                                                                std::string_view atlasName) {
    const SpriteAtlas* atlas = nullptr;
    for (const auto& loaded : currentLoadedAtlases) {
        if (loaded->name == atlasName) {
            atlas = loaded.get();
            break;
        }
    }
    // The first atlas with a matching name decides the result: if it lacks the sprite the answer
    // is nullptr, and no other atlas is tried.
    if (!atlas) {
        for (const SpriteAtlas* persistent : persistenAtlases) {
            if (persistent && persistent->name == atlasName) {
                atlas = persistent;
                break;
            }
        }
    }
    if (!atlas) {
        atlas = LoadAtlasByName(atlasName);
    }
    return atlas ? atlas->GetSprite(spriteName) : nullptr;
}

const SpriteAtlas* AtlasManager::LoadAtlasByName(std::string_view atlasName) {
    for (const auto& loaded : currentLoadedAtlases) {
        if (loaded->name == atlasName) {
            platform::Log::Message("Restore Atlas: {}", atlasName);
            return loaded.get();
        }
    }
    platform::Log::Message("Load Atlas: {}", atlasName);
    std::unique_ptr<SpriteAtlas> atlas = loader ? loader->Load(atlasName) : nullptr;
    if (!atlas) {
        atlas = std::make_unique<SpriteAtlas>();
    }
    // The requested name replaces whatever the loader set, because every search of the list
    // compares against it.
    atlas->name = std::string(atlasName);
    currentLoadedAtlases.push_back(std::move(atlas));
    // The list holds unique_ptrs, so its growth moves the pointers and not the atlases; the
    // returned address holds until this atlas is unloaded.
    return currentLoadedAtlases.back().get();
}

// Takes the name by value because the routine can outlive the caller's string.
platform::Routine AtlasManager::CoUnloadAtlasByName(std::string atlasName) {
    auto found = std::find_if(currentLoadedAtlases.begin(), currentLoadedAtlases.end(),
                              [&](const auto& atlas) { return atlas->name == atlasName; });
    if (found == currentLoadedAtlases.end()) {
        co_return;
    }
    platform::Log::Message("Unloading Atlas: {}", atlasName);
    // The atlas leaves the list before the wait, so IsLoaded already answers false and a new
    // request loads a fresh atlas. This local keeps the old one alive until the routine ends.
    std::unique_ptr<SpriteAtlas> atlas = std::move(*found);
    currentLoadedAtlases.erase(found);
    if (loader) {
        loader->Unload(*atlas);
    }
    co_await platform::WaitForEndOfFrame{};
    if (loader) {
        loader->UnloadUnusedAssets();
    }
}

void AtlasManager::UnloadAllAtlasses() {
    // The unload routine erases from currentLoadedAtlases, so the names are copied first and no
    // loop walks the list while it changes.
    std::vector<std::string> names;
    for (const auto& atlas : currentLoadedAtlases) {
        names.push_back(atlas->name);
    }
    for (std::string& atlasName : names) {
        StartRoutine(CoUnloadAtlasByName(std::move(atlasName)));
    }
}

void AtlasManager::RequestAtlas(std::string_view tag,
                                const std::function<void(const SpriteAtlas*)>& callback) {
    platform::Log::Message("******************************** Request atlas: {}", tag);
    const SpriteAtlas* atlas = LoadAtlasByName(tag);
    // The callback runs before this method returns, and its atlas is not null, though it may be
    // empty.
    if (callback) {
        callback(atlas);
    }
}

void AtlasManager::AtlasRegistered(const SpriteAtlas& spriteAtlas) {
    platform::Log::Message("******************************** Registered {}.", spriteAtlas.name);
}

const platform::Texture* AtlasManager::Sprite(std::string_view spriteName,
                                              std::string_view atlasName) {
    AtlasManager* manager = Instance();
    return manager ? manager->GetSpriteByNameFromAtlas(spriteName, atlasName) : nullptr;
}

std::unique_ptr<SpriteAtlas> FolderAtlasLoader::Load(std::string_view atlasName) {
    auto atlas = std::make_unique<SpriteAtlas>();
    atlas->name = std::string(atlasName);
    platform::App* app = platform::App::Instance();
    platform::Renderer* renderer = app ? app->GetRenderer() : nullptr;
    const std::filesystem::path folder = ArtDirectory() / "Atlas" / std::string(atlasName);
    std::error_code error;
    // Passing an error_code makes a missing or unreadable folder count as false instead of
    // throwing, so the result is an empty atlas.
    if (!renderer || !std::filesystem::is_directory(folder, error)) {
        platform::Log::Warning("the atlas {} is not there ({})", atlasName, folder.string());
        return atlas;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // The comparison is case-sensitive and subfolders are not entered. A file "coin.png" is
        // stored under the key "coin".
        if (entry.path().extension() == ".png") {
            atlas->sprites[entry.path().stem().string()] =
                renderer->LoadTexture(entry.path().string());
        }
    }
    return atlas;
}

void FolderAtlasLoader::Unload(SpriteAtlas& atlas) {
    platform::App* app = platform::App::Instance();
    platform::Renderer* renderer = app ? app->GetRenderer() : nullptr;
    if (!renderer) {
        return;
    }
    // The map keeps its pointers after the release; CoUnloadAtlasByName has already taken the
    // atlas off the list, so lookups cannot reach them.
    for (const auto& [name, texture] : atlas.sprites) {
        if (texture) {
            renderer->ReleaseTexture(texture->key());
        }
    }
}
