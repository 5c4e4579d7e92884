#include "shell/GameTemplates.h"

#include <memory>

#include "board/Card.h"
#include "view/BoardFeedback.h"

void RegisterGameTemplates(platform::ObjectPool& pool) {
    BoardFeedback::RegisterDefaultTemplates(pool);
    pool.RegisterTemplate("Card", [] { return std::make_unique<Card>(); });
    // ---- card view templates ----
    // ---- deal and deck cycle templates ----
    // ---- input and warning templates ----
    // ---- turn resolution templates ----
    // ---- traits, curses and quests templates ----
    // ---- tavern completion templates ----
}
