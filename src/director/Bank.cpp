#include "director/Bank.h"

#include "director/AudioManager.h"
#include "interface/UIManager.h"

void Bank::CollectMoney(int amount) {
    MyMoney += amount;
    if (UIManager* hud = UIManager::Instance.get().get()) hud->UpdateMoneyText(amount, true);
    if (AudioManager* bank = AudioManager::Instance.get().get()) bank->PlayGlobalAudio(bank->cash);
}

void Bank::DeductMoney(int amount) {
    MyMoney -= amount;
    if (UIManager* hud = UIManager::Instance.get().get()) hud->UpdateMoneyText(-amount, true);
}
