#include "director/Bank.h"

void Bank::CollectMoney(int amount) { MyMoney += amount; }

void Bank::DeductMoney(int amount) { MyMoney -= amount; }
