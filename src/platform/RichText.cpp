#include "platform/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/Renderer.h"
#include "platform/Texture.h"

namespace platform {
namespace {

// The layout is measured with the base face at this many pixels an em, whatever the screen.
constexpr float kLayoutPixelsPerEm = 64;
constexpr int kLargestPixelSize = 256;
constexpr const char* kSansFile = "DejaVuSans.ttf";
constexpr const char* kCjkFile = "NotoSansCJK-Regular.ttc";

std::map<std::string, Font::Face, std::less<>>& Faces() {
    static std::map<std::string, Font::Face, std::less<>> faces;
    return faces;
}

RichText::SpriteResolver& Resolver() {
    static RichText::SpriteResolver resolver;
    return resolver;
}

std::uint64_t NextGeneration() {
    static std::uint64_t generation = 0;
    return ++generation;
}

bool IsCjkCodePoint(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// The length in bytes of the UTF-8 sequence that starts with this byte.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1) {
        return lead;
    }
    char32_t code = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    return code;
}

std::optional<Color> ParseHexColor(std::string_view value) {
    if (value.starts_with("#")) {
        value.remove_prefix(1);
    }
    if (value.size() != 6 && value.size() != 8 && value.size() != 2) {
        return std::nullopt;
    }
    auto pair = [&](std::size_t at) -> std::optional<float> {
        char* end = nullptr;
        const std::string digits(value.substr(at, 2));
        const long byte = std::strtol(digits.c_str(), &end, 16);
        if (end != digits.c_str() + 2) {
            return std::nullopt;
        }
        return static_cast<float>(byte) / 255.0f;
    };
    if (value.size() == 2) {
        auto a = pair(0);
        return a ? std::optional<Color>(Color{1, 1, 1, *a}) : std::nullopt;
    }
    auto r = pair(0);
    auto g = pair(2);
    auto b = pair(4);
    auto a = value.size() == 8 ? pair(6) : std::optional<float>(1.0f);
    if (!r || !g || !b || !a) {
        return std::nullopt;
    }
    return Color{*r, *g, *b, *a};
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The number a tag's value spells whole ("12", "-0.5", "+3", "-10em"), finite; nothing when the
// value is anything else, so that a malformed tag stays as text instead of sizing the text to
// nothing.
std::optional<float> TagNumber(std::string_view value) {
    // A unit after the number ("-10em", "12px") reads as the number, as the texts write it.
    for (std::string_view unit : {"em", "px"}) {
        if (value.ends_with(unit)) {
            value.remove_suffix(unit.size());
            break;
        }
    }
    if (value.empty() || value.front() == ' ') {
        return std::nullopt;
    }
    const std::string text(value);
    char* end = nullptr;
    const float number = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

// The value of "name=value" in a tag's attributes ("index=3 color=#fff"), or nothing.
std::optional<std::string_view> Attribute(std::string_view attributes, std::string_view name) {
    std::size_t at = 0;
    while ((at = attributes.find(name, at)) != std::string_view::npos) {
        const bool startsWord = at == 0 || attributes[at - 1] == ' ';
        const std::size_t equals = at + name.size();
        if (startsWord && equals < attributes.size() && attributes[equals] == '=') {
            const std::size_t begin = equals + 1;
            std::size_t end = begin;
            if (begin < attributes.size() && attributes[begin] == '"') {
                end = attributes.find('"', begin + 1);
                end = end == std::string_view::npos ? attributes.size() : end + 1;
            } else {
                end = attributes.find(' ', begin);
                end = end == std::string_view::npos ? attributes.size() : end;
            }
            return Unquote(attributes.substr(begin, end - begin));
        }
        at = equals;
    }
    return std::nullopt;
}

struct Style {
    std::string faceName;
    bool bold = false;
    bool italic = false;
    // World units.
    float size = 10;
    Color color = Color::White();
    float alpha = 1;
    float voffset = 0;
    bool strike = false;
    int link = -1;
};

}  // namespace

struct RichText::Layout {
    struct Piece {
        // Empty for an icon.
        std::string utf8;
        Font::Face face;
        float size = 0;
        Color color = Color::White();
        bool strike = false;
        bool space = false;
        bool icon = false;
        std::string sheet;
        int spriteIndex = 0;
        int link = -1;
        // World units: the pen position on the baseline (y down from the top), the advance,
        // and the face's ascent and descent at its size.
        float x = 0;
        float baseline = 0;
        float width = 0;
        float ascent = 0;
        float descent = 0;
        float lineSkip = 0;
        float voffset = 0;
        int line = 0;
    };

    std::uint64_t generation = NextGeneration();
    std::string text;
    float fontSize = 0;
    std::string fontName;
    float wrapWidth = 0;
    float lineSpacing = 0;
    Alignment alignment = Alignment::Center;

    std::vector<Piece> pieces;
    std::vector<RichTextLink> links;
    int lines = 0;
    float width = 0;
    float height = 0;
    // Layout coordinates, y down from the top left.
    Rect visible{};
    bool hasVisible = false;

    bool Matches(const RichText& owner) const {
        return text == owner.text && fontSize == owner.fontSize && fontName == owner.fontName &&
               wrapWidth == owner.wrapWidth && lineSpacing == owner.lineSpacing &&
               alignment == owner.alignment;
    }
};

namespace {

using Layout = RichText::Layout;

Font::Face FaceNamed(std::string_view name, bool bold, bool italic, bool cjk) {
    Font::Face face{kSansFile, false, false};
    if (cjk) {
        face.file = kCjkFile;
    } else if (auto found = Faces().find(name); found != Faces().end()) {
        face = found->second;
    }
    face.bold = face.bold || bold;
    face.italic = face.italic || italic;
    return face;
}

// A text shown at twice its laid-out size or more is drawn at that density so that it stays
// sharp; smaller scales keep the texture, so a scale tween draws nothing anew.
float DensityForScale(Vector3 scale) {
    const float larger = std::max(std::abs(scale.x), std::abs(scale.y));
    if (!(larger >= 1.5f) || !std::isfinite(larger)) {
        return 1;
    }
    return std::exp2(std::round(std::log2(std::min(larger, 16.0f))));
}

int PixelSize(float worldSize, float pixelsPerUnit) {
    return std::clamp(static_cast<int>(std::lround(worldSize * pixelsPerUnit)), 1,
                      kLargestPixelSize);
}

// Splits the markup into pieces (words, spaces, icons) with their styles and line breaks.
class Parser {
public:
    Parser(Layout& target, float baseSize, std::string baseFace) : layout(target) {
        Style base;
        base.size = baseSize;
        base.faceName = std::move(baseFace);
        styles.push_back(base);
    }

    void Parse(std::string_view text) {
        std::size_t at = 0;
        while (at < text.size()) {
            const char c = text[at];
            if (c == '<') {
                const std::size_t close = text.find('>', at);
                if (close != std::string_view::npos &&
                    ApplyTag(text.substr(at + 1, close - at - 1))) {
                    at = close + 1;
                    continue;
                }
            }
            if (c == '\n') {
                Break();
                ++at;
                continue;
            }
            const std::size_t length =
                std::min(SequenceLength(static_cast<unsigned char>(c)), text.size() - at);
            const char32_t code = DecodeAt(text, at, length);
            const std::string_view character = text.substr(at, length);
            if (code == ' ' || code == '\t') {
                AddCharacter(" ", Kind::Space);
            } else if (IsCjkCodePoint(code)) {
                AddCharacter(character, Kind::Single);
            } else {
                AddCharacter(character, Kind::Word);
            }
            at += length;
        }
    }

    // Where the parser asked for line breaks: the index of the piece that starts a new line.
    std::vector<std::size_t> breaks;

private:
    enum class Kind { Word, Space, Single };

    const Style& style() const { return styles.back(); }

    void Break() {
        breaks.push_back(layout.pieces.size());
        wordOpen = false;
    }

    Layout::Piece MakePiece(bool cjk) const {
        Layout::Piece piece;
        piece.face = FaceNamed(style().faceName, style().bold, style().italic, cjk);
        piece.size = style().size;
        piece.color = style().color;
        piece.color.a *= style().alpha;
        piece.strike = style().strike;
        piece.voffset = style().voffset;
        piece.link = style().link;
        return piece;
    }

    void AddCharacter(std::string_view character, Kind kind) {
        if (kind == Kind::Word && wordOpen && !layout.pieces.empty()) {
            layout.pieces.back().utf8 += character;
            return;
        }
        Layout::Piece piece = MakePiece(kind == Kind::Single);
        piece.utf8 = std::string(character);
        piece.space = kind == Kind::Space;
        layout.pieces.push_back(std::move(piece));
        wordOpen = kind == Kind::Word;
    }

    bool ApplyTag(std::string_view tag) {
        if (tag.empty()) {
            return false;
        }
        const bool closing = tag.front() == '/';
        if (closing) {
            tag.remove_prefix(1);
        }
        const std::size_t nameEnd = tag.find_first_of("= ");
        const std::string_view name = tag.substr(0, nameEnd);
        const std::string_view rest =
            nameEnd == std::string_view::npos ? std::string_view{} : tag.substr(nameEnd);
        if (closing) {
            return Close(name);
        }
        std::string_view value;
        if (rest.starts_with("=")) {
            const std::string_view after = rest.substr(1);
            std::size_t end = after.find(' ');
            if (after.starts_with("\"")) {
                end = after.find('"', 1);
                end = end == std::string_view::npos ? after.size() : end + 1;
            }
            value = Unquote(after.substr(0, end));
        }
        Style next = style();
        if (name == "br") {
            Break();
            return true;
        }
        if (name == "sprite") {
            return AddIcon(value, rest);
        }
        if (name == "link") {
            next.link = static_cast<int>(layout.links.size());
            layout.links.push_back({std::string(value), {}});
        } else if (name == "font") {
            next.faceName = std::string(value);
        } else if (name == "size") {
            const bool relative = value.ends_with("%");
            const auto number = TagNumber(relative ? value.substr(0, value.size() - 1) : value);
            const float size = !number ? 0 : relative ? style().size * *number / 100 : *number;
            if (!(size > 0) || !std::isfinite(size)) {
                return false;
            }
            next.size = size;
        } else if (name == "voffset") {
            const auto number = TagNumber(value);
            if (!number) {
                return false;
            }
            next.voffset = *number / 100 * style().size;
        } else if (name == "color") {
            auto parsed = ParseHexColor(value);
            if (!parsed) {
                return false;
            }
            next.color = *parsed;
        } else if (name == "alpha") {
            auto parsed = ParseHexColor(value);
            if (!parsed || value.size() != 3) {
                return false;
            }
            next.alpha = parsed->a;
        } else if (name == "s") {
            next.strike = true;
        } else if (name == "b") {
            next.bold = true;
        } else if (name == "i") {
            next.italic = true;
        } else {
            return false;
        }
        wordOpen = false;
        styles.push_back(next);
        openTags.push_back(std::string(name));
        return true;
    }

    bool Close(std::string_view name) {
        // Closes the innermost open tag of that name and those opened inside it.
        for (std::size_t i = openTags.size(); i-- > 0;) {
            if (openTags[i] == name) {
                openTags.resize(i);
                styles.resize(i + 1);
                wordOpen = false;
                return true;
            }
        }
        return name == "link" || name == "font" || name == "size" || name == "voffset" ||
               name == "color" || name == "alpha" || name == "s" || name == "b" || name == "i";
    }

    // False, and no icon, when the tag's index or colour cannot be read: it stays as text.
    bool AddIcon(std::string_view sheet, std::string_view attributes) {
        Layout::Piece piece = MakePiece(false);
        piece.icon = true;
        piece.sheet = std::string(sheet);
        if (auto index = Attribute(attributes, "index")) {
            int number = 0;
            const char* end = index->data() + index->size();
            const auto [at, error] = std::from_chars(index->data(), end, number);
            if (index->empty() || error != std::errc{} || at != end || number < 0) {
                return false;
            }
            piece.spriteIndex = number;
        }
        piece.color = Color::White();
        if (auto hex = Attribute(attributes, "color")) {
            auto parsed = ParseHexColor(*hex);
            if (!parsed) {
                return false;
            }
            piece.color = *parsed;
        }
        piece.color.a *= style().alpha;
        layout.pieces.push_back(std::move(piece));
        wordOpen = false;
        return true;
    }

    Layout& layout;
    std::vector<Style> styles;
    std::vector<std::string> openTags;
    bool wordOpen = false;
};

void Measure(Layout& layout) {
    Font& fonts = Font::Get();
    const float pixelsPerUnit = kLayoutPixelsPerEm / std::max(layout.fontSize, 0.001f);
    for (Layout::Piece& piece : layout.pieces) {
        const int pixels = PixelSize(piece.size, pixelsPerUnit);
        const float unitsPerPixel = piece.size / static_cast<float>(pixels);
        Font::FaceMetrics metrics;
        if (!fonts.Metrics(piece.face, pixels, metrics)) {
            metrics = {static_cast<int>(pixels * 0.8f), static_cast<int>(pixels * 0.2f), pixels};
        }
        piece.ascent = metrics.ascent * unitsPerPixel;
        piece.descent = metrics.descent * unitsPerPixel;
        piece.lineSkip = metrics.lineSkip * unitsPerPixel;
        if (piece.icon) {
            // An icon is as tall as the capitals and a little wider than it is tall.
            piece.width = piece.ascent * 1.1f;
        } else {
            piece.width = fonts.MeasureWidth(piece.face, pixels, piece.utf8) * unitsPerPixel;
        }
    }
}

void Arrange(Layout& layout, const std::vector<std::size_t>& forcedBreaks) {
    const float baseLine = layout.fontSize * 1.17f;
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    std::vector<Line> lines;
    Line current;
    float x = 0;
    bool hasContent = false;
    bool wrapped = false;
    std::size_t nextForced = 0;
    for (std::size_t i = 0; i < layout.pieces.size(); ++i) {
        while (nextForced < forcedBreaks.size() && forcedBreaks[nextForced] == i) {
            current.end = i;
            lines.push_back(current);
            current = {i, i};
            x = 0;
            hasContent = false;
            wrapped = false;
            ++nextForced;
        }
        Layout::Piece& piece = layout.pieces[i];
        if (!piece.space && hasContent && layout.wrapWidth > 0 &&
            x + piece.width > layout.wrapWidth + 0.001f) {
            current.end = i;
            lines.push_back(current);
            current = {i, i};
            x = 0;
            hasContent = false;
            wrapped = true;
        }
        if (piece.space && !hasContent && wrapped) {
            // Spaces at the start of a wrapped line take no room.
            piece.width = 0;
        }
        piece.x = x;
        x += piece.width;
        hasContent = hasContent || !piece.space;
    }
    while (nextForced < forcedBreaks.size()) {
        current.end = forcedBreaks[nextForced++];
        lines.push_back(current);
        current = {current.end, current.end};
    }
    current.end = layout.pieces.size();
    lines.push_back(current);

    float top = 0;
    float width = 0;
    const float extra = layout.lineSpacing / 100 * layout.fontSize;
    std::vector<float> lineWidths;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        float ascent = 0;
        float descent = 0;
        float skip = 0;
        float lineWidth = 0;
        for (std::size_t i = lines[n].begin; i < lines[n].end; ++i) {
            const Layout::Piece& piece = layout.pieces[i];
            ascent = std::max(ascent, piece.ascent);
            descent = std::max(descent, piece.descent);
            skip = std::max(skip, piece.lineSkip);
            if (!piece.space) {
                lineWidth = piece.x + piece.width;
            }
        }
        if (skip <= 0) {
            skip = baseLine;
            ascent = baseLine * 0.76f;
            descent = baseLine * 0.24f;
        }
        const float baseline = top + std::max(ascent, skip - descent);
        for (std::size_t i = lines[n].begin; i < lines[n].end; ++i) {
            layout.pieces[i].baseline = baseline;
            layout.pieces[i].line = static_cast<int>(n);
        }
        lineWidths.push_back(lineWidth);
        width = std::max(width, lineWidth);
        top = baseline + descent + (n + 1 < lines.size() ? extra : 0);
    }
    layout.lines = static_cast<int>(lines.size());
    layout.width = layout.wrapWidth > 0 ? std::max(width, 0.0f) : width;
    layout.height = top;

    // Alignment within the widest line (or the wrap width), then the boxes.
    const float box = layout.wrapWidth > 0 ? std::max(layout.wrapWidth, width) : width;
    layout.width = box;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        float shift = 0;
        if (layout.alignment == RichText::Alignment::Center) {
            shift = (box - lineWidths[n]) / 2;
        } else if (layout.alignment == RichText::Alignment::Right) {
            shift = box - lineWidths[n];
        }
        for (std::size_t i = lines[n].begin; i < lines[n].end; ++i) {
            layout.pieces[i].x += shift;
        }
    }
    float left = 0, right = 0, upper = 0, lower = 0;
    for (const Layout::Piece& piece : layout.pieces) {
        if (piece.space) {
            continue;
        }
        const Rect r{piece.x, piece.baseline - piece.ascent - piece.voffset, piece.width,
                     piece.ascent + piece.descent};
        if (!layout.hasVisible) {
            left = r.x;
            right = r.x + r.width;
            upper = r.y;
            lower = r.y + r.height;
            layout.hasVisible = true;
        } else {
            left = std::min(left, r.x);
            right = std::max(right, r.x + r.width);
            upper = std::min(upper, r.y);
            lower = std::max(lower, r.y + r.height);
        }
        if (piece.link >= 0 && piece.link < static_cast<int>(layout.links.size())) {
            layout.links[piece.link].boxes.push_back(r);
        }
    }
    layout.visible = {left, upper, right - left, lower - upper};
}

std::shared_ptr<const Layout> BuildLayout(const RichText& owner, float wrapWidth) {
    auto layout = std::make_shared<Layout>();
    layout->text = owner.text;
    layout->fontSize = owner.fontSize;
    layout->fontName = owner.fontName;
    layout->wrapWidth = wrapWidth;
    layout->lineSpacing = owner.lineSpacing;
    layout->alignment = owner.alignment;
    Parser parser(*layout, owner.fontSize, owner.fontName);
    parser.Parse(owner.text);
    Measure(*layout);
    Arrange(*layout, parser.breaks);
    return layout;
}

// The layouts made so far, by the text and settings they were made from: the cards of a
// board show the same few texts deal after deal. Forgotten when the faces or the font
// folders change, which the measurements depend on.
class LayoutCache {
public:
    std::shared_ptr<const Layout> Get(const RichText& owner, float wrapWidth) {
        const std::uint64_t folders = Font::Get().foldersGeneration();
        if (folders != fontFolders) {
            fontFolders = folders;
            layouts.clear();
        }
        const KeyView wanted{owner.text, owner.fontSize,    owner.fontName,
                             wrapWidth,  owner.lineSpacing, owner.alignment};
        if (const auto found = layouts.find(wanted); found != layouts.end()) {
            return found->second;
        }
        // Texts with changing numbers in them vary without end: the cache starts again rather
        // than grow.
        if (layouts.size() >= kMostKept) {
            layouts.clear();
        }
        auto built = BuildLayout(owner, wrapWidth);
        layouts.emplace(Key{owner.text, owner.fontSize, owner.fontName, wrapWidth,
                            owner.lineSpacing, owner.alignment},
                        built);
        return built;
    }
    void Clear() { layouts.clear(); }

private:
    static constexpr std::size_t kMostKept = 4096;

