/*
 * Keeps each rental twice: in PlayerPrefs, which outlives the run, and in vectors indexed by
 * weapon id, which the timer reads. Creation copies the rig, renews the two always-available
 * weapons in PlayerPrefs and only then builds the vectors and labels from what is stored, so those
 * steps must stay in that order. After that a repeating call rewrites the countdowns and expires
 * rentals, handing their slots back to the defaults. Renting writes both copies but draws nothing;
 * the countdown label reads the stored expiry, so it has to come afterwards. Stored text is tried
 * as ISO 8601 first, then in the older culture forms.
 */
#include "online/interface/TreeOptimizer.h"

// Sections: the by-name table and the clock; creation (the rig copy, the always-available
// weapons); the rental states at start; the countdowns; renting; slots; stored expiries.

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <vector>

#include "director/ExtensionMethods.h"
#include "director/MyPlayerPrefs.h"
#include "director/ProgressManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "online/interface/MPMenuUI.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"

namespace {
using namespace std::chrono;

constexpr const char* kAvailable = "Available";
constexpr float kDefaultRentalMinutes = 30.f;   // for a weapon whose own length is unusable
// 43200 minutes, which is 30 days. The cap also keeps a huge finite length from overflowing the
// clock's tick count in Rent.
constexpr float kLongestRentalMinutes = 30.f * 24.f * 60.f;

bool IsAlwaysAvailable(int id) {
    return id == TreeOptimizer::kAlwaysPrimary || id == TreeOptimizer::kAlwaysSecondary;
}

// The loadout slots' stored keys, defaults and ProgressManager fields.
struct SlotRow {
    // A reference, not a copy: the string it is bound to must outlive the table, so a temporary
    // cannot be used here.
    const std::string& key;
    int fallback;
    // A pointer to member, so that one row serves both reading and writing the run's value through
    // `pm->*row.field`.
    int ProgressManager::*field;
};

// An out-of-range slot is clamped rather than refused: -1 gives the primary row and 7 the grenade
// row. The rows follow the slot numbers, so their order must not change.
const SlotRow& RowOf(int slot) {
    static const std::array<SlotRow, TreeOptimizer::kSlots> rows = {{
        {MyPlayerPrefs::primaryGun, TreeOptimizer::kAlwaysPrimary, &ProgressManager::primaryWeapon},
        {MyPlayerPrefs::secondaryGun, TreeOptimizer::kAlwaysSecondary, &ProgressManager::secondaryWeapon},
        {MyPlayerPrefs::grenadesMP, TreeOptimizer::kDefaultGrenade, &ProgressManager::grenadeWeapon},
    }};
    return rows[static_cast<std::size_t>(std::clamp(slot, 0, TreeOptimizer::kSlots - 1))];
}

// Now held by a test, as ticks of the system clock; unset when it is at its lowest.
std::atomic<TreeOptimizer::Clock::rep> gFixedNow{TreeOptimizer::Clock::duration::min().count()};
}  // namespace

// ---- the by-name table and the clock ----------------------------------------------------------

void TreeOptimizer::Declare(Declarations<TreeOptimizer>& d) {
    d.Method("UpdateTimers", &TreeOptimizer::UpdateTimers);
    d.Method("InitTrees", &TreeOptimizer::InitTrees);
    d.Method("SpawnTimer", &TreeOptimizer::SpawnTimer);
}

// The lowest tick count stands for "not held", so that one atomic value carries both the switch
// and the time.
TreeOptimizer::TimePoint TreeOptimizer::Now() {
    const Clock::rep fixed = gFixedNow.load();
    if (fixed == Clock::duration::min().count()) return Clock::now();
    return TimePoint(Clock::duration(fixed));
}

void TreeOptimizer::SetClock(std::optional<TimePoint> now) {
    gFixedNow.store(now ? now->time_since_epoch().count() : Clock::duration::min().count());
}

// ---- creation -------------------------------------------------------------------------------

