#include "platform/engine/DurableFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fmt/format.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Writes all of bytes at the descriptor's position; false on the first failed write.
bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The size up to and with the last newline of the file: what is left of it once a torn last
// line is dropped.
off_t WholeLinesEnd(int fd, off_t size) {
    char chunk[4096];
    off_t end = size;
    while (end > 0) {
        const off_t start = end > static_cast<off_t>(sizeof chunk) ? end - static_cast<off_t>(sizeof chunk) : 0;
        const ssize_t n = ::pread(fd, chunk, static_cast<std::size_t>(end - start), start);
        if (n != end - start) return size;  // cannot tell: leave the file as it is
        for (ssize_t i = n - 1; i >= 0; --i)
            if (chunk[i] == '\n') return start + i + 1;
        end = start;
    }
    return 0;
}

}  // namespace

namespace {

// Whether the file holds exactly these bytes (each write here was flushed, so they are on disk).
bool Holds(const fs::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) == bytes.size();
    char chunk[8192];
    for (std::size_t at = 0; same && at < bytes.size();) {
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, bytes.size() - at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || std::memcmp(chunk, bytes.data() + at, static_cast<std::size_t>(n)) != 0) same = false;
        else at += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return same;
}

}  // namespace

void SyncFolderOf(const fs::path& path) {
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool WriteFileAtomically(const fs::path& path, std::string_view bytes, std::string* error, bool syncFolder) {
    // The same bytes again: nothing a crash could lose, no write and no flush.
    if (Holds(path, bytes)) return true;
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path temp = folder / fmt::format("{}.tmp-{}", path.filename().string(), getpid());
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(fmt::format("{} could not be created: {}", temp.string(), std::strerror(errno)));
    bool written = WriteAll(fd, bytes);
    const int writeErrno = errno;
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    if (!written)
        return fail(fmt::format("{} could not be written completely: {}", temp.string(),
                                std::strerror(writeErrno ? writeErrno : errno)));
    fs::rename(temp, path, ec);
    if (ec) return fail(fmt::format("{} could not replace {}: {}", temp.string(), path.string(), ec.message()));
    // The rename itself made durable.
    if (syncFolder) SyncFolderOf(path);
    return true;
}

int RemoveKilledTemporaries(const fs::path& path, bool anyProcess, std::vector<fs::path>* removedPaths) {
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string prefix = path.filename().string() + ".tmp-";
    std::error_code ec;
    std::vector<fs::path> stale;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // A killed write leaves a plain file; anything else there was put by someone else.
        if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        const bool gone = pid == ::getpid() || (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH);
        if (anyProcess || gone) stale.push_back(entry.path());
    }
    int removed = 0;
    for (const fs::path& p : stale) {
        if (!fs::remove(p, ec)) continue;
        ++removed;
        if (removedPaths != nullptr) removedPaths->push_back(p);
    }
    return removed;
}

FileLock::FileLock(const fs::path& lockFile) {
    _fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) return;
    while (::flock(_fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        ::close(_fd);
        _fd = -1;
        return;
    }
}

std::string FileLock::Contents() const {
    std::string text;
    if (_fd < 0) return text;
    char chunk[256];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(_fd, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || text.size() > 4096) break;
        text.append(chunk, static_cast<std::size_t>(n));
        at += n;
    }
    return text;
}

bool FileLock::Replace(std::string_view text) {
    if (_fd < 0) return false;
    // Written over the old text before the rest is cut, so a stop in between never leaves it empty.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(_fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return ::ftruncate(_fd, static_cast<off_t>(text.size())) == 0 && ::fsync(_fd) == 0;
}

FileLock::~FileLock() {
    if (_fd < 0) return;
    ::flock(_fd, LOCK_UN);
    ::close(_fd);
}

bool LineFile::Open(const fs::path& path) {
    Close();
    _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (_fd < 0) return false;
    struct stat st {};
    if (::fstat(_fd, &st) == 0 && st.st_size > 0) {
        const off_t whole = WholeLinesEnd(_fd, st.st_size);
        if (whole < st.st_size && ::ftruncate(_fd, whole) != 0) {
            // The torn line cannot be dropped: end it, so the next line starts on its own.
            WriteAll(_fd, "\n");
        }
    }
    return true;
}

void LineFile::Close() {
    if (_fd < 0) return;
    ::close(_fd);
    _fd = -1;
}

long long LineFile::Size() const {
    struct stat st {};
    if (_fd < 0 || ::fstat(_fd, &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

bool LineFile::AppendLine(std::string_view text) {
    if (_fd < 0) return false;
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text);
    line += '\n';
    struct stat st {};
    if (::fstat(_fd, &st) != 0) return false;
    if (WriteAll(_fd, line)) return true;
    // A part of the line may be in: cut it back.
    if (::ftruncate(_fd, st.st_size) != 0) {
        // Cannot cut it: end the part, so the next line starts on its own.
        WriteAll(_fd, "\n");
    }
    return false;
}

}  // namespace engine
