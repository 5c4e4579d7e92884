/*
 * Owns one SDL texture and destroys it on replacement or destruction, so a handle passed in must
 * not be destroyed elsewhere.
 */
#include "platform/Texture.h"

#include <SDL.h>

#include <utility>

namespace platform {

Texture::Texture(std::string key, SDL_Texture* texture, int width, int height, bool isPlaceholder)
    : textureKey(std::move(key)),
      sdlTexture(texture),
      pixelWidth(width),
      pixelHeight(height),
      placeholder(isPlaceholder) {}

Texture::~Texture() {
    if (sdlTexture) {
        SDL_DestroyTexture(sdlTexture);
    }
}

void Texture::Replace(SDL_Texture* newTexture, int newWidth, int newHeight, bool newPlaceholder) {
    // Passing the handle already held updates only the size and flags; destroying it first would
    // leave a dead pointer.
    if (sdlTexture && sdlTexture != newTexture) {
        SDL_DestroyTexture(sdlTexture);
    }
    sdlTexture = newTexture;
    pixelWidth = newWidth;
    pixelHeight = newHeight;
    placeholder = newPlaceholder;
    pending = false;
}

void Texture::MarkPending(int newWidth, int newHeight) {
    Replace(nullptr, newWidth, newHeight, false);
    // Set after Replace, which clears the flag.
    pending = true;
}

}  // namespace platform
