#include "shell/GameTemplates.h"

#include <memory>

#include "board/Card.h"
#include "equipment/CharacterEquipmentUnlockNotificationController.h"
#include "equipment/EquipmentMenuController.h"
#include "equipment/PlayerEquipmentInventoryUIItemController.h"
#include "equipment/PlayerEquipmentUIMenuController.h"
#include "progression/BonfireMenuController.h"
#include "progression/BountyRewardMenuController.h"
#include "progression/CardDraftMenuController.h"
#include "progression/CardMenuTemplates.h"
#include "progression/EndlessModeMenuController.h"
#include "progression/TavernResultMenuController.h"
#include "progression/TavernRewardMenuController.h"
#include "progression/TreasureRewardMenuController.h"
#include "shell/GameOverWarningMenuController.h"
#include "shell/GameResultMenuController.h"
#include "shell/RunMenuTemplates.h"
#include "shell/TavernRestartWarningMenu.h"
#include "view/BoardFeedback.h"
#include "view/BossTooth.h"
#include "view/CardParticle.h"
#include "view/CardStatusIcon.h"
#include "view/CardUI.h"
#include "view/Debris.h"
#include "view/TavernQuestNotificationController.h"
#include "view/ToolTipMenuController.h"
#include "view/TurnConfirmIconController.h"

void RegisterGameTemplates(platform::ObjectPool& pool) {
    BoardFeedback::RegisterDefaultTemplates(pool);
    pool.RegisterTemplate("Card", [] { return std::make_unique<Card>(); });
    // ---- card view templates ----
    pool.RegisterTemplate("CardStatusIcon", [] { return std::make_unique<CardStatusIcon>(); });
    pool.RegisterTemplate("CardImmuneIcon", [] { return std::make_unique<CardImmuneIcon>(); });
    CardParticle::RegisterTemplates(pool);
    pool.RegisterTemplate("TreasureHighlightParticle", [] {
        auto glow = std::make_unique<platform::Sprite>("TreasureHighlightParticle");
        glow->size = CardUI::cardSize + platform::Vector2{18, 18};
        glow->SetColor({1.0f, 0.80f, 0.25f, 0.45f});
        return glow;
    });
    // ---- deal and deck cycle templates ----
    pool.RegisterTemplate("BonfireMenu", [] { return std::make_unique<BonfireMenuController>(); });
    // ---- input and warning templates ----
    pool.RegisterTemplate("TurnConfirmIcon",
                          [] { return std::make_unique<TurnConfirmIconController>(); });
    pool.RegisterTemplate("ToolTipMenu", [] { return std::make_unique<ToolTipMenuController>(); });
    pool.RegisterTemplate("GameOverWarningMenu",
                          [] { return std::make_unique<GameOverWarningMenuController>(); });
    // ---- selection preview templates ----
    pool.RegisterTemplate("ChestOpenParticle", [] {
        auto burst = std::make_unique<platform::Sprite>("ChestOpenParticle");
        burst->size = {60, 60};
        burst->SetColor({1.0f, 0.85f, 0.35f, 0.8f});
        return burst;
    });
    // ---- card-making, removal and treasure action templates ----
    pool.RegisterTemplate("CardDraftMenu",
                          [] { return std::make_unique<CardDraftMenuController>(); });
    RegisterCardMenuTemplates(pool);
    pool.RegisterTemplate("TreasureRewardMenu",
                          [] { return std::make_unique<TreasureRewardMenuController>(); });
    pool.RegisterTemplate("ObstacleOpenParticle", [] {
        auto burst = std::make_unique<platform::Sprite>("ObstacleOpenParticle");
        burst->size = {110, 110};
        burst->SetColor({0.95f, 0.75f, 0.40f, 0.7f});
        return burst;
    });
    pool.RegisterTemplate("FlyParticle", [] {
        auto fly = std::make_unique<platform::Sprite>("FlyParticle");
        fly->size = {24, 24};
        fly->SetColor({0.15f, 0.15f, 0.12f, 0.9f});
        return fly;
    });
    pool.RegisterTemplate("Debris", [] { return std::make_unique<Debris>(); });
    // ---- turn resolution templates ----
    pool.RegisterTemplate("BossTooth", [] { return std::make_unique<BossTooth>(); });
    // ---- traits, curses and quests templates ----
    pool.RegisterTemplate("TavernQuestNotification",
                          [] { return std::make_unique<TavernQuestNotificationController>(); });
    pool.RegisterTemplate(CharacterEquipmentUnlockNotificationController::templateName, [] {
        return std::make_unique<CharacterEquipmentUnlockNotificationController>();
    });
    // ---- tavern completion templates ----
    pool.RegisterTemplate("TavernResultMenu",
                          [] { return std::make_unique<TavernResultMenuController>(); });
    pool.RegisterTemplate("TavernRewardMenu",
                          [] { return std::make_unique<TavernRewardMenuController>(); });
    pool.RegisterTemplate("BountyRewardMenu",
                          [] { return std::make_unique<BountyRewardMenuController>(); });
    // ---- equipment menus ----
    pool.RegisterTemplate(EquipmentMenuController::lootTemplate,
                          [] { return std::make_unique<EquipmentMenuController>(false); });
    pool.RegisterTemplate(EquipmentMenuController::viewTemplate,
                          [] { return std::make_unique<EquipmentMenuController>(true); });
    pool.RegisterTemplate("PlayerEquipmentInventoryUIItem", [] {
        return std::make_unique<PlayerEquipmentInventoryUIItemController>();
    });
    pool.RegisterTemplate("PlayerEquipmentUIMenu",
                          [] { return std::make_unique<PlayerEquipmentUIMenuController>(); });
    pool.RegisterTemplate("EndlessModeMenu",
                          [] { return std::make_unique<EndlessModeMenuController>(); });
    pool.RegisterTemplate("GameResultMenu",
                          [] { return std::make_unique<GameResultMenuController>(); });
    pool.RegisterTemplate("TavernRestartWarningMenu",
                          [] { return std::make_unique<TavernRestartWarningMenu>(); });
    // ---- pause, deck viewer, bug report and class-item variants ----
    RegisterRunMenuTemplates(pool);
}
