#pragma once

// Whether this is a developer build (not the release build players get): the developer entry
// points of the menus exist only there.
bool IsDeveloperBuild();
