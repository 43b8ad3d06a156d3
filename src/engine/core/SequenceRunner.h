#pragma once

// Runs the sequences of one engine context: starts them, resumes each when what it waits
// for has come, and stops them with their owner.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

class Behaviour;

class SequenceRunner {
public:
    SequenceRunner();
    ~SequenceRunner();

    Coroutine Start(Behaviour& owner, Sequence s, std::string name);
    // Starts a nested sequence for the one now running; 0 when it already finished.
    std::uint64_t StartChild(Sequence s);
    void Stop(std::uint64_t id);
    void StopNamed(Behaviour& owner, std::string_view name);
    void StopAll(Behaviour& owner);
    bool IsRunning(std::uint64_t id) const;
    std::size_t count() const;

    // Called by the frame loop at each resume point.
    void ResumeFixedStep();
    void ResumeFrame();
    void ResumeEndOfFrame();
    void DestroyAll();

    int currentFrame() const;

private:
    struct Entry {
        std::uint64_t id = 0;
        Sequence::Handle handle;
        Ref<Behaviour> owner;
        Behaviour* ownerKey = nullptr;
        std::string name;
        bool stopped = false;
        bool done = false;
    };

    bool Ready(const Entry& e, WaitKind phase) const;
    void Resume(Entry& e);
    void ResumeWhere(WaitKind phase);
    void Sweep();
    Entry* FindEntry(std::uint64_t id);

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 0;
    std::uint64_t running_ = 0;  // id of the sequence being resumed, 0 when none
    Behaviour* runningOwner_ = nullptr;
    int depth_ = 0;
};
