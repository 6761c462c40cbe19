/*
 * Builds three automation dialogs on CListDialog, for triggers, gags and hilites, and each one
 * owns a list model over the profile and wires its widgets to it. The trigger dialog copies the
 * selected trigger's TriggerFields into its widgets in ShowSelected, with m_showing set so the
 * widgets' signals are not taken as edits. Edited then asks the model whether Apply may be
 * enabled, and ApplyFields reads every widget back into one TriggerFields for the model. The gag
 * dialog has no fields, and the hilite dialog stores a colour as soon as one is chosen.
 * AddAutomationDialogActions adds one menu entry per dialog, and each entry opens its dialog
 * modally.
 */
#include "ui/AutomationDialogs.h"

#include "platform/qt/QtUiHost.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The reaction box is at least this many lines of its own font tall.
constexpr int REACTION_LINES = 6;
// Swatch labels are twice this wide and this tall, in pixels.
constexpr int SWATCH_SIZE = 24;
// Bit offsets of green and blue in a ColorRef. Red sits in the lowest byte, and BYTE_MASK keeps
// one channel after each shift.
constexpr unsigned GREEN_SHIFT = 8;
constexpr unsigned BLUE_SHIFT = 16;
constexpr ColorRef BYTE_MASK = 0xFF;

// Indexed by route number: the route combo's item index is stored directly as
// TriggerFields::route, so this order must match the model's route values.
const char* const ROUTE_NAMES[CTriggerListModel::ROUTE_COUNT] = {
    "Not routed",       "RouteWin1 only",   "RouteWin2 only",
    "RouteWin3 only",   "RouteWin4 only",   "RouteWin1 & echo",
    "RouteWin2 & echo", "RouteWin3 & echo", "RouteWin4 & echo",
};

// Replaces the box's items with names and selects current. The QSignalBlocker lasts to the end of
// the function, so clear, addItem and setCurrentIndex emit no currentIndexChanged. Without it, the
// filter's SetFilter and Refill would run for the passing indexes, including the -1 left by clear.
void FillCombo(QComboBox* box, const std::vector<std::string>& names, int current) {
    const QSignalBlocker quiet(box);
    box->clear();
    for (const std::string& name : names) {
        box->addItem(FromCoreText(name));
    }
    box->setCurrentIndex(current);
}

// A push button that does not become the dialog's default when it takes focus, so Enter keeps
// going to the default button.
QPushButton* Button(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

// Shows the colour as the label's background through a style sheet; QColor::name gives the #rrggbb
// form.
void PaintSwatch(QLabel* swatch, const QColor& color) {
    swatch->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid gray;").arg(color.name()));
}

// The default ColorChooser of CHiliteDialog: QColorDialog returns an invalid colour on Cancel,
// which becomes nullopt.
std::optional<QColor> AskColor(const QColor& current, QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(current, parent);
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

// Opens Dialog modally on the stack, so it is destroyed as soon as exec returns.
template <typename Dialog> void RunDialog(CZezConfig& config, UiHost& ui, QWidget* parent) {
    Dialog dialog(config, ui, parent);
    dialog.exec();
}

} // namespace

// Unpacks 0x00BBGGRR, ignoring the top byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
QColor FromColorRef(ColorRef color) {
    return QColor(static_cast<int>(color & BYTE_MASK),
                  static_cast<int>((color >> GREEN_SHIFT) & BYTE_MASK),
                  static_cast<int>((color >> BLUE_SHIFT) & BYTE_MASK));
}

// Packs the channels into 0x00BBGGRR and drops alpha: red 0x99, green 0x66 and blue 0x33 give
// 0x00336699.
ColorRef ToColorRef(const QColor& color) {
    return static_cast<ColorRef>(color.red()) |
           (static_cast<ColorRef>(color.green()) << GREEN_SHIFT) |
           (static_cast<ColorRef>(color.blue()) << BLUE_SHIFT);
}

// ---------------------------------------------------------------------------------------

CTriggersDialog::CTriggersDialog(CZezConfig& config, UiHost& ui, QWidget* parent)
    : CListDialog(QStringLiteral("DezUzivoz Triggers"), parent), m_model(config, ui) {
    // BuildFields fills m_fields with the trigger's editors before the name panel and the group
    // panel are built.
    BuildFields();
    auto* names =
        new CNameListPanel(m_model, QStringLiteral("Triggers:"), QStringLiteral("&Add trig..."),
                           QStringLiteral("De&l trig..."), this);
    // The group panel goes on top of the name panel's column; the cast expects that panel's layout
    // to be a QVBoxLayout.
    static_cast<QVBoxLayout*>(names->layout())->insertWidget(0, MakeGroupPanel());
    // A new trigger waits for its reaction.
    connect(names->NewButton(), &QPushButton::clicked, this, [this] {
        // Selected is null when adding produced no trigger, so focus moves only when there is one
        // to edit.
        if (m_model.Selected() != nullptr) {
            m_reaction->setFocus();
        }
    });
    // Fills both group boxes before Assemble, so the filter starts on the model's FilterIndex.
    RefillGroups();
    Assemble(m_model, names, QStringLiteral("&Apply Changes"));
}

QWidget* CTriggersDialog::MakeGroupPanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Display from group:"), panel);
    m_filter = new QComboBox(panel);
    label->setBuddy(m_filter);
    m_groupDisabled = new QCheckBox(QStringLiteral("Disable this group"), panel);
    m_addGroup = Button(QStringLiteral("Add group..."), panel);
    m_deleteGroup = Button(QStringLiteral("Del group..."), panel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_addGroup);
    buttons->addWidget(m_deleteGroup);
    layout->addWidget(label);
    layout->addWidget(m_filter);
    layout->addWidget(m_groupDisabled);
    layout->addLayout(buttons);

    // Choosing a group narrows the model's list, and the name panel is rebuilt from it.
    // FillCombo's blocker keeps this from running during a refill.
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_model.SetFilter(index);
        Names()->Refill();
    });
    // The group's disabled flag travels with the trigger fields and is stored by Apply like any
    // other field.
    connect(m_groupDisabled, &QCheckBox::toggled, this, &CTriggersDialog::Edited);
    // Add and Del rebuild the group boxes and the name list only when the model reports a change;
    // false leaves everything as it is.
    connect(m_addGroup, &QPushButton::clicked, this, [this] {
        if (m_model.AddGroup()) {
            RefillGroups();
            Names()->Refill();
        }
    });
    connect(m_deleteGroup, &QPushButton::clicked, this, [this] {
        if (m_model.DeleteGroup()) {
            RefillGroups();
            Names()->Refill();
        }
    });
    return panel;
}

