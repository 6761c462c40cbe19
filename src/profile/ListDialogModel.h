#pragma once

#include "platform/UiHost.h"
#include "profile/Records.h"

#include <algorithm>
#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The words one list dialog uses for its questions and errors.
struct ListDialogTexts {
    const char* createTitle;
    const char* createPrompt;
    const char* modifyTitle;
    const char* modifyPrompt;
    const char* deleteCaption;
    const char* deletePrefix;   // followed by the name
    const char* addError;       // the list box did not take a name
    const char* duplicateError; // nullptr: several records may share a name
};

inline constexpr const char* LIST_ERROR_CAPTION = "Error...";

// The field a record is listed and asked for by: its name, or the pattern of the
// automation records that have none.
template <typename Rec> struct ListedName {
    static constexpr std::string Rec::*field = &Rec::name;
};
template <> struct ListedName<TriggerRec> {
    static constexpr std::string TriggerRec::*field = &TriggerRec::pattern;
};
template <> struct ListedName<GagRec> {
    static constexpr std::string GagRec::*field = &GagRec::pattern;
};
template <> struct ListedName<HiliteRec> {
    static constexpr std::string HiliteRec::*field = &HiliteRec::pattern;
};

// A name as a one-line field of at most size-1 characters (size 0: no width limit):
// a line break would split the record in its file.
std::string CleanRecordName(std::string_view typed, std::size_t size);

// The list box's order: letters compared without case, then bytes; ties keep list order.
bool ListBoxBefore(std::string_view a, std::string_view b);

// What the name list of a dialog needs, whatever the records are.
class CNamedListModel {
public:
    virtual ~CNamedListModel() = default;

    // The names in the order the list box shows them.
    virtual std::vector<std::string> Names() const = 0;
    // The selected entry's place in Names(); -1 when none (or it went away meanwhile).
    virtual int SelectedIndex() const = 0;
    virtual void SelectIndex(int index) = 0;
    // "&New...": asks for a name and adds a record at the head; true when one was added.
    virtual bool New() = 0;
    // "&Delete": asks Yes/No and removes the selected record; true when it was removed.
    virtual bool Delete() = 0;
    // A double-click: asks for the selected record's new name; true when it changed.
    virtual bool Rename() = 0;
    // The dialog closes: the list file is written. False when it could not be.
    virtual bool Close() = 0;
    // The list box refused a name.
    virtual void ReportAddFailure() = 0;
};

// New, Delete, Rename and the selection of a dialog over one list of CZezConfig. The
// records stay in the list while the dialog is open (timers and scripts use them), so the
// selection is kept as the record's address and looked up again at every use: a script
// may remove it behind the dialog's back.
template <typename Rec> class CListDialogModel : public CNamedListModel {
public:
    CListDialogModel(std::list<Rec>& list, UiHost& ui, const ListDialogTexts& texts,
                     std::size_t nameSize)
        : m_list(list), m_ui(ui), m_texts(texts), m_nameSize(nameSize) {}

    std::vector<std::string> Names() const override {
        std::vector<std::string> names;
        for (const Rec* rec : Sorted()) {
            names.push_back(rec->*NAME);
        }
        return names;
    }

    int SelectedIndex() const override {
        const std::vector<const Rec*> sorted = Sorted();
        const auto found = std::find(sorted.begin(), sorted.end(), m_selected);
        return found == sorted.end() ? -1 : static_cast<int>(found - sorted.begin());
    }

    void SelectIndex(int index) override {
        const std::vector<const Rec*> sorted = Sorted();
        m_selected = index >= 0 && static_cast<std::size_t>(index) < sorted.size()
                         ? sorted[static_cast<std::size_t>(index)]
                         : nullptr;
    }

    // The selected record, or nullptr.
    Rec* Selected() {
        for (Rec& rec : m_list) {
            if (&rec == m_selected) {
                return &rec;
            }
        }
        return nullptr;
    }
    const Rec* Selected() const { return const_cast<CListDialogModel*>(this)->Selected(); }

    bool New() override {
        const std::optional<std::string> typed =
            m_ui.AskTitledText(m_texts.createTitle, m_texts.createPrompt, DEFAULT_PROMPT_TEXT);
        if (!typed) {
            return false;
        }
        std::string name = CleanRecordName(*typed, m_nameSize);
        if (name.empty() || IsTaken(name, nullptr)) {
            return false;
        }
        Rec rec;
        rec.*NAME = std::move(name);
        m_list.push_front(std::move(rec));
        m_selected = &m_list.front();
        Edited();
        return true;
    }

    bool Delete() override {
        Rec* rec = Selected();
        if (rec == nullptr ||
            !m_ui.Confirm(std::string(m_texts.deletePrefix) + rec->*NAME, m_texts.deleteCaption)) {
            return false;
        }
        // The entry that takes its place in the list box is selected next.
        const int index = SelectedIndex();
        m_list.remove_if([rec](const Rec& other) { return &other == rec; });
        Edited();
        SelectIndex(std::min(index, static_cast<int>(Sorted().size()) - 1));
        return true;
    }

    bool Rename() override {
        Rec* rec = Selected();
        if (rec == nullptr) {
            return false;
        }
        const std::optional<std::string> typed =
            m_ui.AskTitledText(m_texts.modifyTitle, m_texts.modifyPrompt, rec->*NAME);
        // The dialog may have let a script remove the record while it asked.
        rec = Selected();
        if (!typed || rec == nullptr) {
            return false;
        }
        // A record without a name would end the list when its file is read back.
        std::string name = CleanRecordName(*typed, m_nameSize);
        if (name.empty() || name == rec->*NAME || IsTaken(name, rec)) {
            return false;
        }
        rec->*NAME = std::move(name);
        Edited();
        return true;
    }

    void ReportAddFailure() override { m_ui.MessageBox(m_texts.addError, LIST_ERROR_CAPTION); }

protected:
    static constexpr std::string Rec::*NAME = ListedName<Rec>::field;

    UiHost& Ui() { return m_ui; }
    // A record was added, removed or renamed.
    virtual void Edited() {}
    // Whether the list box shows the record; a dialog with a filter shows fewer.
    virtual bool Listed(const Rec&) const { return true; }

private:
    std::vector<const Rec*> Sorted() const {
        std::vector<const Rec*> sorted;
        for (const Rec& rec : m_list) {
            if (Listed(rec)) {
                sorted.push_back(&rec);
            }
        }
        std::stable_sort(sorted.begin(), sorted.end(), [](const Rec* a, const Rec* b) {
            return ListBoxBefore(a->*NAME, b->*NAME);
        });
        return sorted;
    }

    // Only lists whose names are unique refuse a name; self is the record being renamed.
    bool IsTaken(const std::string& name, const Rec* self) {
        if (m_texts.duplicateError == nullptr) {
            return false;
        }
        for (const Rec& rec : m_list) {
            if (&rec != self && rec.*NAME == name) {
                m_ui.MessageBox(m_texts.duplicateError, LIST_ERROR_CAPTION);
                return true;
            }
        }
        return false;
    }

    std::list<Rec>& m_list;
    UiHost& m_ui;
    const ListDialogTexts& m_texts;
    std::size_t m_nameSize;
    const Rec* m_selected = nullptr;
};
