#pragma once

// The pending result of a platform service call (a dependency check, a fetch, an
// activation). The service finishes it on the main thread in a later frame; continuations
// added with ContinueWithOnMainThread run then, or at once when it has already finished.
// Copies share one state, so the caller and the service hold the same task.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

enum class TaskStatus { Running, Completed, Faulted, Canceled };

template <class T>
class ServiceTask {
public:
    using Continuation = std::function<void(const ServiceTask&)>;

    ServiceTask() : s_(std::make_shared<State>()) {}

    TaskStatus status() const { return s_->status; }
    // Finished in any way: completed, faulted or cancelled.
    bool IsCompleted() const { return s_->status != TaskStatus::Running; }
    bool IsCompletedSuccessfully() const { return s_->status == TaskStatus::Completed; }
    bool IsFaulted() const { return s_->status == TaskStatus::Faulted; }
    bool IsCanceled() const { return s_->status == TaskStatus::Canceled; }
    // The value of a completed task; a default value otherwise.
    const T& Result() const { return s_->result; }
    // Why a faulted task failed.
    const std::string& error() const { return s_->error; }

    void ContinueWithOnMainThread(Continuation next) {
        if (IsCompleted()) {
            next(*this);
            return;
        }
        s_->next.push_back(std::move(next));
    }

    // For the service that owns the call. A task finishes once; later calls are ignored.
    void SetResult(T value) {
        if (IsCompleted()) return;
        s_->result = std::move(value);
        Finish(TaskStatus::Completed);
    }
    void SetFaulted(std::string why) {
        if (IsCompleted()) return;
        s_->error = std::move(why);
        Finish(TaskStatus::Faulted);
    }
    void SetCanceled() {
        if (IsCompleted()) return;
        Finish(TaskStatus::Canceled);
    }

private:
    struct State {
        TaskStatus status = TaskStatus::Running;
        T result{};
        std::string error;
        std::vector<Continuation> next;
    };

    void Finish(TaskStatus status) {
        s_->status = status;
        auto next = std::move(s_->next);
        s_->next.clear();
        for (auto& fn : next) fn(*this);
    }

    std::shared_ptr<State> s_;
};
