/*
 * Shows the connection's region in the drop-down and moves the connection to Europe. Start
 * captions the list entries, paints the current region through SetLabel and schedules
 * ConnectToEurope. LumoManager supplies the region string for both the label and the switch, and
 * carries the changingServer flag while a switch is under way. List and Entry return null for
 * absent children, so an incomplete menu is skipped over.
 */
#include "online/match/RegionManager.h"

#include <array>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/interface/MPMenuUI.h"
#include "online/match/LumoManager.h"
#include "platform/multiplayer/NetworkClient.h"

namespace {
// The number in each label is an index into both regions and the list's children, so all three
// must keep the same order.
struct RegionRow {
    const char* code;
    RegionManager::Label label;
};
// Tested in this order: a code holding both "us" and "ru" is the USA.
constexpr std::array<RegionRow, 5> kRegionLabels = {{
    {"us", {"USA", 0}},
    {"eu", {"Europe", 1}},
    {"asia", {"ASIA", 2}},
    {"ru", {"Russia", 3}},
    {"in", {"India", 4}},
}};
constexpr int kEurope = 1;
constexpr float kSwitchDelay = 0.5f;
constexpr Color kChosenColor{1.f, 0.f, 0.f, 1.f};
}  // namespace

void RegionManager::Declare(Declarations<RegionManager>& d) {
    d.Method("SetLabel", &RegionManager::SetLabel);
    d.Method("ConnectToEurope", &RegionManager::ConnectToEurope);
    d.Method("ConnectToRegion", &RegionManager::ConnectToRegion);
    d.Method("ToggleRegions", &RegionManager::ToggleRegions);
}

// Matches by substring, so a code with a suffix still counts: "eu/x" fails on "us", then hits "eu"
// and gives Europe, entry 1.
RegionManager::Label RegionManager::LabelFor(std::string_view region) {
    for (const RegionRow& row : kRegionLabels) {
        if (region.find(row.code) != std::string_view::npos) return row.label;
    }
    return {"", 0};
}

Transform* RegionManager::List() const {
    Transform* d = dropDown.get();
    return d && d->childCount() > 1 ? d->GetChild(1) : nullptr;
}

// Only the upper bound is checked; callers must pass an index of zero or more.
Transform* RegionManager::Entry(int i) const {
    Transform* list = List();
    return list && i < list->childCount() ? list->GetChild(i) : nullptr;
}

void RegionManager::Start() {
    // Must run before SetLabel: if entry 0 is the chosen one, it would already be red, and red
    // would be kept as the unselected colour.
    if (Transform* e = Entry(0)) {
        if (Image* img = e->gameObject()->GetComponent<Image>()) unSelectedColor = img->color();
    }
    for (int i = 0; i < static_cast<int>(regions.size()); ++i) {
        Transform* e = Entry(i);
        if (!e || e->childCount() == 0) continue;
        if (Text* t = e->GetChild(0)->gameObject()->GetComponent<Text>())
            t->SetText(regions[static_cast<std::size_t>(i)]);
    }
    SetLabel();
    Invoke(&RegionManager::ConnectToEurope, kSwitchDelay);
}

void RegionManager::SetLabel() {
    LumoManager* lumo = LumoManager::Instance();
    // Without a LumoManager no row matches: the caption goes blank, while entry 0 is still
    // highlighted.
    const Label chosen = LabelFor(lumo ? lumo->GetRegion() : std::string());
    Transform* d = dropDown.get();
    if (d && d->childCount() > 0) {
        if (Text* t = d->GetChild(0)->gameObject()->GetComponent<Text>()) t->SetText(chosen.label);
    }
    for (int i = 0; i < static_cast<int>(regions.size()); ++i) {
        Transform* e = Entry(i);
        Image* img = e ? e->gameObject()->GetComponent<Image>() : nullptr;
        if (img) img->SetColor(i == chosen.entry ? kChosenColor : unSelectedColor);
    }
}

void RegionManager::ConnectToEurope() { ConnectToRegion(kEurope); }

void RegionManager::ConnectToRegion(int region) {
    // Any index other than 1 is ignored, so picking another region leaves the connection alone.
    if (region != kEurope) return;
    LumoManager* lumo = LumoManager::Instance();
    if (!lumo) return;
    // Already on a European server: returning here avoids dropping a working connection.
    if (lumo->GetRegion().find("eu") != std::string::npos) return;
    NetworkClient& client = NetworkClient::Get();
    // Nothing to move while there is no connection; the reconnect button connects anew.
    if (!client.IsConnected()) return;
    client.Disconnect();
    lumo->changingServer = true;
    // If the connection cannot be started, the flag is taken back and the loading bar stays as it
    // was; after a successful start the flag is still set on return.
    if (!client.ConnectToRegion("eu")) {
        Debug::LogError("RegionManager: could not start the connection to \"eu\"");
        lumo->changingServer = false;
        return;
    }
    if (MPMenuUI* menu = lumo->mpMenu.get()) {
        if (GameObject* bar = menu->serverLoadingBar.get()) bar->SetActive(true);
    }
}

void RegionManager::ToggleRegions() {
    // Flips the list's own active flag, and does nothing when the drop-down has fewer than two
    // children.
    if (Transform* list = List()) list->gameObject()->SetActive(!list->gameObject()->activeSelf());
}
