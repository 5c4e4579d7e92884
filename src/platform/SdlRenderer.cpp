/*
 * Draws scene objects through an SDL renderer and keeps the textures they use. RenderFrame copies
 * the camera, sorts the objects, sets the clip area for each and lets it call back into the
 * drawing methods, which turn world coordinates into pixels with that copied camera. Textures live
 * in a map by key and are changed in place, so a pointer handed out earlier stays good through a
 * release, a reload or a late decode. A texture may be known only by its size until Drawable
 * decodes it at its first draw. SDL itself is shared between renderers by a count.
 */
#include "platform/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/DrawOrder.h"
#include "platform/Log.h"

namespace platform {
namespace {

// Counts successful AcquireSdl calls not yet released, so that SDL_image starts with the first and
// everything shuts down with the last.
int liveRenderers = 0;

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

SDL_FPoint ToPoint(Vector2 screen) {
    return {screen.x, screen.y};
}

}  // namespace

bool SdlRenderer::AcquireSdl(std::uint32_t subsystems) {
    // A failure returns before the count goes up, so only a successful call may be paired with
    // ReleaseSdl.
    if (SDL_InitSubSystem(subsystems) != 0) {
        Log::Error("SDL could not start: {}", SDL_GetError());
        return false;
    }
    // The count rises on each success, but SDL_image starts only when it was 0. Missing PNG
    // support is only a warning: the renderer still works, and images that cannot be read become
    // placeholders.
    if (liveRenderers++ == 0 && (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        Log::Warning("SDL_image has no PNG support: {}", IMG_GetError());
    }
    return true;
}

void SdlRenderer::ReleaseSdl(std::uint32_t subsystems) {
    // SDL counts its subsystems itself, so the flags must be the ones given to AcquireSdl.
    SDL_QuitSubSystem(subsystems);
    if (--liveRenderers == 0) {
        IMG_Quit();
        SDL_Quit();
    }
}

SdlRenderer::SdlRenderer(SDL_Renderer* sdlRenderer, std::uint32_t subsystems)
    : renderer(sdlRenderer), acquiredSubsystems(subsystems) {
    // Lets fills and lines honour their alpha; textures have a blend mode of their own, set when
    // they are made.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    int outputWidth = 0;
    int outputHeight = 0;
    // The output size is in pixels, which can differ from the window's size on high-density
    // displays. It gives the camera a screen until RenderFrame replaces it.
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    frameCamera.SetScreenSize(outputWidth, outputHeight);
}

SdlRenderer::~SdlRenderer() {
    // The renderer must go while SDL is still running, since the release may shut SDL down.
    DestroyRenderer();
    ReleaseSdl(acquiredSubsystems);
}

void SdlRenderer::DestroyRenderer() {
    // SDL frees a renderer's textures with it: ours must go first.
    textures.clear();
    // Clearing the pointer makes a second call harmless, such as the destructor's after an earlier
    // one.
    if (renderer) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
}

namespace {

// The pixels a clipping object lets its descendants draw in: its box, within every clipping
// ancestor's box too.
SDL_Rect ClipArea(const SceneObject& clipper, const Camera& frameCamera, int width, int height) {
    // Starts from the whole target and only shrinks, so the result is the overlap of all the
    // clipping boxes.
    int left = 0;
    int top = 0;
    int right = width;
    int bottom = height;
    for (const SceneObject* box = &clipper; box; box = box->parent()) {
        if (!box->clipsChildren) {
            continue;
        }
        // World y grows upwards and screen y downwards, so the box's upper edge, y + height, gives
        // the smaller screen y.
        const Rect bounds = box->HitBounds();
        const Vector2 upperLeft =
            frameCamera.WorldToScreen({bounds.x, bounds.y + bounds.height, 0});
        const Vector2 lowerRight =
            frameCamera.WorldToScreen({bounds.x + bounds.width, bounds.y, 0});
        // Rounding outwards keeps pixels that are only partly covered: edges at 10.3 and 50.2
        // become 10 and 51.
        left = std::max(left, static_cast<int>(std::floor(upperLeft.x)));
        top = std::max(top, static_cast<int>(std::floor(upperLeft.y)));
        right = std::min(right, static_cast<int>(std::ceil(lowerRight.x)));
        bottom = std::min(bottom, static_cast<int>(std::ceil(lowerRight.y)));
    }
    // Boxes that do not overlap would give a negative size; they give an empty area instead.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

void SdlRenderer::RenderFrame(const std::vector<SceneObject*>& objects, const Camera& camera) {
    BeforeFrame();
    // The drawing methods read this copy, so every object in the frame is placed by the same
    // camera.
    frameCamera = camera;
    const SDL_Color background = ToSdl(camera.backgroundColor);
    SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, background.a);
    SDL_RenderClear(renderer);
    // Sorting a copy leaves the caller's order alone, and the member list keeps its storage from
    // frame to frame.
    drawList.assign(objects.begin(), objects.end());
    SortByDrawOrder(drawList);
    const SceneObject* clippedBy = nullptr;
    for (const SceneObject* object : drawList) {
        // The nearest clipping ancestor decides; most objects have none and cost one walk up.
        const SceneObject* clipper = object->parent();
        while (clipper && !clipper->clipsChildren) {
            clipper = clipper->parent();
        }
        // The area is worked out only when the clipper changes, so neighbours in the draw order
        // under the same one share it.
        if (clipper != clippedBy) {
            clippedBy = clipper;
            if (clipper) {
                const SDL_Rect area = ClipArea(*clipper, frameCamera, width(), height());
                SDL_RenderSetClipRect(renderer, &area);
            } else {
                SDL_RenderSetClipRect(renderer, nullptr);
            }
        }
        object->Render(*this);
    }
    // SDL keeps the clip after the frame, while the next frame starts by assuming there is none;
    // without this reset its first unclipped objects would be cut.
    if (clippedBy) {
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    // Drops the object pointers, which may not outlive the frame, but keeps the capacity.
    drawList.clear();
    Present();
}

Pixel SdlRenderer::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        return {};
    }
    // RGBA32 names the order of bytes in memory on any machine, so index 0 is red. The last
    // argument of the read is the row pitch, 4 bytes for one pixel.
    std::array<std::uint8_t, 4> rgba{};
    const SDL_Rect one{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, rgba.data(), 4) != 0) {
        Log::Warning("cannot read back a pixel: {}", SDL_GetError());
        return {};
    }
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

Texture* SdlRenderer::StoreTexture(const std::string& key, SDL_Texture* texture, int width,
                                   int height, bool placeholder) {
    // Looking the key up creates an empty slot when it is new. An existing Texture is refilled
    // rather than replaced, because callers hold pointers to it.
    auto& slot = textures[key];
    if (slot) {
        slot->Replace(texture, width, height, placeholder);
    } else {
        slot = std::make_unique<Texture>(key, texture, width, height, placeholder);
    }
    return slot.get();
}

SDL_Texture* SdlRenderer::MakePlaceholder() {
    // One opaque magenta pixel, which stretches over whatever is drawn with it and makes a missing
    // image easy to see. The result is null if SDL cannot create it.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (texture) {
        const std::array<std::uint8_t, 4> magenta{255, 0, 255, 255};
        SDL_UpdateTexture(texture, nullptr, magenta.data(), 4);
    }
    return texture;
}

const Texture* SdlRenderer::LoadTexture(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    auto found = textures.find(path);
    // A placeholder counts as an answer, so a file that failed is not read and logged again on
    // each call. A released texture falls through and is loaded again into the same object.
    if (found != textures.end() &&
        (found->second->isDrawable() || found->second->isPlaceholder())) {
        return found->second.get();
    }
    if (decodeWhenDrawn) {
        // Only the header is read here, which gives callers the size for layout while the costly
        // decode waits for Drawable. A file whose header gives no usable size is decoded at once.
        if (const auto size = PngSize(path)) {
            Texture* texture = StoreTexture(path, nullptr, size->first, size->second, false);
            texture->MarkPending(size->first, size->second);
            return texture;
        }
    }
    // Stored empty first, because Decode takes the path from the texture's key and fills the
    // object in place.
    Texture* texture = StoreTexture(path, nullptr, 0, 0, false);
    Decode(*texture);
    return texture;
}

void SdlRenderer::Decode(Texture& texture) {
    const std::string& path = texture.key();
    SDL_Texture* decoded = IMG_LoadTexture(renderer, path.c_str());
    if (!decoded) {
        Log::Error("cannot load the image {}: {}", path, IMG_GetError());
        // Marked as a placeholder so that LoadTexture returns it from now on instead of trying the
        // file again.
        texture.Replace(MakePlaceholder(), 1, 1, true);
        return;
    }
    int textureWidth = 0;
    int textureHeight = 0;
    // The size of the decoded image replaces any size taken from the header.
    SDL_QueryTexture(decoded, nullptr, nullptr, &textureWidth, &textureHeight);
    SDL_SetTextureBlendMode(decoded, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(decoded, SDL_ScaleModeLinear);
    texture.Replace(decoded, textureWidth, textureHeight, false);
}

std::optional<std::pair<int, int>> SdlRenderer::PngSize(const std::string& path) {
    // The signature, then the header chunk: length, "IHDR", width and height (big-endian).
    std::array<unsigned char, 24> head{};
    std::ifstream file(path, std::ios::binary);
    // The 24 bytes are 8 of signature, 4 of length, 4 of chunk type, 4 of width and 4 of height. A
    // shorter or unreadable file gives no size.
    if (!file.read(reinterpret_cast<char*>(head.data()), head.size())) {
        return std::nullopt;
    }
    constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin()) ||
        std::string_view(reinterpret_cast<const char*>(head.data()) + 12, 4) != "IHDR") {
        return std::nullopt;
    }
    // Each byte is widened before the shift, so the top one cannot run into a sign bit. The bytes
    // 00 00 02 80 give 2 * 256 + 128 = 640.
    auto bigEndian = [&](std::size_t at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
               (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
    };
    const std::uint32_t pngWidth = bigEndian(16);
    const std::uint32_t pngHeight = bigEndian(20);
    // 65536 is still accepted and 65537 is not, so the casts to int below fit. A refused size
    // makes LoadTexture decode straight away.
    constexpr std::uint32_t kLargest = 1u << 16;
    if (pngWidth == 0 || pngHeight == 0 || pngWidth > kLargest || pngHeight > kLargest) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(pngWidth), static_cast<int>(pngHeight)};
}

