// $if conditions: every form, every error, nesting.

#include "InputFixture.h"

#include "input/Conditions.h"

namespace {

struct ConditionCase {
    // The input, with any $if forms in it.
    std::string text;
    std::string result;
    std::string error; // empty: none
};

// Runs condition evaluation once, appending each reported error to errors, and returns only the
// output text.
std::string Evaluate(const std::string& text, Lines& errors) {
    CMarkedText out;
    EvaluateConditions(CMarkedText(text), out, [&](std::string_view e) { errors.emplace_back(e); });
    return out.text;
}

TEST(Conditions, ResolvesEveryForm) {
    // A true condition keeps its body minus the one character after the brace: "{xsay hi}" gives
    // "say hi", and "{\r\nflee" keeps "\nflee". A false condition drops its body, and an error
    // empties the whole output. A minus sign is accepted after the operator but not first, and
    // 2147483648 compares as negative. For strings, = ignores case but ? and !? do not, and only
    // =, !, <, >, ?, !? are allowed. An empty string, or one of 255 characters, is an error; 254
    // characters is accepted. Only lowercase $if is recognised, nested forms resolve, and an
    // unclosed body keeps the rest of the text.
    const ConditionCase cases[] = {
        {"$if (20 < 50) {\r\nflee\r\n}\r\nlook", "\nflee\r\n\r\nlook", ""},
        {"$if (80 < 50) {\r\nflee\r\n}\r\nlook", "\r\nlook", ""},
        {"$if (5 = 5) {xsay hi}", "say hi", ""},
        {"$if (5 ! 5) {xsay hi}ok", "ok", ""},
        {"$if (4 <= 4) { a}$if (4 >= 5) { b}$if (5 > 4) { c}", "ac", ""},
        {"$if (0 > -1) { yes}", "yes", ""},
        {"$if (-1 < 0) { yes}", "", "Error: invalid comparison to $if"},
        {"$if ( 5 > 3) { yes}", "", "Error: invalid comparison to $if"},
        {"$if (2147483648 < 0) { wraps}", "wraps", ""},
        {"$if (\"Bob\" = \"bob\") { same}", "same", ""},
        {"$if (\"Bob\" ? \"Bobby\") { in}", "in", ""},
        {"$if (\"bob\" ? \"Bobby\") { in}", "", ""},
        {"$if (\"bob\" !? \"Bobby\") { out}", "out", ""},
        {"$if (\"a\" < \"B\") { lt}$if (\"b\" > \"A\") { gt}", "ltgt", ""},
        {"$if (\"a\" ! \"b\") { ne}", "ne", ""},
        {"$if (\"a\" <= \"b\") { x}", "", "Error: invalid $if string comparison"},
        {"$if (3 ? 4) { x}", "", "Error: invalid $if comparison"},
        {"$if (3 !? 4) { x}", "", "Error: invalid $if comparison"},
        {"$if 1 = 1 { x}", "", "Error: invalid $if format"},
        {"$if (1 = 1 { x}", "", "Error: invalid $if format"},
        {"$if (1 = 1) x", "", "Error: invalid $if format"},
        {"$if (1", "", "Error: invalid args to $if"},
        {"$if (1 ", "", "Error: invalid args to $if"},
        {"$if (1 =", "", "Error: invalid args to $if"},
        {"$if (1 # 1) { x}", "", "Error: invalid comparison to $if"},
        {"$if (5 != 3) { x}", "", "Error: invalid comparison to $if"},
        {"$if (\"\" = \"a\") { x}", "", "Error: invalid $if string comparison"},
        {"$if (\"a\" = 1) { x}", "", "Error: invalid $if string comparison"},
        {"$if (\"" + std::string(255, 'a') + "\" = \"a\") { x}", "",
         "Error: invalid $if string comparison"},
        {"$if (\"" + std::string(254, 'a') + "\" ! \"a\") { ok}", "ok", ""},
        {"$IF (1=1) {x}", "$IF (1=1) {x}", ""},
        {"a $if (1 = 1) { b $if (2 = 3) { c} d} e $if (1 = 1) { f}", "a b  d e f", ""},
        {"$if (1 = 1) { {x} y", "{x} y", ""},
        {"$if (1 = 1) {", "", ""},
        {"no conditions", "no conditions", ""},
    };
    for (const ConditionCase& c : cases) {
        Lines errors;
        EXPECT_EQ(Evaluate(c.text, errors), c.result) << c.text;
        EXPECT_EQ(errors, c.error.empty() ? Lines{} : Lines{c.error}) << c.text;
    }
}

TEST_F(InputTest, FailedConditionSilencesTheReaction) {
    AddVar("hp", 20);
    // Once a condition fails, nothing of the reaction survives. "say hi" is not output and $bell
    // does not beep; only the error line reaches the screen.
    EXPECT_EQ(Expand("say hi\n$bell\n$if (@hp <= \"x\") { a}"), "");
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(session.screen, (Lines{"Error: invalid $if string comparison"}));
}

} // namespace
