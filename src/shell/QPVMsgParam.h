#pragma once
// The parameter of a function number: a tagged value that a handler can test
// for its kind. Records are held by value, so a call that waits (the trading
// login's pending request) keeps its own copy and nothing dangles.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/QPVReportInfo.h"
#include "protocol/QPVhqstruct.h"

class QPVCMenuData;


// What a home-grid cell hands the dispatcher: its caption, parameter and
// sub-block texts (copied, so the grid may change while a call runs).
struct QPVMsgCell {
    std::string m_nsText;
    std::string m_nsParam;
    std::string m_nsSubBlock;
};

class QPVMsgParam {
public:
    enum class Kind { None, Integer, Stock, StockInit, MaiMaiPrice, ReportInfo, Cell, Menu, Text, Texts, Bytes };

    QPVMsgParam() = default;
    static QPVMsgParam Integer(std::intptr_t n);
    static QPVMsgParam Stock(const StockUserInfo& s);
    // Null gives none.
    static QPVMsgParam Stock(const StockUserInfo* s);
    static QPVMsgParam StockInit(const StockInitInfo& s);
    static QPVMsgParam MaiMaiPrice(const ClickMaiMaiPrice& r);
    static QPVMsgParam Report(const QPVReportInfo& r);
    static QPVMsgParam Cell(QPVMsgCell c);
    // The menu is shared: the screen it opens keeps it.
    static QPVMsgParam Menu(std::shared_ptr<QPVCMenuData> m);
    static QPVMsgParam Text(std::string bytes);
    static QPVMsgParam Texts(std::vector<std::string> list);
    static QPVMsgParam Bytes(std::vector<uint8_t> data);

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool IsNone() const { return kind() == Kind::None; }

    // Each answers null (or the default) unless the value is of that kind.
    // Only a stock record is a stock: a cell, an integer or a price record is not.
    const StockUserInfo* GetStock() const { return std::get_if<StockUserInfo>(&m_value); }
    const StockInitInfo* GetStockInit() const { return std::get_if<StockInitInfo>(&m_value); }
    const ClickMaiMaiPrice* GetMaiMaiPrice() const { return std::get_if<ClickMaiMaiPrice>(&m_value); }
    const QPVReportInfo* GetReport() const { return std::get_if<QPVReportInfo>(&m_value); }
    const QPVMsgCell* GetCell() const { return std::get_if<QPVMsgCell>(&m_value); }
    std::shared_ptr<QPVCMenuData> GetMenu() const;
    const std::string* GetText() const { return std::get_if<std::string>(&m_value); }
    const std::vector<std::string>* GetTexts() const { return std::get_if<std::vector<std::string>>(&m_value); }
    const std::vector<uint8_t>* GetBytes() const { return std::get_if<std::vector<uint8_t>>(&m_value); }
    // The integer, or `otherwise` for any other kind.
    std::intptr_t GetInteger(std::intptr_t otherwise = 0) const;

private:
    using MenuPtr = std::shared_ptr<QPVCMenuData>;
    // Order matches Kind.
    std::variant<std::monostate, std::intptr_t, StockUserInfo, StockInitInfo, ClickMaiMaiPrice, QPVReportInfo,
                 QPVMsgCell, MenuPtr, std::string, std::vector<std::string>, std::vector<uint8_t>>
        m_value;
};
