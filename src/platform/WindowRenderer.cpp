/*
 * Opens an SDL window that fits the display, gives it a renderer and supplies the window-specific
 * parts of SdlRenderer: presenting, output size, screenshots and full screen. Create is the way
 * in: it limits the size asked for, acquires SDL, then makes window and renderer, undoing the
 * earlier steps when a later one fails. After that BeforeFrame keeps the window within the size
 * limit, and the destructor takes renderer and window down in that order.
 */
#include "platform/WindowRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace platform {
namespace {

// Room left for the title bar and borders when the window is shrunk to fit the display.
constexpr int decorationAllowance = 48;

// The window size asked for, scaled down (aspect kept) when the display is smaller.
SDL_Point FitToDisplay(int width, int height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return {width, height};
    }
    // The 1.0 keeps a small window from being enlarged. A request of 1080x1920 on a usable area of
    // 1920x1008 gives (1008 - 48) / 1920 = 0.5, so 540x960.
    const float fit =
        std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(width),
                  static_cast<float>(usable.h - decorationAllowance) / static_cast<float>(height)});
    // A display no taller than the allowance gives a factor of zero or less, so the size asked for
    // is kept.
    if (fit <= 0) {
        return {width, height};
    }
    return {std::max(1, static_cast<int>(std::floor(width * fit))),
            std::max(1, static_cast<int>(std::floor(height * fit)))};
}

}  // namespace

WindowSize WithinWindowLimits(WindowSize size) {
    const int longest = std::max(size.width, size.height);
    if (longest <= kMaxWindowSide) {
        return size;
    }
    // 16384x4096 is halved to 8192x2048. The lower clamp matters for extreme shapes: 20000x1 would
    // otherwise get a height of 0.
    const double scale = static_cast<double>(kMaxWindowSide) / longest;
    return {std::clamp(static_cast<int>(size.width * scale), 1, kMaxWindowSide),
            std::clamp(static_cast<int>(size.height * scale), 1, kMaxWindowSide)};
}

std::unique_ptr<WindowRenderer> WindowRenderer::Create(const RendererOptions& options) {
    if (options.width <= 0 || options.height <= 0) {
        Log::Error("no window of {}x{} pixels can be opened", options.width, options.height);
        return nullptr;
    }
    // From here on each failing path has to call ReleaseSdl to balance this.
    if (!AcquireSdl(SDL_INIT_VIDEO)) {
        return nullptr;
    }
    const WindowSize asked = WithinWindowLimits({options.width, options.height});
    const SDL_Point size = FitToDisplay(asked.width, asked.height);
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         size.x, size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        Log::Error("cannot open a window: {}", SDL_GetError());
        ReleaseSdl(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMaximumSize(window, kMaxWindowSide, kMaxWindowSide);
    // The software renderer is tried only after this fails, so a machine without usable
    // acceleration still gets a window.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        Log::Warning("no accelerated renderer ({}); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::Error("cannot make a renderer for the window: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        ReleaseSdl(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<WindowRenderer>(window, renderer);
}

WindowRenderer::WindowRenderer(SDL_Window* sdlWindow, SDL_Renderer* sdlRenderer)
    : SdlRenderer(sdlRenderer, SDL_INIT_VIDEO), window(sdlWindow) {}

WindowRenderer::~WindowRenderer() {
    // The renderer belongs to the window and has to go first. The base destructor runs only after
    // this body, when the window no longer exists, so it cannot be left to that.
    DestroyRenderer();
    SDL_DestroyWindow(window);
}

void WindowRenderer::Present() {
    SDL_RenderPresent(sdlRenderer());
}

void WindowRenderer::BeforeFrame() {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // A size within the limits comes back unchanged, so an ordinary frame neither logs nor
    // resizes.
    const WindowSize within = WithinWindowLimits({w, h});
    if (within != WindowSize{w, h}) {
        Log::Warning("the window of {}x{} is larger than the game draws; it is made {}x{}", w, h,
                     within.width, within.height);
        SDL_SetWindowSize(window, within.width, within.height);
    }
}

bool WindowRenderer::SaveScreenshot(const std::string& path) {
    const int w = width();
    const int h = height();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("cannot make a surface for the screenshot: {}", SDL_GetError());
        return false;
    }
    // What the window shows after the last present: the drivers keep the last frame there.
    bool saved = SDL_RenderReadPixels(sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                      surface->pixels, surface->pitch) == 0;
    // The file is written only if the pixels were read; a failure of either step ends in the same
    // error message, and the surface is freed on both outcomes.
    if (saved) {
        saved = IMG_SavePNG(surface, path.c_str()) == 0;
    }
    if (!saved) {
        Log::Error("cannot write the screenshot {}: {}", path, SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return saved;
}

int WindowRenderer::width() const {
    int w = 0;
    SDL_GetRendererOutputSize(sdlRenderer(), &w, nullptr);
    return w;
}

int WindowRenderer::height() const {
    int h = 0;
    SDL_GetRendererOutputSize(sdlRenderer(), nullptr, &h);
    return h;
}

bool WindowRenderer::SetFullscreen(bool fullscreen) {
    // Stored only on the way in from a window: a second call with true would otherwise overwrite
    // the windowed size with the full-screen one.
    if (fullscreen && !isFullscreen()) {
        SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
    }
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("cannot switch full screen {}: {}", fullscreen ? "on" : "off", SDL_GetError());
        return false;
    }
    // Without a window manager to restore it, the window would keep the display's size as its
    // own while the screen shows it at its old one; it gets back the size it had.
    if (!fullscreen && windowedWidth > 0 && windowedHeight > 0) {
        // Both sizes are 0 until a switch to full screen has stored them, and then the window is
        // left as it is.
        SDL_SetWindowSize(window, windowedWidth, windowedHeight);
    }
    return true;
}

bool WindowRenderer::isFullscreen() const {
    // SDL's desktop full-screen flag includes the bit of plain full screen, so the test against 0
    // holds for either mode.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

}  // namespace platform
