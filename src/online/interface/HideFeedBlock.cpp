/*
 * Retires a feed row: lowers the HUD's count of active blocks, moves the row last, then
 * deactivates it.
 */
#include "online/interface/HideFeedBlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "online/interface/MPUIManager.h"

void HideFeedBlock::Declare(Declarations<HideFeedBlock>& d) { d.Method("HideMe", &HideFeedBlock::HideMe); }

void HideFeedBlock::HideMe() {
    if (MPUIManager* ui = MPUIManager::Instance()) --ui->kfActiveBlocks;
    transform()->SetSiblingIndex(kLastRow);
    gameObject()->SetActive(false);
}
