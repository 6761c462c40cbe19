/*
 * Implements the $var, $unvar, $varadd, $varsub, $varmult and $vardiv script commands, which
 * create, change and delete entries in the profile's user-variable list. Each handler reads a name
 * with TakeName, which lower-cases it and cuts it to MAX_NAME. Almost every exit returns
 * DefaultConsumption of the argument; only $var with an unrecognised value returns 0. The four
 * arithmetic commands share RunArith, which picks its row of ARITH by the Arith value, so the two
 * must stay in the same order. Results go to the pipeline's debug status, and usage errors go to
 * the screen.
 */
#include "input/CommandPipeline.h"
#include "input/InputText.h"
#include "input/ScriptCommands.h"
#include "input/Variables.h"
#include "profile/ZezConfig.h"

namespace {

// The name that begins an argument, folded to lower case and cut to a name's width;
// rest receives what follows it with its blanks skipped.
std::string TakeName(std::string_view argument, std::string_view& rest) {
    std::string_view text = SkipBlanks(argument);
    std::size_t end = 0;
    // The name ends at the first blank after the leading blanks.
    while (end < text.size() && !IsBlank(text[end])) {
        ++end;
    }
    std::string name;
    // Only the first MAX_NAME characters are kept, but rest starts after the whole word, so any
    // excess is dropped rather than left in rest.
    for (const char c : text.substr(0, std::min(end, MAX_NAME))) {
        name += ToLower(c);
    }
    rest = SkipBlanks(text.substr(end));
    return name;
}

// The order must match the rows of ARITH, because RunArith indexes that table by this value.
enum class Arith { Add, Sub, Mult, Div };

struct ArithInfo {
    const char* word;
    const char* sign; // nullptr: no report
};

// word names the command in messages. vardiv has no sign, so a division is never reported.
constexpr ArithInfo ARITH[] = {
    {"varadd", "+="},
    {"varsub", "-="},
    {"varmult", "*="},
    {"vardiv", nullptr},
};

int RunArith(CCommandPipeline& p, const ScriptArgs& args, Arith op) {
    // This is computed before any check, so every exit of RunArith returns the same count.
    const int consumed = DefaultConsumption(args.text);
    const ArithInfo& info = ARITH[static_cast<int>(op)];
    const std::string word = info.word;
    if (args.text.empty()) {
        return consumed;
    }
    std::string_view rest;
    const std::string name = TakeName(args.text, rest);
    if (name.empty()) {
        return consumed;
    }
    if (rest.empty()) {
        p.ScreenLine("Error: invalid args to $" + word);
        p.ScreenLine("Usage: $" + word + " <varname> <number>");
        return consumed;
    }
    // For example, a variable holding 7 and "$varadd x 5" give 12, reported as "x += 5 == 12".
    const int operand = ParseDecimalWrapping(rest);
    UserVarRec* var = FindVariable(p.Config().vars, name);
    if (var == nullptr) {
        p.DebugStatus("VozEvuz: " + word + " undefined variable: " + name);
        return consumed;
    }
    if (var->type != UserVarRec::TYPE_NUMERIC) {
        p.DebugStatus("VozEvuz: " + word + " type mismatch, ignoring: " + name);
        return consumed;
    }
    switch (op) {
    case Arith::Add:
        var->numValue = WrapAdd(var->numValue, operand);
        break;
    case Arith::Sub:
        var->numValue = WrapSub(var->numValue, operand);
        break;
    case Arith::Mult:
        var->numValue = WrapMul(var->numValue, operand);
        break;
    case Arith::Div:
        // A zero divisor is treated as 1, which leaves the value unchanged.
        var->numValue = WrapDiv(var->numValue, operand == 0 ? 1 : operand);
        break;
    }
    if (info.sign != nullptr) {
        p.DebugStatus("VozEvuz: " + word + ": " + name + " " + info.sign + " " +
                      std::to_string(operand) + " == " + std::to_string(var->numValue));
    }
    return consumed;
}

} // namespace

