#include "platform/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/Log.h"

namespace platform {
namespace {

constexpr const char* kLatinRegular = "DejaVuSans.ttf";
constexpr const char* kLatinBold = "DejaVuSans-Bold.ttf";
constexpr const char* kCjkRegular = "NotoSansCJK-Regular.ttc";
constexpr const char* kCjkBold = "NotoSansCJK-Bold.ttc";

// The next code point of a UTF-8 text; a broken sequence counts as one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& index) {
    const auto lead = static_cast<unsigned char>(text[index++]);
    int extra = 0;
    char32_t codePoint = lead;
    if (lead >= 0xF0) {
        extra = 3;
        codePoint = lead & 0x07;
    } else if (lead >= 0xE0) {
        extra = 2;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xC0) {
        extra = 1;
        codePoint = lead & 0x1F;
    }
    for (int i = 0; i < extra && index < text.size(); ++i) {
        const auto next = static_cast<unsigned char>(text[index]);
        if ((next & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
        ++index;
    }
    return codePoint;
}

bool IsCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Copies a rendered text's pixels out as RGBA rows and frees the surface.
TextBitmap ToBitmap(SDL_Surface* rendered, const std::string& text) {
    TextBitmap bitmap;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!converted) {
        Log::Warning("cannot convert the text \"{}\": {}", text, SDL_GetError());
        return bitmap;
    }
    bitmap.width = converted->w;
    bitmap.height = converted->h;
    bitmap.rgba.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height * 4);
    SDL_LockSurface(converted);
    const auto* source = static_cast<const std::uint8_t*>(converted->pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(bitmap.width) * 4;
    for (int row = 0; row < bitmap.height; ++row) {
        std::memcpy(bitmap.rgba.data() + row * rowBytes, source + row * converted->pitch, rowBytes);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return bitmap;
}

}  // namespace

void Font::CloseFont::operator()(_TTF_Font* font) const {
    TTF_CloseFont(font);
}

Font& Font::Get() {
    static Font fonts;
    return fonts;
}

Font::Font() : searchFolders{"/usr/share/fonts", "/usr/local/share/fonts"} {
    if (TTF_Init() != 0) {
        Log::Error("the font library could not start: {}", TTF_GetError());
        return;
    }
    ready = true;
}

Font::~Font() {
    openFonts.clear();
    if (ready) {
        TTF_Quit();
    }
}

void Font::SetSearchFolders(std::vector<std::string> folders) {
    searchFolders = std::move(folders);
    ++generation;
    foundFiles.clear();
    openFonts.clear();
    measuredWidths.clear();
}

bool Font::ContainsCjk(std::string_view utf8) {
    std::size_t index = 0;
    while (index < utf8.size()) {
        if (IsCjk(NextCodePoint(utf8, index))) {
            return true;
        }
    }
    return false;
}

std::string Font::FindFile(const std::string& fileName) {
    if (auto found = foundFiles.find(fileName); found != foundFiles.end()) {
        return found->second;
    }
    std::string path;
    for (const std::string& folder : searchFolders) {
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator entry(
                 folder, std::filesystem::directory_options::skip_permission_denied, error);
             !error && entry != std::filesystem::recursive_directory_iterator();
             entry.increment(error)) {
            if (entry->path().filename() == fileName) {
                path = entry->path().string();
                break;
            }
        }
        if (!path.empty()) {
            break;
        }
    }
    if (path.empty()) {
        Log::Warning("the font {} is not installed", fileName);
    }
    foundFiles[fileName] = path;
    return path;
}

std::string Font::PathFor(std::string_view utf8, bool bold) {
    const bool cjk = ContainsCjk(utf8);
    const char* wanted =
        cjk ? (bold ? kCjkBold : kCjkRegular) : (bold ? kLatinBold : kLatinRegular);
    std::string path = FindFile(wanted);
    if (path.empty() && bold) {
        path = FindFile(cjk ? kCjkRegular : kLatinRegular);
    }
    return path;
}

_TTF_Font* Font::Open(const std::string& path, int pixelSize) {
    const auto key = std::make_pair(path, pixelSize);
    if (auto found = openFonts.find(key); found != openFonts.end()) {
        return found->second.get();
    }
    FontHandle font(TTF_OpenFont(path.c_str(), pixelSize));
    if (!font) {
        Log::Error("cannot open the font {}: {}", path, TTF_GetError());
    }
    _TTF_Font* opened = font.get();
    // A failed open is remembered too, so that it is logged once.
    openFonts.emplace(key, std::move(font));
    return opened;
}

TextBitmap Font::Render(std::string_view utf8, int pixelSize, bool bold, int wrapWidth,
                        bool centred) {
    TextBitmap bitmap;
    if (!ready || utf8.empty()) {
        return bitmap;
    }
    const std::string path = PathFor(utf8, bold);
    if (path.empty()) {
        return bitmap;
    }
    _TTF_Font* font = Open(path, std::clamp(pixelSize, 1, 512));
    if (!font) {
        return bitmap;
    }
    const std::string text(utf8);
    const SDL_Color white{255, 255, 255, 255};
    // The font is shared by every text of its file and size: the alignment is set each time.
    TTF_SetFontWrappedAlign(font, centred ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), white, static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!rendered) {
        Log::Warning("cannot draw the text \"{}\": {}", text, TTF_GetError());
        return bitmap;
    }
    return ToBitmap(rendered, text);
}

_TTF_Font* Font::OpenFace(const Face& face, int pixelSize) {
    if (!ready) {
        return nullptr;
    }
    const std::string path = FindFile(face.file);
    if (path.empty()) {
        return nullptr;
    }
    _TTF_Font* font = Open(path, std::clamp(pixelSize, 1, 512));
    if (!font) {
        return nullptr;
    }
    const int style = (face.bold ? TTF_STYLE_BOLD : 0) | (face.italic ? TTF_STYLE_ITALIC : 0);
    if (TTF_GetFontStyle(font) != style) {
        TTF_SetFontStyle(font, style);
    }
    return font;
}

bool Font::Metrics(const Face& face, int pixelSize, FaceMetrics& metrics) {
    _TTF_Font* font = OpenFace(face, pixelSize);
    if (!font) {
        return false;
    }
    metrics.ascent = TTF_FontAscent(font);
    metrics.descent = -TTF_FontDescent(font);
    metrics.lineSkip = TTF_FontLineSkip(font);
    return true;
}

int Font::MeasureWidth(const Face& face, int pixelSize, std::string_view utf8) {
    auto key = std::make_tuple(face, pixelSize, std::string(utf8));
    if (auto found = measuredWidths.find(key); found != measuredWidths.end()) {
        return found->second;
    }
    int width = 0;
    if (_TTF_Font* font = OpenFace(face, pixelSize); font && !utf8.empty()) {
        int height = 0;
        if (TTF_SizeUTF8(font, std::get<2>(key).c_str(), &width, &height) != 0) {
            width = 0;
        }
    }
    measuredWidths.emplace(std::move(key), width);
    return width;
}

TextBitmap Font::RenderRun(const Face& face, int pixelSize, std::string_view utf8) {
    TextBitmap bitmap;
    _TTF_Font* font = OpenFace(face, pixelSize);
    if (!font || utf8.empty()) {
        return bitmap;
    }
    const std::string text(utf8);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        return bitmap;
    }
    return ToBitmap(rendered, text);
}

}  // namespace platform
