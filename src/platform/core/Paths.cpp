/*
 * Locates the resource folder and the user's data folder and builds file paths inside them. One
 * process-wide state holds the overrides and the cached result of the bundle search, and an
 * override wins over environment variables and defaults. The bundle folder is searched for once
 * and then remembered, while the documents folder is worked out, and created if needed, on each
 * call. File names pass a component check before they are joined to either folder, and failure is
 * reported as an empty string.
 */
#include "platform/core/Paths.h"

#include "platform/core/File.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <optional>

namespace core {

namespace {

struct PathState {
    std::optional<std::string> bundleOverride;
    std::optional<std::string> docsOverride;
    // No value means not searched yet; a stored "" means searched and not found, so a failed
    // search is not repeated.
    std::optional<std::string> bundleCache;
};

PathState& state() {
    static PathState s;
    return s;
}

std::string stripSlash(std::string p) {
    // The size test keeps the root: "/data//" becomes "/data", but "/" stays.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string parentOf(const std::string& p) {
    auto pos = p.find_last_of('/');
    if (pos == std::string::npos)
        return {};
    if (pos == 0)
        return "/";
    return p.substr(0, pos);
}

// A relative path of plain components.
bool isSafeRelative(std::string_view name) {
    if (name.empty() || name.front() == '/')
        return false;
    std::size_t start = 0;
    // With <=, a trailing slash leaves one last empty component to test: "a/" gives "a" and then
    // "".
    while (start <= name.size()) {
        auto end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        if (!isPlainFileName(name.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

std::string findBundle() {
    std::string env = envValue("QPV_BUNDLE");
    // The variable is taken as given, without checking that the folder exists.
    if (!env.empty())
        return stripSlash(env);
    std::string dir = Paths::executableDir();
    // Next to the executable or in one of its parents (build trees nest it).
    for (int depth = 0; depth < 8 && !dir.empty(); ++depth) {
        std::string candidate = Paths::join(dir, "resources");
        if (isDirectory(candidate))
            return candidate;
        // parentOf("/") is "/" again, so without this stop the root would be tested until the
        // depth runs out.
        if (dir == "/")
            break;
        dir = parentOf(dir);
    }
    return {};
}

} // namespace

std::string Paths::join(std::string_view a, std::string_view b) {
    std::string r(a);
    if (r.empty())
        return std::string(b);
    if (b.empty())
        return r;
    bool aSlash = r.back() == '/';
    bool bSlash = b.front() == '/';
    // One slash is dropped: "a/" and "/b" give "a/b".
    if (aSlash && bSlash)
        r.append(b.substr(1));
    else if (aSlash || bSlash)
        r.append(b);
    else {
        r.push_back('/');
        r.append(b);
    }
    return r;
}

std::string Paths::executableDir() {
    char buf[PATH_MAX];
    // readlink() does not terminate the string, so the returned length marks its end.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return parentOf(std::string(buf, static_cast<std::size_t>(n)));
}

std::string Paths::bundleDir() {
    auto& s = state();
    if (s.bundleOverride)
        return *s.bundleOverride;
    if (!s.bundleCache)
        s.bundleCache = findBundle();
    return *s.bundleCache;
}

std::string Paths::bundleFile(std::string_view name) {
    std::string dir = bundleDir();
    if (dir.empty() || !isSafeRelative(name))
        return {};
    return join(dir, name);
}

std::string Paths::documentsDir() {
    auto& s = state();
    std::string dir;
    if (s.docsOverride) {
        dir = *s.docsOverride;
    } else {
        dir = envValue("QPV_HOME");
        if (dir.empty()) {
            std::string xdg = envValue("XDG_DATA_HOME");
            // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask.
            if (!xdg.empty() && xdg.front() == '/') {
                dir = join(xdg, "qpv");
            } else {
                std::string home = envValue("HOME");
                if (home.empty()) {
                    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
                        home = pw->pw_dir;
                }
                if (home.empty())
                    return {};
                dir = join(home, ".local/share/qpv");
            }
        }
    }
    dir = stripSlash(dir);
    if (!makeDirectories(dir, 0700))
        return {};
    return dir;
}

std::string Paths::documentsFile(std::string_view name) {
    // Checked first, so that a refused name creates no directory.
    if (!isSafeRelative(name))
        return {};
    std::string dir = documentsDir();
    if (dir.empty())
        return {};
    return join(dir, name);
}

void Paths::setDocumentsDir(std::string path) {
    auto& s = state();
    if (path.empty())
        s.docsOverride.reset();
    else
        s.docsOverride = stripSlash(std::move(path));
}

void Paths::setBundleDir(std::string path) {
    auto& s = state();
    if (path.empty()) {
        s.bundleOverride.reset();
        // Dropping the cache as well makes the next bundleDir() search again and reread
        // QPV_BUNDLE.
        s.bundleCache.reset();
    } else {
        s.bundleOverride = stripSlash(std::move(path));
    }
}

} // namespace core
