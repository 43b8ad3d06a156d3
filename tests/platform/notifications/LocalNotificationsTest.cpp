/*
 * Drives the notification service through a clock that the tests move by hand and a notifier that
 * records into a list instead of showing anything. A test queues notes with SendIn, advances now,
 * runs frames with Step, then compares the id's status, the recorded texts and the event log. The
 * service is one shared instance, so SetUp hands it this fixture's clock, notifier and channel
 * before each test. A second fixture covers the real desktop path by putting a fake notify-send on
 * PATH and reading back the arguments it received.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ServicesFixture.h"
#include "platform/notifications/LocalNotifications.h"

namespace {

using namespace std::chrono_literals;

// The text is derived from the title, so "Taxi" carries "Taxi text" and one recorded string shows
// that both fields arrived.
LocalNotification Note(const std::string& title, LocalNotification::Clock::time_point at) {
    LocalNotification n;
    n.title = title;
    n.text = title + " text";
    n.fireTime = at;
    return n;
}

class Notifications : public ServicesFixture {
protected:
    LocalNotifications& notes = LocalNotifications::Instance();
    // A fixed start far from the epoch; time stands still until a test adds to it, so no test has
    // to sleep.
    LocalNotifications::Clock::time_point now{std::chrono::hours(500000)};
    std::vector<std::string> shown;

    void SetUp() override {
        // The lambda reads now through this, so a later change to now is seen at once without
        // setting the clock again.
        notes.SetClock([this] { return now; });
        notes.SetDesktopNotifier([this](const LocalNotification& n, const NotificationChannel& c) {
            // Channel, title and text are joined into one string, as in "channel_id:Taxi/Taxi
            // text", so a single comparison covers all three.
            shown.push_back(c.id + ":" + n.title + "/" + n.text);
        });
        NotificationChannel channel;
        channel.id = "channel_id";
        channel.name = "Default Channel";
        channel.description = "Generic notifications";
        channel.importance = 4;
        notes.RegisterNotificationChannel(channel);
    }
    // A delay of 0ms makes the note due already, but it is still delivered by a later Step and not
    // inside this call.
    int SendIn(std::chrono::milliseconds after, std::string title) {
        return notes.SendNotification(Note(title, now + after), "channel_id");
    }
    std::vector<std::string> LoggedEvents() {
        std::vector<std::string> out;
        // The log holds one JSON object per line; a line that does not parse throws and fails the
        // test.
        for (const auto& l : ReadLines(notes.logPath())) out.push_back(nlohmann::json::parse(l)["event"]);
        return out;
    }
};

TEST_F(Notifications, aNotificationIsScheduledUntilItsFireTimeThenDeliveredOnce) {
    const int id = SendIn(1s, "Taxi");
    EXPECT_GT(id, 0);
    Step();
    EXPECT_EQ(notes.CheckScheduledNotificationStatus(id), NotificationStatus::Scheduled);
    EXPECT_TRUE(shown.empty());
    now += 1s;
    // More than one frame runs past the fire time, so a second delivery would show up as an extra
    // entry in shown.
    Step(3);
    EXPECT_EQ(notes.CheckScheduledNotificationStatus(id), NotificationStatus::Delivered);
    EXPECT_EQ(shown, std::vector<std::string>{"channel_id:Taxi/Taxi text"});
    // The leading "channel" event comes from the registration in SetUp, not from this test's own
    // calls.
    EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"channel", "scheduled", "delivered"}));
}

TEST_F(Notifications, cancellingAllLeavesOnlyWhatIsSentAfterwards) {
    const int first = SendIn(1s, "first");
    notes.CancelAllNotifications();
    const int second = SendIn(1s, "second");
    EXPECT_EQ(notes.CheckScheduledNotificationStatus(first), NotificationStatus::Unknown);
    EXPECT_EQ(notes.CheckScheduledNotificationStatus(second), NotificationStatus::Scheduled);
    // Two seconds is past both fire times, so the first note would appear too if cancelling had
    // merely hidden its status.
    now += 2s;
    Step();
    EXPECT_EQ(shown, std::vector<std::string>{"channel_id:second/second text"});
}

TEST_F(Notifications, cancellingOneLeavesTheOthers) {
    const int a = SendIn(0ms, "a");
    const int b = SendIn(0ms, "b");
    // Both notes are already due here; the cancel still wins because no frame has run since they
    // were sent.
    notes.CancelNotification(a);
    Step();
    EXPECT_EQ(notes.CheckScheduledNotificationStatus(a), NotificationStatus::Unknown);
    EXPECT_EQ(notes.CheckScheduledNotificationStatus(b), NotificationStatus::Delivered);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Notifications, anUnknownChannelIsRefusedAndAnUnknownIdReadsUnknown) {
    // A refused note gets -1 instead of an id and logs one error, and the Step below shows that
    // nothing was queued.
    EXPECT_EQ(notes.SendNotification(Note("t", now), "nope"), -1);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(notes.CheckScheduledNotificationStatus(-1), NotificationStatus::Unknown);
    EXPECT_EQ(notes.CheckScheduledNotificationStatus(42), NotificationStatus::Unknown);
    Step();
    EXPECT_TRUE(shown.empty());
}

TEST_F(Notifications, textsThatLookLikeOptionsOrQuotesAreLoggedAsTheyAre) {
    SendIn(0ms, "--help; rm -rf ~ \"$(x)\"");
    Step();
    const auto lines = ReadLines(notes.logPath());
    const auto delivered = nlohmann::json::parse(lines.back());
    EXPECT_EQ(delivered["title"], "--help; rm -rf ~ \"$(x)\"");
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Notifications, headlessRunsWithNoNotifierOnlyWriteTheLog) {
    // Removing the notifier must not stop delivery: the event is still logged while shown stays
    // empty.
    notes.SetDesktopNotifier(nullptr);
    SendIn(0ms, "quiet");
    Step();
    EXPECT_EQ(LoggedEvents().back(), "delivered");
    EXPECT_TRUE(shown.empty());
}

}  // namespace

namespace {

// A stand-in notifier on PATH that writes each argument it got on its own line.
class DesktopNotifier : public ServicesFixture {
protected:
    // The null check matters because building a std::string from a null pointer is undefined; an
    // unset PATH becomes an empty one.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    std::filesystem::path args = data / "args.txt";

    void SetUp() override {
        const auto bin = data / "bin";
        // The script sets its own PATH because the test's PATH holds nothing but this folder and
        // mv must still be found. It writes to a .part file and renames it, so WaitForArgs can't
        // see a half-written list.
        WriteFile(bin / "notify-send",
                  "#!/bin/sh\nPATH=/usr/bin:/bin\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " +
                      args.string() + ".part && mv " + args.string() + ".part " +
                      args.string() + "\n");
        std::filesystem::permissions(bin / "notify-send", std::filesystem::perms::owner_all);
        // PATH is replaced, not extended, so a notify-send installed on the machine can't be
        // picked up.
        setenv("PATH", bin.c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so later tests would inherit the fake
        // folder without this.
        setenv("PATH", oldPath.c_str(), 1);
        ServicesFixture::TearDown();
    }
    std::vector<std::string> WaitForArgs() {
        // The notifier may still be running when ShowOnDesktop returns, so this polls for up to
        // 500 × 10 ms, or 5 s; on a timeout the comparison in the test fails.
        for (int i = 0; i < 500 && !std::filesystem::exists(args); ++i) usleep(10000);
        return ReadLines(args);
    }
};

TEST_F(DesktopNotifier, getsTitleAndTextAsSeparateArgumentsAfterTheEndOfOptions) {
    ASSERT_TRUE(LocalNotifications::ShowOnDesktop("-x $(touch pwned)", "a b; c", 4));
    const auto got = WaitForArgs();
    EXPECT_EQ(got, (std::vector<std::string>{"--app-name=Korvath", "--urgency=normal", "--",
                                             "-x $(touch pwned)", "a b; c"}));
    // Had a shell expanded the title, touch would have created this file in the working directory.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(DesktopNotifier, isSkippedWhenThereIsNone) {
    setenv("PATH", (data / "empty").c_str(), 1);
    EXPECT_FALSE(LocalNotifications::ShowOnDesktop("t", "x", 3));
}

}  // namespace
