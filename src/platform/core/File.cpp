/*
 * Wraps POSIX descriptor calls in an owning handle and builds whole-file and folder helpers on the
 * same system calls. A handle's state is one descriptor, -1 when closed, plus the errno of its
 * last recorded failure; open closes the old descriptor first and the destructor closes the last
 * one. Whole-file reads run through a handle, while the atomic write drives a raw descriptor under
 * a local guard: temporary file, mode, data, fsync, close, rename, folder fsync, in that order.
 * The path helpers report failure through their return value alone.
 */
#include "platform/core/File.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace core {

File::~File() {
    close();
}

File::File(File&& o) noexcept : m_fd(o.m_fd), m_errno(o.m_errno) {
    // The source gives up ownership; otherwise both destructors would close the same descriptor
    // number.
    o.m_fd = -1;
}

File& File::operator=(File&& o) noexcept {
    if (this != &o) {
        // Overwriting m_fd without this would leak the descriptor held so far.
        close();
        m_fd = o.m_fd;
        m_errno = o.m_errno;
        o.m_fd = -1;
    }
    return *this;
}

bool File::open(const std::string& path, unsigned flags, unsigned permissions) {
    close();
    // Cleared after close(), which may have recorded an error of the old file, so lastError()
    // speaks of this open.
    m_errno = 0;
    int oflags = O_CLOEXEC;
    bool r = flags & Read, w = flags & Write;
    if (r && w)
        oflags |= O_RDWR;
    else if (w)
        oflags |= O_WRONLY;
    else
        oflags |= O_RDONLY;
    // Create, Truncate and Append count only together with Write: Read | Truncate leaves the
    // contents alone.
    if (w) {
        if (flags & Create)
            oflags |= O_CREAT;
        if (flags & Truncate)
            oflags |= O_TRUNC;
        if (flags & Append)
            oflags |= O_APPEND;
        // O_EXCL has no defined meaning without O_CREAT, so Exclusive alone is dropped.
        if ((flags & Create) && (flags & Exclusive))
            oflags |= O_EXCL;
    }
    // c_str() ends at the first NUL for the system call, so a path with one inside would open a
    // different, shorter name.
    if (path.empty() || path.find('\0') != std::string::npos) {
        m_errno = EINVAL;
        return false;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), oflags, static_cast<mode_t>(permissions));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        m_errno = errno;
        return false;
    }
    m_fd = fd;
    return true;
}

std::int64_t File::read(void* buf, std::size_t n) {
    // A null buffer is accepted when n is 0, because data() of an empty container may be null.
    if (m_fd < 0 || (!buf && n)) {
        m_errno = EBADF;
        return -1;
    }
    auto* p = static_cast<char*>(buf);
    std::size_t done = 0;
    while (done < n) {
        ssize_t k = ::read(m_fd, p + done, n - done);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            m_errno = errno;
            // An error after some bytes still answers the count so far, with its errno kept in
            // m_errno; -1 means nothing was read.
            return done ? static_cast<std::int64_t>(done) : -1;
        }
        if (k == 0)
            break;
        done += static_cast<std::size_t>(k);
    }
    return static_cast<std::int64_t>(done);
}

// On failure an earlier part of the data may already be in the file, and the caller is not told
// how much.
bool File::writeAll(const void* buf, std::size_t n) {
    if (m_fd < 0 || (!buf && n)) {
        m_errno = EBADF;
        return false;
    }
    const auto* p = static_cast<const char*>(buf);
    std::size_t done = 0;
    while (done < n) {
        ssize_t k = ::write(m_fd, p + done, n - done);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            m_errno = errno;
            return false;
        }
        // A count of zero makes no progress and could repeat forever, so it is turned into EIO.
        if (k == 0) {
            m_errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(k);
    }
    return true;
}

std::int64_t File::seek(std::int64_t offset, Origin from) {
    if (m_fd < 0) {
        m_errno = EBADF;
        return -1;
    }
    int whence = from == Origin::Begin ? SEEK_SET : from == Origin::Current ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (r < 0) {
        m_errno = errno;
        return -1;
    }
    return static_cast<std::int64_t>(r);
}

