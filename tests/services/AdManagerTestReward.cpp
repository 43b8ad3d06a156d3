// The test aid: pays the pending gift without a video. It lives only in the test builds, so
// the shipped game has no way to hand out a gift for nothing.

#include "services/AdManager.h"

void AdManager::TestReward() { Grant(); }
