/*
 * Keeps a messaging token in the data folder and delivers messages that arrive as .json files in
 * an inbox folder. BeginFrame drives it all: it answers queued token requests, announces the token
 * once, then polls the inbox when the interval has passed. PollInbox passes each file to Deliver,
 * which moves it to "read" or "rejected" so that the next poll does not find it again.
 */
#include "platform/analytics/CloudMessagingService.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/serial/DataFile.h"
#include "platform/analytics/JsonFile.h"

namespace {
constexpr std::size_t kTokenBytes = 32;

// Accepts 64 hex digits, the form NewToken produces. The lambda takes unsigned char because
// isxdigit is undefined for negative values.
bool IsToken(const std::string& t) {
    return t.size() == kTokenBytes * 2 &&
           std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isxdigit(c); });
}

std::string NewToken() {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string t;
    for (std::size_t i = 0; i < kTokenBytes; ++i) {
        // Each byte gives two digits, high half first: 0xa7 becomes "a7".
        const unsigned b = rd() & 0xffu;
        t += kHex[b >> 4];
        t += kHex[b & 15];
    }
    return t;
}

// Values that are not strings are kept as their JSON text, so the number 5 becomes "5".
std::string Text(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

std::string StringField(const nlohmann::json& obj, const char* key) {
    const auto it = obj.find(key);
    return it == obj.end() || it->is_null() ? std::string() : Text(*it);
}
}  // namespace

CloudMessagingService& CloudMessagingService::Instance() {
    return Engine::Get().Service<CloudMessagingService>();
}

std::filesystem::path CloudMessagingService::inboxPath() const {
    return Application::persistentDataPath() / "inbox";
}

// Answers from memory, then from the file, then with a new token. Any load status except Missing
// goes through the format check, so a file that gives no valid token is reported and replaced.
const std::string& CloudMessagingService::Token() {
    if (!token_.empty()) return token_;
    const auto path = Application::persistentDataPath() / "messaging_token";
    std::error_code ec;
    if (const DataFile::Loaded loaded = DataFile::Load(path, 256);
        loaded.status != DataFile::Loaded::Status::Missing) {
        std::string kept(loaded.bytes.begin(), loaded.bytes.end());
        kept = kept.substr(0, kept.find('\n'));
        if (IsToken(kept)) return token_ = kept;
        Debug::LogErrorF("messaging: the kept token in ", path.string(), " is damaged; making a new one");
    }
    // Stored in memory first, so later calls return the same token even if the write fails.
    token_ = NewToken();
    if (JsonFile::WriteAtomic(path, token_ + "\n")) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::owner_write, ec);
    }
    return token_;
}

ServiceTask<std::string> CloudMessagingService::GetTokenAsync() {
    ServiceTask<std::string> task;
    queue_.Post([this, task]() mutable { task.SetResult(Token()); });
    return task;
}

void CloudMessagingService::BeginFrame() {
    queue_.Run();
    if (autoInit_ && !announced_) {
        // Set before the handlers run, so one that throws does not cause a second announcement.
        announced_ = true;
        TokenReceived.Invoke(Token());
    }
    if (Time::unscaledTime() >= nextPoll_) {
        // Counted from now and not from the missed deadline, so a long stall leads to one poll,
        // not a burst.
        nextPoll_ = Time::unscaledTime() + kInboxPollSeconds;
        PollInbox();
    }
}

void CloudMessagingService::PollInbox() {
    if (MessageReceived.Empty()) return;  // messages wait for a listener
    const auto inbox = inboxPath();
    std::error_code ec;
    if (!std::filesystem::is_directory(inbox, ec)) return;
    // The paths are collected first because Deliver moves files out of this folder and creates
    // subfolders in it, which would disturb a running iteration.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(inbox, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());  // by name, so the order is repeatable
    for (const auto& f : files) Deliver(f);
}

void CloudMessagingService::Deliver(const std::filesystem::path& file) {
    const auto doc = JsonFile::Read(file, "messaging inbox", true, kMaxMessageBytes);
    // No document and a document of the wrong shape both end in "rejected"; left in place, the
    // file would be read again at every poll.
    if (!doc || !doc->is_object()) {
        if (doc) Debug::LogErrorF("messaging inbox: ", file.filename().string(), " is not a JSON object");
        MoveAside(file, "rejected");
        return;
    }
    CloudMessage m;
    m.from = StringField(*doc, "from");
    m.messageId = StringField(*doc, "messageId");
    // Optional: a missing "data", or one that is not an object, leaves the map empty and the
    // message is still delivered.
    if (const auto data = doc->find("data"); data != doc->end() && data->is_object()) {
        for (const auto& [k, v] : data->items()) m.data[k] = Text(v);
    }
    if (const auto n = doc->find("notification"); n != doc->end() && n->is_object()) {
        m.notificationTitle = StringField(*n, "title");
        m.notificationBody = StringField(*n, "body");
    }
    // Moved before the handlers run, so a handler that throws cannot make it arrive twice.
    MoveAside(file, "read");
    MessageReceived.Invoke(m);
}

void CloudMessagingService::MoveAside(const std::filesystem::path& file, const char* folder) {
    std::error_code ec;
    const auto dir = file.parent_path() / folder;
    std::filesystem::create_directories(dir, ec);
    // Our own name, so nothing already set aside is replaced.
    std::filesystem::path target;
    // The counter rises on each try, so a name already taken leads to a different one.
    do {
        target = dir / (JsonFile::TimeStamp() + "-" + std::to_string(++moved_) + ".json");
    } while (std::filesystem::exists(target, ec));
    // A successful rename clears ec, so errors from the calls above do not count. If the folder
    // could not be created, the rename fails and the file is removed instead.
    std::filesystem::rename(file, target, ec);
    if (ec) {
        Debug::LogErrorF("messaging inbox: cannot move ", file.filename().string(), " aside (",
                         ec.message(), "); removing it so it is not read twice");
        std::filesystem::remove(file, ec);
    }
}
