#pragma once

// Turns every cloud message the game receives into a local notification: the sender as its
// title, the message's body (the sender when it has none) as its text, due a second later on
// the one channel "channel_id". Lives on the persistent boot object.
//
// The messaging service may deliver on any thread, so its handlers only copy the message
// into a locked list; the notifications are sent from Update on the main thread, the frame
// the message arrives in when the service delivers there (it does on desktops).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

struct CloudMessage;
struct NotificationChannel;
struct LocalNotification;

class CouldMessaging final : public Behaviour {
public:
    static constexpr const char* kChannelId = "channel_id";
    static constexpr float kFireDelaySeconds = 1.f;

    // The channel registered on the first frame.
    static NotificationChannel Channel();
    // The notification a message becomes; its fire time is left to the caller.
    static LocalNotification NotificationFor(const CloudMessage& message);

    // The service's new-token event: nothing to do, the token registers itself.
    void OnTokenReceived(const std::string& token);
    // The service's message event, on whatever thread it comes: queues the message.
    void OnMessageReceived(const CloudMessage& message);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Inbox;
    void SendPending();

    // Shared with the handlers the service holds, so a late delivery never reaches a freed
    // component.
    std::shared_ptr<Inbox> inbox_;
    std::uint64_t tokenHandler_ = 0;
    std::uint64_t messageHandler_ = 0;
};
