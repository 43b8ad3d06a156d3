/*
 * Counts calls in a probe's own fields and, when a journal is attached, appends lines such as
 * "a.Start" to it, so several probes sharing one journal leave one ordered record. A test's hook
 * runs after its callback's line is written. The journal isn't owned and must outlive the probe's
 * last callback, OnDestroy included.
 */
#pragma once

// A behaviour that writes every callback it receives into a shared journal, for tests of
// callback order.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Time.h"

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& who, const char* what) { lines.push_back(who + "." + what); }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
    // Finds the first match: a line that occurs twice gives its earlier place. Absent is -1, which
    // would sort before everything, so rule it out before comparing two places.
    int IndexOf(const std::string& line) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == line) return static_cast<int>(i);
        }
        return -1;
    }
};

class Probe : public Behaviour {
public:
    Journal* journal = nullptr;
    std::string id;
    int calls = 0;
    int updates = 0;
    int fixedUpdates = 0;
    float lastArg = 0;
    std::function<void(Probe&)> onAwake, onStart, onUpdate, onDestroy;

    void Ping() {
        ++calls;
        if (journal) journal->Add(id, "Ping");
    }
    void Take(float v) { lastArg = v; ++calls; }

    static void Declare(Declarations<Probe>& d) {
        d.Method("Ping", &Probe::Ping);
        d.Method("Take", &Probe::Take);
    }

protected:
    void Note(const char* what) {
        if (journal) journal->Add(id, what);
    }
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        ++updates;
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    // Physics steps are counted but not journaled, so their number per frame doesn't disturb the
    // recorded order.
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
};
