#pragma once

#include <string>

struct SDL_Texture;

namespace platform {

// An image on the renderer. The renderer that made it owns it; it lives as long as that
// renderer.
class Texture {
public:
    Texture(std::string key, SDL_Texture* texture, int width, int height, bool isPlaceholder);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The file path or the key it was made under.
    const std::string& key() const { return textureKey; }
    int width() const { return pixelWidth; }
    int height() const { return pixelHeight; }
    // True when the file could not be loaded and this is the magenta stand-in.
    bool isPlaceholder() const { return placeholder; }
    // True while the file's size is known but its pixels are decoded only when first drawn
    // (renderers whose frames are mostly never drawn).
    bool isPending() const { return pending; }
    // Whether drawing it shows something: pixels, or pixels still to be decoded.
    bool isDrawable() const { return sdlTexture != nullptr || pending; }

    // Engine side: the SDL texture, and swapping it for another (the pointer to this Texture
    // stays valid for whoever holds it).
    SDL_Texture* handle() const { return sdlTexture; }
    void Replace(SDL_Texture* newTexture, int newWidth, int newHeight, bool newPlaceholder);
    // No pixels yet: the renderer decodes the file at the first draw.
    void MarkPending(int newWidth, int newHeight);

private:
    std::string textureKey;
    SDL_Texture* sdlTexture = nullptr;
    int pixelWidth = 0;
    int pixelHeight = 0;
    bool placeholder = false;
    bool pending = false;
};

}  // namespace platform
