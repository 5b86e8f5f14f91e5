#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/QPVCHqDataBuffer.h"
#include "platform/core/Codec.h"

// A map from text keys (compared by value) to shared values; the map keeps
// its own reference to each value. Values are buffers unless a caller names
// another type. Keys come back in key order (callers rely on no order).
template <class V = QPVCHqDataBuffer> class QPVCVraMapPtrToPtr {
public:
    using Value = std::shared_ptr<V>;
    using Dict = std::map<std::string, Value>;

    QPVCVraMapPtrToPtr() = default;
    ~QPVCVraMapPtrToPtr() { RemoveAll(); }

    void SetAt(const std::string& key, Value value) { m_dict[key] = std::move(value); }
    // The value, or null when absent or the map is empty.
    Value GetAt(const std::string& key) const {
        if (m_dict.empty())
            return nullptr;
        auto it = m_dict.find(key);
        return it == m_dict.end() ? nullptr : it->second;
    }
    // The C-string key read as UTF-8; null for NULL or a key that is not UTF-8.
    Value GetValueAt(const char* szKey) const {
        if (!szKey || !core::isValidUtf8(szKey))
            return nullptr;
        return GetAt(std::string(szKey));
    }
    // True when a value is there; the second argument is never written.
    bool Lookup(const char* szKey, void* /*rValue*/ = nullptr) const {
        return !m_dict.empty() && GetValueAt(szKey) != nullptr;
    }
    int RemoveKey(const std::string& key) {
        if (!m_dict.empty())
            m_dict.erase(key);
        return 1;
    }
    void RemoveAll() { m_dict.clear(); }
    int GetCount() const { return static_cast<int>(m_dict.size()); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_dict.empty(); }
    // None (not an empty list) when the map is empty.
    std::optional<std::vector<std::string>> GetAllKey() const {
        if (m_dict.empty())
            return std::nullopt;
        std::vector<std::string> keys;
        keys.reserve(m_dict.size());
        for (const auto& kv : m_dict)
            keys.push_back(kv.first);
        return keys;
    }
    std::optional<std::vector<Value>> GetAllValue() const {
        if (m_dict.empty())
            return std::nullopt;
        std::vector<Value> values;
        values.reserve(m_dict.size());
        for (const auto& kv : m_dict)
            values.push_back(kv.second);
        return values;
    }
    void FreeAllObjects() {}

    const Dict& VraNsMDict() const { return m_dict; }
    void setVraNsMDict(Dict dict) { m_dict = std::move(dict); }

private:
    Dict m_dict;
};