    template <typename Text>
    struct Fields {
        Text text;
        float fontSize = 0;
        Text fontName;
        float wrapWidth = 0;
        float lineSpacing = 0;
        RichText::Alignment alignment = RichText::Alignment::Center;

        auto Tied() const {
            return std::tuple(std::string_view(text), fontSize, std::string_view(fontName),
                              wrapWidth, lineSpacing, static_cast<int>(alignment));
        }
    };
    using Key = Fields<std::string>;
    using KeyView = Fields<std::string_view>;
    struct Order {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return a.Tied() < b.Tied();
        }
    };

    std::uint64_t fontFolders = 0;
    std::map<Key, std::shared_ptr<const Layout>, Order> layouts;
};

LayoutCache& Layouts() {
    static LayoutCache cache;
    return cache;
}

// A layout box (y down from the top left) as local units about the pivot (y up).
Rect ToLocal(const Layout& layout, Vector2 pivot, const Rect& box) {
    return {box.x - pivot.x * layout.width, (1 - pivot.y) * layout.height - (box.y + box.height),
            box.width, box.height};
}

Vector2 Rotate(Vector2 v, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void BlendOver(std::vector<std::uint8_t>& canvas, int canvasWidth, int canvasHeight,
               const TextBitmap& glyphs, int left, int top, Color color) {
    for (int y = 0; y < glyphs.height; ++y) {
        const int cy = top + y;
        if (cy < 0 || cy >= canvasHeight) {
            continue;
        }
        for (int x = 0; x < glyphs.width; ++x) {
            const int cx = left + x;
            if (cx < 0 || cx >= canvasWidth) {
                continue;
            }
            const float coverage =
                glyphs.rgba[(static_cast<std::size_t>(y) * glyphs.width + x) * 4 + 3] / 255.0f *
                color.a;
            if (coverage <= 0) {
                continue;
            }
            std::uint8_t* out = &canvas[(static_cast<std::size_t>(cy) * canvasWidth + cx) * 4];
            const float below = out[3] / 255.0f;
            const float alpha = coverage + below * (1 - coverage);
            auto mix = [&](int channel, float value) {
                const float under = out[channel] / 255.0f;
                const float result = (value * coverage + under * below * (1 - coverage)) / alpha;
                out[channel] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(result, 0.0f, 1.0f) * 255));
            };
            mix(0, color.r);
            mix(1, color.g);
            mix(2, color.b);
            out[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    }
}

}  // namespace

