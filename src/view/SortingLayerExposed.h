#pragma once

#include "platform/SceneObject.h"

// Gives the drawn object it is placed on (its parent) a fixed sorting order.
class SortingLayerExposed : public platform::SceneObject {
public:
    explicit SortingLayerExposed(int fixedOrder = 0)
        : platform::SceneObject("SortingLayerExposed"), order(fixedOrder) {}

    int order = 0;

    void Awake() override;
    // Applies a new order and keeps it.
    void UpdateOrder(int layer);
};