SDL_Texture* SdlRenderer::Drawable(const Texture* texture) {
    if (!texture) {
        return nullptr;
    }
    // The caller holds a const pointer, so the changeable texture is found through the map.
    // Comparing addresses makes sure it is the same object and not another under an equal key.
    if (texture->isPending()) {
        // The renderer owns its textures: the one drawn is the one kept under its key.
        if (auto found = textures.find(texture->key());
            found != textures.end() && found->second.get() == texture) {
            Decode(*found->second);
        }
    }
    // Read after the decode, which fills the same object. Without a handle, SDL_RenderGeometry
    // draws the plain vertex colours.
    return texture->handle();
}

void SdlRenderer::ReleaseTexture(const std::string& path) {
    // The entry stays in the map with no image, so pointers to it remain usable and LoadTexture
    // can fill it again. Placeholders are kept, since dropping one would bring back the failed
    // load.
    if (auto found = textures.find(path);
        found != textures.end() && !found->second->isPlaceholder()) {
        found->second->Replace(nullptr, 0, 0, false);
    }
}

bool SdlRenderer::IsTextureLoaded(const std::string& path) const {
    // Looks up without creating a slot, so asking about an unknown path leaves the map as it was.
    auto found = textures.find(path);
    return found != textures.end() && found->second->isDrawable();
}