RichText::RichText(std::string objectName) : SceneObject(std::move(objectName)) {}

RichText::~RichText() = default;

void RichText::RegisterFace(std::string name, Font::Face face) {
    Faces()[std::move(name)] = std::move(face);
    Layouts().Clear();
}

void RichText::SetSpriteResolver(SpriteResolver resolver) {
    Resolver() = std::move(resolver);
}

const RichText::Layout& RichText::CurrentLayout() const {
    if (!layout || !layout->Matches(*this)) {
        layout = Layouts().Get(*this, wrapWidth);
    }
    return *layout;
}

void RichText::ForceLayout() const {
    CurrentLayout();
}

int RichText::lineCount() const {
    return text.empty() ? 0 : CurrentLayout().lines;
}

Vector2 RichText::size() const {
    const Layout& current = CurrentLayout();
    return {current.width, current.height};
}

Vector2 RichText::preferredSize() const {
    if (!unwrapped || unwrapped->text != text || unwrapped->fontSize != fontSize ||
        unwrapped->fontName != fontName || unwrapped->lineSpacing != lineSpacing) {
        unwrapped = Layouts().Get(*this, 0);
    }
    return {unwrapped->width, unwrapped->height};
}

Rect RichText::visibleBounds() const {
    const Layout& current = CurrentLayout();
    if (!current.hasVisible) {
        return {};
    }
    return ToLocal(current, pivot, current.visible);
}

