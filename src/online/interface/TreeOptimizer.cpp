#include "online/interface/TreeOptimizer.h"

void TreeOptimizer::Declare(Declarations<TreeOptimizer>& d) { d.Method("UpdateTimers", &TreeOptimizer::UpdateTimers); }

void TreeOptimizer::Awake() {}

void TreeOptimizer::InitTrees() {}

void TreeOptimizer::SpawnTimer(int) {}

void TreeOptimizer::UpdateTimers() {}

std::string TreeOptimizer::StateKey(int id) { return "g" + std::to_string(id); }

std::string TreeOptimizer::ExpiryKey(int id) { return "g" + std::to_string(id) + "t"; }

std::optional<TreeOptimizer::TimePoint> TreeOptimizer::ReadExpiry(int) { return std::nullopt; }

void TreeOptimizer::WriteExpiry(int, TimePoint) {}

std::string TreeOptimizer::Countdown(Clock::duration) { return "00:00:00"; }

TreeOptimizer::TimePoint TreeOptimizer::Now() { return Clock::now(); }
