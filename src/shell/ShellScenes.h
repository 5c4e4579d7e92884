#pragma once

// Registers the scenes of the shell: the main screen, character selection and the developer
// character test scene.
void RegisterShellScenes();
