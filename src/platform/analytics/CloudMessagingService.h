#pragma once

// The cloud-messaging stand-in. The device token is random, made once and kept in the data
// folder ("messaging_token"); with registration on init (the default) it is announced
// through TokenReceived in the first frame. Incoming messages are JSON files dropped into
// the "inbox" folder of the data folder, by a test or a person:
//
//   { "from": "korvath-news", "messageId": "42", "data": { "offer": "double cash" },
//     "notification": { "title": "…", "body": "…" } }
//
// Each file becomes one MessageReceived event on the main thread and is then moved to
// inbox/read; a broken one is logged and moved to inbox/rejected. Files wait in the inbox
// while nobody listens. Write them under another name and rename them to *.json, so a
// half-written file is never read.

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "platform/analytics/MainThreadQueue.h"
#include "platform/analytics/ServiceTask.h"

struct CloudMessage {
    std::string from;       // the sender field
    std::string messageId;
    std::map<std::string, std::string> data;
    std::string notificationTitle;
    std::string notificationBody;
};

class CloudMessagingService final : public EngineSystem {
public:
    static constexpr float kInboxPollSeconds = 0.25f;  // unscaled
    static constexpr std::size_t kMaxMessageBytes = 64 * 1024;

    CloudMessagingService() : EngineSystem(-50) {}

    static CloudMessagingService& Instance();

    void SetTokenRegistrationOnInitEnabled(bool enabled) { autoInit_ = enabled; }
    bool tokenRegistrationOnInitEnabled() const { return autoInit_; }
    ServiceTask<std::string> GetTokenAsync();

    Event<const std::string&> TokenReceived;
    Event<const CloudMessage&> MessageReceived;

    std::filesystem::path inboxPath() const;

    void BeginFrame() override;

private:
    const std::string& Token();
    void PollInbox();
    void Deliver(const std::filesystem::path& file);
    void MoveAside(const std::filesystem::path& file, const char* folder);

    MainThreadQueue queue_;
    std::string token_;
    bool autoInit_ = true;
    bool announced_ = false;
    double nextPoll_ = 0;
    int moved_ = 0;
};
