// Server files and the system block menu of the start-up data object.
#include "base/QPVCMacFilePath.h"
#include "base/QPVCVraFile.h"
#include "base/QPVVraFunc.h"
#include "platform/core/Codec.h"
#include "platform/core/File.h"
#include "quote/QPVCDealInitStock.h"
#include "quote/QPVExternFile.h"

#include <cstring>

namespace {

// The body after the 20-byte start is 436 - 20 = 416 bytes, or 52 units of 8. The name at offset
// 228 is 208 bytes into it, the same distance as in an answer, where 16 + 208 = 224.
constexpr int32_t kSrvFileRequestSize = 436;
// A stored file is this 400-byte head, copied from offset 16 of the answer, followed directly by
// the file's data.
constexpr int32_t kSrvFileHead = 400;

// Gives an empty path when there is no data directory, which WriteServerFile treats as a failure.
std::string SettingFile(const std::string& strName) {
    const std::string dir = QPVCMacFilePath::GetFilePath(QPV_DIR_SETTING, QPV_PATH_DATA | QPV_PATH_FOLDER_ONLY);
    return dir.empty() ? std::string() : dir + strName;
}

// A menu caption from GBK bytes: "" for none; false when they are not GBK.
bool GbkCaption(const char* p, std::size_t n, std::string& out) {
    out.clear();
    // No bytes at all is a valid, empty caption. Bytes that convert to nothing count as a failure,
    // so the caller can tell the two apart.
    return n == 0 || (core::gb18030ToUtf8(std::string_view(p, n), out) && !out.empty());
}

// Block names end up in file names; one that could leave the folder is dropped.
bool IsSafeBlockName(const std::string& s) {
    // This has to run on the converted caption: in GBK the second byte of a character can be 0x5C,
    // the backslash, and good names would be refused. Two dots in a row are refused anywhere in
    // the name, not only as a path part.
    return s.find('/') == std::string::npos && s.find('\\') == std::string::npos &&
           s.find("..") == std::string::npos && s.find('\0') == std::string::npos;
}

bool StartsWith(const QPVCHqDataBuffer& b, char c) { return b.IsValid() && b.m_lpszBuffer()[0] == c; }

} // namespace

std::vector<char> QPVCDealInitStock::VraRequestFile(const char* szName, int nPacketIndex, int32_t* lRetLen, int nForce,
                                                    uint32_t nCRC) {
    // An empty result leaves *lRetLen untouched, so a caller has to set it to 0 first if it tests
    // the length afterwards, as RequestFundComClass does.
    if (!szName || !*szName)
        return {};
    std::vector<char> ay(kSrvFileRequestSize, 0);
    QPVPut<uint16_t>(ay.data(), RT_SERVER_FILE);
    ay[2] = static_cast<char>(nPacketIndex);
    // 51 although the body is 52 units long: the server expects it so.
    QPVPut<int16_t>(ay.data() + 16, 51);
    // A CRC of 0 stands for "no stored copy", as GetServerFileCRC reports it, and the field then
    // keeps its zero fill.
    if (nCRC != 0)
        QPVPut<uint32_t>(ay.data() + 20, nCRC);
    if (!nForce)
        QPVPut<uint32_t>(ay.data() + 32, 1);
    // The name may take 192 bytes, from 228 up to 420, so at least 16 zero bytes remain behind it
    // in the 436-byte frame.
    std::memcpy(ay.data() + 228, szName, strnlen(szName, 192));
    if (lRetLen)
        *lRetLen = kSrvFileRequestSize;
    return ay;
}

uint32_t QPVCDealInitStock::GetServerFileCRC(const char* szName) {
    if (!szName || !core::isPlainFileName(szName))
        return 0;
    std::string bytes;
    if (!QPVReadStoredFile(SettingFile(szName), bytes) || bytes.size() < static_cast<std::size_t>(kSrvFileHead))
        return 0;
    // The CRC is the first four bytes of the head just as the server sent them. WriteServerFile
    // must leave them alone, or the next request would carry a wrong value.
    return QPVGetU32(bytes.data());
}

