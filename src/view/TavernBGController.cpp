#include "view/TavernBGController.h"

#include "platform/Sprite.h"
#include "view/AtlasManager.h"
#include "view/Flicker.h"
#include "view/UIUtility.h"

namespace {

// The room in the tavern view's units, above the board: the wall reaches well past the top of
// tall views; the counter stands in front of the characters' feet (they stand at y 250).
constexpr float kRoomWidth = 1080;
constexpr float kWallHeight = 1800;
constexpr float kWallY = 340;
constexpr float kCeilingHeight = 390;
constexpr float kCeilingY = 545;
constexpr float kFloorHeight = 100;
constexpr float kFloorY = 280;
constexpr float kCounterHeight = 85;
constexpr float kCounterY = 242;
// Behind the characters (7 to 10) and the merchant's stall (5, 6); the counter and the ceiling
// in front of them; all below the board's table.
constexpr int kWallOrder = -10;
constexpr int kShelvesOrder = -9;
constexpr int kFloorOrder = -8;
constexpr int kCounterOrder = 11;
constexpr int kCeilingOrder = 12;
// Where the ceiling's lamps hang in its picture, in the room's units.
constexpr float kLampX = 180;
constexpr float kLampY = 530;
constexpr float kLampGlowSize = 240;
// The floor's fit on tall screens, in the reference picture's units.
constexpr float kToView = UIUtility::viewHeight / UIUtility::referenceHeight;
constexpr float kTallFloorY = -126 * kToView;
constexpr float kVeryTallFloorY = -210 * kToView;
constexpr float kTallRatio = 1.9f;
constexpr float kVeryTallRatio = 2.2f;
// A wall without its picture (a missing atlas) still reads as a dark room.
constexpr platform::Color kBareWall{0.16f, 0.11f, 0.08f, 1};

}  // namespace

TavernBGController::TavernBGController(std::int32_t number)
    : platform::SceneObject("Tavern" + std::to_string(number)), tavernNumber(number) {}

std::string TavernBGController::AtlasName(std::int32_t number) {
    return "TavernBg" + std::to_string(number) + "Atlas";
}

platform::Sprite* TavernBGController::Layer(platform::SceneObject& parent, const char* objectName,
                                            const char* spriteName, float width, float height,
                                            float y, int order) {
    auto* layer = parent.CreateChild<platform::Sprite>(objectName);
    layer->size = {width, height};
    layer->localPosition = {0, y, 0};
    layer->sortingOrder = order;
    layer->texture = AtlasManager::Sprite(spriteName, AtlasName(tavernNumber));
    if (!layer->texture) {
        layer->SetColor(order == kWallOrder ? kBareWall : platform::Color{0, 0, 0, 0});
    }
    return layer;
}

void TavernBGController::Awake() {
    // Each parallax layer is a group at the room's origin, so the parallax moves it from 0.
    bg = CreateChild<platform::SceneObject>("bg");
    Layer(*bg, "wall", "tavernBack", kRoomWidth, kWallHeight, kWallY, kWallOrder);
    mg = CreateChild<platform::SceneObject>("mg");
    Layer(*mg, "shelves", "tavernMiddle", kRoomWidth, kWallHeight, kWallY, kShelvesOrder);
    vg = CreateChild<platform::SceneObject>("vg");
    Layer(*vg, "ceiling", "tavernFront", kRoomWidth, kCeilingHeight, kCeilingY, kCeilingOrder);
    // The ceiling's two lamps burn unsteadily, each at its own pace.
    for (float x : {-kLampX, kLampX}) {
        platform::Sprite* glow =
            Layer(*vg, "lampGlow", "lampGlow", kLampGlowSize, kLampGlowSize, kLampY, kCeilingOrder);
        glow->localPosition.x = x;
        if (glow->texture) {
            glow->CreateChild<Flicker>()->lightSprite = glow;
        }
    }
    tableBg =
        Layer(*this, "tableBg", "tavernTableBg", kRoomWidth, kFloorHeight, kFloorY, kFloorOrder);
    tableBgRestY = tableBg->localPosition.y;
    table = CreateChild<platform::SceneObject>("table");
    Layer(*table, "counter", "tavernTable", kRoomWidth, kCounterHeight, kCounterY, kCounterOrder);
}

void TavernBGController::Start() {
    FitTableBackground(UIUtility::GetScreenRatio());
}

void TavernBGController::FitTableBackground(float screenRatio) {
    if (!tableBg) {
        return;
    }
    if (screenRatio < kTallRatio) {
        tableBg->localPosition = {0, tableBgRestY, 0};
        tableBg->localScale = platform::Vector3::One();
        return;
    }
    const float drop = screenRatio >= kVeryTallRatio ? kVeryTallFloorY : kTallFloorY;
    tableBg->localPosition = {0, tableBgRestY + drop, 0};
    // Flat: no depth.
    tableBg->localScale = {2, 2.22f, 0};
}
