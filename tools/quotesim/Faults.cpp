#include "Faults.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace quotesim {

namespace {

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool toInt(const std::string& s, int& out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < 0 || v > 1000000)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool toSeconds(const std::string& s, double& out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (*end != '\0' || !(v >= 0.0) || v > 86400.0)
        return false;
    out = v;
    return true;
}

} // namespace

bool Faults::apply(const std::string& script, std::string* error) {
    std::vector<std::string> items;
    std::string cur;
    for (char c : script) {
        if (c == '\n' || c == ';') {
            items.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    items.push_back(cur);

    for (std::string item : items) {
        std::size_t hash = item.find('#');
        if (hash != std::string::npos)
            item.erase(hash);
        item = trim(item);
        if (item.empty())
            continue;
        std::size_t sp = item.find_first_of(" \t");
        std::string word = item.substr(0, sp);
        std::string arg = sp == std::string::npos ? std::string() : trim(item.substr(sp));
        bool ok = true;
        if (word == "refuse-connections") {
            refuseConnections = true;
        } else if (word == "no-login") {
            noLogin = true;
        } else if (word == "refuse-login") {
            refuseLogin = true;
            if (!arg.empty())
                refuseText = arg;
        } else if (word == "close-after") {
            ok = toInt(arg, closeAfter);
        } else if (word == "close-mid-frame") {
            ok = toInt(arg, closeMidFrame) && closeMidFrame >= 1;
        } else if (word == "garbage") {
            garbage = true;
        } else if (word == "negative-length") {
            negativeLength = true;
        } else if (word == "zero-frame") {
            zeroFrame = true;
        } else if (word == "split") {
            split = true;
        } else if (word == "coalesce") {
            coalesce = true;
        } else if (word == "slow") {
            ok = toSeconds(arg, slow);
        } else if (word == "silent") {
            silent = true;
        } else if (word == "bad-envelope") {
            if (arg.empty() || arg == "wrong-length")
                badEnvelope = Envelope::WrongLength;
            else if (arg == "zero-length")
                badEnvelope = Envelope::ZeroLength;
            else if (arg == "corrupt")
                badEnvelope = Envelope::Corrupt;
            else
                ok = false;
        } else if (word == "bad-counts") {
            badCounts = true;
        } else {
            ok = false;
        }
        if (!ok) {
            if (error)
                *error = item;
            return false;
        }
    }
    return true;
}

} // namespace quotesim