int QPVCDealInitStock::WriteServerFile(const char* pAnswer, int32_t nLen) {
    // 420 bytes is the least that holds 16 bytes of frame start, the 400-byte head and the 4-byte
    // data length at 416.
    if (!pAnswer || nLen < 420 || QPVGetU16(pAnswer) != RT_SERVER_FILE)
        return 0;
    const char* pName = pAnswer + 224;
    // The name field may fill all 192 bytes without a terminator, so its length is bounded here.
    // It becomes part of a path, hence the plain-name test that follows.
    const std::string strName(pName, strnlen(pName, 192));
    if (strName.empty() || !core::isPlainFileName(strName))
        return 0;
    const int32_t nData = QPVGetI32(pAnswer + 416);
    // The sum is made in 64 bits because a length near the int32 maximum would overflow. An answer
    // of 1000 bytes can carry at most 580 bytes of data.
    if (nData < 0 || static_cast<int64_t>(420) + nData > nLen)
        return 0;
    const std::string path = SettingFile(strName);
    if (path.empty())
        return 0;
    // Two fields of the copied head are rewritten for ReadServerFile: offset 4 must be 0 or the
    // file is refused, and offset 8 holds the data length it reads back.
    std::string bytes(pAnswer + 16, kSrvFileHead);
    QPVPut<uint32_t>(bytes.data() + 4, 0);
    QPVPut<int32_t>(bytes.data() + 8, nData);
    bytes.append(pAnswer + 420, static_cast<std::size_t>(nData));
    return core::writeFileAtomic(path, bytes) ? 1 : 0;
}

std::unique_ptr<char[]> QPVCDealInitStock::ReadServerFile(int32_t* pnLen, const char* szName) {
    // Set before any test, so that each early return below reports -1.
    if (pnLen)
        *pnLen = -1;
    if (!szName || !*szName || !core::isPlainFileName(szName))
        return nullptr;
    std::string bytes;
    // The bundle is tried only when the stored copy cannot be read. A stored copy that is read but
    // fails the head checks gives null without a second try.
    if (!QPVReadStoredFile(SettingFile(szName), bytes)) {
        const std::string dir = QPVCVraFileBase::GetAppDirectory();
        if (dir.empty() || !QPVReadStoredFile(dir + szName, bytes))
            return nullptr;
    }
    if (bytes.size() < static_cast<std::size_t>(kSrvFileHead) || QPVGetU32(bytes.data() + 4) != 0)
        return nullptr;
    const int32_t nData = QPVGetI32(bytes.data() + 8);
    // The head's length is trusted only as far as the file goes.
    if (nData <= 0 || static_cast<std::size_t>(nData) > bytes.size() - kSrvFileHead)
        return nullptr;
    // One extra zero byte lets callers treat the data as a C string; *pnLen does not count it.
    auto p = std::make_unique<char[]>(static_cast<std::size_t>(nData) + 1);
    std::memcpy(p.get(), bytes.data() + kSrvFileHead, static_cast<std::size_t>(nData));
    p[static_cast<std::size_t>(nData)] = 0;
    if (pnLen)
        *pnLen = nData;
    return p;
}

std::unique_ptr<char[]> QPVCDealInitStock::GetFundComClassData(int32_t* pnLen) const {
    return ReadServerFile(pnLen, kFundComClassFile);
}

void QPVCDealInitStock::RequestFundComClass(int nForce) {
    const uint32_t nCRC = GetServerFileCRC(kFundComClassFile);
    int32_t nLen = 0;
    std::vector<char> ay = VraRequestFile(kFundComClassFile, QPVPacketIndex(1), &nLen, nForce, nCRC);
    if (nLen <= 0)
        return;
    // The name is noted before the frame is handed over, so the answer finds it among the files
    // asked for.
    m_aySrvFileAsked.insert(kFundComClassFile);
    SendOrKeep(std::string("file:") + kFundComClassFile, std::move(ay));
}

void QPVCDealInitStock::setDownfileDelegate(std::weak_ptr<void> pDelegate, std::function<void()> action) {
    m_delegate = std::move(pDelegate);
    m_action = std::move(action);
}

void QPVCDealInitStock::OnDownFileTimer() {
    // Only the delegate named now, and only while it lives.
    std::shared_ptr<void> pDelegate = m_delegate.lock();
    // The locked pointer stays in scope to the end of the function, which keeps the delegate alive
    // while its action runs.
    if (!pDelegate || !m_action)
        return;
    std::function<void()> action = m_action; // the action may name another delegate
    action();
}

void QPVCDealInitStock::RequestSysBlockFile() {
    int32_t nLen = 0;
    std::vector<char> ay = VraDllFile(kBlockDefFile, 0, &nLen, 0, GetRequestKey());
    if (nLen <= 0)
        return;
    m_ayExternAsked.insert(kBlockDefFile);
    SendOrKeep(std::string("extern:") + kBlockDefFile, std::move(ay));
}

