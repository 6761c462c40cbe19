/*
 * Supplies the alias, variable, statlet and event dialog models on top of CListDialogModel, plus
 * the name-cleaning and list-box ordering helpers the template uses. Each model binds one list of
 * CZezConfig, its dialog texts and its name width. New, Delete, Rename and selection come from the
 * template. Each model adds a reader that fills the controls from the selected record and an Apply
 * that writes them back. Both look the selection up again, so a record removed meanwhile is simply
 * ignored. Close writes that list's file through SaveFile and reports whether it succeeded.
 */
#include "profile/ListDialogModels.h"

#include "common/Decimal.h"
#include "profile/EventLookup.h"

#include <algorithm>

namespace {

// Variable and statlet names are growable texts: no width of their own.
constexpr std::size_t UNLIMITED_NAME = 0;

// The duplicateError is nullptr here and for variables and statlets, so those lists accept
// repeated names. Only EVENT_TEXTS makes IsTaken refuse one.
const ListDialogTexts ALIAS_TEXTS = {
    "DezUzivoz - Create New Alias", "Enter the new alias:",
    "DezUzivoz - Modify Alias",     "Modify the alias:",
    "Confirm alias delete...",      "Delete alias: ",
    "Error adding alias...",        nullptr,
};

const ListDialogTexts VARIABLE_TEXTS = {
    "DezUzivoz - Create New Variable",
    "Enter the new var name:",
    "DezUzivoz - Modify Var",
    "Modify the var:",
    "Confirm var delete...",
    "Delete var: ",
    "Error adding var...",
    nullptr,
};

const ListDialogTexts STATLET_TEXTS = {
    "DezUzivoz - Create New Statlet", "Enter the new statlet name:",
    "DezUzivoz - Modify Statlet",     "Modify the statlet:",
    "Confirm statlet delete...",      "Delete statlet: ",
    "Error adding statlet...",        nullptr,
};

const ListDialogTexts EVENT_TEXTS = {
    "DezUzivoz - Create New Event",  "Enter the name of the new event:",
    "DezUzivoz - Modify Event Name", "Modify the event name:",
    "Confirm event delete...",       "Delete event: ",
    "Error adding event...",         "Event name already exists...",
};

// A one-line field of a record: cut at a line break and to the field's width.
std::string FieldText(std::string_view typed, std::size_t size) {
    // Shares CleanRecordName's rule. For example, size 0 keeps the whole first line, and size 5
    // keeps at most 4 characters of it.
    return CleanRecordName(typed, size);
}

char FoldCase(char ch) {
    // Only ASCII A–Z are folded. Every other byte, including ones above 127, is compared
    // unchanged.
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

} // namespace

std::string CleanRecordName(std::string_view typed, std::size_t size) {
    // Without a CR or LF, find_first_of gives npos and substr keeps the whole text.
    const std::size_t lineEnd = typed.find_first_of("\r\n");
    std::string_view name = typed.substr(0, lineEnd);
    // The test is >=, so a name of exactly size characters is also cut. For example, size 5 and
    // "abcdefg" give "abcd".
    if (size > 0 && name.size() >= size) {
        name = name.substr(0, size - 1);
    }
    return std::string(name);
}

// Ordered first by folded bytes, then by length, then by raw bytes. For example, "abc" comes
// before "ABD" since c<d, "ab" comes before "abc", and "Abc" comes before "abc" because 'A' (65)
// is less than 'a' (97).
bool ListBoxBefore(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char fa = FoldCase(a[i]);
        const char fb = FoldCase(b[i]);
        if (fa != fb) {
            // Comparing as unsigned char puts bytes above 127 after all ASCII.
            return static_cast<unsigned char>(fa) < static_cast<unsigned char>(fb);
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    // The raw comparison only decides names that differ in case alone, so two names compare equal
    // only when identical. This keeps the order strict for stable_sort.
    return a < b;
}

// ---------------------------------------------------------------------------------------

CAliasListModel::CAliasListModel(CZezConfig& config, UiHost& ui)
    : CListDialogModel(config.aliases, ui, ALIAS_TEXTS, AliasRec::NAME_SIZE), m_config(config),
      m_varChar(config.AliasVarChar), m_globChar(config.AliasGlobChar) {}

std::string CAliasListModel::Text() const {
    const AliasRec* alias = Selected();
    // With no selection, the Results box gets an empty text rather than stale text.
    return alias == nullptr ? std::string() : alias->text;
}

void CAliasListModel::SelectIndex(int index) {
    // Moving to another alias drops the pending-edit flag, so Apply stays off until TextEdited is
    // called again for the new text.
    CListDialogModel::SelectIndex(index);
    m_edited = false;
}

bool CAliasListModel::New() {
    const bool added = CListDialogModel::New();
    // A cancelled or refused New leaves the flag as it was.
    if (added) {
        m_edited = false;
    }
    return added;
}

// The alias characters are written back even when no alias is selected. The values are those
// copied from the settings when the model was built.
void CAliasListModel::Apply(std::string text) {
    if (AliasRec* alias = Selected()) {
        alias->text = std::move(text);
    }
    m_config.AliasVarChar = m_varChar;
    m_config.AliasGlobChar = m_globChar;
    m_edited = false;
}

bool CAliasListModel::Close() {
    // Saves whether or not anything was edited.
    return m_config.SaveFile(ProfileFile::Aliases);
}

// ---------------------------------------------------------------------------------------

CVariableListModel::CVariableListModel(CZezConfig& config, UiHost& ui)
    : CListDialogModel(config.vars, ui, VARIABLE_TEXTS, UNLIMITED_NAME), m_config(config) {}

VariableFields CVariableListModel::Fields() const {
    VariableFields fields;
    if (const UserVarRec* var = Selected()) {
        // Scripts change only the number of a Numeric variable.
        fields.type = var->type == UserVarRec::TYPE_STRING ? UserVarRec::TYPE_STRING
                                                           : UserVarRec::TYPE_NUMERIC;
        fields.value =
            var->type == UserVarRec::TYPE_STRING ? var->strValue : std::to_string(var->numValue);
    }
    return fields;
}

void CVariableListModel::Apply(const VariableFields& fields) {
    UserVarRec* var = Selected();
    if (var == nullptr) {
        return;
    }
    // A type the dialog does not know is stored as a string.
    var->type = fields.type == UserVarRec::TYPE_NUMERIC ? UserVarRec::TYPE_NUMERIC
                                                        : UserVarRec::TYPE_STRING;
    // The typed text is kept in strValue even for a Numeric variable, and the number is read from
    // that same text.
    var->strValue = fields.value;
    // Cleared on every Apply, string or numeric.
    var->serverText = false;
    if (var->type == UserVarRec::TYPE_NUMERIC) {
        var->numValue = ParseDecimalWrapping(fields.value);
    }
}

bool CVariableListModel::Close() {
    return m_config.SaveFile(ProfileFile::Vars);
}

// ---------------------------------------------------------------------------------------

CStatletListModel::CStatletListModel(CZezConfig& config, UiHost& ui)
    : CListDialogModel(config.statlets, ui, STATLET_TEXTS, UNLIMITED_NAME), m_config(config) {}

StatletFields CStatletListModel::Fields() const {
    StatletFields fields;
    if (const StatletRec* statlet = Selected()) {
        fields.type = statlet->type;
        // The stored int is shown as a checkbox: any non-zero value counts as checked.
        fields.showName = statlet->showName != 0;
        fields.x = std::to_string(statlet->x);
        fields.y = std::to_string(statlet->y);
        fields.min = statlet->min;
        fields.max = statlet->max;
        fields.cur = statlet->cur;
        fields.format = statlet->format;
    }
    return fields;
}

void CStatletListModel::Apply(const StatletFields& fields) {
    StatletRec* statlet = Selected();
    if (statlet == nullptr) {
        return;
    }
    // A type outside the known range falls back to horizontal text instead of being stored.
    const bool known =
        fields.type >= StatletRec::TYPE_HORIZ_TEXT && fields.type <= StatletRec::TYPE_VERT_BAR;
    statlet->type = known ? fields.type : StatletRec::TYPE_HORIZ_TEXT;
    statlet->showName = fields.showName ? 1 : 0;
    // Positions come back as typed text and are read as decimals here. For example, "15" becomes
    // 15.
    statlet->x = ParseDecimalWrapping(fields.x);
    statlet->y = ParseDecimalWrapping(fields.y);
    // Each is a line of the statlet file.
    statlet->min = FieldText(fields.min, 0);
    statlet->max = FieldText(fields.max, 0);
    statlet->cur = FieldText(fields.cur, 0);
    // The format is not cut at a line break: it is written as free text, which ends at '#' rather
    // than at a line end.
    statlet->format = fields.format;
    // The repaint comes after every field is stored, so the stat window draws the new values.
    Ui().WindowCommand(WindowAction::StatRefresh);
}

bool CStatletListModel::Close() {
    return m_config.SaveFile(ProfileFile::Statlets);
}

// ---------------------------------------------------------------------------------------

CEventListModel::CEventListModel(CZezConfig& config, UiHost& ui)
    : CListDialogModel(config.events, ui, EVENT_TEXTS, EventRec::NAME_SIZE), m_config(config) {}

EventFields CEventListModel::Fields() const {
    EventFields fields;
    if (const EventRec* event = Selected()) {
        // Stored flags are ints; any non-zero value shows as checked.
        fields.disabled = event->disabled != 0;
        fields.repeat = event->repeat != 0;
        fields.echo = event->echo != 0;
        fields.playSound = event->playSound != 0;
        fields.soundFile = event->soundFile;
        fields.cycle = event->cycleSecs;
        fields.reaction = event->reaction;
    }
    return fields;
}

void CEventListModel::Apply(const EventFields& fields) {
    EventRec* event = Selected();
    if (event == nullptr) {
        return;
    }
    event->disabled = fields.disabled ? 1 : 0;
    event->repeat = fields.repeat ? 1 : 0;
    event->echo = fields.echo ? 1 : 0;
    event->playSound = fields.playSound ? 1 : 0;
    // Both are one-line fields cut to their own widths, so an over-long sound file or cycle loses
    // its tail here, not when the file is written.
    event->soundFile = FieldText(fields.soundFile, EventRec::SOUND_FILE_SIZE);
    event->cycleSecs = FieldText(fields.cycle, EventRec::CYCLE_SECS_SIZE);
    event->reaction = fields.reaction;
    // Runs after cycleSecs is stored, so the restarted countdown uses the new cycle.
    ResetEvent(*event);
}

bool CEventListModel::Close() {
    // Writes the events file whether or not anything changed, and returns false when it could not
    // be written.
    return m_config.SaveFile(ProfileFile::Events);
}
