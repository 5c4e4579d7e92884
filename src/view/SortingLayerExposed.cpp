/*
 * Writes the order to the parent; without one it is only stored.
 */
#include "view/SortingLayerExposed.h"

void SortingLayerExposed::Awake() {
    UpdateOrder(order);
}

void SortingLayerExposed::UpdateOrder(int layer) {
    if (platform::SceneObject* drawn = parent()) {
        drawn->sortingOrder = layer;
    }
    order = layer;
}