void CTriggersDialog::BuildFields() {
    // WrapLongRows puts a label above its field when the form is too narrow for both.
    auto* form = new QFormLayout(m_fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    m_reaction = new QPlainTextEdit(m_fields);
    // Measured in lines of the box's own font, so the height follows the font.
    m_reaction->setMinimumHeight(REACTION_LINES * m_reaction->fontMetrics().lineSpacing());
    m_route = new QComboBox(m_fields);
    // One item per route, in ROUTE_NAMES order.
    for (const char* name : ROUTE_NAMES) {
        m_route->addItem(QString::fromLatin1(name));
    }
    m_disabled = new QCheckBox(QStringLiteral("&Disable this trigger"), m_fields);
    m_echo = new QCheckBox(QStringLiteral("&Echo this reaction"), m_fields);
    m_playSound = new QCheckBox(QStringLiteral("&Play sound:"), m_fields);
    m_soundFile = new QLineEdit(m_fields);
    // One less than TriggerRec's size for the sound file, like the replace text and delay limits
    // below.
    m_soundFile->setMaxLength(static_cast<int>(TriggerRec::SOUND_FILE_SIZE - 1));
    auto* browse = Button(QStringLiteral("&..."), m_fields);
    connect(browse, &QPushButton::clicked, this, &CTriggersDialog::ChooseSoundFile);
    m_replace = new QCheckBox(QStringLiteral("Replace &with:"), m_fields);
    m_replaceText = new QLineEdit(m_fields);
    m_replaceText->setMaxLength(static_cast<int>(TriggerRec::REPLACE_TEXT_SIZE - 1));
    m_delay = new QCheckBox(QStringLiteral("Delay reaction"), m_fields);
    m_delaySecs = new QLineEdit(m_fields);
    m_delaySecs->setMaxLength(static_cast<int>(TriggerRec::DELAY_SECS_SIZE - 1));
    m_multipass = new QCheckBox(
        QStringLiteral("&Multipass trigger (may evaluate multiple times per input line)"),
        m_fields);
    // Filled with the group names by RefillGroups, not here.
    m_belongsTo = new QComboBox(m_fields);

    auto* reactionLabel = new QLabel(QStringLiteral("&Reaction:"), m_fields);
    reactionLabel->setBuddy(m_reaction);
    auto* routeLabel = new QLabel(QStringLiteral("R&oute to:"), m_fields);
    routeLabel->setBuddy(m_route);
    auto* sound = new QHBoxLayout;
    sound->addWidget(m_playSound);
    sound->addWidget(m_soundFile, 1);
    sound->addWidget(browse);
    auto* replace = new QHBoxLayout;
    replace->addWidget(m_replace);
    replace->addWidget(m_replaceText, 1);
    auto* delay = new QHBoxLayout;
    delay->addWidget(m_delay);
    delay->addWidget(m_delaySecs, 1);
    delay->addWidget(new QLabel(QStringLiteral("seconds"), m_fields));

    form->addRow(reactionLabel);
    form->addRow(m_reaction);
    form->addRow(routeLabel, m_route);
    form->addRow(m_disabled);
    form->addRow(m_echo);
    form->addRow(sound);
    form->addRow(replace);
    form->addRow(delay);
    form->addRow(m_multipass);
    form->addRow(QStringLiteral("Belongs to:"), m_belongsTo);

    // Every user change goes through Edited. Line edits use textEdited, so setText alone never
    // reaches Edited. textChanged, toggled and currentIndexChanged also fire on programmatic
    // changes, so those depend on m_showing.
    connect(m_reaction, &QPlainTextEdit::textChanged, this, &CTriggersDialog::Edited);
    for (QLineEdit* edit : {m_soundFile, m_replaceText, m_delaySecs}) {
        connect(edit, &QLineEdit::textEdited, this, &CTriggersDialog::Edited);
    }
    for (QCheckBox* box : {m_disabled, m_echo, m_playSound, m_replace, m_delay, m_multipass}) {
        connect(box, &QCheckBox::toggled, this, &CTriggersDialog::Edited);
    }
    for (QComboBox* box : {m_route, m_belongsTo}) {
        connect(box, &QComboBox::currentIndexChanged, this, &CTriggersDialog::Edited);
    }
}

// The names are fetched once and fill both the filter and Belongs to, so both boxes index the same
// list.
void CTriggersDialog::RefillGroups() {
    const std::vector<std::string> groups = m_model.GroupNames();
    FillCombo(m_filter, groups, m_model.FilterIndex());
    // When the filter box ends up with a different number of entries than the model named, the
    // model is told through ReportGroupAddFailure.
    if (static_cast<std::size_t>(m_filter->count()) != groups.size()) {
        m_model.ReportGroupAddFailure();
    }
    // m_showing is set around the Belongs to refill, so any Edited call during it is ignored.
    m_showing = true;
    FillCombo(m_belongsTo, groups, m_model.Fields().belongsTo);
    m_showing = false;
}

// Tells the model that a field changed and lets CanApply decide the Apply button. Nothing is
// reported while ShowSelected or RefillGroups is writing into the widgets.
void CTriggersDialog::Edited() {
    if (!m_showing) {
        m_model.FieldEdited();
        ApplyButton()->setEnabled(m_model.CanApply());
    }
}

void CTriggersDialog::ShowSelected() {
    // Copied first, then written into the widgets with m_showing set. The flag is cleared only
    // after the last widget, so no write counts as an edit.
    const TriggerFields fields = m_model.Fields();
    m_showing = true;
    m_reaction->setPlainText(FromCoreText(fields.reaction));
    m_route->setCurrentIndex(fields.route);
    m_disabled->setChecked(fields.disabled);
    m_echo->setChecked(fields.echo);
    m_playSound->setChecked(fields.playSound);
    m_soundFile->setText(FromCoreText(fields.soundFile));
    m_replace->setChecked(fields.replace);
    m_replaceText->setText(FromCoreText(fields.replaceText));
    m_delay->setChecked(fields.delay);
    m_delaySecs->setText(FromCoreText(fields.delaySecs));
    m_multipass->setChecked(fields.multipass);
    m_belongsTo->setCurrentIndex(fields.belongsTo);
    m_groupDisabled->setChecked(fields.groupDisabled);
    m_showing = false;
    // The group controls are enabled only when the filter is past its first entry, index 0.
    const bool group = m_model.FilterIndex() > 0;
    m_groupDisabled->setEnabled(group);
    m_deleteGroup->setEnabled(group);
    // With no trigger selected, all the fields are greyed out.
    m_fields->setEnabled(m_model.Selected() != nullptr);
    ApplyButton()->setEnabled(m_model.CanApply());
}

void CTriggersDialog::ApplyFields() {
    // Every widget is read back, changed or not, so Apply receives the whole trigger; route and
    // belongsTo are combo indexes.
    TriggerFields fields;
    fields.reaction = ToCoreText(m_reaction->toPlainText());
    fields.route = m_route->currentIndex();
    fields.disabled = m_disabled->isChecked();
    fields.echo = m_echo->isChecked();
    fields.playSound = m_playSound->isChecked();
    fields.soundFile = ToCoreText(m_soundFile->text());
    fields.replace = m_replace->isChecked();
    fields.replaceText = ToCoreText(m_replaceText->text());
    fields.delay = m_delay->isChecked();
    fields.delaySecs = ToCoreText(m_delaySecs->text());
    fields.multipass = m_multipass->isChecked();
    fields.belongsTo = m_belongsTo->currentIndex();
    fields.groupDisabled = m_groupDisabled->isChecked();
    m_model.Apply(fields);
    // The trigger may have left the group in the filter.
    Names()->Refill();
}

void CTriggersDialog::ChooseSoundFile() {
    // Starts from the current file. An empty result means Cancel and changes nothing.
    const QString file = QFileDialog::getOpenFileName(this, QString(), m_soundFile->text(),
                                                      QStringLiteral("Wav files (.wav) (*.wav)"));
    if (!file.isEmpty()) {
        m_soundFile->setText(file);
        // setText does not emit textEdited, so the change is reported here.
        Edited();
    }
}

// ---------------------------------------------------------------------------------------

CGagsDialog::CGagsDialog(CZezConfig& config, UiHost& ui, QWidget* parent)
    : CListDialog(QStringLiteral("DezUzivoz Gags"), parent), m_model(config, ui) {
    // Gags have no field widgets, so the fields area may shrink to nothing.
    m_fields->setMinimumWidth(0);
    Assemble(m_model,
             new CNameListPanel(m_model, QStringLiteral("&Gags:"), QStringLiteral("&New..."),
                                QStringLiteral("&Delete"), this),
             QString());
    // Every change is made through the name list: nothing waits for Apply.
    ApplyButton()->hide();
}

// ---------------------------------------------------------------------------------------

CHiliteDialog::CHiliteDialog(CZezConfig& config, UiHost& ui, QWidget* parent)
    : CListDialog(QStringLiteral("DezUzivoz HiLite Dlg"), parent), m_model(config, ui),
      m_chooser(&AskColor) {
    auto* form = new QFormLayout(m_fields);
    form->setContentsMargins(0, 0, 0, 0);
    m_foreground = Button(QStringLiteral("&Foreground"), m_fields);
    m_background = Button(QStringLiteral("&Background"), m_fields);
    m_fgSwatch = new QLabel(m_fields);
    m_bgSwatch = new QLabel(m_fields);
    for (QLabel* swatch : {m_fgSwatch, m_bgSwatch}) {
        swatch->setFixedSize(SWATCH_SIZE * 2, SWATCH_SIZE);
    }
    form->addRow(m_foreground, m_fgSwatch);
    form->addRow(m_background, m_bgSwatch);
    // true picks the foreground, false the background.
    connect(m_foreground, &QPushButton::clicked, this, [this] { Choose(true); });
    connect(m_background, &QPushButton::clicked, this, [this] { Choose(false); });
    Assemble(m_model,
             new CNameListPanel(m_model, QStringLiteral("&HiLites:"), QStringLiteral("&New..."),
                                QStringLiteral("&Delete"), this),
             QString());
    // The colour buttons store at once: nothing waits for Apply.
    ApplyButton()->hide();
}

void CHiliteDialog::ShowSelected() {
    // Repaints both swatches from the model, and disables the colour buttons when nothing is
    // selected.
    const CHiliteListModel::Colors colors = m_model.SelectedColors();
    PaintSwatch(m_fgSwatch, FromColorRef(colors.fg));
    PaintSwatch(m_bgSwatch, FromColorRef(colors.bg));
    m_fields->setEnabled(m_model.Selected() != nullptr);
}

void CHiliteDialog::Choose(bool foreground) {
    // The chooser opens on the stored colour of the chosen side.
    const CHiliteListModel::Colors colors = m_model.SelectedColors();
    const std::optional<QColor> chosen =
        m_chooser(FromColorRef(foreground ? colors.fg : colors.bg), this);
    // Cancel leaves the record untouched.
    if (!chosen) {
        return;
    }
    if (foreground) {
        m_model.SetForeground(ToColorRef(*chosen));
    } else {
        m_model.SetBackground(ToColorRef(*chosen));
    }
    // Redraws the swatches from the model, so they show what was actually stored.
    ShowSelected();
}

// ---------------------------------------------------------------------------------------

void AddAutomationDialogActions(QMenu* menu, CZezConfig& config, UiHost& ui, QWidget* parent) {
    // open is a plain function pointer, so every RunDialog instantiation fits the same table.
    struct Entry {
        const char* text;
        void (*open)(CZezConfig&, UiHost&, QWidget*);
    };
    const Entry entries[] = {
        {"T&riggers...", &RunDialog<CTriggersDialog>},
        {"&Gags...", &RunDialog<CGagsDialog>},
        {"&HiLites...", &RunDialog<CHiliteDialog>},
    };
    // config and ui are captured by reference and must outlive the menu. With menu as the context
    // object, the connection goes away with the menu.
    for (const Entry& entry : entries) {
        menu->addAction(QString::fromLatin1(entry.text), menu,
                        [&config, &ui, parent, open = entry.open] { open(config, ui, parent); });
    }
}
