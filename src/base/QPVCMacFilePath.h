#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCVraFile.h"
#include "platform/core/PropertyList.h"

// File ids of GetFileName().
enum : int32_t {
    QPV_FILE_USERSTOCK = 0,     // "Block/UserStock<n>"
    QPV_FILE_RECENT = 100,      // "Block/Recent"
    QPV_FILE_SYSTERM = 101,     // "Config/Systerm.cfg"
    QPV_FILE_SYSPARAM = 102,    // "Config/SysParam.cfg"
    QPV_FILE_KEYBOARD = 103,    // "Setting/Keyboard"
    QPV_FILE_MARKETINFO = 104,  // "Setting/MarketInfo.dat"
    QPV_FILE_SYSCONFIG = 105,   // "QPVSystermSetting.ini"
    QPV_FILE_NINECELL = 106,    // "QPVNineCell.ini"
    QPV_FILE_INITINFO = 107,    // "Setting/INITInfo.dat"
    QPV_FILE_NETINITINFO = 108, // "Setting/NetINITInfo.dat"
    QPV_FILE_LOG = 109,         // "Log/QPVlog.dat", folder always added
    QPV_FILE_NETINITINFO2 = 110,
    QPV_DIR_CONFIG = 2000,  // "Config/"
    QPV_DIR_SETTING = 2001, // "Setting/"
    QPV_DIR_BLOCK = 2002,   // "Block/"
    QPV_DIR_LOG = 2003,     // "Log/"
};

// Flag word of GetFileName().
enum : uint32_t {
    QPV_PATH_LOCATION_MASK = 0xF0000000u,
    QPV_PATH_DATA = 0x10000000u,    // prefix: the data directory ("QpvData/")
    QPV_PATH_PROFILE = 0x80000000u, // prefix: the profile path (the bundle)
    QPV_PATH_FOLDER_ONLY = 0x08000000u,
    QPV_PATH_NUMBER_ALWAYS = 0x02000000u,
    QPV_PATH_NUMBER_NONZERO = 0x01000000u,
    QPV_PATH_NUMBER_MASK = 0x000000FFu,
};

// Size at which the log starts again from empty.
inline constexpr int64_t kQPVLogMaxSize = 0x500000;

// File ids to paths, the data tree, whole files, property lists and the log.
// Class methods only.
class QPVCMacFilePath {
public:
    QPVCMacFilePath() = delete;

    // The path of a file id as a new buffer. With the data-directory location
    // and no documents directory the path is empty (nothing may be written).
    static QPVCHqDataBuffer GetFileName(int32_t nID, uint32_t nFlag, int32_t nMode = 0);
    // The same as text.
    static std::string GetFilePath(int32_t nID, uint32_t nFlag);

    // The bundle folder + "/" (cached; first creates the data tree).
    static std::string GetAppProfilePath();
    // The user directory + "QpvData/" (cached; first creates the data tree);
    // "" when there is no documents directory.
    static std::string GetAppDataPath();
    // Creates QpvData and its Block, Setting, Log and Config folders, once
    // per process; failures are ignored.
    static void CreateAllFilePath();

    // The whole file: 1 with a zero-terminated block of length + 1 bytes and
    // its length (NULL and 0 for an empty file); 0 when pData already holds a
    // block (it is left alone), the path is NULL or empty, or the file cannot
    // be read as a plain file.
    static int OpenReadFileData(std::unique_ptr<char[]>& pData, int32_t& nDataLen, const char* szFileName);
    // Makes the bytes the whole content of the file, atomically: after a
    // failure or a crash the file holds its old content or the new one. 1, or
    // 0 for a NULL or empty path or any failure.
    static int OpenWriteFileData(const void* pData, int32_t nDataLen, const char* szFileName);

    // The property-list dictionary of that name in the documents directory;
    // a missing file is first created empty and reads as nothing.
    static std::optional<core::PlistValue> readApplicationData(const std::string& fileName);
    // Writes the dictionary there atomically; false without a documents
    // directory or on failure.
    static bool writeApplicationData(const core::PlistValue& dict, const std::string& fileName);
    // The object stored under the key in that property-list file.
    static std::optional<core::PlistValue> GetNSArrayByDict(const std::string& fileName,
                                                            const std::string& key);

    // The log: on while g_pDefStyle exists and its m_nDebugInfo is not 0.
    // Appends "<br>" + local time with UTC offset + ":" + text + "\r\n";
    // a log of kQPVLogMaxSize or more starts again from empty. 0 when logging
    // is off, else 1 (also when the line was lost). Never pass passwords,
    // card numbers, tokens or keys.
    static int WriteLog(std::string_view strLog);
    // The bytes as text (UTF-8, else one character per byte); 0 when logging
    // is off or the length is not above 0.
    static int WriteLog(const char* pData, int32_t nDataLen);
    // The whole log; null when logging is off or the log is missing or empty.
    static std::unique_ptr<QPVCHqDataBuffer> ShowLog();
    // Empties the log; 1, or 0 when logging is off or it cannot be opened.
    static int ClearLog();

    static bool IsLogOn();

    // Forgets the cached folders and the one-time tree creation (fixtures
    // point the platform at a fresh documents directory).
    static void ResetCachedPaths();
};
