/*
 * Reads a script of directives into a set of switches and numbers, and works out which of them act
 * on a given ask. apply splits the text, peels any aim off the end of each directive and sets the
 * matching field; an aim is kept in a map under the directive's word. forAsk then hands out a copy
 * in which aimed directives that miss are back at their off value, and spends the counts in the
 * original. The words in apply and switchOff must match, or a missed directive would stay on in
 * the copy.
 */
#include "Faults.h"

#include <algorithm>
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
    // The end pointer catches trailing text such as 5x; negative numbers and values over 1000000
    // are refused, and out is written only on success.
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
    // Written as a negation so that NaN, which strtod accepts, is refused too; the upper bound is
    // one day.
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
        // Trailing type= and times= words aim the directive.
        Aim aim;
        bool aimed = false, aimOk = true;
        // Aim words are taken from the right, in either order, until another word turns up. In
        // "refuse-login Go away type=0122 times=2" the loop removes times=2, then type=0122, stops
        // at away and leaves Go away as the text.
        for (;;) {
            std::size_t last = arg.find_last_of(" \t");
            std::string tail = last == std::string::npos ? arg : arg.substr(last + 1);
            std::string rest = last == std::string::npos ? std::string() : trim(arg.substr(0, last));
            if (tail.rfind("type=", 0) == 0) {
                char* end = nullptr;
                unsigned long t = std::strtoul(tail.c_str() + 5, &end, 16);
                // Type 0 is refused because an aim with type 0 means every ask type.
                aimOk = aimOk && tail.size() > 5 && *end == '\0' && t > 0 && t <= 0xFFFF;
                aim.type = static_cast<std::uint16_t>(t);
            } else if (tail.rfind("times=", 0) == 0) {
                aimOk = aimOk && toInt(tail.substr(6), aim.times) && aim.times > 0;
            } else {
                break;
            }
            aimed = true;
            arg = rest;
        }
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
        } else if (word == "stale") {
            stale = true;
            if (arg == "sequence")
                staleSequence = true;
            else
                ok = ok && (arg.empty() || arg == "key");
        } else if (word == "no-data") {
            noData = true;
        } else if (word == "ticks-as-0603") {
            ticksAs0603 = true;
        } else if (word == "stop-reading") {
            stopReading = true;
        } else {
            ok = false;
        }
        ok = ok && aimOk;
        // Kept only for an aimed directive: a word with no entry here acts on every ask.
        if (ok && aimed)
            aims[word] = aim;
        if (!ok) {
            if (error)
                *error = item;
            return false;
        }
    }
    return true;
}

namespace {

// Switches one directive off.
void switchOff(Faults& f, const std::string& word) {
    // The two close counters go back to -1, since 0 is a real setting for close-after.
    if (word == "refuse-connections")
        f.refuseConnections = false;
    else if (word == "no-login")
        f.noLogin = false;
    else if (word == "refuse-login")
        f.refuseLogin = false;
    else if (word == "close-after")
        f.closeAfter = -1;
    else if (word == "close-mid-frame")
        f.closeMidFrame = -1;
    else if (word == "garbage")
        f.garbage = false;
    else if (word == "negative-length")
        f.negativeLength = false;
    else if (word == "zero-frame")
        f.zeroFrame = false;
    else if (word == "split")
        f.split = false;
    else if (word == "coalesce")
        f.coalesce = false;
    else if (word == "slow")
        f.slow = 0.0;
    else if (word == "silent")
        f.silent = false;
    else if (word == "bad-envelope")
        f.badEnvelope = Faults::Envelope::None;
    else if (word == "bad-counts")
        f.badCounts = false;
    else if (word == "stale")
        f.stale = false;
    else if (word == "no-data")
        f.noData = false;
    else if (word == "ticks-as-0603")
        f.ticksAs0603 = false;
    else if (word == "stop-reading")
        f.stopReading = false;
}

} // namespace

// Starts from a copy of all settings, so directives without an aim pass through as they are. With
// "slow 2 type=060C times=2", two asks of that type get the delay while the count goes 2, 1, 0;
// from the third on slow is 0 in the copy. The spent entry stays in the map, and that keeps the
// directive off.
Faults Faults::forAsk(const std::vector<std::uint16_t>& types) {
    Faults now = *this;
    now.aims.clear();
    for (auto& [word, aim] : aims) {
        // A compound ask hits when one of its part types matches, and costs one count however many
        // parts match.
        bool hit = aim.times != 0 &&
                   (aim.type == 0 || std::find(types.begin(), types.end(), aim.type) != types.end());
        if (!hit)
            switchOff(now, word);
        else if (aim.times > 0)
            --aim.times;
    }
    return now;
}

} // namespace quotesim
