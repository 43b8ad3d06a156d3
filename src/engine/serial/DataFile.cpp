#include "engine/serial/DataFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"

namespace {
std::string Reason() {
    return std::strerror(errno);
}

// Writes all of `bytes`, going on after short writes and interrupted calls.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// Makes the rename itself survive a power cut.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Whether `path` lies inside the current data folder (compared by name, not by following
// links, so a link planted in the folder still counts as in it).
bool InDataFolder(const std::filesystem::path& path) {
    std::error_code ec;
    const auto file = std::filesystem::absolute(path, ec).lexically_normal();
    if (ec) return false;
    const auto folder = std::filesystem::absolute(Application::persistentDataPath(), ec)
                            .lexically_normal();
    if (ec) return false;
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
        if (d->empty()) continue;  // the trailing "" of a folder named with a final slash
        if (f == file.end() || *f != *d) return false;
    }
    return true;
}

// Why an opened file is not one we read, or empty when it is.
std::string Refusal(const struct stat& st, const std::filesystem::path& path,
                    std::size_t maxBytes) {
    if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
    if (S_ISFIFO(st.st_mode)) return "is a named pipe, not a file";
    if (!S_ISREG(st.st_mode)) return "is a device or a socket, not a file";
    if (std::uint64_t(st.st_size) > maxBytes) {
        return "is " + std::to_string(st.st_size) + " bytes, over the cap of " +
               std::to_string(maxBytes);
    }
    if (st.st_uid != ::geteuid() && st.st_uid != 0 && InDataFolder(path)) {
        return "belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    }
    return {};
}

// "<name>.tmp" or "<name>.tmp.XXXXXX" (the mkostemp suffix): the temporaries of our writers.
bool IsTemporaryName(std::string_view name) {
    if (name.size() > 4 && name.ends_with(".tmp")) return true;
    if (name.size() < 12 || name.substr(name.size() - 11, 5) != ".tmp.") return false;
    for (char ch : name.substr(name.size() - 6)) {
        const bool alnum = (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') ||
                           (ch >= 'A' && ch <= 'Z');
        if (!alnum) return false;
    }
    return true;
}

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}
}  // namespace

std::filesystem::path DataFile::Path(std::string_view name) {
    if (name.starts_with('/')) name.remove_prefix(1);
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find('/') == std::string_view::npos &&
                       name.find('\0') == std::string_view::npos;
    if (!plain) {
        Debug::LogErrorF("data file name '", name, "' is not a plain file name");
        return {};
    }
    return Application::persistentDataPath() / std::string(name);
}

DataFile::Loaded DataFile::Load(const std::filesystem::path& path, std::size_t maxBytes) {
    Loaded out;
    if (path.empty()) return out;
    // Non-blocking, so a pipe or a device in the file's place cannot hold the game up: the
    // open returns at once and the check below refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT) {
            out.status = Loaded::Status::Refused;
            out.why = "cannot be opened: " + Reason();
        }
        return out;
    }
    out.status = Loaded::Status::Refused;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.why = "cannot be examined: " + Reason();
    } else {
        out.why = Refusal(st, path, maxBytes);
    }
    if (!out.why.empty()) {
        ::close(fd);
        return out;
    }
    std::vector<std::uint8_t> bytes(std::size_t(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.why = "cannot be read: " + Reason();
            ::close(fd);
            return out;
        }
        if (n == 0) break;  // shrank while we read; take what is there
        done += std::size_t(n);
    }
    ::close(fd);
    bytes.resize(done);
    out.status = Loaded::Status::Read;
    out.bytes = std::move(bytes);
    return out;
}

std::optional<std::vector<std::uint8_t>> DataFile::Read(const std::filesystem::path& path,
                                                        std::size_t maxBytes) {
    Loaded loaded = Load(path, maxBytes);
    if (loaded.status == Loaded::Status::Refused) {
        Debug::LogErrorF("cannot read ", path.string(), ": it ", loaded.why);
    }
    if (!loaded) return std::nullopt;
    return std::move(loaded.bytes);
}

bool DataFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    if (path.empty()) return false;
    // A unique temporary name, so two writers of the same file never share one.
    std::string temp = path.string() + ".tmp.XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Debug::LogErrorF("cannot save ", path.string(), ": ", Reason());
        return false;
    }
    // Held until the file is renamed or removed, and dropped by the kernel if we are
    // killed: RemoveStaleTemporaries takes only the temporaries nobody holds.
    ::flock(fd, LOCK_EX | LOCK_NB);
    std::string failure;
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) failure = Reason();
    if (::close(fd) != 0 && failure.empty()) failure = Reason();
    if (failure.empty() && ::rename(temp.c_str(), path.c_str()) != 0) failure = Reason();
    if (!failure.empty()) {
        Debug::LogErrorF("cannot save ", path.string(), ": ", failure,
                         "; the previous file is kept");
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

bool DataFile::Write(const std::filesystem::path& path, std::string_view text) {
    return Write(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

int DataFile::RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    int removed = 0;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path file = it->path();
        if (!IsTemporaryName(file.filename().string())) continue;
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat st {};
        const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
        // Unlinked while we hold the lock, so a writer that starts meanwhile cannot lose it.
        if (ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(file.c_str()) == 0) ++removed;
        ::close(fd);
    }
    if (removed > 0) {
        Debug::LogF("removed ", removed, " unfinished temporary file", removed == 1 ? "" : "s",
                    " left in ", folder.string(), " by an interrupted save");
    }
    return removed;
}

std::optional<std::filesystem::path> DataFile::SetAside(const std::filesystem::path& path) {
    const std::string base = path.string() + ".damaged-" + Stamp();
    for (int n = 1; n < 100; ++n) {
        const std::filesystem::path aside = n == 1 ? base : base + "-" + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::exists(aside, ec) || ec) continue;
        // The name carries the second, so only two set-asides of one file within a second
        // can meet, and the check above tells them apart.
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        Debug::LogErrorF("cannot move damaged ", path.string(), " aside: ", Reason());
        return std::nullopt;
    }
    Debug::LogErrorF("cannot move damaged ", path.string(), " aside: no free name");
    return std::nullopt;
}
