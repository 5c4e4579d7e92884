#pragma once

#include "platform/ObjectPool.h"

// Registers every template of the object pool "Game" that the game scene spawns from: cards,
// effects, menus. Registering twice replaces the factories and keeps what is pooled.
void RegisterGameTemplates(platform::ObjectPool& pool);
