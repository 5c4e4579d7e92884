#include "platform/Renderer.h"

#include "platform/HeadlessRenderer.h"
#include "platform/WindowRenderer.h"

namespace platform {

std::uint64_t Renderer::NextRendererId() {
    static std::uint64_t lastId = 0;
    return ++lastId;
}

std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options) {
    if (options.headless) {
        return HeadlessRenderer::Create(options);
    }
    return WindowRenderer::Create(options);
}

}  // namespace platform
