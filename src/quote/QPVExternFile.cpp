/*
 * Requests named files from the server, stores the answers in the block folder and reads them
 * back. A stored file is a four-byte data length, the data, and then a copy of the answer's first
 * QPV_EXTERN_TRAILER bytes. GetExternDllCRC takes the checksum out of that trailer, and VraDllFile
 * puts it into the next request for the same name.
 */
#include "quote/QPVExternFile.h"

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCMacFilePath.h"
#include "base/QPVVraFunc.h"
#include "platform/core/Codec.h"
#include "platform/core/File.h"
#include "quote/QPVInitRecords.h"
#include "protocol/QPVhqstruct.h"

#include <cstring>
#include <string>

namespace {

std::string BlockDir() { return QPVCMacFilePath::GetFilePath(QPV_DIR_BLOCK, QPV_PATH_DATA | QPV_PATH_FOLDER_ONLY); }

// The GBK form of a UTF-8 name, cut at a character boundary to fit nMax bytes.
bool GbkName(const std::string& strUtf8, std::size_t nMax, std::string& out) {
    if (!core::utf8ToGb18030(strUtf8, out) || out.empty())
        return false;
    std::size_t nEnd = strUtf8.size();
    // Each pass drops one whole character and converts again, because byte lengths differ between
    // the encodings. With nMax = 4, three Chinese characters take 6 GBK bytes; dropping the last
    // leaves 4.
    while (out.size() > nMax && nEnd > 0) {
        // Step back over one UTF-8 character and convert the shorter prefix.
        do
            --nEnd;
        while (nEnd > 0 && (static_cast<unsigned char>(strUtf8[nEnd]) & 0xC0) == 0x80);
        if (!core::utf8ToGb18030(std::string_view(strUtf8).substr(0, nEnd), out))
            return false;
    }
    return !out.empty();
}

} // namespace

// Returns an empty vector on failure and then leaves pnLen untouched.
std::vector<char> VraDllFile(const char* szFileName, int /*nPacketIndex*/, int32_t* pnLen, int16_t nKind,
                             int32_t nKey) {
    if (!szFileName || !*szFileName)
        return {};
    std::string strGbk;
    if (!GbkName(szFileName, QPV_EXTERN_NAME_SIZE, strGbk))
        return {};
    // Zero filling gives the fields not set below, and the rest of the name field, a defined
    // value.
    std::vector<char> ay(QPV_EXTERN_REQUEST_SIZE, 0);
    QPVPut<uint16_t>(ay.data(), RT_EXTERN_FILE);
    QPVPut<int32_t>(ay.data() + 4, nKey);
    QPVPut<int16_t>(ay.data() + 16, 0x0110);
    QPVPut<int16_t>(ay.data() + 20, nKind);
    // Looked up under the full UTF-8 name, not the cut GBK one. It is 0 when no usable copy is
    // stored.
    QPVPut<uint32_t>(ay.data() + 24, GetExternDllCRC(szFileName));
    std::memcpy(ay.data() + 36, strGbk.data(), strGbk.size());
    if (pnLen)
        *pnLen = QPV_EXTERN_REQUEST_SIZE;
    return ay;
}

// The checksum is read from the stored trailer, not computed over the data.
uint32_t GetExternDllCRC(const char* szFileName) {
    if (!szFileName || !core::isPlainFileName(szFileName))
        return 0;
    std::string bytes;
    if (!QPVReadStoredFile(BlockDir() + szFileName, bytes) || bytes.size() < 4)
        return 0;
    const int64_t nLen = QPVGetI32(bytes.data());
    // The sum is formed in 64 bits so a huge stored length cannot wrap past the size test.
    if (nLen <= 0 || static_cast<uint64_t>(4 + nLen + QPV_EXTERN_TRAILER) > bytes.size())
        return 0;
    // Skips the length prefix and the data, then 20 bytes of trailer: with 100 data bytes the
    // checksum is at offset 124.
    return QPVGetU32(bytes.data() + 4 + nLen + 20);
}

