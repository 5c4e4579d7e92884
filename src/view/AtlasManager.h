#pragma once

#include <functional>
#include <map>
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

// A named set of interface sprites, loaded and unloaded together.
struct SpriteAtlas {
    std::string name;
    std::map<std::string, const platform::Texture*, std::less<>> sprites;

    // nullptr when the atlas has no sprite of that name.
    const platform::Texture* GetSprite(std::string_view spriteName) const;
};

// Serves the interface sprites by name from named atlases, loading an atlas on its first use and
// keeping it until the scene is left (or an explicit unload).
class AtlasManager : public platform::SceneObject, public platform::SingleInstance<AtlasManager> {
public:
    // Where atlases come from: the generated art by default, a fake in tests.
    class Loader {
    public:
        virtual ~Loader() = default;
        // The atlas of the resource "Atlas/" + name; an empty atlas when there is none.
        virtual std::unique_ptr<SpriteAtlas> Load(std::string_view atlasName) = 0;
        // Frees the pictures of an atlas that is being unloaded.
        virtual void Unload(SpriteAtlas& atlas) = 0;
        // Frees whatever nothing refers to any more.
        virtual void UnloadUnusedAssets() {}
    };

    AtlasManager();
    ~AtlasManager() override;
    void Awake() override;

    void SetLoader(std::unique_ptr<Loader> newLoader);

    std::vector<std::unique_ptr<SpriteAtlas>> currentLoadedAtlases;
    // Given by the scene; searched, never loaded or unloaded here.
    std::vector<const SpriteAtlas*> persistenAtlases;

    // nullptr when the atlas has no such sprite.
    const platform::Texture* GetSpriteByNameFromAtlas(std::string_view spriteName,
                                                      std::string_view atlasName);
    const SpriteAtlas* LoadAtlasByName(std::string_view atlasName);
    platform::Routine CoUnloadAtlasByName(std::string atlasName);
    void UnloadAllAtlasses();
    // The answer to a late request for an atlas by tag: the atlas loaded under that name.
    void RequestAtlas(std::string_view tag,
                      const std::function<void(const SpriteAtlas*)>& callback);
    void AtlasRegistered(const SpriteAtlas& spriteAtlas);

    bool IsLoaded(std::string_view atlasName) const;

    // The sprite of the shared manager, or nullptr when there is none (a test without the
    // long-lived managers).
    static const platform::Texture* Sprite(std::string_view spriteName, std::string_view atlasName);

private:
    std::unique_ptr<Loader> loader;
};

// Loads atlases from the generated art: one folder of pictures per atlas.
class FolderAtlasLoader : public AtlasManager::Loader {
public:
    std::unique_ptr<SpriteAtlas> Load(std::string_view atlasName) override;
    void Unload(SpriteAtlas& atlas) override;
};
