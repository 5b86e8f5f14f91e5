#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCVraFile.h"

// One settings file of "[section]" headers and "key=value" lines. The whole
// file is read once into a list of lines; queries are answered from the list,
// and every change edits the list and replaces the whole file at once.
//
// Sections and keys compare without regard to ASCII case. When a section or a
// key occurs twice, the first one counts, for reading and for writing alike.
// Lines end with "\r\n" when written; when read, any of "\r\n", "\n" and "\r"
// ends a line.
class QPVCProfileManager {
public:
    QPVCProfileManager();
    ~QPVCProfileManager();
    QPVCProfileManager(const QPVCProfileManager&) = delete;
    QPVCProfileManager& operator=(const QPVCProfileManager&) = delete;

    // Stores the full path; nothing is read yet.
    void SetFileName(const char* szFileName);
    const std::string& GetFileName() const { return m_strFileName; }

    // Loads the file into the line list unless lines are already held. 1 when
    // lines are held afterwards.
    int ReadIniFile();
    // Replaces the file by the line list, every line trimmed and ended by
    // "\r\n". 0 when nothing was written: no file name, a file that exists but
    // could not be read (it is never overwritten), or a failed write.
    int WriteIniFile();

    // The trimmed value, else a copy of the default (empty for NULL). A value
    // that is empty because the "=" ends the line gives the default.
    QPVCHqDataBuffer GetFileString(const char* szSection, const char* szItem, const char* szValue);
    QPVCHqDataBuffer GetFileString(const char* szSection, const char* szItem, const QPVCHqDataBuffer& Value);
    QPVCHqDataBuffer GetString(const char* szSection, const char* szItem, const char* szValue);
    QPVCHqDataBuffer GetString(const char* szSection, const char* szItem, const QPVCHqDataBuffer& strValue);
    // The value (or the default) read as a decimal number; text that is not a
    // number reads as 0, numbers out of range are clamped.
    int32_t GetInt(const char* szSection, const char* szItem, int32_t nValue);
    long GetLong(const char* szSection, const char* szItem, long lValue);
    // Adds every entry of the section: its value to the list, and (upper-cased
    // key, value) to the map, where the first entry of a key counts. The
    // list's count, or 0 without a list.
    int ReadEntryArray(const char* szSection, std::vector<QPVCHqDataBuffer>* ayRet,
                       std::map<std::string, std::string>* ayMap);

    // Edits the line list only. 0 when refused: a value holding CR or LF, or a
    // section or key that would not read back as itself.
    int WriteFileString(const char* szSection, const char* szItem, const char* szValue);
    int WriteFileString(const char* szSection, const char* szItem, const QPVCHqDataBuffer& Value);
    // WriteFileString, then WriteIniFile. 1 when the file was written.
    int SetString(const char* szSection, const char* szItem, const char* szValue);
    int SetString(const char* szSection, const char* szItem, const QPVCHqDataBuffer& strValue);
    int SetInt(const char* szSection, const char* szItem, int32_t nValue);
    int SetLong(const char* szSection, const char* szItem, long lValue);
    // Removes every line of the section after its header (the header stays)
    // and writes the file. 0 without writing when the file has no lines.
    int RemoveAllEntry(const char* szSection);

    // The text form, without file access.
    void LoadText(std::string_view text);
    std::string GetIniText() const;
    // The trimmed value of the first entry; nothing when absent or when the
    // "=" ends the line.
    std::optional<std::string> FindValue(const char* szSection, const char* szItem);

    // A value that may be written: no CR or LF.
    static bool IsValidValue(std::string_view value);

    QPVCVraFile m_fileHandle; // kept for the interface; whole-file operations do the work
    uint8_t m_bFileExist = 0;
    std::vector<std::string> m_ayFileContent;

private:
    struct Section {
        std::size_t header; // index of the header line
        std::size_t end;    // one past the last line of the section
    };
    std::optional<Section> FindSection(std::string_view section) const;
    // Index of the first entry line of the key inside the section.
    std::optional<std::size_t> FindEntry(const Section& s, std::string_view key) const;

    std::string m_strFileName;
    bool m_bUnreadable = false; // the file exists but could not be read
};
