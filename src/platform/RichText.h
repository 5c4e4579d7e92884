#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Colored.h"
#include "platform/Font.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace platform {

class Texture;

// One link of a laid-out text: its id and the boxes of its pieces, in the text's local units
// (relative to the pivot point, y up, before the object's scale).
struct RichTextLink {
    std::string id;
    std::vector<Rect> boxes;
};

// Text with markup, laid out in world units and drawn with the game's fonts. Tags:
//   <link="id">..</link>            a tap target (FindLinkAt)
//   <sprite="sheet" index=N color=#rrggbb>  an inline icon from a sprite sheet
//   <font="name">..</font>          a face registered under that name (RegisterFace)
//   <size=180%> <size=40>..</size>  relative or absolute (world units) size
//   <voffset=-10em>..</voffset>     raises (or lowers) the text, in hundredths of an em
//   <color=#rrggbb[aa]>..</color>   <alpha=#aa>..</alpha>   <s>..</s>   <b>..</b>   <i>..</i>
//   <br> or a newline               a line break
// Anything else between angle brackets stays as text. Lines break at spaces and between CJK
// characters; a text holding CJK characters is set in Noto Sans CJK. The layout is measured
// once per text and size, independent of the screen, and the glyphs are drawn into one texture
// again only when the layout or the pixel scale changes.
class RichText : public SceneObject, public Colored {
public:
    enum class Alignment { Left, Center, Right };

    explicit RichText(std::string objectName = "RichText");
    ~RichText() override;

    std::string text;
    // The height of an em of the base face, in world units.
    float fontSize = 10;
    // The base face's name; empty for the plain sans face.
    std::string fontName;
    Vector2 pivot{0.5f, 0.5f};
    Alignment alignment = Alignment::Center;
    // Above 0: lines are broken at this width, in world units.
    float wrapWidth = 0;
    // Extra space between lines in hundredths of an em (negative pulls them together).
    float lineSpacing = 0;

    Color color() const override { return tint; }
    void SetColor(Color newColor) override { tint = newColor; }
    float alpha() const { return tint.a; }
    void SetAlpha(float newAlpha) { tint.a = newAlpha; }

    // Metrics of the current text (laid out on demand, cached).
    int lineCount() const;
    // The laid-out size, wrapped at wrapWidth.
    Vector2 size() const;
    // The size on one line each paragraph, without wrapping.
    Vector2 preferredSize() const;
    // The box of the visible characters and icons in local units (see RichTextLink).
    Rect visibleBounds() const;
    std::vector<RichTextLink> links() const;
    // The position in links() of the link under a world point; -1 when none.
    int FindLinkAt(Vector3 worldPoint) const;
    // Lays out now (after a change of text, for metrics read in the same frame).
    void ForceLayout() const;

    void Render(Renderer& renderer) const override;

    // How a face name of the markup maps to a font file and styles. The sans face "" and the
    // CJK face are built in.
    static void RegisterFace(std::string name, Font::Face face);
    // Finds the texture and the part of it (0 to 1, y down) of a sheet's sprite; false when the
    // sheet has no such sprite (the icon then keeps its space, undrawn).
    using SpriteResolver =
        std::function<bool(std::string_view sheet, int index, const Texture*& texture, Rect& uv)>;
    static void SetSpriteResolver(SpriteResolver resolver);

    struct Layout;

private:
    const Layout& CurrentLayout() const;

    Color tint = Color::White();
    // Shared with the other texts laid out from the same text and settings.
    mutable std::shared_ptr<const Layout> layout;
    mutable std::shared_ptr<const Layout> unwrapped;
    // What the drawn texture was made from.
    mutable std::uint64_t drawnRenderer = 0;
    mutable std::uint64_t drawnGeneration = 0;
    mutable int drawnScale = 0;
    mutable const Texture* drawnTexture = nullptr;
};

}  // namespace platform
