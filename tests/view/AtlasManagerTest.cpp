/*
 * Checks the two picture caches, one for atlases and one for card images, against fake loaders
 * that count loads and record unloads. The fixtures own the textures and lend them out as plain
 * pointers, so equal pointers mean the same picture was served. The counts then show whether a
 * request reached the loader or was answered from the cache. Unloading runs as routines, so those
 * tests step frames or advance time before looking at the result.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/SceneManager.h"
#include "platform/Texture.h"
#include "support/Harness.h"
#include "view/AtlasManager.h"
#include "view/CardImageManager.h"

namespace {

// Textures that stand for pictures; no renderer needed.
struct Pictures {
    platform::Texture* Make(const std::string& key) {
        // Looking up a new key creates an empty slot, which is filled once. Later calls with that
        // key return the same pointer, so tests can call this again to name the texture they
        // expect.
        auto& slot = textures[key];
        if (!slot) {
            slot = std::make_unique<platform::Texture>(key, nullptr, 4, 4, false);
        }
        return slot.get();
    }
    std::map<std::string, std::unique_ptr<platform::Texture>> textures;
};

class FakeAtlasLoader : public AtlasManager::Loader {
public:
    // The counts belong to the fixture and are held by reference, because the loader itself is
    // handed over to the manager.
    FakeAtlasLoader(Pictures& store, std::map<std::string, int>& counts)
        : pictures(store), loads(counts) {}
    std::unique_ptr<SpriteAtlas> Load(std::string_view atlasName) override {
        ++loads[std::string(atlasName)];
        auto atlas = std::make_unique<SpriteAtlas>();
        atlas->sprites["icon"] = pictures.Make(std::string(atlasName) + "/icon");
        return atlas;
    }
    // Unloads share the map with loads under a prefixed key. Load leaves the atlas name unset, so
    // a key such as "unloaded:GameBgAtlas" also shows that the manager filled the name in.
    void Unload(SpriteAtlas& atlas) override { ++loads["unloaded:" + atlas.name]; }

    Pictures& pictures;
    std::map<std::string, int>& loads;
};

class AtlasManagerTest : public ::testing::Test {
protected:
    AtlasManagerTest() {
        manager = platform::SceneManager::Get().sceneRoot().CreateChild<AtlasManager>();
        manager->SetLoader(std::make_unique<FakeAtlasLoader>(pictures, loads));
    }
    testing_support::Harness h;
    Pictures pictures;
    std::map<std::string, int> loads;
    AtlasManager* manager = nullptr;
};

TEST_F(AtlasManagerTest, LoadsAnAtlasOnItsFirstUseOnly) {
    const platform::Texture* first = manager->GetSpriteByNameFromAtlas("icon", "GameUIAtlas");
    const platform::Texture* second = manager->GetSpriteByNameFromAtlas("icon", "GameUIAtlas");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(loads["GameUIAtlas"], 1);
    // The atlas is loaded but has no such sprite, and the answer is null.
    EXPECT_EQ(manager->GetSpriteByNameFromAtlas("missing", "GameUIAtlas"), nullptr);
}

TEST_F(AtlasManagerTest, APersistentAtlasIsServedWithoutLoading) {
    SpriteAtlas persistent;
    persistent.name = "GameUIAtlas";
    // This key differs from the "GameUIAtlas/icon" the fake loader would make, so the pointer
    // tells which source answered.
    persistent.sprites["icon"] = pictures.Make("scene/icon");
    manager->persistenAtlases.push_back(&persistent);
    EXPECT_EQ(manager->GetSpriteByNameFromAtlas("icon", "GameUIAtlas"),
              pictures.Make("scene/icon"));
    // Uses count because indexing the map would insert the key it is asking about.
    EXPECT_EQ(loads.count("GameUIAtlas"), 0u);
}

TEST_F(AtlasManagerTest, UnloadingAllFreesEachOnceAndTheNextUseLoadsAgain) {
    manager->LoadAtlasByName("GameBgAtlas");
    manager->LoadAtlasByName("LibraryAtlas");
    // A repeated load of an atlas already held must not reach the loader, so its count stays at 1.
    manager->LoadAtlasByName("GameBgAtlas");
    EXPECT_EQ(loads["GameBgAtlas"], 1);
    manager->UnloadAllAtlasses();
    // Gives the unload routines frames to run before the list and the counts are read.
    h.StepFrames(2);
    EXPECT_TRUE(manager->currentLoadedAtlases.empty());
    EXPECT_EQ(loads["unloaded:GameBgAtlas"], 1);
    EXPECT_EQ(loads["unloaded:LibraryAtlas"], 1);
    manager->GetSpriteByNameFromAtlas("icon", "GameBgAtlas");
    EXPECT_EQ(loads["GameBgAtlas"], 2);
}

TEST_F(AtlasManagerTest, UnloadingAnAtlasThatIsNotLoadedDoesNothing) {
    manager->StartRoutine(manager->CoUnloadAtlasByName("MapAtlas"));
    h.StepFrames(1);
    EXPECT_EQ(loads.count("unloaded:MapAtlas"), 0u);
}

class FakeCardImageLoader : public CardImageManager::Loader {
public:
    explicit FakeCardImageLoader(Pictures& store) : pictures(store) {}
    const platform::Texture* Load(std::string_view path) override {
        // Counted before the test for a missing picture, so failed loads are included.
        ++loads;
        if (path.find("missing") != std::string_view::npos) {
            return nullptr;
        }
        return pictures.Make(std::string(path));
    }
    // The key is the full path the picture was loaded with, not the shorter name it is cached
    // under.
    void Unload(const platform::Texture& picture) override { unloaded.push_back(picture.key()); }

    Pictures& pictures;
    int loads = 0;
    std::vector<std::string> unloaded;
};

class CardImageManagerTest : public ::testing::Test {
protected:
    CardImageManagerTest() {
        manager = platform::SceneManager::Get().sceneRoot().CreateChild<CardImageManager>();
        auto fake = std::make_unique<FakeCardImageLoader>(pictures);
        // The plain pointer is taken before ownership moves to the manager; afterwards it is the
        // fixture's only way to read the counts.
        loader = fake.get();
        manager->SetLoader(std::move(fake));
    }
    testing_support::Harness h;
    Pictures pictures;
    FakeCardImageLoader* loader = nullptr;
    CardImageManager* manager = nullptr;
};

TEST_F(CardImageManagerTest, CachesByTheLastPartOfThePath) {
    const platform::Texture* crab = manager->GetSpriteByName("Monster/Neutral/crabImage");
    EXPECT_EQ(manager->GetSpriteByName("Monster/Neutral/crabImage"), crab);
    // The bare name finds the entry made by the full path, so three requests cost one load.
    EXPECT_EQ(manager->GetSpriteByName("crabImage"), crab);
    EXPECT_EQ(loader->loads, 1);
}

TEST_F(CardImageManagerTest, AMissingPictureIsNoneWithTwoWarnings) {
    // The capture has to exist before the request, or the warnings would not be in it.
    testing_support::LogCapture log;
    EXPECT_EQ(manager->GetSpriteByName("Attack/missingImage"), nullptr);
    int warnings = 0;
    for (const auto& line : log.lines()) {
        warnings += line.text == "Sprite Not Found: Attack/missingImage" ? 1 : 0;
    }
    EXPECT_EQ(warnings, 2);
    // A failed load leaves no entry behind in the cache.
    EXPECT_TRUE(manager->currentLoadedCardImages.empty());
}

TEST_F(CardImageManagerTest, PruningKeepsTheChestPartsAndDropsTheRest) {
    manager->GetSpriteByName("Monster/Neutral/crabImage");
    manager->GetSpriteByName("Treasure/mChestLockTop");
    manager->GetSpriteByName("Treasure/hiddenChestSymbol_7");
    // Of the three cached pictures only the crab is not a chest part, so two stay and one unload
    // is recorded.
    manager->CheckPossibleCardUnloads();
    h.StepFrames(1);
    ASSERT_EQ(manager->currentLoadedCardImages.size(), 2u);
    EXPECT_EQ(loader->unloaded, std::vector<std::string>{"Monster/Neutral/crabImage"});
}

TEST_F(CardImageManagerTest, UnloadingAllAfterADelayEmptiesTheCache) {
    manager->GetSpriteByName("Attack/daggerImage");
    // The delay is 0.8 s, so the picture is still there at 0.5 s and gone at 1.0 s.
    manager->StartRoutine(manager->CoUnloadAllSprites(0.8f));
    h.Advance(0.5);
    EXPECT_EQ(manager->currentLoadedCardImages.size(), 1u);
    h.Advance(0.5);
    EXPECT_TRUE(manager->currentLoadedCardImages.empty());
}

}  // namespace
