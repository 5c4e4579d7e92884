#pragma once

#include <memory>

#include "platform/SdlRenderer.h"

struct SDL_Window;

namespace platform {

// The longest side of a window the game asks for or accepts: past it, a frame's pixels would
// not fit in memory (a software frame of 32767x32767 is 4 GB), and no display is that large.
inline constexpr int kMaxWindowSide = 8192;

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// The size scaled down, aspect kept, so that neither side passes kMaxWindowSide.
WindowSize WithinWindowLimits(WindowSize size);

// Draws into a resizable window, on the GPU when there is one.
class WindowRenderer final : public SdlRenderer {
public:
    // nullptr, with the reason logged, when no window can be opened.
    static std::unique_ptr<WindowRenderer> Create(const RendererOptions& options);
    // Takes the window and its renderer (Create makes them).
    WindowRenderer(SDL_Window* sdlWindow, SDL_Renderer* sdlRenderer);
    ~WindowRenderer() override;

    bool SaveScreenshot(const std::string& path) override;
    int width() const override;
    int height() const override;
    bool SetFullscreen(bool fullscreen) override;
    bool isFullscreen() const override;

private:
    void Present() override;
    // A window the system made larger than the game accepts is brought back within it before
    // a frame is drawn into it.
    void BeforeFrame() override;

    // The window's size before it went full screen, given back when it leaves full screen.
    int windowedWidth = 0;
    int windowedHeight = 0;
    SDL_Window* window = nullptr;
};

}  // namespace platform