MPMenuUI* TreeOptimizer::Menu() {
    // The menu and this list take each other whichever of the two the scene added first.
    if (!mpm) mpm = GetComponent<MPMenuUI>();
    // Only an empty link is filled, so a list the menu already has is kept. Calling this again
    // costs little and changes nothing once both links are set.
    if (MPMenuUI* menu = mpm.get(); menu && !menu->to) menu->to = this;
    return mpm.get();
}

void TreeOptimizer::Awake() {
    Menu();
    // The rig is read for each weapon's name and numbers only. The copy is made under a shelf
    // that is switched off, so neither the shooter nor any weapon of it ever wakes: outside a
    // match it would look for a HUD and a player that are not there.
    GameObject* holder = temp.get();
    // Each level is checked for a child before it is read; a holder laid out differently leaves
    // `rig` null and ends in the error below instead of a bad access.
    Transform* first = holder && holder->transform()->childCount() > 0 ? holder->transform()->GetChild(0) : nullptr;
    Transform* rig = first && first->childCount() > 0 ? first->GetChild(0) : nullptr;
    // Cleared before the copy is made, so that without a rig `temp` ends up null and never keeps
    // pointing at the scene's holder.
    temp = Ref<GameObject>();
    if (rig) {
        GameObject* shelf = GameObject::Create("Loadout Rig Shelf", false);
        shelf->transform()->SetParent(transform(), false);
        GameObject* copy = Instantiate(rig->gameObject(), shelf->transform());
        // The copy is switched off itself too, so it would stay asleep even if the shelf were
        // switched on.
        copy->SetActive(false);
        temp = copy;
        trunk = copy->GetComponent<MPShooter>();
        if (!trunk) trunk = copy->GetComponentInChildren<MPShooter>(true);
    }
    if (!trunk) Debug::LogError("TreeOptimizer: no weapon rig with a shooter under temp; the loadout shows no weapon data");

    // The renewal has to be stored before InitTrees runs. InitTrees treats ids 1 and 6 like any
    // other weapon when it reads expiries, so after more than three days away it would otherwise
    // lock them.
    const TimePoint renewed = Now() + days(kAlwaysAvailableDays);
    for (int id : {kAlwaysPrimary, kAlwaysSecondary}) {
        PlayerPrefs::SetInt(StateKey(id), 1);
        WriteExpiry(id, renewed);
    }
    InitTrees();
    // The first call comes one period later, because InitTrees has just written every countdown.
    InvokeRepeating(&TreeOptimizer::UpdateTimers, kTimerPeriod, kTimerPeriod);
}

void TreeOptimizer::Start() { Menu(); }

MPWeapon* TreeOptimizer::WeaponAt(int id) const {
    const MPShooter* rig = trunk.get();
    return rig ? rig->GunAt(id) : nullptr;
}

// Answers from the vector, not from PlayerPrefs: a rental that ran out during this run still has
// its stored state at 1.
bool TreeOptimizer::IsAvailable(int id) const {
    return id >= 0 && id < static_cast<int>(treeStates.size()) && treeStates[static_cast<std::size_t>(id)];
}

// ---- the rental states at start --------------------------------------------------------------

