#pragma once
#include <string>
#include <string_view>

namespace core {

// Where the application finds its read-only resources (the bundle) and where it
// keeps the user's data (the documents directory). Paths are UTF-8, without a
// trailing "/".
class Paths {
public:
    // $QPV_BUNDLE when set, else the first "resources" folder found next to the
    // executable or in one of its parent folders; "" when none is found.
    static std::string bundleDir();
    // bundleDir() + "/" + name. `name` may hold sub-folders ("images/a.png") but
    // no "..", "." or empty component and must not be absolute; "" otherwise.
    static std::string bundleFile(std::string_view name);

    // $QPV_HOME, else $XDG_DATA_HOME/qpv, else ~/.local/share/qpv. Created (with
    // its parents) on first use; "" when it cannot be created.
    static std::string documentsDir();
    // documentsDir() + "/" + name, with the same checks on `name` as bundleFile().
    static std::string documentsFile(std::string_view name);

    // Overrides (test fixtures). An empty path returns to the default lookup.
    static void setDocumentsDir(std::string path);
    static void setBundleDir(std::string path);

    // Folder of the running executable ("" when unknown).
    static std::string executableDir();

    // a + "/" + b, without doubling the separator; no checks.
    static std::string join(std::string_view a, std::string_view b);
};

} // namespace core
