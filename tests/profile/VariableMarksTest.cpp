// Which characters of a variable came from server text survives a save and a restart,
// beside a vars.ndx that stays as it was.

#include "ProfileFixture.h"

#include "platform/MemorySettingsStore.h"
#include "profile/ListDialogModels.h"
#include "profile/VariableMarks.h"

#include <algorithm>

namespace {

// Builds a string variable. In these tests marks holds one byte per character of the value,
// nonzero where that character came from server text, or is empty when none did.
UserVarRec Text(const std::string& name, const std::string& value, std::string marks = {}) {
    UserVarRec var;
    var.name = name;
    var.strValue = value;
    var.marks = std::move(marks);
    return var;
}

// Returns null when no variable has the name. The tests dereference the result directly, so a
// missing variable crashes the test.
const UserVarRec* Find(const CZezConfig& config, const std::string& name) {
    const auto it = std::find_if(config.vars.begin(), config.vars.end(),
                                 [&](const UserVarRec& v) { return v.name == name; });
    return it == config.vars.end() ? nullptr : &*it;
}

class VariableMarksTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // Marks go to the settings store, not to vars.ndx, so the config must have m_store before
        // any save.
        m_config.SetSettingsStore(&m_store);
    }
    // A new run of the client on the same profile and settings.
    void Restart(CZezConfig& fresh) {
        Bind(fresh);
        // The restarted config reads the same m_store, so it sees the marks saved by the first
        // run.
        fresh.SetSettingsStore(&m_store);
        fresh.LoadFile(ProfileFile::Vars);
    }

    CMemorySettingsStore m_store;
};

TEST_F(VariableMarksTest, MarksSurviveARestartBesideAnUnchangedFile) {
    // A marked run in the middle of the value, with unmarked characters before and after it.
    const std::string mixed = std::string("\0\0\1\1\0", 5);
    m_config.vars.push_back(Text("said", "hi $x!", mixed + std::string(1, '\0')));
    m_config.vars.push_back(Text("own", "$bell"));
    m_config.vars.push_back(Text("cut", "a # $bell", std::string(9, 1)));
    UserVarRec number;
    number.type = UserVarRec::TYPE_NUMERIC;
    number.name = "hp";
    number.numValue = 7;
    m_config.vars.push_back(number);

    ASSERT_TRUE(m_config.SaveFile(ProfileFile::Vars));
    // vars.ndx holds the same bytes as without any marks.
    CZezConfig plain;
    for (UserVarRec var : m_config.vars) {
        var.marks.clear();
        plain.vars.push_back(var);
    }
    EXPECT_EQ(ReadRaw("vars.ndx"), plain.FileBytes(ProfileFile::Vars).value());

    CZezConfig fresh;
    Restart(fresh);
    ASSERT_EQ(fresh.vars.size(), 4u);
    EXPECT_EQ(Find(fresh, "said")->marks, mixed + std::string(1, '\0'));
    EXPECT_TRUE(Find(fresh, "own")->marks.empty());
    EXPECT_TRUE(Find(fresh, "hp")->marks.empty());
    // The file cut the value at its '#': what is left is all taken for server text.
    EXPECT_EQ(Find(fresh, "cut")->strValue, "a ");
    // The stored marks are cut to the two characters left, so the marks and the value keep the
    // same length.
    EXPECT_EQ(Find(fresh, "cut")->marks, std::string(2, 1));
}

TEST_F(VariableMarksTest, TheStoreFollowsDeleteRenameAndNewValues) {
    CRecordingUiHost ui;
    m_config.vars.push_back(Text("gone", "x", std::string(1, 1)));
    m_config.vars.push_back(Text("old", "y", std::string(1, 1)));
    m_config.vars.push_back(Text("typed", "z", std::string(1, 1)));
    ASSERT_TRUE(m_config.SaveFile(ProfileFile::Vars));
    // Marks sit in a section derived from the profile name, with one key per variable name.
    const std::string section = variable_marks::Section("test");
    EXPECT_TRUE(m_store.GetString(section, variable_marks::Key("gone")));

    m_config.vars.remove_if([](const UserVarRec& v) { return v.name == "gone"; });
    for (UserVarRec& var : m_config.vars) {
        if (var.name == "old") {
            var.name = "new";
        }
    }
    // A value typed in the dialog is the player's own.
    CVariableListModel model(m_config, ui);
    model.SelectIndex(1); // "typed", in the dialog's sorted list
    ASSERT_EQ(model.Selected()->name, "typed");
    // Applying a typed value drops that variable's marks.
    model.Apply(VariableFields{UserVarRec::TYPE_STRING, "w"});
    ASSERT_TRUE(model.Close());

    // Closing the dialog saves. The save removes the keys of the deleted variable, the renamed
    // one's old name and the retyped one, leaving no stale entries.
    EXPECT_FALSE(m_store.GetString(section, variable_marks::Key("gone")));
    EXPECT_FALSE(m_store.GetString(section, variable_marks::Key("old")));
    EXPECT_FALSE(m_store.GetString(section, variable_marks::Key("typed")));
    CZezConfig fresh;
    Restart(fresh);
    // The renamed variable keeps its marks under its new name.
    EXPECT_EQ(Find(fresh, "new")->marks, std::string(1, 1));
    EXPECT_TRUE(Find(fresh, "typed")->marks.empty());
}

TEST(VariableMarks, DamagedOrStaleEntriesMarkTheWholeValue) {
    const std::string value = "abcdef";
    // Encode writes a sum ending at the first ':' and then ranges that are 0-based and end one
    // past the last character. Characters 1 and 2 give "1-3", and character 5 gives "5-6".
    const std::string stored = variable_marks::Encode(value, std::string("\0\1\1\0\0\1", 6));
    const std::string sum = stored.substr(0, stored.find(':') + 1);
    EXPECT_EQ(stored, sum + "1-3,5-6");
    const std::string all(value.size(), 1);
    // A sum with no ranges decodes to no marks. A sum taken over another value, a missing sum, or
    // a range that is reversed, past the value's end, not a number, open or too large to read all
    // mark every character.
    const struct {
        std::string stored;
        std::string marks;
    } cases[] = {
        {stored, std::string("\0\1\1\0\0\1", 6)},
        {sum, ""},
        {variable_marks::Encode("other", "\1"), all},
        {"no sum", all},
        {sum + "3-1", all},
        {sum + "0-7", all},
        {sum + "x-2", all},
        {sum + "1-", all},
        {sum + "99999999999999999999-1", all},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(variable_marks::Decode(value, c.stored), c.marks) << c.stored;
    }
    // Marks with nothing set encode to an empty string.
    EXPECT_EQ(variable_marks::Encode(value, std::string(6, '\0')), "");
}

} // namespace
