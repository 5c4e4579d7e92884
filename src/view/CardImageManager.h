#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

namespace platform {
class Texture;
}

// The card pictures: loaded by path ("Monster/Neutral/crabImage"), cached by their name (the
// last part of the path), and pruned when no card on the board shows them any more.
class CardImageManager : public platform::SceneObject,
                         public platform::SingleInstance<CardImageManager> {
public:
    // Where pictures come from: the generated art by default, a fake in tests.
    class Loader {
    public:
        virtual ~Loader() = default;
        // nullptr when there is no picture at the path.
        virtual const platform::Texture* Load(std::string_view path) = 0;
        virtual void Unload(const platform::Texture& picture) = 0;
        virtual void UnloadUnusedAssets() {}
    };

    struct CardImage {
        std::string name;
        const platform::Texture* texture = nullptr;
    };

    CardImageManager();
    ~CardImageManager() override;
    void Awake() override;

    void SetLoader(std::unique_ptr<Loader> newLoader);

    std::vector<CardImage> currentLoadedCardImages;

    // The picture at the path, from the cache or loaded; nullptr (warned) when it is missing.
    const platform::Texture* GetSpriteByName(std::string_view path);
    const platform::Texture* LoadSpriteByName(std::string_view path);
    platform::Routine CoUnloadSpriteByName(std::string spriteName, bool unloadAll);
    platform::Routine CoUnloadAllSprites(float delay);
    // Unloads the pictures that no card of the board shows, keeping the special chests' parts.
    void CheckPossibleCardUnloads();

    // The picture name of a path or of a loaded picture: the part after the last "/", without
    // the file extension.
    static std::string SpriteName(std::string_view path);
    static std::string SpriteName(const platform::Texture& picture);

    // The picture of the shared manager, or nullptr when there is none.
    static const platform::Texture* Picture(std::string_view path);

private:
    std::unique_ptr<Loader> loader;
};

// Loads card pictures from the generated art ("Cards/" + path + ".png").
class FolderCardImageLoader : public CardImageManager::Loader {
public:
    const platform::Texture* Load(std::string_view path) override;
    void Unload(const platform::Texture& picture) override;
};
