#pragma once
// One row of an information list: a further menu level, an article, or a
// message row that opens nothing.
#include <cstdint>
#include <string>

#include "base/QPVCHqDataBuffer.h"

class QPVImforItem {
public:
    enum : int32_t { kMessage = -1, kArticle = 0, kMenu = 1 };

    QPVCHqDataBuffer m_nIndex; // the entry's id: a sub-level's menu id or the article id
    std::string m_newscontent; // the title
    std::string m_newsSubCount; // the count text shown after the title
    int32_t m_nIsIndex = kMenu;

    std::string Id() const {
        return m_nIndex.IsValid() && m_nIndex.m_lpszBuffer() ? std::string(m_nIndex.m_lpszBuffer()) : std::string();
    }
};
