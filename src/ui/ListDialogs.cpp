/*
 * Four list editors (aliases, variables, statlets, events) share one pattern: a name list panel
 * beside the selected record's fields, with Apply and Close below. The panel forwards list clicks
 * and its New, Delete and rename actions to a CNamedListModel, then emits selectionChanged, which
 * the base dialog turns into the subclass's ShowSelected. Apply calls ApplyFields and then
 * ShowSelected, so the fields show what the model kept. Each subclass builds its widgets inside
 * m_fields before calling Assemble, and closing by any route runs the model's Close.
 */
#include "ui/ListDialogs.h"

#include "platform/qt/QtUiHost.h"
#include "profile/ZezConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lines of text a value or reaction box shows without scrolling.
constexpr int VALUE_LINES = 3;
constexpr int REACTION_LINES = 8;
// Widths of the name list and of the record's fields, in average characters.
constexpr int LIST_WIDTH_CHARS = 24;
constexpr int FIELDS_WIDTH_CHARS = 40;

// Item order is the stored type number: the combo index is read and written as fields.type, so
// String is 0 and Numeric is 1.
const char* const VARIABLE_TYPES[] = {"String", "Numeric"};
// Same rule for statlets: HorizText is type 0, HorizBar 1 and VertBar 2.
const char* const STATLET_TYPES[] = {"HorizText", "HorizBar", "VertBar"};

// The minimum height fits the given number of lines plus both frame edges and both document
// margins. For example, 3 lines at 16 pixels with a 1-pixel frame and a 4-pixel margin give 48 + 2
// + 8 = 58.
QPlainTextEdit* TextBox(QWidget* parent, int lines) {
    auto* edit = new QPlainTextEdit(parent);
    const int lineHeight = edit->fontMetrics().lineSpacing();
    edit->setMinimumHeight(lines * lineHeight + 2 * edit->frameWidth() +
                           static_cast<int>(edit->document()->documentMargin() * 2));
    return edit;
}

// Adds the names in the order given, so each name's position is its combo index.
QComboBox* TypeList(QWidget* parent, std::initializer_list<const char*> names) {
    auto* box = new QComboBox(parent);
    for (const char* name : names) {
        box->addItem(QString::fromLatin1(name));
    }
    return box;
}

// The dialog modal over its parent, deleted on return.
template <typename Dialog> void RunDialog(CZezConfig& config, UiHost& ui, QWidget* parent) {
    Dialog dialog(config, ui, parent);
    // The result of exec is not used; whichever way the dialog closed, done() has already closed
    // the model.
    dialog.exec();
}

} // namespace

// ---------------------------------------------------------------------------------------

CNameListPanel::CNameListPanel(CNamedListModel& model, const QString& label, const QString& newText,
                               const QString& deleteText, QWidget* parent)
    : QWidget(parent), m_model(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(label, this);
    m_list = new QListWidget(this);
    m_list->setMinimumWidth(m_list->fontMetrics().averageCharWidth() * LIST_WIDTH_CHARS);
    caption->setBuddy(m_list);
    m_new = new QPushButton(newText, this);
    m_delete = new QPushButton(deleteText, this);
    // Not auto-default, so pressing Enter in the record's fields does not press New or Delete.
    for (QPushButton* button : {m_new, m_delete}) {
        button->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_new);
    buttons->addWidget(m_delete);
    layout->addWidget(caption);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    // The row is -1 when the list has no current item; the model is told so and Delete is
    // disabled.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_model.SelectIndex(row);
        m_delete->setEnabled(row >= 0);
        emit selectionChanged();
    });
    // Rename, New and Delete each go through the model, which reports whether anything changed;
    // only then is the list rebuilt from the model.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_model.Rename()) {
            Refill();
        }
    });
    connect(m_new, &QPushButton::clicked, this, [this] {
        if (m_model.New()) {
            Refill();
        }
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (m_model.Delete()) {
            Refill();
        }
    });
}

void CNameListPanel::Refill() {
    {
        // The list's signals are blocked while it is cleared and refilled. This keeps the passing
        // currentRowChanged signals of clear() and the first addItem() from reaching SelectIndex
        // and moving the model's selection.
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        for (const std::string& name : m_model.Names()) {
            const int before = m_list->count();
            m_list->addItem(FromCoreText(name));
            // An add that left the count unchanged is reported through the model, once for each
            // failed name.
            if (m_list->count() == before) {
                m_model.ReportAddFailure();
            }
        }
        // Selects the model's row; -1 leaves nothing selected.
        m_list->setCurrentRow(m_model.SelectedIndex());
    }
    // With the signals blocked the row handler did not run, so Delete and selectionChanged are
    // brought up to date here, once.
    m_delete->setEnabled(m_list->currentRow() >= 0);
    emit selectionChanged();
}

