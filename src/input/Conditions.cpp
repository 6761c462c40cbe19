/*
 * Resolves "$if (left op right) {block}" constructs in marked text. EvaluateConditions calls
 * ResolveOne until no "$if" is left, and each pass replaces the first one with its block or with
 * nothing. CConditionParser finds delimiters through Syntax but copies operand characters from the
 * raw text. Operands are quoted text or integers and must match in kind. An error empties the
 * output and passes one message to the sink.
 */
#include "input/Conditions.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr std::string_view IF_WORD = "$if";
// A quoted operand holds 1 to 254 characters.
constexpr std::size_t OPERAND_TEXT_MAX = 254;

constexpr std::string_view ERR_FORMAT = "Error: invalid $if format";
constexpr std::string_view ERR_STRING = "Error: invalid $if string comparison";
constexpr std::string_view ERR_ARGS = "Error: invalid args to $if";
constexpr std::string_view ERR_OPERATOR = "Error: invalid comparison to $if";
constexpr std::string_view ERR_NUMBER = "Error: invalid $if comparison";

// Within and NotWithin test whether the left text occurs in the right one.
enum class Op { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual, Within, NotWithin };

struct Operand {
    bool quoted = false;
    int number = 0;
    std::string text;
};

// A failed evaluation: the message to report.
struct Failure {
    std::string_view message;
};

class CConditionParser {
public:
    explicit CConditionParser(const CMarkedText& t) : m_t(t) {}

    std::size_t FindIf() const {
        // Takes the first position where Syntax gives '$', 'i', 'f' in a row; the bound keeps p +
        // 2 inside the text.
        for (std::size_t p = 0; p + IF_WORD.size() <= m_t.size(); ++p) {
            if (m_t.Syntax(p) == '$' && m_t.Syntax(p + 1) == 'i' && m_t.Syntax(p + 2) == 'f') {
                return p;
            }
        }
        return std::string::npos;
    }

    std::size_t Find(char c, std::size_t from) const {
        for (std::size_t p = from; p < m_t.size(); ++p) {
            if (m_t.Syntax(p) == c) {
                return p;
            }
        }
        return std::string::npos;
    }

    bool AtEnd(std::size_t p) const { return p >= m_t.size(); }

    std::size_t SkipBlanks(std::size_t p) const {
        while (p < m_t.size() && IsBlank(m_t.text[p])) {
            ++p;
        }
        return p;
    }

    // A quoted operand starting at the quote; p ends after the closing quote.
    std::optional<Operand> ReadQuoted(std::size_t& p) const {
        Operand op;
        op.quoted = true;
        ++p;
        // Copies up to the closing quote or the end, stopping once the text passes
        // OPERAND_TEXT_MAX. An empty operand or one over 254 characters is refused, while a
        // missing closing quote is accepted.
        while (p < m_t.size() && m_t.Syntax(p) != '"' && op.text.size() <= OPERAND_TEXT_MAX) {
            op.text += m_t.text[p++];
        }
        if (op.text.empty() || op.text.size() > OPERAND_TEXT_MAX) {
            return std::nullopt;
        }
        if (m_t.Syntax(p) == '"') {
            ++p;
        }
        return op;
    }

    // An unquoted number; p stays at its start (the caller skips what it must).
    int ReadNumber(std::size_t p) const {
        return ParseDecimalWrapping(std::string_view(m_t.text).substr(p));
    }

    // A sign counts only when a digit follows: "-3" starts a number, "-x" does not.
    bool StartsNumber(std::size_t p) const {
        const char c = p < m_t.size() ? m_t.text[p] : '\0';
        if (c == '-' || c == '+') {
            return p + 1 < m_t.size() && IsDigit(m_t.text[p + 1]);
        }
        return IsDigit(c);
    }

    // The operator at p; p moves past it.
    std::optional<Op> ReadOperator(std::size_t& p) const {
        // Two-character forms are tried first: "<=" and ">=" give LessEqual and GreaterEqual, and
        // "!?" gives NotWithin. A lone "!" is NotEqual, "?" is Within and "=" is Equal.
        const char c = m_t.Syntax(p);
        const char next = m_t.Syntax(p + 1);
        switch (c) {
        case '<':
            p += next == '=' ? 2 : 1;
            return next == '=' ? Op::LessEqual : Op::Less;
        case '>':
            p += next == '=' ? 2 : 1;
            return next == '=' ? Op::GreaterEqual : Op::Greater;
        case '=':
            ++p;
            return Op::Equal;
        case '!':
            p += next == '?' ? 2 : 1;
            return next == '?' ? Op::NotWithin : Op::NotEqual;
        case '?':
            ++p;
            return Op::Within;
        default:
            return std::nullopt;
        }
    }

private:
    const CMarkedText& m_t;
};