std::vector<RichTextLink> RichText::links() const {
    const Layout& current = CurrentLayout();
    std::vector<RichTextLink> local = current.links;
    for (RichTextLink& link : local) {
        for (Rect& box : link.boxes) {
            box = ToLocal(current, pivot, box);
        }
    }
    return local;
}

int RichText::FindLinkAt(Vector3 worldPoint) const {
    const Layout& current = CurrentLayout();
    const Vector3 scale = lossyScale();
    if (scale.x == 0 || scale.y == 0) {
        return -1;
    }
    const Vector3 origin = position();
    Vector2 local = Rotate({worldPoint.x - origin.x, worldPoint.y - origin.y}, -rotation());
    local = {local.x / scale.x, local.y / scale.y};
    for (std::size_t index = 0; index < current.links.size(); ++index) {
        for (const Rect& box : current.links[index].boxes) {
            if (ToLocal(current, pivot, box).Contains(local)) {
                return static_cast<int>(index);
            }
        }
    }
    return -1;
}

void RichText::Render(Renderer& renderer) const {
    if (text.empty() || tint.a <= 0 || fontSize <= 0) {
        return;
    }
    const Layout& current = CurrentLayout();
    const float pixelsPerUnit = renderer.camera().PixelsPerUnit() * DensityForScale(lossyScale());
    if (pixelsPerUnit <= 0 || current.width <= 0 || current.height <= 0) {
        return;
    }
    // Drawn at the camera's zoom, not the object's scale, so a scale tween draws nothing anew.
    const int scaleKey = static_cast<int>(std::lround(pixelsPerUnit * 1000));
    if (drawnRenderer != renderer.id() || drawnGeneration != current.generation ||
        drawnScale != scaleKey) {
        drawnRenderer = renderer.id();
        drawnGeneration = current.generation;
        drawnScale = scaleKey;
        drawnTexture = nullptr;
        const int width = std::max(1, static_cast<int>(std::ceil(current.width * pixelsPerUnit)));
        const int height = std::max(1, static_cast<int>(std::ceil(current.height * pixelsPerUnit)));
        if (width <= 4096 && height <= 4096) {
            std::vector<std::uint8_t> canvas(static_cast<std::size_t>(width) * height * 4, 0);
            Font& fonts = Font::Get();
            for (const Layout::Piece& piece : current.pieces) {
                if (piece.icon || piece.space || piece.utf8.empty()) {
                    continue;
                }
                const int pixels = PixelSize(piece.size, pixelsPerUnit);
                const TextBitmap glyphs = fonts.RenderRun(piece.face, pixels, piece.utf8);
                Font::FaceMetrics metrics;
                fonts.Metrics(piece.face, pixels, metrics);
                const int left = static_cast<int>(std::lround(piece.x * pixelsPerUnit));
                const int baseline =
                    static_cast<int>(std::lround((piece.baseline - piece.voffset) * pixelsPerUnit));
                BlendOver(canvas, width, height, glyphs, left, baseline - metrics.ascent,
                          piece.color);
                if (piece.strike) {
                    TextBitmap bar;
                    bar.width =
                        std::max(1, static_cast<int>(std::lround(piece.width * pixelsPerUnit)));
                    bar.height = std::max(1, pixels / 14);
                    bar.rgba.assign(static_cast<std::size_t>(bar.width) * bar.height * 4, 255);
                    BlendOver(canvas, width, height, bar, left,
                              baseline - static_cast<int>(metrics.ascent * 0.35f), piece.color);
                }
            }
            drawnTexture =
                renderer.CreateTexture("richtext:" + std::to_string(slot()), width, height, canvas);
        }
    }
    const Vector3 scale = lossyScale();
    const Vector3 origin = position();
    const float degrees = rotation();
    if (drawnTexture) {
        QuadDraw quad;
        quad.texture = drawnTexture;
        quad.position = origin.xy();
        quad.size = {current.width, current.height};
        quad.scale = {scale.x, scale.y};
        quad.pivot = pivot;
        quad.rotation = degrees;
        quad.tint = tint;
        renderer.DrawQuad(quad);
    }
    const SpriteResolver& resolver = Resolver();
    if (!resolver) {
        return;
    }
    for (const Layout::Piece& piece : current.pieces) {
        if (!piece.icon) {
            continue;
        }
        const Texture* texture = nullptr;
        Rect uv{0, 0, 1, 1};
        if (!resolver(piece.sheet, piece.spriteIndex, texture, uv) || !texture) {
            continue;
        }
        const float iconSize = piece.ascent;
        const Rect box{piece.x + (piece.width - iconSize) / 2,
                       piece.baseline - piece.voffset - iconSize * 0.95f, iconSize, iconSize};
        const Rect local = ToLocal(current, pivot, box);
        const Vector2 centre{(local.x + local.width / 2) * scale.x,
                             (local.y + local.height / 2) * scale.y};
        const Vector2 offset = Rotate(centre, degrees);
        QuadDraw quad;
        quad.texture = texture;
        quad.source = uv;
        quad.position = {origin.x + offset.x, origin.y + offset.y};
        quad.size = {iconSize, iconSize};
        quad.scale = {scale.x, scale.y};
        quad.rotation = degrees;
        quad.tint = {piece.color.r * tint.r, piece.color.g * tint.g, piece.color.b * tint.b,
                     piece.color.a * tint.a};
        renderer.DrawQuad(quad);
    }
}

}  // namespace platform
