#pragma once
#include <cstdint>
#include <string>

#include "platform/core/File.h"

// A file handle behind the open-flag, read, write and seek interface the rest
// of the system uses. Every operation on a closed file does nothing.
class QPVCVraFileBase {
public:
    QPVCVraFileBase();
    virtual ~QPVCVraFileBase() = default;
    QPVCVraFileBase(const QPVCVraFileBase&) = delete;
    QPVCVraFileBase& operator=(const QPVCVraFileBase&) = delete;

    // The application bundle's folder + "/" (cached for the process); "" when
    // there is no bundle.
    static std::string GetAppDirectory();
    // The user documents folder + "/"; "" when the platform has none (never
    // "/", which would put the data tree at the root of the file system).
    static std::string GetDocumentDirectory();
    // The documents folder (cached); "" when there is none.
    static std::string GetAppUserDirectory();

    static bool FileExist(const char* szFileName);
    static bool FileExistEx(const std::string& strFileName);
    // Creates an empty file (an existing one is left as it is).
    static bool CreateFileEx(const std::string& strFileName);
    // Creates one folder level; true when it was created.
    static bool CreateDirctory(const char* szPath);
    static bool ChangeToDirctory(const char* szPath);

    const char* GetCurFileName() const { return m_szFileName; }

    // Forgets the cached folders (test fixtures point the platform at fresh ones).
    static void ResetCachedDirectories();

protected:
    // 0 before any open, 1 while open, -1 after Close.
    int32_t m_hFile = 0;
    char m_szFileName[260];
};

class QPVCVraFile : public QPVCVraFileBase {
public:
    // Open flags.
    static constexpr uint32_t modeRead = 0x0001;
    static constexpr uint32_t modeWrite = 0x0002;
    static constexpr uint32_t modeReadWrite = 0x0000;
    static constexpr uint32_t modeCreate = 0x1000;
    static constexpr uint32_t modeNoTruncate = 0x2000;

    QPVCVraFile() = default;
    ~QPVCVraFile() override;

    // 1 when open; 0 for a NULL path, a path that is not a plain file (a
    // folder, a pipe) or any failure. The error pointer is not used.
    int Open(const char* szFileName, uint32_t nOpenFlags, void* pError = nullptr);
    bool IsValid() const { return m_hFile > 0; }

    // Up to n bytes; the count read (0 for NULL, n <= 0 or a closed file).
    int32_t Read(void* lpBuf, int32_t nCount);
    // Writes n bytes at the position; NULL or n == 0 truncates the file to 0
    // instead. 1 when everything was written.
    int Write(const void* lpBuf, int32_t nCount);
    // Origin 1: from the current position; 2: from the end (offset added to
    // the length); anything else: from the start. The new position, 0 when
    // closed or on failure.
    int64_t Seek(int64_t lOff, int32_t nFrom);
    void SeekToBegin();
    int64_t SeekToEnd();
    int64_t GetPosition() const;
    int64_t GetLength() const;
    int SetLength(int64_t nNewLen);
    void Close();
    core::File* getFileHandle() { return IsValid() ? &m_file : nullptr; }

    void ChangeUpdateTime(const char* /*szFileName*/) {}
    void* ssfsopen(const char* /*szFileName*/, int /*shflag*/, int /*nEmpty*/) { return nullptr; }

private:
    core::File m_file;
};
