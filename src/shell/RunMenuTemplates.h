#pragma once

namespace platform {
class ObjectPool;
}

// The pool templates of the menus of a run: "PauseMenu", "PlayerDeckMenu", "ExportSaveGameMenu"
// and "FamilyItemMenu".
void RegisterRunMenuTemplates(platform::ObjectPool& pool);
