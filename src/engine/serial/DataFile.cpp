#include "engine/serial/DataFile.h"

#include <fcntl.h>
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

std::optional<std::vector<std::uint8_t>> DataFile::Read(const std::filesystem::path& path) {
    if (path.empty()) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) Debug::LogErrorF("cannot open ", path.string(), ": ", Reason());
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || std::size_t(st.st_size) > kMaxBytes) {
        Debug::LogErrorF("cannot read ", path.string(), ": not a regular file of at most ",
                         kMaxBytes, " bytes");
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(std::size_t(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Debug::LogErrorF("cannot read ", path.string(), ": ", Reason());
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;  // shrank while we read; take what is there
        done += std::size_t(n);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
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
