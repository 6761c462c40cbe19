// Variables set from GMCP messages through the profile's mapping.

#include "InputFixture.h"

#include "input/GmcpVariables.h"

namespace {

// Pairs of message path and variable name, separated by semicolons. The message part matches
// without case, so "char.vitals.maxhp" serves "Char.Vitals" messages. "list.1" indexes an array
// from zero, so it takes the second element.
const char* const MAP = "Char.Vitals.hp=hp;char.vitals.maxhp=MaxHp;Char.Vitals.name=who;"
                        "Room.Info.exits.n=north;Room.Info.list.1=second;Char.Vitals.ok=ok";

struct Expected {
    // One variable as it should appear in the list after the message, in list order.
    const char* name;
    int type;
    int number;
    std::string text;
};

struct GmcpCase {
    const char* label;
    std::string body;
    // Only a prefix of the refusal reason is compared.
    const char* refused; // the start of the reason, "" when read
    std::vector<Expected> vars;
};

TEST(GmcpVariables, MessagesSetMappedVariables) {
    constexpr int NUM = UserVarRec::TYPE_NUMERIC;
    constexpr int STR = UserVarRec::TYPE_STRING;
    // Each newly set variable goes to the front, so the expected lists run backwards from the
    // order in the message. Whole numbers within int range become numeric, and true becomes 1.
    // Strings of digits stay strings, and fractions and out-of-range numbers are kept as text.
    // Null, objects and arrays set nothing. Unmapped messages are not parsed, so bad JSON there is
    // not refused. The depth limit counts brackets only outside strings. Each invalid byte becomes
    // one '?', while a valid two-byte sequence is kept.
    const GmcpCase cases[] = {
        {"numbers",
         R"(Char.Vitals {"hp":10,"maxhp":"20"})",
         "",
         {{"maxhp", STR, 0, "20"}, {"hp", NUM, 10, ""}}},
        {"name_without_case", R"(CHAR.VITALS {"hp":-5})", "", {{"hp", NUM, -5, ""}}},
        {"keys_keep_case", R"(Char.Vitals {"HP":1})", "", {}},
        {"other_numbers_as_text",
         R"(Char.Vitals {"hp":2.5,"maxhp":3000000000,"ok":true})",
         "",
         {{"ok", NUM, 1, ""}, {"maxhp", STR, 0, "3000000000"}, {"hp", STR, 0, "2.5"}}},
        {"whole_float", R"(Char.Vitals {"hp":7.0})", "", {{"hp", NUM, 7, ""}}},
        {"nested_and_index",
         R"(Room.Info {"exits":{"n":12},"list":["a","b"]})",
         "",
         {{"second", STR, 0, "b"}, {"north", NUM, 12, ""}}},
        {"null_object_array_missing", R"(Char.Vitals {"hp":null,"name":{},"ok":[]})", "", {}},
        {"not_an_object", "Char.Vitals 5", "", {}},
        {"unmapped_not_parsed", "Comm.Channel {bad", "", {}},
        {"no_data", "Char.Vitals", "not JSON", {}},
        {"bad_json", R"(Char.Vitals {"hp":1,})", "not JSON", {}},
        {"too_deep", "Char.Vitals " + std::string(GMCP_MAX_DEPTH + 1, '[') + "]", "nested", {}},
        {"deep_enough_in_strings",
         "Char.Vitals {\"name\":\"" + std::string(GMCP_MAX_DEPTH + 1, '[') + "\\\"\"}",
         "",
         {{"who", STR, 0, std::string(GMCP_MAX_DEPTH + 1, '[') + "\""}}},
        {"not_utf8_made_marks",
         "Char.Vitals {\"name\":\"caf\xe9 \xc3\xa9\xed\xa0\x80\"}",
         "",
         {{"who", STR, 0, "caf? \xc3\xa9???"}}},
        {"too_long",
         "Char.Vitals {\"name\":\"" + std::string(GMCP_MAX_MESSAGE, 'x') + "\"}",
         "longer",
         {}},
    };
    for (const GmcpCase& c : cases) {
        SCOPED_TRACE(c.label);
        UserVarList vars;
        const GmcpApplyResult result = ApplyGmcpMessage(c.body, ParseGmcpMap(MAP), vars);
        // rfind at position 0 tests that refused starts with the expected prefix. An empty prefix
        // always passes, so the next line checks emptiness exactly.
        EXPECT_EQ(result.refused.rfind(c.refused, 0), 0u) << result.refused;
        EXPECT_EQ(result.refused.empty(), std::string(c.refused).empty());
        ASSERT_EQ(vars.size(), c.vars.size());
        auto var = vars.begin();
        for (const Expected& e : c.vars) {
            EXPECT_EQ(var->name, e.name);
            EXPECT_EQ(var->type, e.type);
            EXPECT_EQ(var->type == NUM ? std::to_string(var->numValue) : var->strValue,
                      e.type == NUM ? std::to_string(e.number) : e.text);
            ++var;
        }
    }
}

TEST(GmcpVariables, ExistingVariablesChangeType) {
    // A variable already holding text is reused: it becomes numeric in place and no second "hp" is
    // added.
    UserVarList vars;
    SetVariable(vars, "hp", std::string_view("full"), 0);
    ApplyGmcpMessage(R"(Char.Vitals {"hp":3})", ParseGmcpMap(MAP), vars);
    ASSERT_EQ(vars.size(), 1u);
    EXPECT_EQ(vars.front().type, UserVarRec::TYPE_NUMERIC);
    EXPECT_EQ(vars.front().numValue, 3);
}

class GmcpServerText : public InputTest {};

TEST_F(GmcpServerText, ValuesAreDataWhereverUsed) {
    // Server values are stored as data. @who expands to the literal "$bell" and nothing beeps.
    ApplyGmcpMessage(R"(Char.Vitals {"name":"$bell","hp":4})", ParseGmcpMap(MAP), config.vars);
    EXPECT_EQ(Expand("say @who @hp"), "say $bell 4");
    EXPECT_TRUE(host.calls.empty());
    // The same text set by the user is a command, as it always was; so it is once $var
    // or the list dialog sets the variable again.
    SetVariable(config.vars, "who", std::string_view("$bell"), 0);
    EXPECT_EQ(Expand("@who"), "");
    EXPECT_EQ(host.calls, (Lines{"beep 37 37"}));
}

} // namespace
