#pragma once

#include <memory>

#include "platform/SdlRenderer.h"

struct SDL_Window;

namespace platform {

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

    // The window's size before it went full screen, given back when it leaves full screen.
    int windowedWidth = 0;
    int windowedHeight = 0;
    SDL_Window* window = nullptr;
};

}  // namespace platform
