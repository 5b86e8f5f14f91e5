/*
 * Builds file paths from an id and flag bits, and reads or writes whole files, property lists in
 * the documents directory and a size-limited log. The base directories are looked up on first use
 * and kept in one shared cache, whose first lookup also creates the QpvData folder tree. After the
 * user directory changes, ResetCachedPaths has to run before new paths are seen. Logging, showing
 * and clearing the log all depend on the debug setting of the default style.
 */
#include "base/QPVCMacFilePath.h"

#include <cstdio>
#include <cstring>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVConsole.h"
#include "base/QPVCHqDataBuffer.h"
#include "base/QPVVraFunc.h"
#include "platform/core/Codec.h"
#include "platform/core/DateTime.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"

namespace {

// Whole files read into memory are bounded; nothing the system stores comes
// near this.
constexpr std::size_t kMaxWholeFile = 64u * 1024 * 1024;

// An unset optional means not looked up yet, while an empty string is a finished lookup that found
// no directory and is not repeated.
struct PathCache {
    bool treeCreated = false;
    std::optional<std::string> dataPath;
    std::optional<std::string> profilePath;
};

PathCache& pathCache() {
    static PathCache cache;
    return cache;
}

// Folder and file name of an id. `folderNeedsLocation` marks the ids whose
// folder is added only together with a location prefix.
struct FileIdEntry {
    int32_t id;
    const char* folder;
    const char* name;
    bool folderNeedsLocation;
};

// The search takes the first entry with a matching id. Both NETINITINFO ids lead to the same file.
// The QPV_DIR_ entries have an empty name, so their path ends in a slash unless a number is
// appended.
constexpr FileIdEntry kFileIds[] = {
    {QPV_FILE_USERSTOCK, "Block/", "UserStock", true},
    {QPV_FILE_RECENT, "Block/", "Recent", true},
    {QPV_FILE_SYSTERM, "Config/", "Systerm.cfg", true},
    {QPV_FILE_SYSPARAM, "Config/", "SysParam.cfg", true},
    {QPV_FILE_KEYBOARD, "Setting/", "Keyboard", true},
    {QPV_FILE_MARKETINFO, "Setting/", "MarketInfo.dat", true},
    {QPV_FILE_SYSCONFIG, "", "QPVSystermSetting.ini", true},
    {QPV_FILE_NINECELL, "", "QPVNineCell.ini", true},
    {QPV_FILE_INITINFO, "Setting/", "INITInfo.dat", true},
    {QPV_FILE_NETINITINFO, "Setting/", "NetINITInfo.dat", true},
    {QPV_FILE_LOG, "Log/", "QPVlog.dat", false},
    {QPV_FILE_NETINITINFO2, "Setting/", "NetINITInfo.dat", true},
    {QPV_DIR_CONFIG, "Config/", "", false},
    {QPV_DIR_SETTING, "Setting/", "", false},
    {QPV_DIR_BLOCK, "Block/", "", false},
    {QPV_DIR_LOG, "Log/", "", false},
};

const FileIdEntry* findFileId(int32_t id) {
    for (const auto& e : kFileIds)
        if (e.id == id)
            return &e;
    return nullptr;
}

bool readWholeFile(const char* szFileName, std::string& out) {
    out.clear();
    if (!szFileName || !*szFileName)
        return false;
    std::string path(szFileName);
    if (!core::isRegularFile(path))
        return false;
    return core::readFile(path, out, kMaxWholeFile);
}

// An empty view skips CopyData and answers the buffer as constructed.
QPVCHqDataBuffer newBuffer(std::string_view bytes) {
    QPVCHqDataBuffer buf;
    if (!bytes.empty())
        buf.CopyData(bytes.data(), static_cast<int32_t>(bytes.size()));
    return buf;
}

} // namespace

