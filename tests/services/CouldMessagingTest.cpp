/*
 * Follows a cloud message from its arrival to the notification the phone would show. A message
 * comes in as a JSON file in the inbox or straight through the MessageReceived event, the
 * component under test schedules a local notification for it one second ahead, and the notifier
 * receives it once the clock gets there. Frames and the notification clock move separately:
 * stepping delivers and sends, while only changing the clock makes a notification due. What was
 * scheduled is read back from the notification log, what was shown from a recorded list.
 */
#include "services/CouldMessaging.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "platform/ServicesFixture.h"
#include "platform/analytics/CloudMessagingService.h"
#include "platform/notifications/LocalNotifications.h"

namespace {

using namespace std::chrono_literals;
using Clock = LocalNotifications::Clock;

// Turns a clock reading into milliseconds since the epoch, the unit in which the log records fire
// times.
std::int64_t Ms(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// A boot object with the messaging component, a fixed notification clock and a notifier
// that records what the phone would show.
class PushMessages : public ServicesFixture {
protected:
    // Keeps the whole channel beside its id, because some of its options reach the notifier but
    // not the log.
    struct Shown {
        std::string channel, title, text;
        NotificationChannel ch;
    };

    CloudMessagingService& messaging = CloudMessagingService::Instance();
    LocalNotifications& notes = LocalNotifications::Instance();
    // Stands still until a test moves it, however many frames are stepped, so a fire time can be
    // compared to the exact millisecond.
    Clock::time_point now{std::chrono::hours(500000)};
    std::vector<Shown> shown;
    GameObject* boot = nullptr;

    void SetUp() override {
        // The lambda reads the member on each call, so a test moves the service's time just by
        // changing now.
        notes.SetClock([this] { return now; });
        notes.SetDesktopNotifier([this](const LocalNotification& n, const NotificationChannel& c) {
            shown.push_back({c.id, n.title, n.text, c});
        });
        boot = GameObject::Create("Boot");
        boot->AddComponent<CouldMessaging>();
        // The channel test reads the log straight after this frame, so the component must have
        // registered its channel by then.
        Step();
    }
    // The file name matters when several messages wait, as they are read in name order. Contents
    // that are not valid JSON or UTF-8 cannot go through here and are written as raw bytes
    // instead.
    void Drop(const std::string& name, const nlohmann::json& message) {
        WriteFile(messaging.inboxPath() / name, message.dump());
    }
    // Long enough for the inbox to be read (it is looked at four times a second).
    void Deliver() { Step(20); }
    // Reads the log file afresh on each call and returns the matching entries in the order they
    // were written. An entry without an event compares as null and is passed over.
    std::vector<nlohmann::json> Logged(const std::string& event) {
        std::vector<nlohmann::json> out;
        for (const auto& l : ReadLines(notes.logPath())) {
            auto j = nlohmann::json::parse(l);
            if (j["event"] == event) out.push_back(j);
        }
        return out;
    }
};

TEST_F(PushMessages, theChannelIsRegisteredOnceWithItsFields) {
    const auto channels = Logged("channel");
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0]["channel"], "channel_id");
    EXPECT_EQ(channels[0]["name"], "Default Channel");
    EXPECT_EQ(channels[0]["description"], "Generic notifications");
    EXPECT_EQ(channels[0]["importance"], 4);

    // The options the log does not carry, as the notifier receives the channel.
    Drop("m.json", {{"from", "news"}});
    Deliver();
    // Reaches the fire time exactly; without it the notification would stay scheduled and shown
    // would be empty.
    now += 1s;
    Step();
    ASSERT_EQ(shown.size(), 1u);
    const NotificationChannel& c = shown[0].ch;
    EXPECT_FALSE(c.canBypassDnd);
    EXPECT_FALSE(c.canShowBadge);
    EXPECT_FALSE(c.enableLights);
    EXPECT_FALSE(c.enableVibration);
    EXPECT_TRUE(c.vibrationPattern.empty());
    EXPECT_EQ(c.lockScreenVisibility, 0);
    // Many more frames must not register the channel again.
    Step(60);
    EXPECT_EQ(Logged("channel").size(), 1u);
}

struct MessageCase {
    const char* name;
    const char* message;  // the inbox file
    const char* title;
    const char* text;
};

