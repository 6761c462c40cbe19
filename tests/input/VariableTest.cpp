// @name substitution and the variable commands.

#include "InputFixture.h"

#include "input/Variables.h"

#include <climits>

namespace {

struct SubstCase {
    const char* in;
    const char* out;
};

TEST(SubstituteVariables, ReplacesSingleReferences) {
    UserVarList vars;
    SetVariable(vars, "hp", std::nullopt, 20);
    SetVariable(vars, "a", std::nullopt, 7);
    SetVariable(vars, "name", std::string_view("Bob the Brave"), 0);
    SetVariable(vars, "abcdefghijklmnopqrs", std::string_view("long"), 0);
    // Names are case-sensitive, so @HP stays as typed. A backslash suppresses substitution and is
    // dropped, while a doubled one leaves one backslash and still suppresses it. An @ followed by
    // a space, by nothing or by another @ stays literal, and so does an unknown name. The lookup
    // uses at most the first 19 letters, and the rest is kept, so the last case gives "long" plus
    // "t".
    const SubstCase cases[] = {
        {"say @hp", "say 20"},
        {"tell @name hi", "tell Bob the Brave hi"},
        {"@HP", "@HP"},
        {"\\@hp", "@hp"},
        {"@@hp", "@@hp"},
        {"@a1", "@a1"},
        {"@a", "7"},
        {"@hp1", "201"},
        {"@", "@"},
        {"@ hp", "@ hp"},
        {"@nobody", "@nobody"},
        {"x@hp.@a!", "x20.7!"},
        {"@abcdefghijklmnopqrst", "longt"}, // names are at most 19 letters
        {"\\\\@hp", "\\@hp"},
    };
    for (const SubstCase& c : cases) {
        EXPECT_EQ(SubstituteVariables(c.in, vars), c.out) << c.in;
    }
}

// A new variable goes to the front of the list, setting an existing name updates it in place
// without adding a second entry, and lookup ignores a name that differs only in case.
TEST(SetVariable, CreatesAtTheHeadAndRetypes) {
    UserVarList vars;
    SetVariable(vars, "tic", std::nullopt, 60);
    SetVariable(vars, "b", std::string_view("x"), 0);
    EXPECT_EQ(vars.front().name, "b");
    SetVariable(vars, "tic", std::nullopt, 59);
    ASSERT_NE(FindVariable(vars, "tic"), nullptr);
    EXPECT_EQ(FindVariable(vars, "tic")->numValue, 59);
    EXPECT_EQ(vars.size(), 2u);
    EXPECT_EQ(FindVariable(vars, "TIC"), nullptr);
}

struct VarCommandCase {
    const char* reaction;
    const char* value; // "name=value" of hp afterwards, or "none"
    Lines status;
    Lines screen;
    const char* out = "";
};

class VarCommandTest : public InputTest {
protected:
    // Renders hp as a bare number or a quoted string, so one comparison covers both types and the
    // absent case.
    std::string HpValue() {
        const UserVarRec* v = FindVariable(config.vars, "hp");
        if (v == nullptr) {
            return "none";
        }
        return v->type == UserVarRec::TYPE_NUMERIC ? std::to_string(v->numValue)
                                                   : "\"" + v->strValue + "\"";
    }
    // The session logs are cleared so that each case checks only its own messages.
    void Run(const VarCommandCase& c) {
        session.status.clear();
        session.screen.clear();
        EXPECT_EQ(Expand(c.reaction), c.out) << c.reaction;
        EXPECT_EQ(HpValue(), c.value) << c.reaction;
        EXPECT_EQ(session.status, c.status) << c.reaction;
        EXPECT_EQ(session.screen, c.screen) << c.reaction;
    }
};

TEST_F(VarCommandTest, SetsChangesAndRemoves) {
    // Debug is on so the status messages appear; without it the commands stay silent, as the next
    // test shows.
    config.ClientDebug = 1;
    const Lines usage = {"Error: invalid args to $var", "Usage: $var <varname> \"<string value>\"",
                         "       $var <varname> <number>"};
    // The name is lowercased ("HP" becomes hp), and "12abc" reads as 12. A string for a numeric
    // variable is ignored, while -5 and a missing value print the usage text and pass the rest of
    // the line on as output. The arithmetic runs 12 + 8 = 20, 20 - 25 = -5 and -5 * -3 = 15.
    // Dividing by 0 changes nothing, and 15 / 4 truncates to 3. A non-numeric operand counts as 0.
    // A quoted value may span a newline, yet the following line is still emitted, quote included.
    const VarCommandCase cases[] = {
        {"$var HP 20", "20", {"VozEvuz: New var added: hp -> 20"}, {}},
        {"$var hp 12abc\nx", "12", {"VozEvuz: Existing var modification: hp -> 12"}, {}, "x"},
        {"$var hp \"x\"", "12", {"VozEvuz: Existing var type mismatch, ignoring: hp"}, {}},
        {"$var hp -5\nx", "12", {}, usage, " hp -5\nx"},
        {"$var hp", "12", {}, usage, " hp"},
        {"$var", "12", {}, {}},
        {"$var \n", "12", {}, {}},
        {"$varadd hp 8", "20", {"VozEvuz: varadd: hp += 8 == 20"}, {}},
        {"$varsub hp 25", "-5", {"VozEvuz: varsub: hp -= 25 == -5"}, {}},
        {"$varmult hp -3", "15", {"VozEvuz: varmult: hp *= -3 == 15"}, {}},
        {"$vardiv hp 0", "15", {}, {}},
        {"$vardiv HP 4", "3", {}, {}},
        {"$varadd hp",
         "3",
         {},
         {"Error: invalid args to $varadd", "Usage: $varadd <varname> <number>"}},
        {"$vardiv hp  ",
         "3",
         {},
         {"Error: invalid args to $vardiv", "Usage: $vardiv <varname> <number>"}},
        {"$varadd hp x", "3", {"VozEvuz: varadd: hp += 0 == 3"}, {}},
        {"$varsub mp 1", "3", {"VozEvuz: varsub undefined variable: mp"}, {}},
        {"$unvar hp\nleft", "none", {"VozEvuz: $unvar'd hp "}, {}, "left"},
        {"$unvar hp", "none", {}, {}},
        {"$var hp \"Bob the\nBrave\" x",
         "\"Bob the\nBrave\"",
         {"VozEvuz: New var added: hp -> Bob the\nBrave"},
         {},
         "Brave\" x"},
        {"$varmult hp 2",
         "\"Bob the\nBrave\"",
         {"VozEvuz: varmult type mismatch, ignoring: hp"},
         {}},
    };
    for (const VarCommandCase& c : cases) {
        Run(c);
    }
}

TEST_F(VarCommandTest, ArithmeticWrapsAndMessagesNeedDebug) {
    // INT_MAX + 1 wraps to INT_MIN, and INT_MIN / -1 stays INT_MIN. INT_MIN * 2 wraps to 0, and
    // 2^32 + 1 is stored as 1. None of these print a status line, because debug is off.
    AddVar("hp", INT_MAX);
    Run({"$varadd hp 1", std::to_string(INT_MIN).c_str(), {}, {}});
    Run({"$vardiv hp -1", std::to_string(INT_MIN).c_str(), {}, {}});
    Run({"$varmult hp 2", "0", {}, {}});
    Run({"$var hp 4294967297", "1", {}, {}});
    AddVar("neg", -7);
    Expand("$vardiv neg 3");
    // Division truncates toward zero, so -7 / 3 gives -2.
    EXPECT_EQ(FindVariable(config.vars, "neg")->numValue, -2);
}

TEST_F(VarCommandTest, SetVariableThenSendsIt) {
    // Setting commands send nothing; later lines have @ references substituted and go out with a
    // trailing newline.
    Submit("$var hp 20");
    Submit("say @hp");
    Submit("$var name \"Bob the Brave\"");
    Submit("tell @name hi");
    EXPECT_EQ(session.sent, (Lines{"say 20\n", "tell Bob the Brave hi\n"}));
}

TEST_F(VarCommandTest, LongNamesAndValuesAreCut) {
    const std::string name(300, 'v');
    Expand("$var " + name + " 1");
    ASSERT_EQ(config.vars.size(), 1u);
    // A 300-character name is cut to 255.
    EXPECT_EQ(config.vars.front().name.size(), 255u);
    Expand("$var s \"" + std::string(9000, 'x'));
    // The expected size is 8191 less the 8 characters of the prefix `$var s "`.
    EXPECT_EQ(FindVariable(config.vars, "s")->strValue.size(), 8191u - 8u);
}

} // namespace
