/*
 * Draws small scenes into a real renderer and checks the result by reading single pixels back. In
 * the fixture tests, a drawing callback or a list of scene objects goes through RenderFrame with a
 * fixed camera, and a world point is then turned into a pixel by that same camera, so drawing and
 * checking share one mapping. Other tests go through a whole app, headless or with a window under
 * SDL's dummy driver. Failures are checked by what comes back and by how many errors were logged.
 * Pictures written to the output folder are loaded again to test saving and loading together.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/Camera.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "support/Harness.h"

namespace platform {
// How a failed expectation shows a pixel.
inline void PrintTo(const Pixel& pixel, std::ostream* out) {
    *out << "(" << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b) << ", "
         << int(pixel.a) << ")";
}
}  // namespace platform

using namespace platform;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {

constexpr Color red{1, 0, 0, 1};
constexpr Color green{0, 1, 0, 1};
constexpr Color blue{0, 0, 1, 1};
constexpr Pixel redPixel{255, 0, 0, 255};
constexpr Pixel greenPixel{0, 255, 0, 255};
constexpr Pixel bluePixel{0, 0, 255, 255};
constexpr Pixel blackPixel{0, 0, 0, 255};
constexpr Pixel magentaPixel{255, 0, 255, 255};

// The channels are widened to int before the subtraction, so a darker actual value gives a
// negative difference instead of wrapping round. Alpha is compared as well. With the default
// tolerance, 127 against 128 passes and 125 against 128 does not.
bool Near(Pixel actual, Pixel expected, int tolerance = 2) {
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    return close(actual.r, expected.r) && close(actual.g, expected.g) &&
           close(actual.b, expected.b) && close(actual.a, expected.a);
}

// An object that draws whatever the test asks for.
struct Drawing : SceneObject {
    std::function<void(Renderer&)> draw;
    explicit Drawing(std::function<void(Renderer&)> drawing) : draw(std::move(drawing)) {}
    void Render(Renderer& renderer) const override { draw(renderer); }
};

// Gives four bytes a pixel, so Solid(4, ...) is the 16 bytes that a 2x2 texture needs.
std::vector<std::uint8_t> Solid(int pixels, std::array<std::uint8_t, 4> rgba) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < pixels; ++i) {
        bytes.insert(bytes.end(), rgba.begin(), rgba.end());
    }
    return bytes;
}

// A 100x100 headless renderer whose camera shows the world from -5 to 5 on both axes: world
// (x, y) is pixel (50 + 10x, 50 - 10y).
class RendererTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so texture keys such as "halves" can be used
    // by several tests without meeting each other.
    std::unique_ptr<Renderer> renderer =
        Renderer::Create({.headless = true, .width = 100, .height = 100});
    Camera camera = [] {
        Camera view;
        view.SetScreenSize(100, 100);
        // Half the visible height in world units: 10 units over 100 pixels makes 10 pixels a unit.
        view.orthographicSize = 5;
        return view;
    }();

    // A fatal failure here keeps the test body from running, so the tests can use the renderer
    // without checking it again. An assertion of this kind returns from its function, which a
    // constructor does not allow.
    void SetUp() override { ASSERT_NE(renderer, nullptr); }

    // Each call renders a whole frame holding this one object, so nothing from an earlier call
    // stays in the picture. The object lives on the stack until the frame is done, which is why
    // callbacks may capture the test's locals by reference.
    void Draw(std::function<void(Renderer&)> drawing) {
        Drawing object(std::move(drawing));
        renderer->RenderFrame({&object}, camera);
    }
    // The pixel at a world point.
    Pixel At(float x, float y) const {
        // The cast drops the fraction, which picks the pixel that holds the point: x = -3.75 is
        // 12.5 on the screen and reads column 12. World x = 5 would be column 100, just outside
        // the frame.
        const Vector2 screen = camera.WorldToScreen({x, y, 0});
        return renderer->ReadPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
};

}  // namespace

TEST_F(RendererTest, ClearsToTheCameraBackground) {
    camera.backgroundColor = {0, 0, 1, 1};
    // Nothing is drawn, so the two opposite corners can only show the clear colour.
    Draw([](Renderer&) {});
    EXPECT_EQ(renderer->ReadPixel(0, 0), bluePixel);
    EXPECT_EQ(renderer->ReadPixel(99, 99), bluePixel);
    // Columns run from 0 to 99. A read on either side of the frame gives a default Pixel rather
    // than a neighbouring one.
    EXPECT_EQ(renderer->ReadPixel(100, 0), Pixel{});
    EXPECT_EQ(renderer->ReadPixel(-1, 5), Pixel{});
}

TEST_F(RendererTest, PlainQuadHonoursPivotRotationAndScale) {
    // A 2x2 square whose lower-left corner is on the origin.
    Draw([](Renderer& r) { r.DrawQuad({.size = {2, 2}, .pivot = {0, 0}, .tint = red}); });
    EXPECT_EQ(At(1, 1), redPixel);
    EXPECT_EQ(At(-1, -1), blackPixel);
    EXPECT_EQ(At(1, -1), blackPixel);

    // A horizontal bar turned a quarter turn stands upright.
    Draw([](Renderer& r) { r.DrawQuad({.size = {4, 0.4f}, .rotation = 90, .tint = green}); });
    // The default pivot is the middle, so the turned bar covers x -0.2 to 0.2 and y -2 to 2.
    // Unturned, it would cover (1.5, 0) and miss (0, 1.5).
    EXPECT_EQ(At(0, 1.5f), greenPixel);
    EXPECT_EQ(At(1.5f, 0), blackPixel);

    // Scale stretches the size; a negative scale mirrors about the pivot.
    Draw([](Renderer& r) {
        // The pivot is on the left edge, so the quad would reach from 0 to 3 with a scale of 3.
        // With -3 it reaches from -3 to 0 instead.
        r.DrawQuad({.size = {1, 1}, .scale = {-3, 1}, .pivot = {0, 0.5f}, .tint = blue});
    });
    EXPECT_EQ(At(-2.5f, 0), bluePixel);
    EXPECT_EQ(At(0.5f, 0), blackPixel);
}

TEST_F(RendererTest, AClippingObjectsDescendantsDrawOnlyInsideItsBoxAndItsAncestors) {
    // A 4 x 4 viewport at the origin, inside a 2-wide strip further up the tree; a large red
    // square below both, and a green one beside them that nothing clips.
    SceneObject strip("strip");
    // Centred on x = 1 and 2 wide, the strip lets x 0 to 2 through. The viewport lets through -2
    // to 2 on both axes, which leaves x 0 to 2 and y -2 to 2 for the red square.
    strip.clipsChildren = true;
    strip.hitSize = {2, 10};
    strip.localPosition = {1, 0, 0};
    auto* viewport = strip.CreateChild<SceneObject>("viewport");
    viewport->clipsChildren = true;
    viewport->hitSize = {4, 4};
    // Relative to the strip at x = 1, this puts the viewport back on the world origin.
    viewport->localPosition = {-1, 0, 0};
    // A plain object between the viewport and the drawing: clipping has to pass through
    // descendants that do not clip, not just reach direct children.
    auto* content = viewport->CreateChild<SceneObject>("content");
    auto* inside = content->CreateChild<Drawing>([](Renderer& r) {
        r.DrawQuad({.size = {8, 8}, .tint = red});
    });
    Drawing beside([](Renderer& r) {
        r.DrawQuad({.position = {-4, 4}, .size = {1, 1}, .tint = green});
    });
    // The strip and the viewport are not in the list, so their boxes can reach the red square only
    // through its ancestors. The green square comes after it and must not inherit its clipping.
    renderer->RenderFrame({inside, &beside}, camera);
    EXPECT_EQ(At(0.5f, 0.5f), redPixel) << "inside both";
    EXPECT_EQ(At(1.5f, 1.5f), redPixel);
    EXPECT_EQ(At(-0.5f, 0.5f), blackPixel) << "inside the viewport, outside the strip";
    EXPECT_EQ(At(2.5f, 0.5f), blackPixel) << "outside the viewport";
    EXPECT_EQ(At(0.5f, 2.5f), blackPixel);
    EXPECT_EQ(At(-4, 4), greenPixel) << "nothing clips the rest";
}

TEST_F(RendererTest, TextureIsTintedAndFadedOverWhatIsBelow) {
    const Texture* white = renderer->CreateTexture("white", 2, 2, Solid(4, {255, 255, 255, 255}));
    ASSERT_NE(white, nullptr);
    Draw([&](Renderer& r) {
        r.FillRect({-5, -5, 10, 10}, red);
        r.DrawQuad({.texture = white, .size = {4, 4}, .tint = {0, 0, 1, 0.5f}});
    });
    // The tint turns white into blue at half strength over red: 255 * 0.5 is 127.5 for both red
    // and blue. Either rounding is right, hence the tolerance.
    EXPECT_TRUE(Near(At(0, 0), {128, 0, 127, 255})) << ::testing::PrintToString(At(0, 0));
    EXPECT_EQ(At(3, 3), redPixel);
}

TEST_F(RendererTest, FlipMirrorsTheTexture) {
    // Left texel red, right texel blue.
    const std::vector<std::uint8_t> pixels{255, 0, 0, 255, 0, 0, 255, 255};
    const Texture* halves = renderer->CreateTexture("halves", 2, 1, pixels);
    ASSERT_NE(halves, nullptr);
    // The quad covers x -4 to 4 with the seam between the texels at 0. The samples at -3 and 3 lie
    // beyond the texel centres at -2 and 2, where blending between the two colours cannot reach.
    for (bool flip : {false, true}) {
        Draw([&](Renderer& r) { r.DrawQuad({.texture = halves, .size = {8, 2}, .flipX = flip}); });
        EXPECT_EQ(At(-3, 0), flip ? bluePixel : redPixel) << "flip " << flip;
        EXPECT_EQ(At(3, 0), flip ? redPixel : bluePixel) << "flip " << flip;
    }
}

TEST_F(RendererTest, RectanglesLinesAndStrips) {
    Draw([](Renderer& r) {
        // The outline's edges are at -4 and 4. The samples at 3.75 from the middle are a quarter
        // unit inside them, within the half-unit thickness.
        r.DrawRect({-4, -4, 8, 8}, green, 0.5f);
        // One unit thick, so it covers y 1.5 to 2.5 and leaves a gap below the outline's top band.
        r.DrawLine({-3, 2}, {3, 2}, red, 1);
        // Every vertex after the second makes a triangle with the two before it, so the zigzag
        // order fills the box from (-2, -2) to (2, 0). Listing the corners in a circle would leave
        // part of the box empty.
        const std::vector<StripVertex> strip{
            {{-2, -2}, blue}, {{-2, 0}, blue}, {{2, -2}, blue}, {{2, 0}, blue}};
        r.DrawTriangleStrip(strip);
    });
    EXPECT_EQ(At(-3.75f, 0), greenPixel);  // the left band of the outline
    EXPECT_EQ(At(0, 3.75f), greenPixel);   // the top band
    EXPECT_EQ(At(0, 2), redPixel);         // on the thick line
    EXPECT_EQ(At(0, 3), blackPixel);       // between line and outline
    EXPECT_EQ(At(0, -1), bluePixel);       // inside the strip
    EXPECT_EQ(At(0, 1), blackPixel);
    EXPECT_EQ(At(-3, -3), blackPixel);  // inside the outline
}

TEST_F(RendererTest, TextureMadeAgainUnderItsKeyKeepsItsPointerAndTakesTheNewPixels) {
    const Texture* first = renderer->CreateTexture("swatch", 1, 1, Solid(1, {255, 0, 0, 255}));
    const Texture* second = renderer->CreateTexture("swatch", 1, 1, Solid(1, {0, 255, 0, 255}));
    const Texture* resized = renderer->CreateTexture("swatch", 2, 2, Solid(4, {0, 0, 255, 255}));
    EXPECT_EQ(first, second);
    // The size may change as well, and the texture object is still the same one. Code that holds a
    // pointer from an earlier call therefore sees the new size and pixels.
    EXPECT_EQ(first, resized);
    EXPECT_EQ(resized->width(), 2);
    // Drawn through the oldest pointer, to show that it gives the newest pixels.
    Draw([&](Renderer& r) { r.DrawQuad({.texture = first, .size = {4, 4}}); });
    EXPECT_EQ(At(0, 0), bluePixel);
}

TEST_F(RendererTest, PixelsThatDoNotMatchTheSizeGiveNoTexture) {
    LogCapture log;
    // Three pixels are 12 bytes, while 2x2 needs 16.
    EXPECT_EQ(renderer->CreateTexture("short", 2, 2, Solid(3, {1, 2, 3, 4})), nullptr);
    // Here the byte count does match, since 0 * 0 * 4 is 0, but a texture without pixels is
    // refused all the same.
    EXPECT_EQ(renderer->CreateTexture("empty", 0, 0, {}), nullptr);
    EXPECT_EQ(log.Count(Log::Level::Error), 2);
}

TEST_F(RendererTest, MissingImageIsLoggedOnceAndDrawnMagenta) {
    LogCapture log;
    const std::string path = "/nonexistent/tarnwick/missing.png";
    // A file that cannot be read gives a placeholder texture, not null. It is kept under the path,
    // so the second request returns it without another try or another log line.
    const Texture* first = renderer->LoadTexture(path);
    const Texture* again = renderer->LoadTexture(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_TRUE(first->isPlaceholder());
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
    EXPECT_TRUE(log.Contains("missing.png"));
    EXPECT_EQ(renderer->LoadTexture(""), nullptr);

    Draw([&](Renderer& r) { r.DrawQuad({.texture = first, .size = {2, 2}}); });
    EXPECT_EQ(At(0, 0), magentaPixel);
}

TEST_F(RendererTest, ScreenshotIsAPngThatLoadsBackOnce) {
    // Only the upper half is filled. A picture saved or loaded upside down would swap the two
    // colours checked at the end.
    Draw([](Renderer& r) { r.FillRect({-5, 0, 10, 5}, green); });
    const auto path = Harness::OutputFolder() / "renderer-halves.png";
    // A file left by an earlier run could otherwise make a failed save look like a good one.
    // Removing a file that does not exist is no error.
    std::filesystem::remove(path);
    ASSERT_TRUE(renderer->SaveScreenshot(path.string()));

    const Texture* loaded = renderer->LoadTexture(path.string());
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->isPlaceholder());
    EXPECT_EQ(loaded->width(), 100);
    EXPECT_EQ(loaded->height(), 100);
    EXPECT_EQ(renderer->LoadTexture(path.string()), loaded);

    // The quad fills the 10x10 view exactly, so the 100x100 picture lies pixel for pixel over the
    // frame.
    Draw([&](Renderer& r) { r.DrawQuad({.texture = loaded, .size = {10, 10}}); });
    EXPECT_EQ(At(0, 2.5f), greenPixel);
    EXPECT_EQ(At(0, -2.5f), blackPixel);
}

// Most headless frames are never drawn: a picture costs its decoding only when it shows.
TEST_F(RendererTest, AHeadlessRendererDecodesAPictureAtItsFirstDrawAndAgainAfterARelease) {
    Draw([](Renderer& r) { r.FillRect({-5, 0, 10, 5}, green); });
    const auto path = (Harness::OutputFolder() / "renderer-decoded-when-drawn.png").string();
    ASSERT_TRUE(renderer->SaveScreenshot(path));

    const Texture* picture = renderer->LoadTexture(path);
    ASSERT_NE(picture, nullptr);
    // The size is already known while the pixels are still undecoded, so layout can use width and
    // height before the first draw. A pending texture also counts as loaded.
    EXPECT_TRUE(picture->isPending());
    EXPECT_EQ(picture->width(), 100);
    EXPECT_EQ(picture->height(), 100);
    EXPECT_TRUE(renderer->IsTextureLoaded(path));

    // Drawing is what triggers the decoding, even though the caller holds only a pointer to const.
    Draw([&](Renderer& r) { r.DrawQuad({.texture = picture, .size = {10, 10}}); });
    EXPECT_FALSE(picture->isPending());
    EXPECT_EQ(At(0, 2.5f), greenPixel);
    EXPECT_EQ(At(0, -2.5f), blackPixel);

    renderer->ReleaseTexture(path);
    EXPECT_FALSE(renderer->IsTextureLoaded(path));
    // Loading after a release returns the same object, pending again, so a pointer kept across the
    // release can be drawn once the path has been loaded again.
    EXPECT_EQ(renderer->LoadTexture(path), picture);
    EXPECT_TRUE(picture->isPending());
    Draw([&](Renderer& r) { r.DrawQuad({.texture = picture, .size = {10, 10}}); });
    EXPECT_EQ(At(0, 2.5f), greenPixel);
}

TEST_F(RendererTest, APictureWhoseBodyIsDamagedDrawsMagentaWithOneLoggedError) {
    Draw([](Renderer& r) { r.FillRect({-5, 0, 10, 5}, green); });
    const auto whole = Harness::OutputFolder() / "renderer-whole.png";
    ASSERT_TRUE(renderer->SaveScreenshot(whole.string()));
    std::string bytes;
    {
        std::ifstream in(whole, std::ios::binary);
        // The inner scope closes the file as soon as its bytes are copied.
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Makes sure that the 40 bytes kept below really are a cut-off file.
    ASSERT_GT(bytes.size(), 64u);
    const auto damaged = Harness::OutputFolder() / "renderer-damaged.png";
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, 33 bytes in all. Keeping
    // 40 leaves the picture's size readable and breaks off in what follows. The unnamed stream
    // closes at the end of the statement, so the bytes are on disk before the load.
    std::ofstream(damaged, std::ios::binary) << bytes.substr(0, 40);

    LogCapture log;
    const Texture* picture = renderer->LoadTexture(damaged.string());
    ASSERT_NE(picture, nullptr);
    // The first frame finds the damage and logs it. The second shows that the texture then stays a
    // placeholder and is not decoded again, which would log a second error.
    for (int frame = 0; frame < 2; ++frame) {
        Draw([&](Renderer& r) { r.DrawQuad({.texture = picture, .size = {2, 2}}); });
        EXPECT_EQ(At(0, 0), magentaPixel);
    }
    EXPECT_TRUE(picture->isPlaceholder());
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
}

TEST_F(RendererTest, ScreenshotToAnUnwritablePlaceFailsWithTheReasonLogged) {
    LogCapture log;
    // A regular file stands where the path needs a folder, so the save fails whatever rights the
    // user running the test has.
    const auto blocker = Harness::OutputFolder() / "renderer-not-a-folder";
    std::ofstream(blocker) << "a file";
    EXPECT_FALSE(renderer->SaveScreenshot((blocker / "shot.png").string()));
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
}

TEST(RendererCreate, FrameWithoutPixelsCannotBeMade) {
    LogCapture log;
    EXPECT_EQ(Renderer::Create({.headless = true, .width = 0, .height = 100}), nullptr);
    // Asks for a window, so the size rule is checked for both kinds of renderer.
    EXPECT_EQ(Renderer::Create({.headless = false, .width = 100, .height = -1}), nullptr);
    EXPECT_EQ(log.Count(Log::Level::Error), 2);
}

TEST(RendererCreate, HeadlessRendererHasNoFullScreen) {
    auto renderer = Renderer::Create({.headless = true, .width = 8, .height = 8});
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->SetFullscreen(true));
    EXPECT_FALSE(renderer->isFullscreen());
    // The renderer's own camera has the frame's size from creation, before a frame is rendered.
    EXPECT_EQ(renderer->camera().pixelWidth(), 8);
}

namespace {

// One arrangement of two overlapping sprites, with the colour expected where they overlap. The
// label becomes part of the test's name, so it must be unique and made of letters and digits.
struct OrderCase {
    const char* label;
    int redLayer;
    int redOrder;
    int blueLayer;
    int blueOrder;
    Pixel top;
};

class RendererDrawOrder : public RendererTest, public ::testing::WithParamInterface<OrderCase> {};

}  // namespace

// Red comes first in the tree, blue second; both cover the same place.
TEST_P(RendererDrawOrder, TopSpriteColourWins) {
    const OrderCase& order = GetParam();
    SceneObject root("root");
    auto* redSprite = root.CreateChild<Sprite>("red");
    redSprite->SetColor(red);
    redSprite->sortingLayer = order.redLayer;
    redSprite->sortingOrder = order.redOrder;
    auto* blueSprite = root.CreateChild<Sprite>("blue");
    blueSprite->SetColor(blue);
    blueSprite->sortingLayer = order.blueLayer;
    blueSprite->sortingOrder = order.blueOrder;

    std::vector<SceneObject*> objects;
    // Collects the objects in tree order, which settles the result when layer and order are both
    // equal.
    root.CollectActive(objects);
    renderer->RenderFrame(objects, camera);
    EXPECT_EQ(At(0, 0), order.top);
}

// Blue wins a full tie by coming later, so the cases that expect red prove that layer or order was
// obeyed. In the fourth, red's layer 1 beats blue's layer 0 although its order is -10 against 10:
// orders count only within one layer.
INSTANTIATE_TEST_SUITE_P(
    RendererLayerThenOrderThenTree, RendererDrawOrder,
    ::testing::Values(OrderCase{"sameLayerAndOrderLaterInTheTreeWins", 0, 0, 0, 0, bluePixel},
                      OrderCase{"higherOrderWins", 0, 5, 0, 1, redPixel},
                      OrderCase{"negativeOrders", 0, -1, 0, -2, redPixel},
                      OrderCase{"higherLayerBeatsHigherOrder", 1, -10, 0, 10, redPixel},
                      OrderCase{"lowerLayerLosesWhateverItsOrder", 0, 100, 2, 0, bluePixel}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST_F(RendererTest, ChildDrawsAfterItsParentUnlessItsOrderIsLower) {
    SceneObject root("root");
    auto* parent = root.CreateChild<Sprite>("parent");
    parent->SetColor(red);
    parent->size = {4, 4};
    auto* child = parent->CreateChild<Sprite>("child");
    child->SetColor(green);
    child->size = {2, 2};

    std::vector<SceneObject*> objects;
    root.CollectActive(objects);
    renderer->RenderFrame(objects, camera);
    EXPECT_EQ(At(0, 0), greenPixel);

    // The object list is not collected again, so the lower order takes effect while the frame is
    // rendered. The child then goes under its larger parent and disappears.
    child->sortingOrder = -1;
    renderer->RenderFrame(objects, camera);
    EXPECT_EQ(At(0, 0), redPixel);
}

TEST_F(RendererTest, SpriteFollowsItsTransformPivotFlipAndAlpha) {
    const std::vector<std::uint8_t> pixels{255, 0, 0, 255, 0, 0, 255, 255};
    const Texture* halves = renderer->CreateTexture("halves", 2, 1, pixels);
    SceneObject root("root");
    auto* parent = root.CreateChild<SceneObject>("parent");
    parent->localScale = {2, 2, 1};
    parent->localPosition = {1, 0, 0};
    auto* sprite = parent->CreateChild<Sprite>("sprite");
    // The parent's scale doubles the 2x1 sprite to 4x2, which puts the seam between red and blue
    // at x = 3.
    sprite->texture = halves;
    sprite->size = {2, 1};
    sprite->pivot = {0, 0};
    sprite->localPosition = {0, -1, 0};  // world (1, -2); covers x 1..5, y -2..0

    std::vector<SceneObject*> objects;
    root.CollectActive(objects);
    renderer->RenderFrame(objects, camera);
    EXPECT_EQ(At(1.5f, -1), redPixel);
    EXPECT_EQ(At(4.5f, -1), bluePixel);
    EXPECT_EQ(At(0.5f, -1), blackPixel);

    // The flip swaps the colours inside the same box. Were the box mirrored about its pivot, as a
    // negative scale does, it would cover x -3 to 1 and leave this point black.
    sprite->flipX = true;
    renderer->RenderFrame(objects, camera);
    EXPECT_EQ(At(1.5f, -1), bluePixel);

    sprite->SetAlpha(0);
    renderer->RenderFrame(objects, camera);
    EXPECT_EQ(At(1.5f, -1), blackPixel);
}

TEST(RendererScene, SpriteInTheSceneIsDrawnWhereTheCameraPutsItsWorldPosition) {
    Harness harness;
    harness.LoadScene(testing_support::kEmptyScene);
    auto* sprite = SceneManager::Get().sceneRoot().CreateChild<Sprite>("marker");
    sprite->SetColor({1, 0.5f, 0, 1});
    sprite->size = {0.5f, 0.5f};
    sprite->SetPosition({1, 2, 0});
    harness.StepFrames(1);
    // Draws on demand after the step, so the pixels read below show the scene as it stands now.
    harness.app().RenderNow();

    Renderer& renderer = *harness.app().GetRenderer();
    // x is 360 + 1 * 100 and y is 640 - 2 * 100, because screen y grows downward.
    const Vector2 screen = harness.app().camera().WorldToScreen({1, 2, 0});
    // The default camera: 100 pixels a unit, the origin in the middle of 720x1280.
    EXPECT_EQ(screen, (Vector2{460, 440}));
    // Half green is 127.5, so the comparison allows for rounding.
    EXPECT_TRUE(Near(renderer.ReadPixel(460, 440), {255, 128, 0, 255}));
    // The sprite is 50 pixels wide and ends 25 pixels from its middle, so 40 pixels to the right
    // is background.
    EXPECT_EQ(renderer.ReadPixel(460 + 40, 440), blackPixel);

    sprite->SetActive(false);
    harness.StepFrames(1);
    harness.app().RenderNow();
    EXPECT_EQ(renderer.ReadPixel(460, 440), blackPixel);
}

TEST(RendererScene, ScreenshotOfTheSplashScene) {
    Harness harness;
    harness.LoadScene("SplashScene");
    harness.StepFrames(1);
    const auto path = Harness::OutputFolder() / "splash-scene.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(harness.app().SaveScreenshot(path.string()));
    // Loading the file checks its real size and shows that it is a readable picture, not merely
    // that the save reported success.
    const Texture* shot = harness.app().GetRenderer()->LoadTexture(path.string());
    ASSERT_NE(shot, nullptr);
    EXPECT_FALSE(shot->isPlaceholder());
    EXPECT_EQ(shot->width(), 720);
    EXPECT_EQ(shot->height(), 1280);
}

namespace {

struct CameraCase {
    Vector3 position;
    float orthographicSize;
    int width;
    int height;
};

}  // namespace

TEST(RendererCamera, WorldToScreenAndBackIsTheSamePoint) {
    // Portrait and landscape screens, with cameras on and off the origin, so that a mistake in
    // offset, aspect or scale cannot cancel out.
    const std::vector<CameraCase> cameras{
        {{0, 0, 0}, 6.4f, 720, 1280}, {{3, -2, 0}, 6.4f, 405, 720}, {{-10, 4, 0}, 1, 1920, 1080}};
    const std::vector<Vector3> points{{0, 0, 0}, {1.5f, -2.25f, 0}, {-7, 9, 0}, {100, -100, 0}};
    for (const CameraCase& setting : cameras) {
        Camera camera;
        camera.position = setting.position;
        camera.orthographicSize = setting.orthographicSize;
        camera.SetScreenSize(setting.width, setting.height);
        // The camera's position is the middle of the screen; its top edge is the size above.
        EXPECT_EQ(camera.WorldToScreen(setting.position),
                  (Vector2{setting.width / 2.0f, setting.height / 2.0f}));
        // For the second camera, 720 pixels over 12.8 units is 56.25 pixels a unit, and 360 - 6.4
        // * 56.25 is 0.
        EXPECT_FLOAT_EQ(
            camera.WorldToScreen(setting.position + Vector3{0, setting.orthographicSize, 0}).y, 0);
        for (Vector3 point : points) {
            // Some points lie far off the screen, such as (100, -100), so neither conversion may
            // clamp to its edges. The tolerance covers float rounding on the way there and back.
            const Vector3 back = camera.ScreenToWorld(camera.WorldToScreen(point));
            EXPECT_NEAR(back.x, point.x, 1e-3f);
            EXPECT_NEAR(back.y, point.y, 1e-3f);
        }
    }
}

namespace {

// SDL's dummy video driver: windows without a display, drawn in software.
class DummyVideoDriver {
public:
    DummyVideoDriver() {
        if (const char* current = std::getenv("SDL_VIDEODRIVER")) {
            // Copied into a string, because the pointer from getenv may stop being valid once
            // setenv changes the variable.
            previous = current;
        }
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    ~DummyVideoDriver() {
        // A variable that was set to nothing and one that was not set at all are different states,
        // and each is restored as it was.
        if (previous) {
            setenv("SDL_VIDEODRIVER", previous->c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }

private:
    std::optional<std::string> previous;
};

}  // namespace

TEST(RendererWindow, WindowShrinksToFitTheDisplayKeepingItsAspectAndTheCameraFollows) {
    // Declared before the app so that the driver is chosen when the app starts. Locals are
    // destroyed in reverse order, so the app is gone before the variable is restored.
    DummyVideoDriver driver;
    testing_support::TemporaryFolder folder;
    AppOptions options;
    options.dataFolder = folder.path().string();
    App app(options);
    ASSERT_TRUE(app.ok());
    Renderer& renderer = *app.GetRenderer();
    // The dummy display is 1024x768: too short for 1280 pixels.
    EXPECT_LT(renderer.height(), 768);
    // The casts matter: dividing the whole numbers would give 0. Since width and height are whole
    // pixels, the ratio can only come close to 0.5625.
    EXPECT_NEAR(static_cast<float>(renderer.width()) / static_cast<float>(renderer.height()),
                720.0f / 1280.0f, 0.01f);

    auto* sprite = SceneManager::Get().sceneRoot().CreateChild<Sprite>("marker");
    sprite->SetColor(green);
    app.StepFrames(1);
    // The camera must take the size that the window really got, not the larger one asked for;
    // otherwise the sprite at the origin would miss the middle of the frame.
    EXPECT_EQ(app.camera().pixelWidth(), renderer.width());
    EXPECT_EQ(app.camera().pixelHeight(), renderer.height());
    EXPECT_EQ(renderer.ReadPixel(renderer.width() / 2, renderer.height() / 2), greenPixel);

    EXPECT_TRUE(renderer.SetFullscreen(true));
    EXPECT_TRUE(renderer.isFullscreen());
    EXPECT_TRUE(renderer.SetFullscreen(false));
    EXPECT_FALSE(renderer.isFullscreen());
}

TEST(RendererWindow, DriverThatShowsNothingCountsAsADisplayOnlyWhenAskedFor) {
    {
        // The inner scope restores SDL_VIDEODRIVER before the check below reads it. Were the
        // driver still alive there, the test would skip its second half every time.
        DummyVideoDriver driver;
        EXPECT_TRUE(App::HasDisplay());
    }
    // Where no display can be there, SDL's own fallback to a driver that shows nothing does not
    // count.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
        std::getenv("SDL_VIDEODRIVER") || std::filesystem::exists("/dev/dri")) {
        // Returns from the test, because the answer on such a machine depends on its hardware and
        // session.
        GTEST_SKIP() << "a display may be there";
    }
    EXPECT_FALSE(App::HasDisplay());
}