bool QPVExternFileName(const char* pAnswer, int32_t nLen, std::string& strName) {
    strName.clear();
    if (!pAnswer || nLen < QPV_EXTERN_ANSWER_HEAD)
        return false;
    const char* pName = pAnswer + 24;
    // The name may fill its whole field without a terminator, so the search for its end is
    // bounded.
    const std::string_view nameGbk(pName, strnlen(pName, QPV_EXTERN_NAME_SIZE));
    // The plain-name test runs on the converted text, since that form is what gets appended to the
    // folder. On failure strName is left empty.
    if (nameGbk.empty() || !core::gb18030ToUtf8(nameGbk, strName) || !core::isPlainFileName(strName)) {
        strName.clear();
        return false;
    }
    return true;
}

int WriteExternDllData(const char* pAnswer, int32_t nLen) {
    if (!pAnswer || nLen < QPV_EXTERN_TRAILER || QPVGetU16(pAnswer) != RT_EXTERN_FILE)
        return 0;
    const int32_t nData = QPVGetI32(pAnswer + 280);
    // The length comes from the answer itself, so it must fit within the bytes received; the
    // 64-bit sum keeps a large value from overflowing.
    if (nData < 0 || static_cast<int64_t>(QPV_EXTERN_ANSWER_HEAD) + nData > nLen)
        return 0;
    std::string strName;
    if (!QPVExternFileName(pAnswer, nLen, strName))
        return 0;
    const std::string dir = BlockDir();
    if (dir.empty())
        return 0;
    std::string bytes;
    bytes.reserve(4 + static_cast<std::size_t>(nData) + QPV_EXTERN_TRAILER);
    bytes.append(reinterpret_cast<const char*>(&nData), 4);
    bytes.append(pAnswer + QPV_EXTERN_ANSWER_HEAD, static_cast<std::size_t>(nData));
    // The start of the answer goes behind the data, which is where GetExternDllCRC looks for it.
    bytes.append(pAnswer, QPV_EXTERN_TRAILER);
    return core::writeFileAtomic(dir + strName, bytes) ? 1 : 0;
}

// Returns -1 when nothing valid can be read, 0 when the buffer did not end up with the full
// length, and otherwise the length.
int32_t ReadExternDllData(QPVCHqDataBuffer* pOut, const char* szNameOrPath) {
    if (!pOut || !szNameOrPath || !*szNameOrPath)
        return -1;
    std::string path = szNameOrPath;
    // A bare name is taken from the block folder; anything with a separator is used as a path
    // unchanged.
    if (path.find('/') == std::string::npos && path.find('\\') == std::string::npos)
        path = BlockDir() + path;
    std::string bytes;
    if (!QPVReadStoredFile(path, bytes) || bytes.size() < 4)
        return -1;
    const int32_t nLen = QPVGetI32(bytes.data());
    // The subtraction cannot wrap because at least 4 bytes were read. The trailer is not required
    // here, unlike in GetExternDllCRC.
    if (nLen <= 0 || static_cast<std::size_t>(nLen) > bytes.size() - 4)
        return -1;
    pOut->CopyData(bytes.data() + 4, nLen);
    return pOut->m_cbBuffer() == nLen ? nLen : 0;
}

// Empties the output first, so a failure does not leave older content behind. No name means
// block.def.
int ReadBlockFileData(QPVCHqDataBuffer* pOut, const char* szFileName) {
    if (!pOut)
        return 0;
    pOut->Empty();
    const std::string strName = szFileName && *szFileName ? szFileName : "block.def";
    if (!core::isPlainFileName(strName))
        return 0;
    const std::string path = BlockDir() + strName;
    if (ReadExternDllData(pOut, path.c_str()) > 0)
        return pOut->IsEmpty() ? 0 : 1;
    // A file without the length prefix is taken whole. Text that starts with four ASCII letters,
    // for example, reads as a length above a billion, is refused above and ends up here.
    std::string bytes;
    if (!QPVReadStoredFile(path, bytes) || bytes.empty())
        return 0;
    pOut->CopyData(bytes.data(), static_cast<int32_t>(bytes.size()));
    return pOut->IsEmpty() ? 0 : 1;
}
