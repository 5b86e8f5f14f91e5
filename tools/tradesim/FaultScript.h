#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tradesim {

// Scripted misbehaviour of the server. One rule per line (or separated by
// ";"); "#" starts a comment. A rule is a verb, its arguments and the
// optional words "action=CODE" (only requests of that action) and
// "times=N" (only the next N such requests):
//
//   refuse                     stop listening: connections are refused
//   drop                       accept connections and close them at once
//   silent                     read the request, never answer
//   close-after N              close a connection after its N-th answer
//   close-before-reply         close the connection instead of answering
//   close-mid-frame            send half of the answer's frame, then close
//   garbage N                  send N junk bytes before the answer's frame
//   split                      write the answer one byte at a time
//   slow SECONDS               delay the answer (with split: between bytes)
//   error ERRNO [MESSAGE...]   answer with this error number and message
//   no-key                     leave "IphoneKey" out of the answer
//   wrong-key                  answer with an IphoneKey no screen holds (a high bit flipped)
//   no-action                  leave "Action" out of the answer
//   other-action [CODE]        answer as another Action (default: one the request is not)
//   no-index-fields            leave out the column-index fields (StockIndex, ...)
//   ragged-rows                every other data row of the grid one cell short
//   no-maxcount                leave "MaxCount" out
//   no-message                 leave "ErrorMessage" out (of a success too)
//   short-grid                 a binary grid cut to 20 bytes, shorter than its own head
//   ragged-grid                a binary grid that ends inside a record
//   empty-grid                 a binary grid without bytes
//   stop-reading               stop reading the connection: nothing more is answered
class FaultScript {
public:
    enum class Verb {
        Refuse,
        Drop,
        Silent,
        CloseAfter,
        CloseBeforeReply,
        CloseMidFrame,
        Garbage,
        Split,
        Slow,
        Error,
        NoKey,
        WrongKey,
        NoAction,
        OtherAction,
        NoIndexFields,
        RaggedRows,
        NoMaxCount,
        NoMessage,
        ShortGrid,
        RaggedGrid,
        EmptyGrid,
        StopReading,
    };

    struct Rule {
        Verb verb = Verb::Silent;
        std::string action; // upper-cased; empty: every action
        int times = -1;     // -1: for ever
        long number = 0;    // N, ERRNO
        double seconds = 0;
        std::string message;
        std::string text; // the rule as written, for the log
    };

    // Adds the rules of a script; false, with the offending line in *error,
    // when a line is not understood (the lines before it are kept).
    bool add(std::string_view script, std::string* error = nullptr);
    void clear() { m_rules.clear(); }
    bool empty() const { return m_rules.empty(); }
    const std::vector<Rule>& rules() const { return m_rules; }

    // Whether a rule of the verb stands (connection-level verbs).
    const Rule* standing(Verb verb) const;

    // The rules that apply to one request of the action; each use counts
    // against its "times", and spent rules are removed.
    std::vector<Rule> take(const std::string& action);
    // Uses one connection-level rule (drop) once, when there is one.
    bool takeConnectionRule(Verb verb);

private:
    std::vector<Rule> m_rules;
};

} // namespace tradesim