// ---------------------------------------------------------------------------------------

CListDialog::CListDialog(const QString& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    m_fields = new QWidget(this);
    // m_fields exists before the subclass constructor body fills it with its own layout.
    m_fields->setMinimumWidth(fontMetrics().averageCharWidth() * FIELDS_WIDTH_CHARS);
}

void CListDialog::Assemble(CNamedListModel& model, CNameListPanel* names,
                           const QString& applyText) {
    // m_model stays null until here, which is why done() checks it.
    m_model = &model;
    m_names = names;
    m_apply = new QPushButton(applyText, this);
    m_apply->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setAutoDefault(false);

    auto* side = new QVBoxLayout;
    side->addWidget(m_fields, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_apply);
    buttons->addStretch(1);
    buttons->addWidget(close);
    side->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(names);
    layout->addLayout(side, 1);

    connect(names, &CNameListPanel::selectionChanged, this, [this] { ShowSelected(); });
    // ShowSelected after Apply reloads the fields from the model, replacing what was typed with
    // what was stored.
    connect(m_apply, &QPushButton::clicked, this, [this] {
        ApplyFields();
        ShowSelected();
    });
    // Close accepts, while Escape and the window's close button reject; both paths end in done().
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Comes last, after the connections, so the first Refill's selectionChanged reaches
    // ShowSelected. That is also why subclasses create their widgets before calling Assemble.
    names->Refill();
}

// Every way of closing a QDialog ends here, so the model's Close runs on each one.
void CListDialog::done(int result) {
    if (m_model != nullptr) {
        m_model->Close();
    }
    QDialog::done(result);
}

// ---------------------------------------------------------------------------------------

CAliasListDialog::CAliasListDialog(CZezConfig& config, UiHost& ui, QWidget* parent)
    : CListDialog(QStringLiteral("DezUzivoz Aliases"), parent), m_model(config, ui) {
    auto* form = new QVBoxLayout(m_fields);
    form->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("&Results:"), m_fields);
    m_text = TextBox(m_fields, REACTION_LINES);
    label->setBuddy(m_text);
    form->addWidget(label);
    form->addWidget(m_text, 1);
    // setPlainText also emits textChanged; the m_showing flag set by ShowSelected keeps that load
    // from counting as an edit.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing) {
            m_model.TextEdited();
            // After each edit, Apply follows the model's CanApply rather than staying enabled.
            ApplyButton()->setEnabled(m_model.CanApply());
        }
    });
    Assemble(m_model,
             new CNameListPanel(m_model, QStringLiteral("A&liases:"), QStringLiteral("&New..."),
                                QStringLiteral("&Delete"), this),
             QStringLiteral("&Apply\nAlias Changes"));
}

void CAliasListDialog::ShowSelected() {
    m_showing = true;
    m_text->setPlainText(FromCoreText(m_model.Text()));
    m_showing = false;
    m_fields->setEnabled(m_model.Selected() != nullptr);
    ApplyButton()->setEnabled(m_model.CanApply());
}

void CAliasListDialog::ApplyFields() {
    m_model.Apply(ToCoreText(m_text->toPlainText()));
}

// ---------------------------------------------------------------------------------------

CVariablesDialog::CVariablesDialog(CZezConfig& config, UiHost& ui, QWidget* parent)
    : CListDialog(QStringLiteral("DezUzivoz Variables"), parent), m_model(config, ui) {
    auto* form = new QFormLayout(m_fields);
    form->setContentsMargins(0, 0, 0, 0);
    m_value = TextBox(m_fields, VALUE_LINES);
    m_type = TypeList(m_fields, {VARIABLE_TYPES[0], VARIABLE_TYPES[1]});
    form->addRow(QStringLiteral("&Value:"), m_value);
    form->addRow(QStringLiteral("Type: "), m_type);
    Assemble(m_model,
             new CNameListPanel(m_model, QStringLiteral("Variable &Name:"),
                                QStringLiteral("&New..."), QStringLiteral("&Delete"), this),
             QStringLiteral("&Apply\nVariable Changes"));
}