// Joins base directory, folder, name and number, in that order. For example, QPV_FILE_USERSTOCK
// with QPV_PATH_DATA, QPV_PATH_NUMBER_NONZERO and number 3 gives the data directory plus
// "Block/UserStock3"; number 0 gives "Block/UserStock". With no location the same id loses its
// folder and gives "UserStock3", while QPV_FILE_LOG keeps "Log/".
std::string QPVCMacFilePath::GetFilePath(int32_t nID, uint32_t nFlag) {
    std::string path;
    uint32_t location = nFlag & QPV_PATH_LOCATION_MASK;
    if (location == QPV_PATH_DATA) {
        std::string data = GetAppDataPath();
        // Without a data directory there is no safe place for the file: a
        // bare relative path would land in whatever the current folder is.
        if (data.empty())
            return {};
        path = data;
    } else if (location == QPV_PATH_PROFILE) {
        path = GetAppProfilePath();
    }
    // An unknown id answers the base directory alone, whatever the folder and number flags say.
    const FileIdEntry* e = findFileId(nID);
    if (!e)
        return path;
    if (!e->folderNeedsLocation || location != 0)
        path += e->folder;
    if (nFlag & QPV_PATH_FOLDER_ONLY)
        return path;
    path += e->name;
    unsigned number = nFlag & QPV_PATH_NUMBER_MASK;
    if ((nFlag & QPV_PATH_NUMBER_ALWAYS) || ((nFlag & QPV_PATH_NUMBER_NONZERO) && number != 0))
        path += std::to_string(number);
    return path;
}

QPVCHqDataBuffer QPVCMacFilePath::GetFileName(int32_t nID, uint32_t nFlag, int32_t /*nMode*/) {
    return newBuffer(GetFilePath(nID, nFlag));
}

void QPVCMacFilePath::CreateAllFilePath() {
    PathCache& cache = pathCache();
    if (cache.treeCreated)
        return;
    // Set before the work, so the tree is attempted once per cache lifetime, even when there is no
    // user directory.
    cache.treeCreated = true;
    std::string user = QPVCVraFileBase::GetAppUserDirectory();
    if (user.empty())
        return;
    // QpvData comes first because the other four lie inside it. The names are appended without a
    // separator, so the user directory has to end in one.
    for (const char* dir : {"QpvData", "QpvData/Block", "QpvData/Setting", "QpvData/Log", "QpvData/Config"})
        QPVCVraFileBase::CreateDirctory((user + dir).c_str());
}

std::string QPVCMacFilePath::GetAppDataPath() {
    PathCache& cache = pathCache();
    if (!cache.dataPath) {
        CreateAllFilePath();
        std::string user = QPVCVraFileBase::GetAppUserDirectory();
        cache.dataPath = user.empty() ? std::string() : user + "QpvData/";
    }
    return *cache.dataPath;
}

std::string QPVCMacFilePath::GetAppProfilePath() {
    PathCache& cache = pathCache();
    if (!cache.profilePath) {
        CreateAllFilePath();
        cache.profilePath = QPVCVraFileBase::GetAppDirectory();
    }
    return *cache.profilePath;
}

// The paths here derive from the directories of QPVCVraFileBase, so both are reset together.
// treeCreated returns to false as well, and the next base path lookup creates the folders again.
void QPVCMacFilePath::ResetCachedPaths() {
    pathCache() = PathCache{};
    QPVCVraFileBase::ResetCachedDirectories();
}

// pData must be empty on entry, otherwise the call answers 0 and leaves nDataLen alone. An empty
// file counts as success with pData still null and nDataLen 0, so a result of 1 does not promise a
// buffer.
int QPVCMacFilePath::OpenReadFileData(std::unique_ptr<char[]>& pData, int32_t& nDataLen,
                                      const char* szFileName) {
    if (pData)
        return 0;
    nDataLen = 0;
    std::string bytes;
    if (!readWholeFile(szFileName, bytes) || bytes.size() > static_cast<std::size_t>(INT32_MAX - 1))
        return 0;
    if (bytes.empty())
        return 1;
    // One extra byte holds a closing NUL that nDataLen does not count; a 5-byte file gets 6 bytes
    // and length 5. The size check above keeps that sum within int32_t.
    pData = std::make_unique<char[]>(bytes.size() + 1);
    std::memcpy(pData.get(), bytes.data(), bytes.size());
    pData[bytes.size()] = '\0';
    nDataLen = static_cast<int32_t>(bytes.size());
    return 1;
}

int QPVCMacFilePath::OpenWriteFileData(const void* pData, int32_t nDataLen, const char* szFileName) {
    if (!szFileName || !*szFileName)
        return 0;
    // Null data or a length below 1 becomes a write of zero bytes, not an error.
    std::size_t n = (pData && nDataLen > 0) ? static_cast<std::size_t>(nDataLen) : 0;
    return core::writeFileAtomic(szFileName, n ? pData : "", n) ? 1 : 0;
}