void TreeOptimizer::InitTrees() {
    // The old labels go before the vectors are reset; once the references are dropped, nothing
    // here could find those labels under the tiles again.
    for (const Ref<GameObject>& label : labels) {
        if (GameObject* l = label.get()) Destroy(l);
    }
    const std::size_t n = trees.size();
    // All four vectors get the length of `trees`, so one id indexes each of them. A locked weapon
    // keeps false, an empty time and null references.
    treeStates.assign(n, false);
    timeStamps.assign(n, TimePoint());
    texts.assign(n, Ref<Text>());
    labels.assign(n, Ref<GameObject>());
    const TimePoint now = Now();
    for (int id = 0; id < static_cast<int>(n); ++id) {
        const auto i = static_cast<std::size_t>(id);
        if (PlayerPrefs::GetInt(StateKey(id), 0) != 1) continue;  // locked
        const std::optional<TimePoint> expiry = ReadExpiry(id);
        // A rental whose expiry equals `now` has run out here, while UpdateTimers still lets it
        // run for that instant. A missing or unreadable expiry falls through to the locking below.
        if (expiry && now < *expiry) {
            treeStates[i] = true;
            timeStamps[i] = *expiry;
            Text* text = PlaceLabel(id);
            if (IsAlwaysAvailable(id)) {
                if (text) text->SetText(kAvailable);
            } else {
                // Only a rental's text is remembered for the timer; the text of ids 1 and 6 is
                // written once and left alone.
                texts[i] = text;
                if (text) text->SetText(Countdown(*expiry - now));
            }
            continue;
        }
        if (!expiry) {
            Debug::LogErrorF("TreeOptimizer: the rental expiry of weapon ", id, " cannot be read (\"",
                             PlayerPrefs::GetString(ExpiryKey(id)), "\"); the rental counts as run out");
        }
        PlayerPrefs::SetInt(StateKey(id), 0);
        // Only the slot that holds this weapon goes back to its default: as stored (the state
        // is still the boot default before the first menu of a run) or as the run has it.
        const ProgressManager* pm = ProgressManager::Instance();
        for (int slot = 0; slot < kSlots; ++slot) {
            const SlotRow& row = RowOf(slot);
            const bool held = PlayerPrefs::GetInt(row.key, row.fallback) == id || (pm && pm->*row.field == id);
            if (held) StoreEquipped(slot, row.fallback);
        }
        const MPWeapon* w = WeaponAt(id);
        Debug::LogF(id, " ", w ? w->gameObject()->name() : std::string("weapon"), "is locked again");
    }
}

// ---- the countdowns ---------------------------------------------------------------------------

Text* TreeOptimizer::PlaceLabel(int id) {
    // A negative id turns into a huge index here, which is harmless because `i` is used only after
    // the id check below has found a tile.
    const auto i = static_cast<std::size_t>(id);
    // The vectors may be shorter than `trees` when a label is wanted before InitTrees has sized
    // them; growing them keeps the entries already there.
    if (labels.size() < trees.size()) labels.resize(trees.size());
    if (texts.size() < trees.size()) texts.resize(trees.size());
    Transform* tile = id >= 0 && i < trees.size() ? trees[i].get() : nullptr;
    GameObject* tmpl = Laalpatti.get();
    if (!tile || !tmpl) {
        Debug::LogErrorF("TreeOptimizer: no ", tile ? "label template" : "tile", " for weapon ", id, "; no label");
        return nullptr;
    }
    if (GameObject* old = labels[i].get()) Destroy(old);
    GameObject* label = Instantiate(tmpl, tile);
    label->SetActive(true);
    // Remembered even if the copy turns out to have no text, so that the label can still be
    // removed later.
    labels[i] = label;
    Transform* t = label->transform();
    Text* text = t->childCount() > 0 ? t->GetChild(0)->gameObject()->GetComponent<Text>() : nullptr;
    if (!text) Debug::LogError("TreeOptimizer: the label template's first child has no text");
    return text;
}

// Reads the expiry from PlayerPrefs, not from `timeStamps`, so Rent must have stored it first. It
// changes no state: the timer only refreshes this label while `treeStates` marks the weapon as
// available.
void TreeOptimizer::SpawnTimer(int id) {
    if (id < 0 || id >= static_cast<int>(trees.size())) {
        Debug::LogErrorF("TreeOptimizer: no tile for weapon ", id, "; no countdown");
        return;
    }
    const std::optional<TimePoint> expiry = ReadExpiry(id);
    if (!expiry) {
        Debug::LogErrorF("TreeOptimizer: weapon ", id, " has no readable expiry; no countdown");
        return;
    }
    Text* text = PlaceLabel(id);
    texts[static_cast<std::size_t>(id)] = text;
    // Written at once; otherwise the label would show the template's text until the next tick, up
    // to a second later.
    if (text) text->SetText(Countdown(*expiry - Now()));
}

