#include "platform/HeadlessRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/Log.h"

namespace platform {

std::unique_ptr<HeadlessRenderer> HeadlessRenderer::Create(const RendererOptions& options) {
    if (options.width <= 0 || options.height <= 0) {
        Log::Error("no frame of {}x{} pixels can be drawn", options.width, options.height);
        return nullptr;
    }
    // No subsystem: a software renderer on a surface needs no video driver.
    if (!AcquireSdl(0)) {
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("cannot make a {}x{} frame surface: {}", options.width, options.height,
                   SDL_GetError());
        ReleaseSdl(0);
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error("cannot make a software renderer: {}", SDL_GetError());
        SDL_FreeSurface(surface);
        ReleaseSdl(0);
        return nullptr;
    }
    return std::make_unique<HeadlessRenderer>(surface, renderer);
}

HeadlessRenderer::HeadlessRenderer(SDL_Surface* frameSurface, SDL_Renderer* sdlRenderer)
    : SdlRenderer(sdlRenderer, 0), surface(frameSurface) {
    DecodeWhenDrawn(true);
}

HeadlessRenderer::~HeadlessRenderer() {
    DestroyRenderer();
    SDL_FreeSurface(surface);
}

// The software renderer batches its drawing: flushed, the surface holds the whole frame.
void HeadlessRenderer::Present() {
    SDL_RenderFlush(sdlRenderer());
}

bool HeadlessRenderer::SaveScreenshot(const std::string& path) {
    SDL_RenderFlush(sdlRenderer());
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        Log::Error("cannot write the screenshot {}: {}", path, IMG_GetError());
        return false;
    }
    return true;
}

Pixel HeadlessRenderer::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
        return {};
    }
    SDL_RenderFlush(sdlRenderer());
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    const Uint8* rgba = row + x * 4;
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

int HeadlessRenderer::width() const {
    return surface->w;
}

int HeadlessRenderer::height() const {
    return surface->h;
}

}  // namespace platform
