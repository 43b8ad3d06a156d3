#include "director/Bank.h"

#include "director/AudioManager.h"

void Bank::CollectMoney(int amount) {
    MyMoney += amount;
    if (AudioManager* bank = AudioManager::Instance.get().get()) bank->PlayGlobalAudio(bank->cash);
}

void Bank::DeductMoney(int amount) { MyMoney -= amount; }