// Compares byte by byte after ToLower. When one text is a prefix of the other the shorter sorts
// first, so "AB" against "abc" gives -1.
int CompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = static_cast<unsigned char>(ToLower(a[i]));
        const int cb = static_cast<unsigned char>(ToLower(b[i]));
        if (ca != cb) {
            return ca - cb;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::optional<bool> Compare(const Operand& left, Op op, const Operand& right, Failure& failure) {
    if (left.quoted != right.quoted) {
        // A text against a number has nothing to compare with.
        failure.message = ERR_STRING;
        return std::nullopt;
    }
    if (left.quoted) {
        // Text order ignores case, but Within and NotWithin search case-sensitively. Text has no
        // LessEqual or GreaterEqual, and those get ERR_STRING.
        const int order = CompareNoCase(left.text, right.text);
        switch (op) {
        case Op::Less:
            return order < 0;
        case Op::Greater:
            return order > 0;
        case Op::Equal:
            return order == 0;
        case Op::NotEqual:
            return order != 0;
        case Op::Within:
            return right.text.find(left.text) != std::string::npos;
        case Op::NotWithin:
            return right.text.find(left.text) == std::string::npos;
        default:
            failure.message = ERR_STRING;
            return std::nullopt;
        }
    }
    // Numbers have no Within or NotWithin; those give ERR_NUMBER.
    switch (op) {
    case Op::Less:
        return left.number < right.number;
    case Op::LessEqual:
        return left.number <= right.number;
    case Op::Greater:
        return left.number > right.number;
    case Op::GreaterEqual:
        return left.number >= right.number;
    case Op::Equal:
        return left.number == right.number;
    case Op::NotEqual:
        return left.number != right.number;
    default:
        failure.message = ERR_NUMBER;
        return std::nullopt;
    }
}

// Resolves the first condition of out in place; false (with failure set) after an error,
// and found = false when no condition is left.
bool ResolveOne(CMarkedText& out, bool& found, Failure& failure) {
    const CConditionParser parser(out);
    const std::size_t at = parser.FindIf();
    found = at != std::string::npos;
    if (!found) {
        return true;
    }
    // The opening parenthesis may be anywhere after "$if"; anything between is skipped.
    const std::size_t open = parser.Find('(', at + IF_WORD.size());
    if (open == std::string::npos) {
        failure.message = ERR_FORMAT;
        return false;
    }
    std::size_t p = open + 1;
    Operand left;
    if (out.Syntax(p) == '"') {
        std::optional<Operand> quoted = parser.ReadQuoted(p);
        if (!quoted) {
            failure.message = ERR_STRING;
            return false;
        }
        left = *quoted;
    } else {
        // ReadNumber leaves p where it was, so the digits are stepped over here.
        left.number = parser.ReadNumber(p);
        while (p < out.size() && IsDigit(out.text[p])) {
            ++p;
        }
    }
    if (parser.AtEnd(p)) {
        failure.message = ERR_ARGS;
        return false;
    }
    p = parser.SkipBlanks(p);
    if (parser.AtEnd(p)) {
        failure.message = ERR_ARGS;
        return false;
    }
    const std::optional<Op> op = parser.ReadOperator(p);
    if (!op) {
        failure.message = ERR_OPERATOR;
        return false;
    }
    p = parser.SkipBlanks(p);
    if (parser.AtEnd(p)) {
        failure.message = ERR_ARGS;
        return false;
    }
    Operand right;
    if (out.Syntax(p) == '"') {
        std::optional<Operand> quoted = parser.ReadQuoted(p);
        if (!quoted) {
            failure.message = ERR_STRING;
            return false;
        }
        right = *quoted;
    } else if (parser.StartsNumber(p)) {
        // p stays at the number; the search for ')' below starts there and passes over it.
        right.number = parser.ReadNumber(p);
    } else {
        // Neither quoted nor a number ("!=" reads as "!" and "=3"): no value to compare.
        failure.message = ERR_OPERATOR;
        return false;
    }
    const std::size_t close = parser.Find(')', p);
    if (close == std::string::npos) {
        failure.message = ERR_FORMAT;
        return false;
    }
    const std::optional<bool> holds = Compare(left, *op, right, failure);
    if (!holds) {
        return false;
    }
    // Anything between ')' and '{' is skipped.
    const std::size_t brace = parser.Find('{', close + 1);
    if (brace == std::string::npos) {
        failure.message = ERR_FORMAT;
        return false;
    }
    // The character right after the brace is skipped unseen.
    const std::size_t blockStart = std::min(brace + 2, out.size());
    std::size_t blockEnd = out.size();
    std::size_t after = out.size();
    // Nested braces are counted so the block ends at its own '}'. Without one, the block runs to
    // the end of the text and nothing follows it.
    int depth = 1;
    for (std::size_t q = blockStart; q < out.size(); ++q) {
        const char c = out.Syntax(q);
        if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth < 1) {
            blockEnd = q;
            after = q + 1;
            break;
        }
    }
    // For "a $if (3 > 2) { n } b" the result is "a n  b"; with a false test it is "a  b".
    CMarkedText next;
    next.AppendFrom(out, 0, at);
    if (*holds) {
        next.AppendFrom(out, blockStart, blockEnd - blockStart);
    }
    next.AppendFrom(out, after, out.size() - after);
    out = std::move(next);
    return true;
}

} // namespace

// Each pass removes the "$if" it found, so the loop ends; a "$if" inside a taken block is resolved
// on a later pass.
int EvaluateConditions(const CMarkedText& text, CMarkedText& out, const ConditionErrorSink& error) {
    out = text;
    for (;;) {
        bool found = false;
        Failure failure;
        if (!ResolveOne(out, found, failure)) {
            // After an error nothing of the text survives and 0 is returned; otherwise the
            // result's length is returned.
            out = CMarkedText();
            if (error) {
                error(failure.message);
            }
            return 0;
        }
        if (!found) {
            return static_cast<int>(out.size());
        }
    }
}
