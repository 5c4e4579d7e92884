// The item and charm hooks that the hits and attacks of the ability engine call. Each is called
// only while its item is worn; until an item's effect is built its hook ends after a frame, so
// the callers already stand where the items act.
#include "board/Card.h"
#include "equipment/EquipmentAbilityController.h"

platform::Routine EquipmentAbilityController::CoSwiftShoes(Card* card) {
    (void)card;
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoIronHelmet(Card* card) {
    (void)card;
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoReflectingArmor(Card* card) {
    (void)card;
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoMithrilChainmail(Card* card) {
    (void)card;
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoBattery2(Card* targetCard) {
    (void)targetCard;
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoWhetstone1(
    Card* targetCard, Card* cardThatAttacks, CardAbility cardAbilityFromCardThatAttacks,
    bool isPreview) {
    (void)targetCard;
    (void)cardThatAttacks;
    (void)cardAbilityFromCardThatAttacks;
    (void)isPreview;
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoWhetstone2(Card* targetCard, bool isPreview) {
    (void)targetCard;
    (void)isPreview;
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoCultistRobe3(Card* targetCard) {
    (void)targetCard;
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoDoubleFireDamageWithBurn(
    std::function<void(bool)> action, Card* targetCard) {
    (void)targetCard;
    if (action) {
        action(false);
    }
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoCurseOnDamage(Card* targetCard) {
    (void)targetCard;
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoFreezeOnIceAttack(Card* targetCard) {
    (void)targetCard;
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoAdjacentLightDamage(Card* targetCard) {
    (void)targetCard;
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoBleedOnPhysicalDamage(Card* targetCard) {
    (void)targetCard;
    co_await platform::NextFrame{};
}