// The title comes from the sender, so "Weekend" and "x" appear nowhere in the expected columns.
// The text is the body, or the sender when the body is missing or empty: "ops" with an empty body
// gives "ops" twice. Without a sender the title is empty, but a notification is still made.
const MessageCase kMessages[] = {
    {"titleIsTheSenderTextTheBody",
     R"({"from": "korvath-news", "notification": {"title": "Weekend", "body": "Double cash"}})",
     "korvath-news", "Double cash"},
    {"noBodyShowsTheSenderAsText", R"({"from": "korvath-news", "data": {"offer": "1"}})", "korvath-news",
     "korvath-news"},
    {"emptySenderWithABody", R"({"from": "", "notification": {"body": "Hello"}})", "", "Hello"},
    {"emptySenderAndNoBody", R"({"data": {}})", "", ""},
    {"emptyBodyCountsAsNone", R"({"from": "ops", "notification": {"title": "x", "body": ""}})", "ops", "ops"},
};

class PushMessageTable : public PushMessages, public testing::WithParamInterface<MessageCase> {};

TEST_P(PushMessageTable, oneMessageBecomesOneNotificationASecondAhead) {
    const MessageCase& c = GetParam();
    WriteFile(messaging.inboxPath() / "m.json", c.message);
    Deliver();
    const auto scheduled = Logged("scheduled");
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0]["channel"], "channel_id");
    EXPECT_EQ(scheduled[0]["title"], c.title);
    EXPECT_EQ(scheduled[0]["text"], c.text);
    // The log holds the time as a string, hence the conversion before comparing.
    EXPECT_EQ(scheduled[0]["fireTimeMs"], std::to_string(Ms(now + 1s)));

    // Tries both sides of the due time: nothing at 999 ms, shown at exactly 1000 ms.
    now += 999ms;
    Step();
    EXPECT_TRUE(shown.empty());
    now += 1ms;
    Step();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].channel, "channel_id");
    EXPECT_EQ(shown[0].title, c.title);
    EXPECT_EQ(shown[0].text, c.text);
    EXPECT_TRUE(Logged("cancelled all").empty());
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, PushMessageTable, testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PushMessages, twoMessagesLeaveTwoNotificationsNeitherCancelled) {
    Drop("a.json", {{"from", "first"}});
    Deliver();
    now += 400ms;
    Drop("b.json", {{"from", "second"}});
    Deliver();
    const auto scheduled = Logged("scheduled");
    ASSERT_EQ(scheduled.size(), 2u);
    // With T as the starting time, now is T+400 ms here, so the first message is due at T+1000 and
    // the second at T+1400. Neither time has come yet, which is why both must still be Scheduled
    // below.
    EXPECT_EQ(scheduled[0]["fireTimeMs"], std::to_string(Ms(now - 400ms + 1s)));
    EXPECT_EQ(scheduled[1]["fireTimeMs"], std::to_string(Ms(now + 1s)));
    EXPECT_EQ(notes.CheckScheduledNotificationStatus(scheduled[0]["id"]), NotificationStatus::Scheduled);
    EXPECT_EQ(notes.CheckScheduledNotificationStatus(scheduled[1]["id"]), NotificationStatus::Scheduled);
    EXPECT_TRUE(Logged("cancelled all").empty());
    EXPECT_TRUE(Logged("cancelled").empty());

    // Moves to T+1400 ms, where both are due in the same frame; the earlier one must be shown
    // first.
    now += 1s;
    Step();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "first");
    EXPECT_EQ(shown[1].title, "second");
}

