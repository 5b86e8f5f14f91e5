#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// A POSIX file descriptor with RAII. Every operation on a closed file fails
// quietly (false / -1 / 0); errno of the last failure is kept in lastError().
class File {
public:
    // Open flags; combine with |.
    enum Flags : unsigned {
        Read = 1u << 0,      // reading allowed
        Write = 1u << 1,     // writing allowed
        Create = 1u << 2,    // create when missing
        Truncate = 1u << 3,  // empty the file on open
        Append = 1u << 4,    // every write goes to the end
        Exclusive = 1u << 5, // with Create: fail when the file exists
    };
    // Common combinations.
    static constexpr unsigned ReadOnly = Read;
    static constexpr unsigned WriteNew = Write | Create | Truncate; // create or replace contents
    static constexpr unsigned ReadWrite = Read | Write;             // existing file, contents kept
    static constexpr unsigned ReadWriteCreate = Read | Write | Create;
    static constexpr unsigned AppendCreate = Write | Create | Append;

    enum class Origin { Begin, Current, End };

    File() = default;
    File(const std::string& path, unsigned flags, unsigned permissions = 0644) {
        open(path, flags, permissions);
    }
    ~File();
    File(File&& o) noexcept;
    File& operator=(File&& o) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Closes what was open, then opens `path`. Answers isOpen().
    bool open(const std::string& path, unsigned flags, unsigned permissions = 0644);
    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    // Reads up to n bytes (retrying short reads until n or end of file); answers
    // the count read, 0 at end of file, -1 on error.
    std::int64_t read(void* buf, std::size_t n);
    // Writes all n bytes (retrying short writes); false on any failure.
    bool writeAll(const void* buf, std::size_t n);
    bool writeAll(std::string_view bytes) { return writeAll(bytes.data(), bytes.size()); }

    // Answers the new position, or -1.
    std::int64_t seek(std::int64_t offset, Origin from = Origin::Begin);
    std::int64_t tell() const;
    // Current length (fstat), or -1.
    std::int64_t size() const;
    // Shortens or extends the file to n bytes; the position is unchanged.
    bool truncate(std::int64_t n);
    // fsync: data on disk when this answers true.
    bool flush();
    // Answers false when closing reported an error (or nothing was open).
    bool close();

    int lastError() const { return m_errno; }

private:
    int m_fd = -1;
    int m_errno = 0;
};

// Whole-file helpers. `maxBytes` bounds what is read from untrusted files: a
// larger file fails the read.
constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
bool readFile(const std::string& path, std::string& out, std::size_t maxBytes = kNoLimit);
bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::size_t maxBytes = kNoLimit);

// Replaces the file's contents all at once: writes a temporary file in the same
// folder, fsyncs it, renames it over `path` and fsyncs the folder. On any
// failure the old file is left as it was and the temporary file is removed.
bool writeFileAtomic(const std::string& path, const void* data, std::size_t n, unsigned permissions = 0644);
inline bool writeFileAtomic(const std::string& path, std::string_view bytes) {
    return writeFileAtomic(path, bytes.data(), bytes.size());
}
inline bool writeFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return writeFileAtomic(path, bytes.data(), bytes.size());
}

bool fileExists(const std::string& path); // anything at the path (file, folder, ...)
bool isDirectory(const std::string& path);
bool isRegularFile(const std::string& path);
// mkdir -p; true when the folder exists afterwards.
bool makeDirectories(const std::string& path, unsigned permissions = 0755);
bool removeFile(const std::string& path);        // a file or an empty folder
bool removeRecursively(const std::string& path); // a whole tree (symlinks are not followed)
bool renameFile(const std::string& from, const std::string& to);
// Entry names of a folder (no "." or ".."), sorted; empty when unreadable.
std::vector<std::string> listDirectory(const std::string& path);
// Size in bytes, or -1 when missing.
std::int64_t fileSize(const std::string& path);
// A new private folder under $TMPDIR (or /tmp) named prefix + random suffix; "" on failure.
std::string makeTempDirectory(std::string_view prefix = "qpv-");

// True for a name that may safely become one component of a path: not empty,
// not "." or "..", and without "/", "\" or NUL. Names from the network or from
// files are checked with this before they are joined to a folder.
bool isPlainFileName(std::string_view name);

} // namespace core
