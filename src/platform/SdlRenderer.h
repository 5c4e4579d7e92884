#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Renderer.h"

struct SDL_Renderer;

namespace platform {

// What the window and headless renderers share: the SDL renderer, the texture cache and the
// drawing primitives. SDL stays initialised while any of them lives.
class SdlRenderer : public Renderer {
public:
    ~SdlRenderer() override;

    void RenderFrame(const std::vector<SceneObject*>& objects, const Camera& camera) override;
    const Camera& camera() const override { return frameCamera; }
    Pixel ReadPixel(int x, int y) const override;

    const Texture* LoadTexture(const std::string& path) override;
    void ReleaseTexture(const std::string& path) override;
    bool IsTextureLoaded(const std::string& path) const override;
    const Texture* CreateTexture(const std::string& key, int width, int height,
                                 std::span<const std::uint8_t> rgba) override;

    void DrawQuad(const QuadDraw& quad) override;
    void FillRect(const Rect& rect, Color color) override;
    void DrawRect(const Rect& rect, Color color, float lineWidth) override;
    void DrawLine(Vector2 from, Vector2 to, Color color, float width) override;
    void DrawTriangleStrip(std::span<const StripVertex> vertices, const Texture* texture) override;

protected:
    // Initialises the given SDL subsystems (and SDL_image with the first renderer); false with
    // the reason logged when SDL cannot start. Each success is matched by one ReleaseSdl.
    static bool AcquireSdl(std::uint32_t subsystems);
    static void ReleaseSdl(std::uint32_t subsystems);

    // Takes the renderer and the subsystems acquired for it.
    SdlRenderer(SDL_Renderer* sdlRenderer, std::uint32_t subsystems);

    // Frees the textures and the SDL renderer; the backends call it before freeing what the
    // renderer draws into.
    void DestroyRenderer();
    SDL_Renderer* sdlRenderer() const { return renderer; }
    virtual void Present() = 0;
    // Before a frame is drawn: a window renderer checks its window's size there.
    virtual void BeforeFrame() {}
    // PNG files then only have their size read when loaded; their pixels are decoded at the
    // first draw. For renderers that draw only the few frames they are asked to save.
    void DecodeWhenDrawn(bool deferred) { decodeWhenDrawn = deferred; }

private:
    Texture* StoreTexture(const std::string& key, SDL_Texture* texture, int width, int height,
                          bool placeholder);
    SDL_Texture* MakePlaceholder();
    // Decodes the file of the texture into it; the magenta stand-in, logged, when it cannot.
    void Decode(Texture& texture);
    // The SDL texture to draw, decoding a pending one first.
    SDL_Texture* Drawable(const Texture* texture);
    // Width and height from a PNG file's header; none when it is not a readable PNG.
    static std::optional<std::pair<int, int>> PngSize(const std::string& path);
    void FillPolygon(std::span<const Vector2> corners, Color color);

    SDL_Renderer* renderer = nullptr;
    std::uint32_t acquiredSubsystems = 0;
    Camera frameCamera;
    bool warnedOfOversizedQuad = false;
    bool decodeWhenDrawn = false;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures;
    std::vector<SceneObject*> drawList;
};

}  // namespace platform