const Texture* SdlRenderer::CreateTexture(const std::string& key, int width, int height,
                                          std::span<const std::uint8_t> rgba) {
    // SDL reads height rows of width * 4 bytes without knowing where the span ends, so the length
    // must match exactly: 64x32 needs 8192 bytes. Multiplying as size_t avoids int overflow.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::Error("texture {}: {} bytes of pixels do not make {}x{} RGBA", key, rgba.size(), width,
                   height);
        return nullptr;
    }
    if (auto found = textures.find(key); found != textures.end()) {
        Texture& existing = *found->second;
        // The same size allows new pixels in the existing SDL texture, which saves creating one
        // when an image is redrawn often. A released texture has no handle and takes the path
        // below.
        if (!existing.isPlaceholder() && existing.handle() && existing.width() == width &&
            existing.height() == height) {
            SDL_UpdateTexture(existing.handle(), nullptr, rgba.data(), width * 4);
            return &existing;
        }
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    // On failure the map is untouched, so a texture already under this key keeps its old image.
    if (!texture) {
        Log::Error("cannot make the texture {}: {}", key, SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return StoreTexture(key, texture, width, height, false);
}

void SdlRenderer::DrawQuad(const QuadDraw& quad) {
    const float quadWidth = quad.size.x * quad.scale.x;
    const float quadHeight = quad.size.y * quad.scale.y;
    // The pivot is a fraction of the size and becomes the origin: a 100x40 quad with pivot (0.5,
    // 0.5) runs from -50 to 50 and from -20 to 20, and turns about its centre.
    const float left = -quad.pivot.x * quadWidth;
    const float bottom = -quad.pivot.y * quadHeight;
    const float radians = quad.rotation * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // Rotates about the pivot, then moves to the quad's position, then to the screen. At 90
    // degrees the offset (10, 0) becomes (0, 10), a counterclockwise turn with y upwards.
    auto corner = [&](float x, float y) {
        const Vector3 world{quad.position.x + x * cosine - y * sine,
                            quad.position.y + x * sine + y * cosine, 0};
        return ToPoint(frameCamera.WorldToScreen(world));
    };

    float u0 = quad.source.x;
    float u1 = quad.source.x + quad.source.width;
    // v grows downwards in the image, so v0 belongs to the quad's top edge.
    float v0 = quad.source.y;
    float v1 = quad.source.y + quad.source.height;
    // Flipping swaps texture coordinates and leaves the corners alone, so the picture mirrors
    // within the same outline whatever the pivot.
    if (quad.flipX) {
        std::swap(u0, u1);
    }
    if (quad.flipY) {
        std::swap(v0, v1);
    }
    const SDL_Color tint = ToSdl(quad.tint);
    const float right = left + quadWidth;
    const float top = bottom + quadHeight;
    // Clockwise from the top left; the indices below rely on this order to split the quad along
    // the diagonal from corner 0 to corner 2.
    const std::array<SDL_Vertex, 4> vertices{{
        {corner(left, top), tint, {u0, v0}},
        {corner(right, top), tint, {u1, v0}},
        {corner(right, bottom), tint, {u1, v1}},
        {corner(left, bottom), tint, {u0, v1}},
    }};
    static constexpr std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    // SDL's software rasteriser overflows on triangles far larger than the target, and a quad
    // wholly off screen draws nothing: both are skipped.
    float minX = vertices[0].position.x, maxX = minX;
    float minY = vertices[0].position.y, maxY = minY;
    // The corners may be rotated, so the extent is taken over all four rather than from two
    // opposite ones.
    for (const SDL_Vertex& vertex : vertices) {
        minX = std::min(minX, vertex.position.x);
        maxX = std::max(maxX, vertex.position.x);
        minY = std::min(minY, vertex.position.y);
        maxY = std::max(maxY, vertex.position.y);
    }
    const float screenWidth = static_cast<float>(width());
    const float screenHeight = static_cast<float>(height());
    // Tests the bounding box, so a rotated quad that only comes near a corner of the screen may
    // still be sent to SDL.
    if (maxX < 0 || maxY < 0 || minX > screenWidth || minY > screenHeight) {
        return;
    }
    constexpr float kLargestDrawnExtent = 16384.0f;
    if (maxX - minX > kLargestDrawnExtent || maxY - minY > kLargestDrawnExtent) {
        // Warns once per renderer, as the same quad would otherwise fill the log frame after
        // frame.
        if (!warnedOfOversizedQuad) {
            warnedOfOversizedQuad = true;
            Log::Warning("a quad of {:.0f}x{:.0f} pixels is not drawn; is the camera framed?",
                         maxX - minX, maxY - minY);
        }
        return;
    }
    // Comes after the tests above, so a pending image is not decoded for a quad that is not drawn.
    SDL_Texture* texture = Drawable(quad.texture);
    SDL_RenderGeometry(renderer, texture, vertices.data(), 4, indices.data(), 6);
}

void SdlRenderer::FillRect(const Rect& rect, Color color) {
    const float ppu = frameCamera.PixelsPerUnit();
    // SDL places a rectangle by its upper left corner, which in the world is x and y + height. The
    // size needs only scaling by the pixels per unit.
    const Vector2 topLeft = frameCamera.WorldToScreen({rect.x, rect.y + rect.height, 0});
    const SDL_FRect screen{topLeft.x, topLeft.y, rect.width * ppu, rect.height * ppu};
    const SDL_Color sdlColor = ToSdl(color);
    // The draw colour is state shared by every SDL call on the renderer, so it is set again before
    // each fill.
    SDL_SetRenderDrawColor(renderer, sdlColor.r, sdlColor.g, sdlColor.b, sdlColor.a);
    SDL_RenderFillRectF(renderer, &screen);
}

void SdlRenderer::DrawRect(const Rect& rect, Color color, float lineWidth) {
    // A width of 0 or less asks for a thin outline whose thickness does not follow the camera's
    // zoom.
    if (lineWidth <= 0) {
        const float ppu = frameCamera.PixelsPerUnit();
        const Vector2 topLeft = frameCamera.WorldToScreen({rect.x, rect.y + rect.height, 0});
        const SDL_FRect screen{topLeft.x, topLeft.y, rect.width * ppu, rect.height * ppu};
        const SDL_Color sdlColor = ToSdl(color);
        SDL_SetRenderDrawColor(renderer, sdlColor.r, sdlColor.g, sdlColor.b, sdlColor.a);
        SDL_RenderDrawRectF(renderer, &screen);
        return;
    }
    // Bands this wide would meet or cross: a width of 3 in a 10x6 box takes up the whole height,
    // so the box is filled and innerHeight below stays positive.
    if (2 * lineWidth >= std::min(rect.width, rect.height)) {
        FillRect(rect, color);
        return;
    }
    // Four bands that do not overlap, so a translucent outline has even corners.
    const float innerHeight = rect.height - 2 * lineWidth;
    // In a 10x6 box with a width of 1, the top and bottom bands are 10x1 and take the corners, and
    // the sides are 1x4 between them.
    FillRect({rect.x, rect.y + rect.height - lineWidth, rect.width, lineWidth}, color);
    FillRect({rect.x, rect.y, rect.width, lineWidth}, color);
    FillRect({rect.x, rect.y + lineWidth, lineWidth, innerHeight}, color);
    FillRect({rect.x + rect.width - lineWidth, rect.y + lineWidth, lineWidth, innerHeight}, color);
}

void SdlRenderer::DrawLine(Vector2 from, Vector2 to, Color color, float width) {
    // A width of 0 or less draws a thin line whatever the zoom; a positive one is in world units
    // and becomes a filled quad.
    if (width <= 0) {
        const Vector2 a = frameCamera.WorldToScreen({from.x, from.y, 0});
        const Vector2 b = frameCamera.WorldToScreen({to.x, to.y, 0});
        const SDL_Color sdlColor = ToSdl(color);
        SDL_SetRenderDrawColor(renderer, sdlColor.r, sdlColor.g, sdlColor.b, sdlColor.a);
        SDL_RenderDrawLineF(renderer, a.x, a.y, b.x, b.y);
        return;
    }
    const Vector2 along = to - from;
    const float length = along.Length();
    // Equal ends have no direction, and the division below would be by zero.
    if (length <= 0) {
        return;
    }
    // The line's direction turned by 90 degrees and scaled to half the width. From (0, 0) to (10,
    // 0) with a width of 2 it is (0, 10) * 0.1 = (0, 1), so the corners lie at y = 1 and y = -1.
    const Vector2 side = Vector2{-along.y, along.x} * (width / 2 / length);
    const std::array<Vector2, 4> corners{from + side, to + side, to - side, from - side};
    FillPolygon(corners, color);
}

void SdlRenderer::FillPolygon(std::span<const Vector2> corners, Color color) {
    const SDL_Color sdlColor = ToSdl(color);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(corners.size());
    for (Vector2 corner : corners) {
        vertices.push_back(
            {ToPoint(frameCamera.WorldToScreen({corner.x, corner.y, 0})), sdlColor, {0, 0}});
    }
    std::vector<int> indices;
    // A fan around corner 0: five corners give 0 1 2, 0 2 3 and 0 3 4. This covers the shape
    // exactly when it is convex; a dented outline could be filled beyond its edge.
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void SdlRenderer::DrawTriangleStrip(std::span<const StripVertex> strip, const Texture* texture) {
    // Two points make no triangle, and the unsigned size - 2 below would wrap round for fewer.
    if (strip.size() < 3) {
        return;
    }
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(strip.size());
    for (const StripVertex& vertex : strip) {
        vertices.push_back(
            {ToPoint(frameCamera.WorldToScreen({vertex.position.x, vertex.position.y, 0})),
             ToSdl(vertex.color),
             {vertex.uv.x, vertex.uv.y}});
    }
    std::vector<int> indices;
    indices.reserve((strip.size() - 2) * 3);
    // Each vertex after the second forms a triangle with the two before it: five give 0 1 2, 1 2 3
    // and 2 3 4. Every other one winds the opposite way, which does not matter as SDL draws both
    // sides.
    for (int i = 0; i + 2 < static_cast<int>(strip.size()); ++i) {
        indices.insert(indices.end(), {i, i + 1, i + 2});
    }
    // Passing through Drawable decodes a pending image first; a null texture leaves just the
    // blended vertex colours.
    SDL_RenderGeometry(renderer, Drawable(texture), vertices.data(),
                       static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

}  // namespace platform