// Being const, this leaves m_errno untouched on failure; size() does the same.
std::int64_t File::tell() const {
    if (m_fd < 0)
        return -1;
    off_t r = ::lseek(m_fd, 0, SEEK_CUR);
    return r < 0 ? -1 : static_cast<std::int64_t>(r);
}

std::int64_t File::size() const {
    if (m_fd < 0)
        return -1;
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool File::truncate(std::int64_t n) {
    if (m_fd < 0 || n < 0) {
        m_errno = m_fd < 0 ? EBADF : EINVAL;
        return false;
    }
    int r;
    do {
        r = ::ftruncate(m_fd, static_cast<off_t>(n));
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        m_errno = errno;
        return false;
    }
    return true;
}

bool File::flush() {
    if (m_fd < 0) {
        m_errno = EBADF;
        return false;
    }
    if (::fsync(m_fd) != 0) {
        m_errno = errno;
        return false;
    }
    return true;
}

bool File::close() {
    if (m_fd < 0)
        return false;
    int r = ::close(m_fd);
    // Forgotten even when closing failed: Linux has released the number by then, and a second
    // close could hit a descriptor opened meanwhile by another thread.
    m_fd = -1;
    if (r != 0) {
        m_errno = errno;
        return false;
    }
    return true;
}

namespace {

template <class Buf> bool readWhole(const std::string& path, Buf& out, std::size_t maxBytes) {
    File f;
    if (!f.open(path, File::ReadOnly))
        return false;
    // Asking the open descriptor checks the very file being read, even if the path is renamed
    // meanwhile. A folder can be opened read-only, hence the directory test.
    struct stat st;
    if (::fstat(f.fd(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    Buf data;
    if (S_ISREG(st.st_mode)) {
        // Refused before allocating, so an oversized file costs no memory.
        if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
            return false;
        data.resize(static_cast<std::size_t>(st.st_size));
        std::int64_t n = f.read(data.data(), data.size());
        if (n < 0)
            return false;
        // A file that shrank since fstat yields fewer bytes; this cuts off the unused tail.
        data.resize(static_cast<std::size_t>(n));
    }
    // The file may have grown since fstat (or is not a regular file): read on.
    char chunk[16384];
    // If fstat said 10 bytes and the file now has 15, the read above took 10, the first pass here
    // adds 5 and the next sees 0 and stops.
    for (;;) {
        std::int64_t n = f.read(chunk, sizeof chunk);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (data.size() + static_cast<std::size_t>(n) > maxBytes)
            return false;
        data.insert(data.end(), chunk, chunk + n);
    }
    // Reached only on success, so a failed read leaves the caller's buffer as it was.
    out = std::move(data);
    return true;
}

// "a/b.txt" gives "a", "/x" gives "/", and a bare "x" gives ".".
std::string dirOf(const std::string& path) {
    auto pos = path.find_last_of('/');
    if (pos == std::string::npos)
        return ".";
    if (pos == 0)
        return "/";
    return path.substr(0, pos);
}

std::string baseOf(const std::string& path) {
    auto pos = path.find_last_of('/');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

// Best effort: errors are ignored, since the rename has already taken effect when this runs.
void syncDir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool readFile(const std::string& path, std::string& out, std::size_t maxBytes) {
    return readWhole(path, out, maxBytes);
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
    return readWhole(path, out, maxBytes);
}

bool writeFileAtomic(const std::string& path, const void* data, std::size_t n, unsigned permissions) {
    if (path.empty() || path.back() == '/' || path.find('\0') != std::string::npos || (!data && n))
        return false;
    // Tested early, before a temporary file is created that rename could not put over a folder.
    if (isDirectory(path))
        return false;
    std::string dir = dirOf(path);
    // The temporary name must fit the folder's name limit as well: a long name is shortened in it.
    std::string base = baseOf(path);
    // At most 1 + 200 + 11 = 212 bytes result, within the usual limit of 255.
    if (base.size() > 200)
        base.resize(200);
    std::string tmpl = dir + "/." + base + ".tmp-XXXXXX";
    // mkostemp writes the chosen suffix over the X's, so it needs a writable, NUL-terminated
    // buffer.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string tmp(name.data());
    // Closes the descriptor and removes the temporary file on every failure path.
    struct Guard {
        std::string path;
        int fd;
        bool keep = false;
        ~Guard() {
            if (fd >= 0)
                ::close(fd);
            if (!keep)
                ::unlink(path.c_str());
        }
    } guard{tmp, fd};

    // Keep the mode of the file being replaced; a new file gets `permissions` less the umask.
    mode_t mode;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = static_cast<mode_t>(permissions) & ~mask;
    }
    // mkostemp creates the file with mode 0600, so the wanted mode is set before the file appears
    // under its final name.
    if (::fchmod(fd, mode) != 0)
        return false;

    const auto* p = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < n) {
        ssize_t k = ::write(fd, p + done, n - done);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return false;
        done += static_cast<std::size_t>(k);
    }
    // Data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (::fsync(fd) != 0)
        return false;
    int closeResult = ::close(guard.fd);
    // Cleared before the result is tested, so the guard does not close the number again.
    guard.fd = -1;
    if (closeResult != 0)
        return false;
    if (::rename(tmp.c_str(), path.c_str()) != 0)
        return false;
    // After the rename the temporary name is gone, and the guard must not unlink it.
    guard.keep = true;
    syncDir(dir);
    return true;
}

// lstat does not follow links, so a dangling symlink counts as existing; the two tests below
// follow them.
bool fileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool makeDirectories(const std::string& path, unsigned permissions) {
    if (path.empty())
        return false;
    if (isDirectory(path))
        return true;
    std::string cur;
    std::size_t pos = 0;
    // "a/b" tries "a", then "a/b"; for "/a" the first prefix is empty and skipped. EEXIST is
    // tolerated because another process may create the folder in between, and the final check
    // settles the result.
    while (pos <= path.size()) {
        auto next = path.find('/', pos);
        if (next == std::string::npos)
            next = path.size();
        cur = path.substr(0, next);
        if (!cur.empty() && !isDirectory(cur)) {
            if (::mkdir(cur.c_str(), static_cast<mode_t>(permissions)) != 0 && errno != EEXIST)
                return false;
        }
        pos = next + 1;
    }
    return isDirectory(path);
}

bool removeFile(const std::string& path) {
    if (path.empty())
        return false;
    if (::unlink(path.c_str()) == 0)
        return true;
    // Linux answers EISDIR for unlink on a folder, POSIX names EPERM. rmdir then refuses a folder
    // that still has entries.
    if (errno == EISDIR || errno == EPERM)
        return ::rmdir(path.c_str()) == 0;
    return false;
}

bool removeRecursively(const std::string& path) {
    struct stat st;
    if (path.empty() || ::lstat(path.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(path.c_str()) == 0;
    bool ok = true;
    // The recursive call stands before "&& ok" so that siblings are still removed after one
    // failure. Names are fully collected first, so no folder is changed while being listed.
    for (const auto& name : listDirectory(path))
        ok = removeRecursively(path + "/" + name) && ok;
    return ::rmdir(path.c_str()) == 0 && ok;
}

bool renameFile(const std::string& from, const std::string& to) {
    return !from.empty() && !to.empty() && ::rename(from.c_str(), to.c_str()) == 0;
}

std::vector<std::string> listDirectory(const std::string& path) {
    std::vector<std::string> names;
    DIR* d = path.empty() ? nullptr : ::opendir(path.c_str());
    if (!d)
        return names;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        names.emplace_back(e->d_name);
    }
    ::closedir(d);
    // readdir promises no order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::int64_t fileSize(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::string makeTempDirectory(std::string_view prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = (base && *base) ? std::string(base) : std::string("/tmp");
    if (tmpl.back() != '/')
        tmpl.push_back('/');
    // With prefix "qpv-" and no TMPDIR the template is "/tmp/qpv-XXXXXX"; mkdtemp fills in the X's
    // and creates the folder with mode 0700.
    tmpl.append(prefix);
    tmpl.append("XXXXXX");
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        return {};
    return std::string(name.data());
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    return true;
}

} // namespace core
