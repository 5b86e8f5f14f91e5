/*
 * Parses fault scripts into one ordered rule list and hands the rules out as connections and
 * requests arrive. A lookup for a standing rule consumes nothing, while the two take methods count
 * a use and erase a rule whose count reaches zero. Since they all share that list, a pointer to a
 * standing rule must not be kept across a call that adds or takes rules.
 */
#include "FaultScript.h"

#include "Request.h"

#include <cstdlib>
#include <sstream>

namespace tradesim {

namespace {

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// Leaves out unchanged when the text is not an integer.
bool number(const std::string& s, long& out) {
    long long v = 0;
    if (!Request::parseInt(s, v))
        return false;
    out = static_cast<long>(v);
    return true;
}

// Accepts 0 to 3600 inclusive. The range test also turns away "nan" and "inf", which strtod would
// accept. Unlike number, it writes out even when it answers false.
bool seconds(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end != nullptr && *end == '\0' && !s.empty() && out >= 0 && out <= 3600;
}

} // namespace

bool FaultScript::add(std::string_view script, std::string* error) {
    std::string text(script);
    // Done before comments are cut, so a ";" ends a comment too: "# note; drop" still adds the
    // drop rule.
    for (char& c : text)
        if (c == ';')
            c = '\n';
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        // Without a "#", find answers npos and substr keeps the whole line.
        std::string line = raw.substr(0, raw.find('#'));
        auto w = words(line);
        if (w.empty())
            continue;
        Rule rule;
        rule.text = line;
        std::vector<std::string> args;
        // The options may stand anywhere after the verb. They are taken out first, so the argument
        // checks below see only the verb's own words.
        for (std::size_t k = 1; k < w.size(); ++k) {
            if (w[k].rfind("action=", 0) == 0)
                rule.action = Request::upper(w[k].substr(7));
            else if (w[k].rfind("times=", 0) == 0) {
                long t = 0;
                if (!number(w[k].substr(6), t) || t <= 0) {
                    if (error)
                        *error = "bad times= in: " + line;
                    return false;
                }
                rule.times = static_cast<int>(t);
            } else
                args.push_back(w[k]);
        }
        const std::string& v = w[0];
        bool ok = true;
        if (v == "refuse")
            rule.verb = Verb::Refuse;
        else if (v == "drop")
            rule.verb = Verb::Drop;
        else if (v == "silent")
            rule.verb = Verb::Silent;
        else if (v == "close-after") {
            rule.verb = Verb::CloseAfter;
            ok = args.size() == 1 && number(args[0], rule.number) && rule.number > 0;
        } else if (v == "close-before-reply")
            rule.verb = Verb::CloseBeforeReply;
        else if (v == "close-mid-frame")
            rule.verb = Verb::CloseMidFrame;
        else if (v == "garbage") {
            rule.verb = Verb::Garbage;
            ok = args.size() == 1 && number(args[0], rule.number) && rule.number > 0 && rule.number <= 65536;
        } else if (v == "split")
            rule.verb = Verb::Split;
        else if (v == "slow") {
            rule.verb = Verb::Slow;
            ok = args.size() == 1 && seconds(args[0], rule.seconds);
        } else if (v == "error") {
            rule.verb = Verb::Error;
            // The number must be negative: "error -5 no such stock" gives number -5 and message
            // "no such stock". The message is rebuilt from words, so runs of blanks shrink to one.
            ok = !args.empty() && number(args[0], rule.number) && rule.number < 0;
            for (std::size_t k = 1; k < args.size(); ++k)
                rule.message += (k > 1 ? " " : "") + args[k];
        } else if (v == "no-key")
            rule.verb = Verb::NoKey;
        else if (v == "wrong-key")
            rule.verb = Verb::WrongKey;
        else if (v == "no-action")
            rule.verb = Verb::NoAction;
        else if (v == "other-action") {
            rule.verb = Verb::OtherAction;
            ok = args.size() <= 1;
            // Without an argument the message stays empty, which marks that no particular action
            // was asked for.
            if (ok && !args.empty())
                rule.message = Request::upper(args[0]);
        } else if (v == "no-index-fields")
            rule.verb = Verb::NoIndexFields;
        else if (v == "ragged-rows")
            rule.verb = Verb::RaggedRows;
        else if (v == "no-maxcount")
            rule.verb = Verb::NoMaxCount;
        else if (v == "no-message")
            rule.verb = Verb::NoMessage;
        else if (v == "short-grid")
            rule.verb = Verb::ShortGrid;
        else if (v == "ragged-grid")
            rule.verb = Verb::RaggedGrid;
        else if (v == "empty-grid")
            rule.verb = Verb::EmptyGrid;
        else if (v == "stop-reading")
            rule.verb = Verb::StopReading;
        else
            ok = false;
        // Verbs outside this list must stand alone, so "drop 3" is refused. A new verb that takes
        // arguments has to be added here, or its rules will be rejected.
        bool takesArgs = rule.verb == Verb::CloseAfter || rule.verb == Verb::Garbage || rule.verb == Verb::Slow ||
                         rule.verb == Verb::Error || rule.verb == Verb::OtherAction;
        if (ok && !takesArgs && !args.empty())
            ok = false;
        // Parsing stops at the first bad line; rules already added stay, and later lines are not
        // read.
        if (!ok) {
            if (error)
                *error = "not understood: " + line;
            return false;
        }
        m_rules.push_back(std::move(rule));
    }
    return true;
}

// Answers the first rule of the verb without looking at its action or lowering its count.
const FaultScript::Rule* FaultScript::standing(Verb verb) const {
    for (const auto& r : m_rules)
        if (r.verb == verb)
            return &r;
    return nullptr;
}

bool FaultScript::takeConnectionRule(Verb verb) {
    for (auto it = m_rules.begin(); it != m_rules.end(); ++it) {
        if (it->verb != verb)
            continue;
        // An unlimited rule has times -1 and is not counted down. With times=1 the count reaches 0
        // and the rule goes; the iterator is not used after the erase because the method returns
        // at once.
        if (it->times > 0 && --it->times == 0)
            m_rules.erase(it);
        return true;
    }
    return false;
}

std::vector<FaultScript::Rule> FaultScript::take(const std::string& action) {
    std::vector<Rule> out;
    std::string a = Request::upper(action);
    for (auto it = m_rules.begin(); it != m_rules.end();) {
        // These three verbs concern the listener or a whole connection, so they are left for
        // standing and takeConnectionRule and are not spent by requests.
        bool perRequest = it->verb != Verb::Refuse && it->verb != Verb::Drop && it->verb != Verb::CloseAfter;
        if (!perRequest || (!it->action.empty() && it->action != a)) {
            ++it;
            continue;
        }
        // Copied before counting, so the caller's rule outlives the erase. With times=2 the first
        // matching request leaves 1, the second brings it to 0 and removes the rule, and both
        // requests receive a copy.
        out.push_back(*it);
        if (it->times > 0 && --it->times == 0)
            it = m_rules.erase(it);
        else
            ++it;
    }
    return out;
}

} // namespace tradesim