int RunVar(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    const int consumed = DefaultConsumption(args.text);
    if (args.text.empty()) {
        return consumed;
    }
    std::string_view rest;
    const std::string name = TakeName(args.text, rest);
    if (name.empty()) {
        return consumed;
    }
    // rest is a tail of the argument: its marks are the tail of the argument's marks.
    const std::size_t at = args.text.size() - rest.size();
    const ScriptArgs value{rest, at < args.marks.size() ? args.marks.substr(at) : ""};
    // literal(i) is true when byte i of the value carries a nonzero mark. Bytes past the end of
    // the marks count as unmarked.
    const auto literal = [&value](std::size_t i) {
        return i < value.marks.size() && value.marks[i] != 0;
    };
    std::optional<std::string> text;
    std::string marks;
    int number = 0;
    if (!rest.empty() && rest[0] == '"' && !literal(0)) {
        // Only a quote of the reaction's own closes the text: server text is all value.
        std::size_t close = 1;
        while (close < rest.size() && (rest[close] != '"' || literal(close))) {
            ++close;
        }
        // The length excludes the opening quote. Without a closing quote, close equals rest.size()
        // and the text runs to the end. For example, rest "ab" in quotes gives close 3 and length
        // 2.
        const std::size_t length = std::min(close - 1, MAX_EXPANSION);
        text = std::string(rest.substr(1, length));
        // The opening quote's mark is dropped and the marks are cut to the text's length, so they
        // line up with the text byte for byte.
        marks = CompactMarks(
            value.marks.substr(std::min<std::size_t>(1, value.marks.size())).substr(0, length));
    } else if (!rest.empty() && IsDigit(rest[0])) {
        number = ParseDecimalWrapping(rest);
    } else if (!rest.empty() && literal(0)) {
        // Server text is a text value as it stands, to the end of its line: it would
        // otherwise be sent on as a command line.
        const std::size_t length = std::min(rest.find_first_of("\r\n"), rest.size());
        text = std::string(rest.substr(0, std::min(length, MAX_EXPANSION)));
        marks = CompactMarks(value.marks.substr(0, text->size()));
    } else {
        p.ScreenLine("Error: invalid args to $var");
        p.ScreenLine("Usage: $var <varname> \"<string value>\"");
        p.ScreenLine("       $var <varname> <number>");
        return 0;
    }
    const std::string shown = text ? *text : std::to_string(number);
    UserVarRec* var = FindVariable(p.Config().vars, name);
    if (var == nullptr) {
        SetVariable(p.Config().vars, name, text, number, marks);
        p.DebugStatus("VozEvuz: New var added: " + name + " -> " + shown);
        return consumed;
    }
    // An existing variable keeps its type. A text value for a numeric variable, or a number for a
    // text one, is ignored.
    const bool isText = var->type != UserVarRec::TYPE_NUMERIC;
    if (isText != text.has_value()) {
        p.DebugStatus("VozEvuz: Existing var type mismatch, ignoring: " + name);
        return consumed;
    }
    SetVariable(p.Config().vars, name, text, number, marks);
    p.DebugStatus("VozEvuz: Existing var modification: " + name + " -> " + shown);
    return consumed;
}

int RunUnvar(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    std::string_view rest;
    const std::string name = TakeName(args.text, rest);
    UserVarList& vars = p.Config().vars;
    // An empty name skips the search. Only the first matching entry is erased.
    for (auto it = vars.begin(); !name.empty() && it != vars.end(); ++it) {
        if (it->name == name) {
            vars.erase(it);
            p.DebugStatus("VozEvuz: $unvar'd " + name + " ");
            break;
        }
    }
    return DefaultConsumption(args.text);
}

int RunVarAdd(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    return RunArith(p, args, Arith::Add);
}
int RunVarSub(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    return RunArith(p, args, Arith::Sub);
}
int RunVarMult(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    return RunArith(p, args, Arith::Mult);
}
int RunVarDiv(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    return RunArith(p, args, Arith::Div);
}