// Builds the menu once and serves later calls from it. The refresh row goes in before the file is
// read, so the root is no longer empty even when the file is missing, and the file is tried again
// only with bFlush.
std::shared_ptr<QPVCMenuData> QPVCDealInitStock::LaodSysBlockName(const char* szName, bool bFlush) {
    QPVCMenuData& root = *m_pSysBlockMenu;
    if (bFlush)
        root.ClearMenu();
    if (root.GetCount() == 0) {
        root.m_nType = QPV_MENU_SUBMENU;
        root.m_strName = "系统板块";
        root.AppendMenu(0, static_cast<uint32_t>(kRefreshBlockId), std::string("刷新板块"));
        QPVCHqDataBuffer text;
        if (ReadBlockFileData(&text, kBlockDefFile)) {
            // One separator is picked for the whole text: CR LF if it occurs anywhere, else LF,
            // else CR.
            const char* szSep = text.Find("\r\n") >= 0 ? "\r\n" : text.Find("\n") >= 0 ? "\n" : "\r";
            std::vector<QPVCHqDataBuffer> ayLine;
            QPVAnalyzeStr2(&text, szSep, &ayLine, true);
            // The counter runs on through all sections, so ids are unique in the whole menu. Rows
            // get the negated value: the first is -0x300003, next to the refresh row's -0x300002.
            int32_t b = kFirstBlockId;
            std::size_t i = 0;
            while (i < ayLine.size()) {
                QPVCHqDataBuffer& line = ayLine[i++];
                line.Trim();
                // Lines ahead of the first section, and those after a header with an empty name,
                // are passed over here.
                if (line.IsEmpty() || !StartsWith(line, '['))
                    continue;
                const std::string strLine(line.m_lpszBuffer());
                const std::size_t nClose = strLine.find(']');
                // For "[abc]" the bracket is at 4 and the length is 3, giving "abc". Without a
                // closing bracket the rest of the line is the name.
                QPVCHqDataBuffer section(strLine.substr(1, nClose == std::string::npos ? std::string::npos : nClose - 1).c_str());
                section.Trim();
                if (section.IsEmpty())
                    continue;
                std::string strSection;
                // A section whose name is not GBK still has its lines consumed below, but none of
                // them is added or uses up an id.
                const bool bNameOk = GbkCaption(section.m_lpszBuffer(), static_cast<std::size_t>(section.GetLength()), strSection);
                auto pSection = std::make_shared<QPVCMenuData>();
                pSection->m_nType = QPV_MENU_SUBMENU;
                pSection->m_strName = strSection;
                // The section's lines, up to the next section.
                while (i < ayLine.size()) {
                    QPVCHqDataBuffer& item = ayLine[i];
                    item.Trim();
                    // The index is not advanced here, so the outer loop reads this line again as
                    // the next section's header.
                    if (StartsWith(item, '['))
                        break;
                    ++i;
                    if (StartsWith(item, ';'))
                        continue;
                    const std::string strItem(item.IsValid() ? item.m_lpszBuffer() : "");
                    const std::size_t nEq = strItem.find('=');
                    // The block name is what follows the first equals sign: "1=abc" gives "abc",
                    // and a line without one is taken whole.
                    const std::string strBlock = nEq == std::string::npos ? strItem : strItem.substr(nEq + 1);
                    std::string strCaption;
                    if (!bNameOk || !GbkCaption(strBlock.data(), strBlock.size(), strCaption) ||
                        !IsSafeBlockName(strCaption))
                        continue;
                    pSection->AppendMenu(0, static_cast<uint32_t>(-b), strCaption);
                    ++b;
                }
                if (bNameOk)
                    root.AppendMenu(QPV_MENU_SUBMENU, pSection, strSection);
            }
        }
    }
    // A null or empty name, or the root's own caption, falls through to the whole menu. Otherwise
    // the first submenu with exactly that caption is returned.
    if (szName && *szName && root.m_strName != szName) {
        for (const QPVCMenuData::Item& item : root.m_ayMenuInfo)
            if ((item->m_nType & QPV_MENU_SUBMENU) && item->m_strName == szName)
                return item->m_pSubMenu;
        return nullptr;
    }
    return m_pSysBlockMenu;
}
