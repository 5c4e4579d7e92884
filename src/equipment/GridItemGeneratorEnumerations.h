#pragma once

#include "platform/NamedEnum.h"

// The ten shapes an item can take on the 3×3 inventory template.
// clang-format off
#define TW_ITEM_SHAPE_TYPE_LIST(X) \
    X(One)                         \
    X(Two_Vertical)                \
    X(Two_Horizontal)              \
    X(Three_Vertical)              \
    X(Three_Horizontal)            \
    X(Four)                        \
    X(Five)                        \
    X(Six_Vertical)                \
    X(Six_Horizontal)              \
    X(Nine)
// clang-format on

// The enumerations of the inventory grid's item generator, apart from the generator itself so
// that Equipment can name a shape without the grid's scene objects. The generator derives from
// this, which spells them GridItemGenerator::ItemShapeType.
struct GridItemGeneratorEnumerations {
    TW_ENUM_DECLARE(ItemShapeType, TW_ITEM_SHAPE_TYPE_LIST)
};