std::optional<core::PlistValue> QPVCMacFilePath::readApplicationData(const std::string& fileName) {
    std::string docs = core::Paths::documentsDir();
    if (docs.empty() || !core::isPlainFileName(fileName))
        return std::nullopt;
    std::string path = core::Paths::join(docs, fileName);
    // A missing file is handed to CreateFileEx, yet this call still answers nullopt, as it does
    // for a file whose top level is not a dictionary.
    if (!core::fileExists(path)) {
        QPVConsoleF(":%s", docs.c_str());
        QPVCVraFileBase::CreateFileEx(path);
        return std::nullopt;
    }
    std::optional<core::PlistValue> v = core::readPlistFile(path);
    if (!v || !v->isDict())
        return std::nullopt;
    return v;
}

bool QPVCMacFilePath::writeApplicationData(const core::PlistValue& dict, const std::string& fileName) {
    std::string docs = core::Paths::documentsDir();
    if (docs.empty()) {
        QPVConsoleF("Documents directory not found!:%s", fileName.c_str());
        return false;
    }
    if (!core::isPlainFileName(fileName))
        return false;
    return core::writePlistFile(core::Paths::join(docs, fileName), dict);
}

std::optional<core::PlistValue> QPVCMacFilePath::GetNSArrayByDict(const std::string& fileName,
                                                                  const std::string& key) {
    std::optional<core::PlistValue> dict = readApplicationData(fileName);
    if (!dict)
        return std::nullopt;
    const core::PlistValue* v = dict->find(key);
    if (!v)
        return std::nullopt;
    // Answers a copy, since v points into the local dict, which ends with this call. The value may
    // be of whatever type is stored, not just an array.
    return *v;
}

bool QPVCMacFilePath::IsLogOn() {
    return g_pDefStyle && g_pDefStyle->m_nDebugInfo != 0;
}

// 0 means that logging is off; 1 is also the answer when the log has no path or cannot be opened.
int QPVCMacFilePath::WriteLog(std::string_view strLog) {
    if (!IsLogOn())
        return 0;
    std::string path = GetFilePath(QPV_FILE_LOG, QPV_PATH_DATA);
    QPVCVraFile file;
    if (path.empty() || !file.Open(path.c_str(), 0x3002))
        return 1;
    // The size is tested before the new entry is added, so the log can pass the limit by one
    // entry. The next write then drops the whole content and starts again from the beginning.
    if (file.GetLength() < kQPVLogMaxSize) {
        file.SeekToEnd();
    } else {
        file.SetLength(0);
        file.SeekToBegin();
    }
    std::string line = "<br>";
    line += core::DateTime::now().format("%Y-%m-%d %H:%M:%S %z");
    line += ':';
    line += strLog;
    line += "\r\n";
    file.Write(line.data(), static_cast<int32_t>(line.size()));
    file.Close();
    return 1;
}

int QPVCMacFilePath::WriteLog(const char* pData, int32_t nDataLen) {
    if (!IsLogOn() || !pData || nDataLen <= 0)
        return 0;
    // The converted text goes to the string_view overload, which adds the time stamp and line end.
    return WriteLog(AllocMultChar(std::string_view(pData, static_cast<std::size_t>(nDataLen))));
}

// NULL stands for logging off, an unreadable log and an empty one alike. An empty path needs no
// check here because readWholeFile refuses it.
std::unique_ptr<QPVCHqDataBuffer> QPVCMacFilePath::ShowLog() {
    if (!IsLogOn())
        return nullptr;
    std::string bytes;
    std::string path = GetFilePath(QPV_FILE_LOG, QPV_PATH_DATA);
    if (!readWholeFile(path.c_str(), bytes) || bytes.empty())
        return nullptr;
    return std::make_unique<QPVCHqDataBuffer>(newBuffer(bytes));
}

// Answers the result of the zero-length Write, or 0 when logging is off or the log cannot be
// opened.
int QPVCMacFilePath::ClearLog() {
    if (!IsLogOn())
        return 0;
    std::string path = GetFilePath(QPV_FILE_LOG, QPV_PATH_DATA);
    QPVCVraFile file;
    if (path.empty() || !file.Open(path.c_str(), 0x0002))
        return 0;
    int ok = file.Write(nullptr, 0);
    file.Close();
    return ok;
}
