/*
 * Looks up and caches the folders the program works in, and wraps a core::File in calls that take
 * flag words and answer plain integers. Open translates the caller's flags and sets m_hFile to 1
 * only on success; Close sets it to -1. Reading, writing, seeking and the length calls test that
 * field through IsValid before they touch m_file, so a transfer needs a successful Open first.
 */
#include "base/QPVCVraFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "base/QPVConsole.h"
#include "platform/core/Paths.h"

namespace {

// The optional tells "not looked up yet" from a lookup that gave "", so an empty answer is cached
// too. Callers get a reference and fill or reset the cache through it.
std::optional<std::string>& cachedAppDirectory() {
    static std::optional<std::string> dir;
    return dir;
}

std::optional<std::string>& cachedUserDirectory() {
    static std::optional<std::string> dir;
    return dir;
}

// An empty folder stays empty, so a missing folder cannot turn into "/". "/data" becomes "/data/",
// and "/data/" is unchanged.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir;
}

} // namespace

QPVCVraFileBase::QPVCVraFileBase() {
    std::memset(m_szFileName, 0, sizeof m_szFileName);
}

std::string QPVCVraFileBase::GetAppDirectory() {
    auto& dir = cachedAppDirectory();
    if (!dir)
        dir = withSlash(core::Paths::bundleDir());
    return *dir;
}

std::string QPVCVraFileBase::GetDocumentDirectory() {
    return withSlash(core::Paths::documentsDir());
}

std::string QPVCVraFileBase::GetAppUserDirectory() {
    auto& dir = cachedUserDirectory();
    if (!dir) {
        dir = GetDocumentDirectory();
        QPVConsoleF("APP User:%s", dir->c_str());
    }
    return *dir;
}

void QPVCVraFileBase::ResetCachedDirectories() {
    cachedAppDirectory().reset();
    cachedUserDirectory().reset();
}

bool QPVCVraFileBase::FileExist(const char* szFileName) {
    return szFileName && *szFileName && core::fileExists(szFileName);
}

bool QPVCVraFileBase::FileExistEx(const std::string& strFileName) {
    return FileExist(strFileName.c_str());
}

bool QPVCVraFileBase::CreateFileEx(const std::string& strFileName) {
    if (strFileName.empty())
        return false;
    core::File f(strFileName, core::File::Write | core::File::Create);
    return f.isOpen();
}

// mkdir fails on a folder that already exists, so that case also answers false; a missing parent
// fails too.
bool QPVCVraFileBase::CreateDirctory(const char* szPath) {
    return szPath && *szPath && ::mkdir(szPath, 0755) == 0;
}

// The working directory belongs to the whole process, so a success changes how relative paths
// resolve everywhere.
bool QPVCVraFileBase::ChangeToDirctory(const char* szPath) {
    return szPath && *szPath && ::chdir(szPath) == 0;
}

QPVCVraFile::~QPVCVraFile() {
    m_file.close();
}

int QPVCVraFile::Open(const char* szFileName, uint32_t nOpenFlags, void* /*pError*/) {
    // The previous file is closed before the new path is checked, so a failed Open leaves the
    // object closed rather than on the old file.
    if (IsValid())
        Close();
    if (!szFileName || !*szFileName)
        return 0;
    std::string path(szFileName);
    // Only plain files: a folder cannot be read as one, and opening a pipe
    // would block the main thread.
    if (core::fileExists(path) && !core::isRegularFile(path))
        return 0;
    unsigned flags = 0;
    // Only the two low bits choose the access; 0 and 3 both mean read and write.
    switch (nOpenFlags & 0x3) {
    case 1:
        flags = core::File::Read;
        break;
    case 2:
        flags = core::File::Write;
        break;
    default:
        flags = core::File::Read | core::File::Write;
        break;
    }
    if (nOpenFlags & modeCreate) {
        // Creating needs write access at the system level even for a
        // read-only handle; open for writing and keep the caller's rules.
        flags |= core::File::Write | core::File::Create;
        // modeCreate empties an existing file even with modeRead: 0x1001 truncates, 0x3001 keeps
        // the contents.
        if (!(nOpenFlags & modeNoTruncate))
            flags |= core::File::Truncate;
    }
    if (!m_file.open(path, flags))
        return 0;
    m_hFile = 1;
    return 1;
}

int32_t QPVCVraFile::Read(void* lpBuf, int32_t nCount) {
    if (!lpBuf || nCount <= 0 || !IsValid())
        return 0;
    std::int64_t n = m_file.read(lpBuf, static_cast<std::size_t>(nCount));
    // End of file and a read error both come back as 0.
    return n > 0 ? static_cast<int32_t>(n) : 0;
}

int QPVCVraFile::Write(const void* lpBuf, int32_t nCount) {
    if (!IsValid())
        return 0;
    // Tested before the negative count, so a null buffer truncates whatever nCount is.
    if (!lpBuf || nCount == 0)
        return m_file.truncate(0) ? 1 : 0;
    if (nCount < 0)
        return 0;
    return m_file.writeAll(lpBuf, static_cast<std::size_t>(nCount)) ? 1 : 0;
}

int64_t QPVCVraFile::Seek(int64_t lOff, int32_t nFrom) {
    if (!IsValid())
        return 0;
    core::File::Origin origin = nFrom == 1   ? core::File::Origin::Current
                                : nFrom == 2 ? core::File::Origin::End
                                             : core::File::Origin::Begin;
    std::int64_t pos = m_file.seek(lOff, origin);
    // A failure looks the same as a move to the start. From the end of a 100-byte file, offset -10
    // gives 90.
    return pos < 0 ? 0 : pos;
}

void QPVCVraFile::SeekToBegin() {
    Seek(0, 0);
}

int64_t QPVCVraFile::SeekToEnd() {
    return Seek(0, 2);
}

int64_t QPVCVraFile::GetPosition() const {
    // A closed file answers -1 here, not the 0 that Seek gives.
    return IsValid() ? m_file.tell() : -1;
}

int64_t QPVCVraFile::GetLength() const {
    return IsValid() ? m_file.size() : -1;
}

int QPVCVraFile::SetLength(int64_t nNewLen) {
    if (!IsValid() || nNewLen < 0)
        return 0;
    return m_file.truncate(nNewLen) ? 1 : 0;
}

void QPVCVraFile::Close() {
    m_file.close();
    m_hFile = -1;
}
