#pragma once

// Registers the scenes that are not part of the front door's own list (the world map, the
// weekly hub, the library) with the scene manager.
void RegisterStandInScenes();
