#pragma once

// Registers the weekly hub's scene and tells the back key how to close its popups.
void RegisterWeeklyScenes();
