/*
 * Registers a factory with the pool for each of three card menu templates. Spawning code finds a
 * template by its string, as the modification menu does with "CardSelectionUI", so a name changed
 * here must change there too.
 */
#include "progression/CardMenuTemplates.h"

#include <memory>

#include "platform/ObjectPool.h"
#include "progression/CardModificationController.h"
#include "progression/CardSelectionUIController.h"
#include "progression/CardUpgradeMenuController.h"

void RegisterCardMenuTemplates(platform::ObjectPool& pool) {
    pool.RegisterTemplate("CardModificationMenu",
                          [] { return std::make_unique<CardModificationController>(); });
    pool.RegisterTemplate("CardSelectionUI",
                          [] { return std::make_unique<CardSelectionUIController>(); });
    pool.RegisterTemplate("CardUpgradeMenu",
                          [] { return std::make_unique<CardUpgradeMenuController>(); });
}
