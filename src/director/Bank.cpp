/*
 * Changes the balance first, then reports the signed change to the HUD if there is one. Only
 * collecting plays a sound.
 */
#include "director/Bank.h"

#include "director/AudioManager.h"
#include "interface/UIManager.h"

void Bank::CollectMoney(int amount) {
    MyMoney += amount;
    if (UIManager* hud = UIManager::Instance()) hud->UpdateMoneyText(amount, true);
    if (AudioManager* bank = AudioManager::Instance()) bank->PlayGlobalAudio(bank->cash);
}

void Bank::DeductMoney(int amount) {
    MyMoney -= amount;
    // DeductMoney(30) reports -30.
    if (UIManager* hud = UIManager::Instance()) hud->UpdateMoneyText(-amount, true);
}
