/*
 * Makes and reads the tagged values passed along with function numbers. A factory starts from an
 * empty parameter and assigns one alternative of the variant, whose position then gives kind().
 * Reading goes through std::get_if, so asking for the wrong kind gives null or the default instead
 * of throwing.
 */
#include "shell/QPVMsgParam.h"

#include "base/QPVCMenuData.h"

QPVMsgParam QPVMsgParam::Integer(std::intptr_t n) {
    QPVMsgParam p;
    p.m_value = n;
    return p;
}

QPVMsgParam QPVMsgParam::Stock(const StockUserInfo& s) {
    QPVMsgParam p;
    p.m_value = s;
    return p;
}

// A null record turns into a parameter of kind None; otherwise the record is copied and the
// caller's own may go.
QPVMsgParam QPVMsgParam::Stock(const StockUserInfo* s) { return s ? Stock(*s) : QPVMsgParam(); }

QPVMsgParam QPVMsgParam::StockInit(const StockInitInfo& s) {
    QPVMsgParam p;
    p.m_value = s;
    return p;
}

QPVMsgParam QPVMsgParam::MaiMaiPrice(const ClickMaiMaiPrice& r) {
    QPVMsgParam p;
    p.m_value = r;
    return p;
}

QPVMsgParam QPVMsgParam::Report(const QPVReportInfo& r) {
    QPVMsgParam p;
    p.m_value = r;
    return p;
}

QPVMsgParam QPVMsgParam::Cell(QPVMsgCell c) {
    QPVMsgParam p;
    p.m_value = std::move(c);
    return p;
}

// A null pointer leaves the kind at None, so a handler that sees Kind::Menu from here need not
// expect an empty menu.
QPVMsgParam QPVMsgParam::Menu(std::shared_ptr<QPVCMenuData> m) {
    QPVMsgParam p;
    if (m)
        p.m_value = std::move(m);
    return p;
}

QPVMsgParam QPVMsgParam::Text(std::string bytes) {
    QPVMsgParam p;
    p.m_value = std::move(bytes);
    return p;
}

QPVMsgParam QPVMsgParam::Texts(std::vector<std::string> list) {
    QPVMsgParam p;
    p.m_value = std::move(list);
    return p;
}

QPVMsgParam QPVMsgParam::Bytes(std::vector<uint8_t> data) {
    QPVMsgParam p;
    p.m_value = std::move(data);
    return p;
}

// Hands out a shared reference, so the menu outlives this parameter if the caller keeps it.
std::shared_ptr<QPVCMenuData> QPVMsgParam::GetMenu() const {
    const MenuPtr* m = std::get_if<MenuPtr>(&m_value);
    return m ? *m : nullptr;
}

std::intptr_t QPVMsgParam::GetInteger(std::intptr_t otherwise) const {
    const std::intptr_t* n = std::get_if<std::intptr_t>(&m_value);
    return n ? *n : otherwise;
}