void TreeOptimizer::UpdateTimers() {
    const TimePoint now = Now();
    // The shorter length bounds the loop, since both vectors are public and could differ in size.
    const std::size_t n = std::min(treeStates.size(), timeStamps.size());
    for (int id = 0; id < static_cast<int>(n); ++id) {
        const auto i = static_cast<std::size_t>(id);
        // Ids 1 and 6 are passed over, so they cannot expire in the middle of a run however long
        // it lasts.
        if (IsAlwaysAvailable(id) || !treeStates[i]) continue;
        if (now > timeStamps[i]) {
            Expire(id);
        } else if (Text* text = i < texts.size() ? texts[i].get() : nullptr) {
            text->SetText(Countdown(timeStamps[i] - now));
        }
    }
}

// Expects an id within `treeStates`, as UpdateTimers passes it. The state is cleared first, so the
// menu calls below already find the weapon unavailable.
void TreeOptimizer::Expire(int id) {
    const auto i = static_cast<std::size_t>(id);
    treeStates[i] = false;
    if (i < labels.size()) {
        if (GameObject* label = labels[i].get()) Destroy(label);
        labels[i] = Ref<GameObject>();
    }
    if (i < texts.size()) texts[i] = Ref<Text>();
    // "g" + id keeps its 1 until the next start, which locks it for good.
    const MPWeapon* w = WeaponAt(id);
    Debug::LogF(id, " ", w ? w->gameObject()->name() : std::string("weapon"), "is locked again");
    MPMenuUI* menu = Menu();
    for (int slot = 0; slot < kSlots; ++slot) {
        if (EquippedIn(slot) != id) continue;
        const int fallback = SlotDefault(slot);
        if (!menu) {
            StoreEquipped(slot, fallback);
            continue;
        }
        // EquipHat takes no arguments: the slot and the weapon reach it through these two fields,
        // so both are set before the call.
        menu->gunClass = slot;
        menu->gunToSelect = fallback;
        menu->EquipHat();
        menu->ShowGunDetails(fallback);
    }
    // The player is looking at the weapon that just locked: its button now offers the rental.
    if (menu && menu->gunToSelect == id && menu->gunDetails && menu->gunDetails->activeSelf()) {
        // When the loop above put a different weapon in a slot, `gunToSelect` has moved on and
        // this is skipped. It serves a weapon that was on view but not equipped.
        menu->ShowGunDetails(id);
    }
}

std::string TreeOptimizer::Countdown(Clock::duration left) {
    // An expiry already in the past counts as zero, so the label never shows negative numbers.
    const seconds s = ExtensionMethods::RemoveMilliSeconds(std::max(left, Clock::duration::zero()));
    const auto total = s.count();
    char buf[48];
    // 7509 seconds give 7509 / 3600 = 2, 125 % 60 = 5 and 7509 % 60 = 9, so "02:05:09". The hours
    // are not wrapped at 24: 90061 seconds read "25:01:01", and the field grows to three digits
    // from 100 hours on.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(total / 3600), static_cast<int>(total / 60 % 60),
                  static_cast<int>(total % 60));
    return buf;
}

// ---- renting ----------------------------------------------------------------------------------

void TreeOptimizer::Rent(int id, float minutes) {
    if (id < 0 || id >= static_cast<int>(trees.size())) {
        Debug::LogErrorF("TreeOptimizer: no tile for weapon ", id, "; nothing rented");
        return;
    }
    // The finite test is needed for NaN, which compares false with `<= 0` and would otherwise
    // pass.
    if (!std::isfinite(minutes) || minutes <= 0.f) {
        Debug::LogErrorF("TreeOptimizer: weapon ", id, " has no usable rental length (", minutes, " min); it is rented for ",
                         kDefaultRentalMinutes, " min");
        minutes = kDefaultRentalMinutes;
    }
    minutes = std::min(minutes, kLongestRentalMinutes);
    // Whole seconds, as the stored expiry reads back.
    const TimePoint expiry = floor<seconds>(Now() + duration_cast<Clock::duration>(duration<double, std::ratio<60>>(minutes)));
    PlayerPrefs::SetInt(StateKey(id), 1);
    WriteExpiry(id, expiry);
    // Rent may come before InitTrees has sized the vectors. Growing them leaves the other weapons'
    // states as they are and marks new entries unavailable.
    if (treeStates.size() < trees.size()) treeStates.resize(trees.size(), false);
    if (timeStamps.size() < trees.size()) timeStamps.resize(trees.size());
    treeStates[static_cast<std::size_t>(id)] = true;
    timeStamps[static_cast<std::size_t>(id)] = expiry;
}