void CVariablesDialog::ShowSelected() {
    const VariableFields fields = m_model.Fields();
    m_value->setPlainText(FromCoreText(fields.value));
    m_type->setCurrentIndex(fields.type);
    const bool selected = m_model.Selected() != nullptr;
    m_fields->setEnabled(selected);
    // Unlike the alias dialog, Apply is enabled whenever a record is selected, without asking the
    // model.
    ApplyButton()->setEnabled(selected);
}

void CVariablesDialog::ApplyFields() {
    m_model.Apply({m_type->currentIndex(), ToCoreText(m_value->toPlainText())});
}

// ---------------------------------------------------------------------------------------

CStatletsDialog::CStatletsDialog(CZezConfig& config, UiHost& ui, QWidget* parent)
    : CListDialog(QStringLiteral("DezUzivoz Statlets"), parent), m_model(config, ui) {
    auto* form = new QFormLayout(m_fields);
    form->setContentsMargins(0, 0, 0, 0);
    const auto line = [this] { return new QLineEdit(m_fields); };
    m_format = line();
    m_min = line();
    m_max = line();
    m_cur = line();
    m_type = TypeList(m_fields, {STATLET_TYPES[0], STATLET_TYPES[1], STATLET_TYPES[2]});
    m_x = line();
    m_y = line();
    for (QLineEdit* position : {m_x, m_y}) {
        // The validator is owned by its edit and accepts only integer input while typing; the text
        // is still passed on as text in fields.x and fields.y.
        position->setValidator(new QIntValidator(position));
    }
    m_showName = new QCheckBox(QStringLiteral("Show name"), m_fields);
    form->addRow(QStringLiteral("Format Text:"), m_format);
    form->addRow(QStringLiteral("Min:"), m_min);
    form->addRow(QStringLiteral("Max:"), m_max);
    form->addRow(QStringLiteral("Cur:"), m_cur);
    form->addRow(QStringLiteral("Type: "), m_type);
    form->addRow(QStringLiteral("X:"), m_x);
    form->addRow(QStringLiteral("Y:"), m_y);
    // An empty label puts the check box in the field column, under the edits.
    form->addRow(QString(), m_showName);
    Assemble(m_model,
             new CNameListPanel(m_model, QStringLiteral("&Statlets:"), QStringLiteral("&New..."),
                                QStringLiteral("&Delete"), this),
             QStringLiteral("&Apply\nStatlet Changes"));
}

void CStatletsDialog::ShowSelected() {
    const StatletFields fields = m_model.Fields();
    m_format->setText(FromCoreText(fields.format));
    m_min->setText(FromCoreText(fields.min));
    m_max->setText(FromCoreText(fields.max));
    m_cur->setText(FromCoreText(fields.cur));
    m_type->setCurrentIndex(fields.type);
    m_x->setText(FromCoreText(fields.x));
    m_y->setText(FromCoreText(fields.y));
    m_showName->setChecked(fields.showName);
    const bool selected = m_model.Selected() != nullptr;
    m_fields->setEnabled(selected);
    ApplyButton()->setEnabled(selected);
}

void CStatletsDialog::ApplyFields() {
    // Starts from a default StatletFields and fills each shown field from its widget.
    StatletFields fields;
    fields.type = m_type->currentIndex();
    fields.showName = m_showName->isChecked();
    fields.x = ToCoreText(m_x->text());
    fields.y = ToCoreText(m_y->text());
    fields.min = ToCoreText(m_min->text());
    fields.max = ToCoreText(m_max->text());
    fields.cur = ToCoreText(m_cur->text());
    fields.format = ToCoreText(m_format->text());
    m_model.Apply(fields);
}

// ---------------------------------------------------------------------------------------

