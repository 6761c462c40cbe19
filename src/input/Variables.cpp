/*
 * Lookup, assignment and @name substitution over the user-variable list. FindVariable returns the
 * first entry with exactly the given name. SetVariable reuses that entry or pushes a new one at
 * the front. SubstituteVariables walks a marked text, copying plain runs with their marks and
 * replacing each single-@ reference with the variable's number or string; the plain-string
 * overload wraps it.
 */
#include "input/Variables.h"

#include <algorithm>

UserVarRec* FindVariable(UserVarList& vars, std::string_view name) {
    const auto it =
        std::find_if(vars.begin(), vars.end(), [&](const UserVarRec& v) { return v.name == name; });
    return it == vars.end() ? nullptr : &*it;
}

const UserVarRec* FindVariable(const UserVarList& vars, std::string_view name) {
    // The cast only lets the const overload reuse the lookup; nothing is modified.
    return FindVariable(const_cast<UserVarList&>(vars), name);
}

void SetVariable(UserVarList& vars, std::string_view name, std::optional<std::string_view> text,
                 int number, bool serverText) {
    UserVarRec* var = FindVariable(vars, name);
    if (var == nullptr) {
        vars.push_front(UserVarRec{});
        var = &vars.front();
        var->name = std::string(name);
    }
    // The server-text flag is kept only for text values; a numeric assignment clears it.
    var->serverText = serverText && text.has_value();
    if (text) {
        var->type = UserVarRec::TYPE_STRING;
        var->strValue = std::string(*text);
    } else {
        var->type = UserVarRec::TYPE_NUMERIC;
        var->numValue = number;
    }
}

std::string SubstituteVariables(std::string_view in, const UserVarList& vars) {
    return SubstituteVariables(CMarkedText(in), vars).text;
}

CMarkedText SubstituteVariables(const CMarkedText& in, const UserVarList& vars) {
    CMarkedText out;
    const std::size_t n = in.size();
    std::size_t i = 0;
    // The loop stops starting new pieces once the output reaches MAX_EXPANSION.
    while (i < n && out.size() < MAX_EXPANSION) {
        const char c = in.Syntax(i);
        // A backslash before @ yields an unmarked @ and consumes both characters.
        if (c == '\\' && in.Syntax(i + 1) == '@') {
            out.Append("@", false);
            i += 2;
            continue;
        }
        if (c != '@') {
            // Copy the plain run up to the next character that may start a reference.
            std::size_t next = i + 1;
            while (next < n && in.text[next] != '@' && in.text[next] != '\\') {
                ++next;
            }
            out.AppendFrom(in, i, next - i);
            i = next;
            continue;
        }
        std::size_t run = 0;
        // Runs of more than one @, such as "@@hp", are never looked up.
        while (in.Syntax(i + run) == '@') {
            ++run;
        }
        std::size_t nameLen = 0;
        // The name is the letters that follow, at most MAX_SUBSTITUTED_NAME of them, so "@hp5"
        // looks up "hp".
        while (nameLen < MAX_SUBSTITUTED_NAME && IsLetter(in.Syntax(i + run + nameLen))) {
            ++nameLen;
        }
        // A one-letter name right before a digit is not a reference ("@a1").
        const bool digitAfter = i + 2 < n && IsDigit(in.text[i + 2]);
        const UserVarRec* var = nullptr;
        if (run == 1 && nameLen > 0 && !digitAfter) {
            var = FindVariable(vars, std::string_view(in.text).substr(i + 1, nameLen));
        }
        // Unknown names and multi-@ runs are copied unchanged, together with their marks.
        if (var == nullptr) {
            out.AppendFrom(in, i, run + nameLen);
        } else if (var->type == UserVarRec::TYPE_NUMERIC) {
            out.Append(std::to_string(var->numValue), false);
        } else {
            out.Append(var->strValue, var->serverText);
        }
        i += run + nameLen;
    }
    return out;
}
