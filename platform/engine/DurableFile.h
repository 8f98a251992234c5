// Writes that a crash or a full disk cannot leave half done: a whole file replaced through a
// temporary renamed over it, and a log that only ever gains whole lines.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes bytes to "<path>.tmp-<pid>", flushes it to the disk and renames it over path, so path
// holds the old bytes or the new ones, never part of them. False with the reason in `error`;
// the temporary is removed and path is left as it was.
// A file that already holds exactly these bytes is left as it is, unwritten and unflushed.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr,
                         bool syncFolder = true);
// Makes the renames in the file's folder durable (what WriteFileAtomically does last unless told
// not to, for a caller that acts on the new file first and pays for the folder's flush after).
void SyncFolderOf(const std::filesystem::path& path);

// Removes the "<path>.tmp-<pid>" files that writes of path killed before their rename left
// behind: those of processes that are gone (and this one's), or all of them when the caller
// holds a lock that no writer of path works without. The number removed; their paths in
// `removedPaths` when given.
int RemoveKilledTemporaries(const std::filesystem::path& path, bool anyProcess = false,
                            std::vector<std::filesystem::path>* removedPaths = nullptr);

// An exclusive lock between processes on a lock file (created when missing), held from
// construction until destruction; waits for another holder. Not held when the file cannot be
// opened (a missing or unwritable folder): the caller's own write then fails as it would.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& lockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return _fd >= 0; }
    // What the lock file holds (empty when not held), and its replacement, flushed to the disk:
    // a small record that lives as long as the lock file does.
    std::string Contents() const;
    bool Replace(std::string_view text);

private:
    int _fd = -1;
};

// A file of lines opened for appending. Each line is written whole or not at all: a write the
// disk cannot take is cut back to where it started. A last line left unfinished by an earlier
// crash is dropped on opening, so it cannot run into the next line.
class LineFile {
public:
    LineFile() = default;
    ~LineFile() { Close(); }
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;
    LineFile(LineFile&& other) noexcept : _fd(other._fd) { other._fd = -1; }
    LineFile& operator=(LineFile&& other) noexcept {
        if (this != &other) {
            Close();
            _fd = other._fd;
            other._fd = -1;
        }
        return *this;
    }

    // False when the file cannot be opened or created.
    bool Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return _fd >= 0; }
    // The file's size in bytes, -1 when closed or unknown.
    long long Size() const;
    // Appends text and a newline; false (nothing added) when it could not be written whole.
    bool AppendLine(std::string_view text);

private:
    int _fd = -1;
};

}  // namespace engine
