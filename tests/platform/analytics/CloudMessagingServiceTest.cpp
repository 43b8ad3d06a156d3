#include <gtest/gtest.h>

#include "platform/ServicesFixture.h"
#include "platform/analytics/CloudMessagingService.h"

namespace {

class Messaging : public ServicesFixture {
protected:
    CloudMessagingService& messaging = CloudMessagingService::Instance();
    std::vector<CloudMessage> received;
    std::vector<std::string> tokens;

    void Listen() {
        messaging.MessageReceived.Add([this](const CloudMessage& m) { received.push_back(m); });
        messaging.TokenReceived.Add([this](const std::string& t) { tokens.push_back(t); });
    }
    void Drop(const std::string& name, std::string_view json) {
        WriteFile(messaging.inboxPath() / name, json);
    }
    // Counts only files directly in the folder, so the inbox count leaves out its "read" and
    // "rejected" subfolders. A folder that does not exist counts as 0, where the iterator would
    // throw.
    static int FilesIn(const std::filesystem::path& dir) {
        if (!std::filesystem::is_directory(dir)) return 0;
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file();
        return n;
    }
};

TEST_F(Messaging, aMessageDroppedInTheInboxArrivesAsOneEvent) {
    Listen();
    // Passes a frame with the inbox still empty, so the message has to be found by a later look.
    Step();
    Drop("offer.json", R"({"from": "korvath-news", "messageId": "7",
                           "data": {"offer": "double cash", "count": 2},
                           "notification": {"title": "Weekend", "body": "Double cash"}})");
    Step(30);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].from, "korvath-news");
    EXPECT_EQ(received[0].messageId, "7");
    EXPECT_EQ(received[0].data.at("offer"), "double cash");
    // Data values arrive as text, so the number 2 in the file becomes "2".
    EXPECT_EQ(received[0].data.at("count"), "2");
    EXPECT_EQ(received[0].notificationTitle, "Weekend");
    // Another second passes to show that the file, now moved to "read", is not delivered again.
    Step(60);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(FilesIn(messaging.inboxPath()), 0);
    EXPECT_EQ(FilesIn(messaging.inboxPath() / "read"), 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Messaging, messagesArriveInNameOrderAndAMessageWithNoSenderHasAnEmptyOne) {
    Listen();
    // Written before a.json, so the order checked below comes from the names and not from the
    // order of writing.
    Drop("b.json", R"({"from": "second"})");
    Drop("a.json", R"({"data": {}})");
    Drop("note.txt", "not a message");
    Step(2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].from, "");
    EXPECT_EQ(received[1].from, "second");
    // Only the .json files are taken; others stay where they are.
    EXPECT_TRUE(std::filesystem::exists(messaging.inboxPath() / "note.txt"));
}

TEST_F(Messaging, aBrokenMessageIsLoggedAndSetAsideWithoutAnEvent) {
    Listen();
    Drop("bad.json", R"({"from": )");
    // Valid JSON, but a list and not an object, so it is rejected just like the cut-off file
    // above.
    Drop("list.json", R"(["from"])");
    Step(30);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(FilesIn(messaging.inboxPath() / "rejected"), 2);
    EXPECT_EQ(FilesIn(messaging.inboxPath()), 0);
}

TEST_F(Messaging, messagesWaitInTheInboxUntilSomeoneListens) {
    Drop("early.json", R"({"from": "early"})");
    Step(60);
    // Still in the inbox after a second: with no listener the file is left alone, so the message
    // is not lost.
    EXPECT_EQ(FilesIn(messaging.inboxPath()), 1);
    Listen();
    Step(30);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].from, "early");
}

TEST_F(Messaging, theTokenIsAnnouncedOnceAndKeptAcrossRuns) {
    Listen();
    Step(5);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].size(), 64u);
    const std::string first = tokens[0];
    {
        Engine second;  // a later run with the same data folder
        Engine::Scope scope(second);
        // The new engine needs the same data folder before the token is asked for, or it would not
        // find the one kept there.
        Application::SetPersistentDataPath(data);
        auto task = CloudMessagingService::Instance().GetTokenAsync();
        // The task belongs to the second engine, so that one is stepped and not the fixture's.
        second.Step(1 / 60.f);
        EXPECT_EQ(task.Result(), first);
    }
}

TEST_F(Messaging, withoutRegistrationOnInitNoTokenIsAnnounced) {
    // Switched off before the first step, so no token can go out early.
    messaging.SetTokenRegistrationOnInitEnabled(false);
    Listen();
    Step(5);
    EXPECT_TRUE(tokens.empty());
    messaging.SetTokenRegistrationOnInitEnabled(true);
    // Switching registration on again takes effect within one step, with no restart.
    Step();
    EXPECT_EQ(tokens.size(), 1u);
}

TEST_F(Messaging, aDamagedKeptTokenIsReplaced) {
    WriteFile(data / "messaging_token", "not hex at all\n");
    auto task = messaging.GetTokenAsync();
    Step();
    EXPECT_EQ(task.Result().size(), 64u);
    EXPECT_NE(task.Result(), "not hex at all");
    EXPECT_EQ(errors.size(), 1u);
    // The new token also replaces the damaged one on disk, so a later run would read the same
    // value.
    EXPECT_EQ(ReadLines(data / "messaging_token").at(0), task.Result());
}

}  // namespace