// ---- slots ------------------------------------------------------------------------------------

int TreeOptimizer::SlotDefault(int slot) { return RowOf(slot).fallback; }

// The run's value wins over the stored one whenever a ProgressManager exists.
int TreeOptimizer::EquippedIn(int slot) {
    const SlotRow& row = RowOf(slot);
    if (const ProgressManager* pm = ProgressManager::Instance()) return pm->*row.field;
    return PlayerPrefs::GetInt(row.key, row.fallback);
}

void TreeOptimizer::StoreEquipped(int slot, int id) {
    const SlotRow& row = RowOf(slot);
    if (ProgressManager* pm = ProgressManager::Instance()) pm->*row.field = id;
    PlayerPrefs::SetInt(row.key, id);
}

// ---- stored expiries --------------------------------------------------------------------------

std::string TreeOptimizer::StateKey(int id) { return "g" + std::to_string(id); }

std::string TreeOptimizer::ExpiryKey(int id) { return "g" + std::to_string(id) + "t"; }

std::optional<TreeOptimizer::TimePoint> TreeOptimizer::ReadExpiry(int id) {
    if (!PlayerPrefs::HasKey(ExpiryKey(id))) return std::nullopt;
    return ParseExpiry(PlayerPrefs::GetString(ExpiryKey(id)));
}

void TreeOptimizer::WriteExpiry(int id, TimePoint expiry) { PlayerPrefs::SetString(ExpiryKey(id), FormatExpiry(expiry)); }

// The offset is part of the text, so the expiry stays the same moment even if the device's time
// zone changes before it is read back.
std::string TreeOptimizer::FormatExpiry(TimePoint expiry) {
    const std::time_t t = Clock::to_time_t(floor<seconds>(expiry));
    std::tm local{};
    localtime_r(&t, &local);
    const long offset = local.tm_gmtoff / 60;  // minutes east of UTC
    // The sign is printed separately, so the parts must be positive: -210 minutes become 210 and
    // then "-03:30", where dividing the signed value would put a minus in both parts.
    const long a = offset < 0 ? -offset : offset;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', a / 60, a % 60);
    return buf;
}

namespace {

// A calendar date and a clock time as written, before they are placed in time.
struct Written {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool valid() const {
        // The calendar check refuses dates that do not exist, such as 30 February.
        const year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                 std::chrono::day(static_cast<unsigned>(day))};
        return year >= 1970 && year <= 9999 && ymd.ok() && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
               second >= 0 && second < 60;
    }
};

// Reads decimal digits (at least one, at most `most`) at `pos`.
std::optional<int> Digits(std::string_view s, std::size_t& pos, std::size_t most) {
    // Stops after `most` digits and leaves the rest for the caller, whose next separator or end
    // check then fails. The callers ask for at most 9 digits, which still fit an int.
    const std::size_t start = pos;
    int v = 0;
    while (pos < s.size() && pos - start < most && std::isdigit(static_cast<unsigned char>(s[pos]))) {
        v = v * 10 + (s[pos] - '0');
        ++pos;
    }
    if (pos == start) return std::nullopt;
    return v;
}