TEST_F(PushMessages, twoMessagesInOneFrameEachGetTheirOwn) {
    Drop("b.json", {{"from", "second"}});
    Drop("a.json", {{"from", "first"}});
    Drop("c.json", {{"from", "third"}});
    Deliver();
    // Files read in one look go by name, so the order is the same on every run.
    const auto scheduled = Logged("scheduled");
    // Stops the test on a wrong count, so the indexing below stays within the vector.
    ASSERT_EQ(scheduled.size(), 3u);
    EXPECT_EQ(scheduled[0]["title"], "first");
    EXPECT_EQ(scheduled[1]["title"], "second");
    EXPECT_EQ(scheduled[2]["title"], "third");
    now += 1s;
    Step();
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(PushMessages, aMessageFromAnotherThreadIsSentOnTheMainThread) {
    CloudMessage m;
    m.from = "worker";
    m.notificationBody = "from afar";
    std::thread([&] {
        // The worker shares m by reference, which is sound because the thread is joined before m
        // is touched again or goes away.
        for (int i = 0; i < 3; ++i) messaging.MessageReceived.Invoke(m);  // no engine context here
    }).join();
    EXPECT_TRUE(Logged("scheduled").empty());  // nothing was sent off the main thread
    // A single frame must send everything that was waiting, not one message per frame.
    Step();
    const auto scheduled = Logged("scheduled");
    ASSERT_EQ(scheduled.size(), 3u);
    EXPECT_EQ(scheduled[2]["text"], "from afar");
}

TEST_F(PushMessages, aWorkerDeliveringWhileFramesRunLosesAndDoublesNothing) {
    constexpr int kMessages = 400;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < kMessages; ++i) {
            CloudMessage m;
            m.from = "worker";
            m.notificationBody = std::to_string(i);
            messaging.MessageReceived.Invoke(m);
            if (i % 16 == 0) std::this_thread::yield();
        }
        // Set after the last Invoke, so the frame loop cannot end while messages are still being
        // handed in.
        done = true;
    });
    while (!done) Step();
    worker.join();
    // Messages may have come in after the last frame of the loop had sent its share; this frame
    // picks them up.
    Step();
    const auto scheduled = Logged("scheduled");
    ASSERT_EQ(scheduled.size(), static_cast<std::size_t>(kMessages));
    // In the order they came, each once.
    for (int i = 0; i < kMessages; ++i) EXPECT_EQ(scheduled[i]["text"], std::to_string(i)) << i;
}

TEST_F(PushMessages, textInOtherScriptsReachesTheNotificationAsItCame) {
    Drop("m.json", {{"from", "Новости Korvath"}, {"notification", {{"body", "今週末は二倍 😀"}}}});
    Deliver();
    now += 1s;
    Step();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Новости Korvath");
    EXPECT_EQ(shown[0].text, "今週末は二倍 😀");
}

// Holds the bytes in an owning string, since the oversized row is put together at run time.
struct BrokenCase {
    const char* name;
    std::string bytes;
};

// Two rows are well-formed JSON and must fail for other reasons: the array is not an object, and
// in the last row the padding alone has the length of the limit, so the whole file exceeds it.
const BrokenCase kBroken[] = {
    {"notJson", "from: news"},
    {"cutShort", R"({"from": "news", "notification": {"bo)"},
    {"anArray", R"(["news"])"},
    {"empty", ""},
    {"brokenUtf8InTheSender", "{\"from\": \"n\xff\xfe\"}"},
    {"tooBig", std::string(R"({"from": "news", "pad": ")") + std::string(CloudMessagingService::kMaxMessageBytes, 'x') +
                   "\"}"},
};

class BrokenInboxFile : public PushMessages, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenInboxFile, isSetAsideWithOneErrorAndTheNextMessageStillArrives) {
    // Sorts before the good file and is read first, so the good message only arrives if reading
    // carries on after the rejection.
    WriteFile(messaging.inboxPath() / "a-broken.json", GetParam().bytes);
    Drop("b-good.json", {{"from", "news"}});
    Deliver();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(messaging.inboxPath() / "a-broken.json"));
    // The refused file is moved to this folder rather than deleted, and being out of the inbox it
    // is not read again.
    EXPECT_FALSE(std::filesystem::is_empty(messaging.inboxPath() / "rejected"));
    const auto scheduled = Logged("scheduled");
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0]["title"], "news");
    Step(60);  // read once only
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Logged("scheduled").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenInboxFile, testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PushMessages, destroyedItStopsListeningAndMessagesWaitInTheInbox) {
    Object::Destroy(boot);
    // Destroy is followed by a frame before the events are checked, so that the component has gone
    // and let go of them.
    Step();
    EXPECT_TRUE(messaging.MessageReceived.Empty());
    EXPECT_TRUE(messaging.TokenReceived.Empty());
    Drop("late.json", {{"from", "late"}});
    Deliver();
    EXPECT_TRUE(Logged("scheduled").empty());
    // With nobody listening the file is neither used up nor rejected; it stays in the inbox.
    EXPECT_TRUE(std::filesystem::exists(messaging.inboxPath() / "late.json"));
}

TEST_F(PushMessages, theTokenEventDoesNothingVisible) {
    // The service announces its token in the first frame; no notification comes of it.
    Step(30);
    EXPECT_TRUE(Logged("scheduled").empty());
    // The component does listen for the token, so the empty log above is not for want of a
    // listener.
    EXPECT_FALSE(messaging.TokenReceived.Empty());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