CEventsDialog::CEventsDialog(CZezConfig& config, UiHost& ui, QWidget* parent)
    : CListDialog(QStringLiteral("DezUzivoz Events"), parent), m_model(config, ui) {
    auto* form = new QFormLayout(m_fields);
    form->setContentsMargins(0, 0, 0, 0);
    // A label moves above its field when the row does not fit the width.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    m_reaction = TextBox(m_fields, REACTION_LINES);
    m_cycle = new QLineEdit(m_fields);
    // One short of the record's CYCLE_SECS_SIZE, as for the sound file name below.
    m_cycle->setMaxLength(static_cast<int>(EventRec::CYCLE_SECS_SIZE - 1));
    m_disabled = new QCheckBox(QStringLiteral("&Disable this event"), m_fields);
    m_repeat = new QCheckBox(QStringLiteral("Re&peat event"), m_fields);
    m_echo = new QCheckBox(QStringLiteral("Ech&o event reaction"), m_fields);
    m_playSound = new QCheckBox(QStringLiteral("Play &sound:"), m_fields);
    m_soundFile = new QLineEdit(m_fields);
    m_soundFile->setMaxLength(static_cast<int>(EventRec::SOUND_FILE_SIZE - 1));
    auto* browse = new QPushButton(QStringLiteral("&..."), m_fields);
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CEventsDialog::ChooseSoundFile);
    auto* sound = new QHBoxLayout;
    sound->addWidget(m_playSound);
    sound->addWidget(m_soundFile, 1);
    sound->addWidget(browse);

    auto* reactionLabel = new QLabel(QStringLiteral("Event &Reaction:"), m_fields);
    reactionLabel->setBuddy(m_reaction);
    // The label and the reaction box each take a whole row, so the box gets the full width; the
    // label stays its buddy for the R mnemonic.
    form->addRow(reactionLabel);
    form->addRow(m_reaction);
    form->addRow(QStringLiteral("Event cycle (seconds):"), m_cycle);
    form->addRow(m_disabled);
    form->addRow(m_repeat);
    form->addRow(m_echo);
    // The check box, the file name and the browse button share one row.
    form->addRow(sound);
    Assemble(m_model,
             new CNameListPanel(m_model, QStringLiteral("&Events:"),
                                QStringLiteral("&New event..."), QStringLiteral("De&lete"), this),
             QStringLiteral("&Apply Event Changes"));
}

void CEventsDialog::ShowSelected() {
    const EventFields fields = m_model.Fields();
    m_reaction->setPlainText(FromCoreText(fields.reaction));
    m_cycle->setText(FromCoreText(fields.cycle));
    m_disabled->setChecked(fields.disabled);
    m_repeat->setChecked(fields.repeat);
    m_echo->setChecked(fields.echo);
    m_playSound->setChecked(fields.playSound);
    m_soundFile->setText(FromCoreText(fields.soundFile));
    const bool selected = m_model.Selected() != nullptr;
    m_fields->setEnabled(selected);
    ApplyButton()->setEnabled(selected);
}

void CEventsDialog::ApplyFields() {
    EventFields fields;
    fields.disabled = m_disabled->isChecked();
    fields.repeat = m_repeat->isChecked();
    fields.echo = m_echo->isChecked();
    fields.playSound = m_playSound->isChecked();
    fields.soundFile = ToCoreText(m_soundFile->text());
    fields.cycle = ToCoreText(m_cycle->text());
    fields.reaction = ToCoreText(m_reaction->toPlainText());
    m_model.Apply(fields);
}

void CEventsDialog::ChooseSoundFile() {
    // The file dialog starts from the current text; an empty result, as on Cancel, leaves the name
    // as it was.
    const QString file = QFileDialog::getOpenFileName(this, QString(), m_soundFile->text(),
                                                      QStringLiteral("Wav files (.wav) (*.wav)"));
    if (!file.isEmpty()) {
        m_soundFile->setText(file);
    }
}

// ---------------------------------------------------------------------------------------

void AddListDialogActions(QMenu* menu, CZezConfig& config, UiHost& ui, QWidget* parent) {
    // Each entry pairs a menu text with the RunDialog instance that builds and runs that dialog.
    struct Entry {
        const char* text;
        void (*open)(CZezConfig&, UiHost&, QWidget*);
    };
    const Entry entries[] = {
        {"A&liases...", &RunDialog<CAliasListDialog>},
        {"&Variables...", &RunDialog<CVariablesDialog>},
        {"&Statlets...", &RunDialog<CStatletsDialog>},
        {"Even&ts...", &RunDialog<CEventsDialog>},
    };
    for (const Entry& entry : entries) {
        // The lambda copies the function pointer rather than keeping the loop's reference into the
        // local array, which is gone when this returns. config and ui are held by reference and
        // must outlive the menu's actions.
        menu->addAction(QString::fromLatin1(entry.text), menu,
                        [&config, &ui, parent, open = entry.open] { open(config, ui, parent); });
    }
}
