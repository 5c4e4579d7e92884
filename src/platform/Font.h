#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

struct _TTF_Font;

namespace platform {

// Rasterised text: white pixels whose alpha is the glyph coverage, rows from the top, so a
// tint gives the text its colour.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The game's fonts: DejaVu Sans for Latin and Cyrillic, Noto Sans CJK for any text that holds
// Chinese or Japanese characters (it covers Latin and Cyrillic as well, so a mixed line stays
// in one face). Font files are looked for by name under the search folders.
class Font {
public:
    static Font& Get();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The folders searched, in order, including their subfolders; the default is the system's
    // font folder. Changing them forgets the files found so far.
    void SetSearchFolders(std::vector<std::string> folders);
    // Changes with the search folders: measurements may be kept until then.
    std::uint64_t foldersGeneration() const { return generation; }

    static bool ContainsCjk(std::string_view utf8);
    // The font file for this text; empty (logged once per file) when none is installed.
    std::string PathFor(std::string_view utf8, bool bold);

    // The text at a pixel size, broken at newlines and, when wrapWidth is above 0, at that many
    // pixels; the lines start at the left or, when centred, are centred on each other. Empty for
    // an empty text or when no font could be opened.
    TextBitmap Render(std::string_view utf8, int pixelSize, bool bold, int wrapWidth = 0,
                      bool centred = false);

    // A face of the rich-text layer: a font file (by name, under the search folders) and the
    // styles drawn by slanting or thickening its glyphs.
    struct Face {
        std::string file;
        bool bold = false;
        bool italic = false;
        auto operator<=>(const Face&) const = default;
    };
    // Vertical metrics of a face at a pixel size, in pixels (descent positive, below the line).
    struct FaceMetrics {
        int ascent = 0;
        int descent = 0;
        int lineSkip = 0;
    };
    // The path of a font file found under the search folders; empty when it is not installed.
    std::string PathOf(const std::string& fileName) { return FindFile(fileName); }
    // False when the face cannot be opened.
    bool Metrics(const Face& face, int pixelSize, FaceMetrics& metrics);
    // The advance of one line of text in pixels; measured once per face, size and text.
    int MeasureWidth(const Face& face, int pixelSize, std::string_view utf8);
    // One line of text in white, its height the face's line height.
    TextBitmap RenderRun(const Face& face, int pixelSize, std::string_view utf8);

private:
    struct CloseFont {
        void operator()(_TTF_Font* font) const;
    };
    using FontHandle = std::unique_ptr<_TTF_Font, CloseFont>;

    Font();
    std::string FindFile(const std::string& fileName);
    _TTF_Font* Open(const std::string& path, int pixelSize);
    // The face opened at the size with its styles set; nullptr when it cannot be opened.
    _TTF_Font* OpenFace(const Face& face, int pixelSize);

    bool ready = false;
    std::uint64_t generation = 0;
    std::vector<std::string> searchFolders;
    // File name to path; an empty path once a search found nothing.
    std::map<std::string, std::string> foundFiles;
    std::map<std::pair<std::string, int>, FontHandle> openFonts;
    std::map<std::tuple<Face, int, std::string>, int, std::less<>> measuredWidths;
};

}  // namespace platform
