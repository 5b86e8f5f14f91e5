#pragma once
// One row of the quote settings table: its kind, section and row bits, the
// screen field it edits, its title and its control. Controls and choosers
// carry the row's flag (a 32-bit id), never the row itself.
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class QPVMyTableData {
public:
    // m_nFlag bits.
    static constexpr uint32_t kRowMask = 0x000000FF;
    static constexpr uint32_t kSectionMask = 0x00000F00;
    static constexpr uint32_t kWord = 0x00010000;   // switch or colour over a 32-bit field
    static constexpr uint32_t kByte = 0x00020000;   // switch over an 8-bit field
    static constexpr uint32_t kNumber = 0x00080000; // list choice storing the chosen text's number
    static constexpr uint32_t kText = 0x00100000;   // list choice storing the chosen text
    static constexpr uint32_t kOpensList = 0x40000000;
    static constexpr uint32_t kOpensColour = 0x80000000;

    // Where the edited copy lives: a screen field of one of these types.
    using Field = std::variant<std::monostate, int8_t*, int32_t*, uint32_t*, std::string*>;

    QPVMyTableData() = default;
    QPVMyTableData(std::string name, std::shared_ptr<ui::View> view) {
        setName(std::move(name), std::move(view));
    }
    void setName(std::string name, std::shared_ptr<ui::View> view) {
        m_strName = std::move(name);
        m_pView = std::move(view);
    }

    uint32_t m_nFlag = 0;
    Field m_nType;
    std::string m_strName;
    std::shared_ptr<ui::View> m_pView;
    // The choices of a list row (owned by the screen).
    const std::vector<std::string>* m_pChoices = nullptr;
};