// On a mismatch `pos` stays put, so a caller can try another character at the same place, as
// ParseIso does with "T" and a space.
bool Take(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

std::optional<TreeOptimizer::TimePoint> AsLocal(const Written& w) {
    // Checked first because mktime does not refuse an impossible date but carries it over, turning
    // 30 February into a day in March.
    if (!w.valid()) return std::nullopt;
    std::tm tm{};
    tm.tm_year = w.year - 1900;
    tm.tm_mon = w.month - 1;
    tm.tm_mday = w.day;
    tm.tm_hour = w.hour;
    tm.tm_min = w.minute;
    tm.tm_sec = w.second;
    // -1 lets mktime work out whether daylight saving applies on that date; a fixed 0 or 1 could
    // shift the result by an hour.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return TreeOptimizer::Clock::from_time_t(t);
}

// Does no checking of its own: the caller must have passed `w` through valid().
TreeOptimizer::TimePoint AsUtc(const Written& w, int offsetMinutes) {
    const sys_days date{year_month_day{std::chrono::year(w.year), std::chrono::month(static_cast<unsigned>(w.month)),
                                       std::chrono::day(static_cast<unsigned>(w.day))}};
    // The offset is east of UTC and is therefore subtracted: 19:52:44 with +60 minutes is 18:52:44
    // UTC.
    const sys_seconds at = date + hours(w.hour) + minutes(w.minute) + seconds(w.second) - minutes(offsetMinutes);
    return time_point_cast<TreeOptimizer::Clock::duration>(at);
}

// "2026-12-28T19:52:44+01:00", with "Z", without an offset (local time), with a space for
// the "T" or with fractions of a second.
std::optional<TreeOptimizer::TimePoint> ParseIso(std::string_view s) {
    Written w;
    std::size_t p = 0;
    auto num = [&](std::size_t len, int& out) {
        const std::size_t start = p;
        const std::optional<int> v = Digits(s, p, len);
        // Exactly `len` digits are required, so "2026-7-5" is refused here and left to
        // ParseCulture, which accepts single digits.
        if (!v || p - start != len) return false;
        out = *v;
        return true;
    };
    if (!num(4, w.year) || !Take(s, p, '-') || !num(2, w.month) || !Take(s, p, '-') || !num(2, w.day)) return std::nullopt;
    if (!Take(s, p, 'T') && !Take(s, p, ' ')) return std::nullopt;
    if (!num(2, w.hour) || !Take(s, p, ':') || !num(2, w.minute) || !Take(s, p, ':') || !num(2, w.second)) return std::nullopt;
    if (Take(s, p, '.') || Take(s, p, ',')) {
        // A point or comma needs at least one digit after it. The fraction is read past and
        // dropped.
        if (!Digits(s, p, 9)) return std::nullopt;
        while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
    }
    if (!w.valid()) return std::nullopt;
    // Also guards the read of `s[p]` below: past this line there is at least one character left.
    if (p == s.size()) return AsLocal(w);
    if (Take(s, p, 'Z')) return p == s.size() ? std::optional(AsUtc(w, 0)) : std::nullopt;
    const char sign = s[p];
    if (sign != '+' && sign != '-') return std::nullopt;
    ++p;
    int oh = 0, om = 0;
    if (!num(2, oh)) return std::nullopt;
    // The colon and the minutes are both optional, so "+01:00", "+0100" and "+01" all mean 60
    // minutes.
    Take(s, p, ':');
    if (p < s.size() && !num(2, om)) return std::nullopt;
    if (p != s.size() || oh > 14 || om > 59) return std::nullopt;
    // The sign covers hours and minutes together: "-03:30" gives (3 * 60 + 30) * -1 = -210.
    const int offset = (oh * 60 + om) * (sign == '-' ? -1 : 1);
    return AsUtc(w, offset);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The general date and long time of the common cultures, as the game wrote them before:
// "12/28/2026 7:52:44 PM" (month first with a 12-hour clock), "28/12/2026 19:52:44" and
// "28.12.2026 19:52:44" (day first), "2026/12/28 19:52:44" (year first). A date that fits
// only the other order of day and month is read that way.
std::optional<TreeOptimizer::TimePoint> ParseCulture(std::string_view s) {
    std::vector<std::string_view> parts;
    for (std::size_t p = 0; p < s.size();) {
        while (p < s.size() && s[p] == ' ') ++p;
        const std::size_t start = p;
        while (p < s.size() && s[p] != ' ') ++p;
        if (p > start) parts.push_back(s.substr(start, p - start));
    }
    if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
    int marker = 0;  // 0 none, 1 before noon, 2 after
    if (parts.size() == 3) {
        const std::string m = Lower(parts[2]);
        if (m == "am" || m == "a.m.") marker = 1;
        else if (m == "pm" || m == "p.m.") marker = 2;
        else return std::nullopt;
    }

    // The date: three numbers with one separator, maybe a closing dot.
    std::string_view date = parts[0];
    // Some cultures close the date with a dot, as in "28.12.2026.".
    if (!date.empty() && date.back() == '.') date.remove_suffix(1);
    std::size_t p = 0;
    std::array<int, 3> n{};
    std::array<std::size_t, 3> len{};
    char sep = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t start = p;
        const std::optional<int> v = Digits(date, p, 4);
        if (!v) return std::nullopt;
        n[k] = *v;
        // The count of digits is kept because it, and not the value, tells a leading year from a
        // day or month.
        len[k] = p - start;
        if (k == 2) break;
        if (p >= date.size()) return std::nullopt;
        // The first separator found must also be the second, so "28/12.2026" is refused.
        if (k == 0) sep = date[p];
        if ((sep != '/' && sep != '.' && sep != '-') || !Take(date, p, sep)) return std::nullopt;
    }
    if (p != date.size()) return std::nullopt;
    Written w;
    if (len[0] == 4) {
        w.year = n[0], w.month = n[1], w.day = n[2];
    } else {
        if (len[2] != 4 && len[2] != 2) return std::nullopt;
        w.year = len[2] == 2 ? 2000 + n[2] : n[2];
        // The AM/PM marker alone decides the order: "3/4/2026 10:00:00 AM" is 4 March, while
        // "3/4/2026 10:00:00" is 3 April.
        const bool monthFirst = marker != 0;
        int a = n[0], b = n[1];
        // Swaps only when the expected order cannot be right and the other can. "12/28/2026
        // 19:52:44" is expected day first; 28 cannot be a month, so the two change places and give
        // 28 December.
        if (monthFirst ? (a > 12 && b <= 12) : (b > 12 && a <= 12)) std::swap(a, b);
        w.month = monthFirst ? a : b;
        w.day = monthFirst ? b : a;
    }

    // The time: H:mm:ss.
    std::string_view time = parts[1];
    p = 0;
    // The hour may have one or two digits, while minutes and seconds need exactly two, and nothing
    // may follow them.
    const std::optional<int> h = Digits(time, p, 2);
    if (!h || !Take(time, p, ':')) return std::nullopt;
    const std::size_t ms = p;
    const std::optional<int> mi = Digits(time, p, 2);
    if (!mi || p - ms != 2 || !Take(time, p, ':')) return std::nullopt;
    const std::size_t ss = p;
    const std::optional<int> se = Digits(time, p, 2);
    if (!se || p - ss != 2 || p != time.size()) return std::nullopt;
    w.hour = *h, w.minute = *mi, w.second = *se;
    if (marker != 0) {
        if (w.hour < 1 || w.hour > 12) return std::nullopt;
        // The remainder turns 12 into 0 before the half day is added: 12 AM is 0, 12 PM is 12 and
        // 7 PM is 19.
        w.hour = w.hour % 12 + (marker == 2 ? 12 : 0);
    }
    // These forms carry no offset, so they are read in the device's current time zone; AsLocal
    // also does the range checks.
    return AsLocal(w);
}

}  // namespace

std::optional<TreeOptimizer::TimePoint> TreeOptimizer::ParseExpiry(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // An empty or overlong text is turned away before any parsing, which bounds the work on a
    // damaged value.
    if (text.empty() || text.size() > 64) return std::nullopt;
    if (auto iso = ParseIso(text)) return iso;
    return ParseCulture(text);
}
