/*
 * Keeps a table of quality levels and a working copy of the chosen one for each engine context.
 * Choosing a level copies its table entry over the working copy. The single-value getters and
 * setters touch that copy alone, so an adjustment never alters the table and is lost at the next
 * choice.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"

namespace {

struct QualityState {
    // Never empty: SetLevels puts one level in place of an empty table, so `index` has an entry to
    // name and the clamp's upper bound stays at least 0.
    std::vector<QualityLevel> levels{QualityLevel{"Default"}};
    int index = 0;
    QualityLevel current = QualityLevel{"Default"};
};

ContextLocal<QualityState> gQuality;

QualityState& Q() { return gQuality.get(); }

}  // namespace

void QualitySettings::SetLevels(std::vector<QualityLevel> levels) {
    QualityState& q = Q();
    if (levels.empty()) levels.push_back(QualityLevel{"Default"});
    q.levels = std::move(levels);
    if (q.index >= static_cast<int>(q.levels.size())) q.index = 0;
    // Copied even when the index is kept, so values set since the last choice are dropped here
    // too.
    q.current = q.levels[q.index];
}

const std::vector<QualityLevel>& QualitySettings::levels() { return Q().levels; }

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> n;
    for (const auto& l : Q().levels) n.push_back(l.name);
    return n;
}

int QualitySettings::GetQualityLevel() { return Q().index; }

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    QualityState& q = Q();
    const int last = static_cast<int>(q.levels.size()) - 1;
    // With three levels, 7 is logged and becomes 2, and -1 becomes 0.
    if (index < 0 || index > last) {
        Debug::LogErrorF("QualitySettings: no level ", index, " (0 to ", last, "), using ",
                         std::clamp(index, 0, last));
        index = std::clamp(index, 0, last);
    }
    q.index = index;
    q.current = q.levels[index];
}

void QualitySettings::IncreaseLevel() {
    // Capped before the call, so at the top level nothing is logged, but that level is copied
    // afresh and its adjustments go.
    SetQualityLevel(std::min(GetQualityLevel() + 1, static_cast<int>(Q().levels.size()) - 1));
}

void QualitySettings::DecreaseLevel() { SetQualityLevel(std::max(GetQualityLevel() - 1, 0)); }

float QualitySettings::lodBias() { return Q().current.lodBias; }
void QualitySettings::SetLodBias(float bias) { Q().current.lodBias = std::max(0.f, bias); }
ShadowQuality QualitySettings::shadows() { return Q().current.shadows; }
void QualitySettings::SetShadows(ShadowQuality s) { Q().current.shadows = s; }
float QualitySettings::shadowDistance() { return Q().current.shadowDistance; }
void QualitySettings::SetShadowDistance(float m) { Q().current.shadowDistance = std::max(0.f, m); }
int QualitySettings::pixelLightCount() { return Q().current.pixelLightCount; }
void QualitySettings::SetPixelLightCount(int n) { Q().current.pixelLightCount = std::clamp(n, 0, 4); }
int QualitySettings::vSyncCount() { return Q().current.vSyncCount; }
void QualitySettings::SetVSyncCount(int count) { Q().current.vSyncCount = std::clamp(count, 0, 2); }
float QualitySettings::particleRate() { return Q().current.particleRate; }
void QualitySettings::SetParticleRate(float share) { Q().current.particleRate = std::clamp(share, 0.f, 1.f); }
const QualityLevel& QualitySettings::current() { return Q().current; }
int QualitySettings::antiAliasing() { return Q().current.antiAliasing; }
void QualitySettings::SetAntiAliasing(int samples) {
    // Tested from the highest down: 6 gives 4, while 1 and negative counts give 0.
    Q().current.antiAliasing = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}
