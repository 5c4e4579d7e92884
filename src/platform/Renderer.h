#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"

namespace platform {

struct RendererOptions {
    bool headless = false;
    int width = 720;
    int height = 1280;
    std::string title = "Tarnwick";
};

// A textured (or plain) quad in world units.
struct QuadDraw {
    // nullptr draws a plain quad of the tint colour.
    const Texture* texture = nullptr;
    // Where the pivot lands.
    Vector2 position{};
    Vector2 size{1, 1};
    Vector2 scale{1, 1};
    // Within the quad, from 0 to 1: (0, 0) is the lower-left corner, (0.5, 0.5) the centre.
    Vector2 pivot{0.5f, 0.5f};
    // Degrees, counter-clockwise about the pivot.
    float rotation = 0;
    Color tint = Color::White();
    bool flipX = false;
    bool flipY = false;
    // The part of the texture shown, in texture coordinates from 0 to 1, y down from the top.
    Rect source{0, 0, 1, 1};
};

// One vertex of a triangle strip: world position, colour, texture coordinate (0 to 1, y down).
struct StripVertex {
    Vector2 position{};
    Color color = Color::White();
    Vector2 uv{};
};

// One pixel of a frame, 8 bits a channel.
struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const Pixel&) const = default;
};

// Draws the scene each frame: into a window, or headless into a surface that can be saved.
// Objects draw themselves (SceneObject::Render) with the primitives below, given in world
// units and turned into pixels through the camera of the frame.
class Renderer {
public:
    virtual ~Renderer() = default;

    // A window renderer, or a headless one; nullptr (with the reason logged) when the one asked
    // for cannot be made.
    static std::unique_ptr<Renderer> Create(const RendererOptions& options);

    // Clears to the camera's background, draws the given objects in draw order and presents.
    virtual void RenderFrame(const std::vector<SceneObject*>& objects, const Camera& camera) = 0;
    // The camera of the last frame (before any frame: one that fits the output).
    virtual const Camera& camera() const = 0;
    virtual bool SaveScreenshot(const std::string& path) = 0;
    // A pixel of the last frame; transparent black outside it.
    virtual Pixel ReadPixel(int x, int y) const = 0;
    // The output size in pixels (the window's drawable size follows resizes).
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Full screen on the desktop's resolution, or back to the window; false when it failed or
    // there is no window.
    virtual bool SetFullscreen(bool fullscreen) = 0;
    virtual bool isFullscreen() const = 0;

    // An image file, loaded once per path. A missing or unreadable file is logged once and gives
    // a magenta placeholder; an empty path gives nullptr.
    virtual const Texture* LoadTexture(const std::string& path) = 0;
    // Frees the pixels of a loaded image; the Texture stays valid (it draws nothing) and a later
    // LoadTexture of the path loads the file again into it. Unknown paths are ignored.
    virtual void ReleaseTexture(const std::string& path) { (void)path; }
    // Whether the image of the path is loaded now.
    virtual bool IsTextureLoaded(const std::string& path) const {
        (void)path;
        return false;
    }
    // A texture from RGBA pixels (8 bits each, rows from the top) kept under a key. Making it
    // again under the same key replaces its pixels; the pointer stays the same. nullptr when the
    // pixels do not match the size.
    virtual const Texture* CreateTexture(const std::string& key, int width, int height,
                                         std::span<const std::uint8_t> rgba) = 0;

    virtual void DrawQuad(const QuadDraw& quad) = 0;
    virtual void FillRect(const Rect& rect, Color color) = 0;
    // An outline inside the rectangle; a width of 0 is one pixel.
    virtual void DrawRect(const Rect& rect, Color color, float lineWidth = 0) = 0;
    // A width of 0 is one pixel.
    virtual void DrawLine(Vector2 from, Vector2 to, Color color, float width = 0) = 0;
    // Vertices 0-1-2, 1-2-3, ... (trails, arrows); fewer than three draw nothing.
    virtual void DrawTriangleStrip(std::span<const StripVertex> vertices,
                                   const Texture* texture = nullptr) = 0;

    // Tells renderers apart over the whole process, so that a cache of textures made on one
    // (texts) is not used on a later one that happens to sit at the same address.
    std::uint64_t id() const { return rendererId; }

private:
    static std::uint64_t NextRendererId();

    std::uint64_t rendererId = NextRendererId();
};

}  // namespace platform
