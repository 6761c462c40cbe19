/*
 * Builds the tabbed settings sheet from the page descriptions in ConfigSheetPages. Each SheetField
 * becomes an editor bound by key to a CConfigSheetModel, and every change updates the model at
 * once. Rows groups a page's fields into lines, and BuildPage places each line among plain check
 * boxes in a grid, boxed groups, or a form of captioned fields. m_controls maps keys to editors so
 * labels, the file chooser and AddStopWarningOption can find them. OK hands the model to Accept
 * and closes the sheet only when it agrees.
 */
#include "ui/ConfigSheet.h"

#include "automation/SoundPlayback.h"
#include "platform/qt/QtUiHost.h"
#include "profile/ZezConfig.h"
#include "ui/NumPadKeypad.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

// Plain check boxes stand in this many columns.
constexpr int CHECK_COLUMNS = 2;
// Wide enough for half of the tabs to show at once.
constexpr int SHEET_MIN_WIDTH = 680;
// Enough digits for every port, size and interval, few enough to stay a valid int.
constexpr int NUMBER_DIGITS = 9;
// A number field is this many digits wide.
constexpr int NUMBER_FIELD_CHARS = 8;
// A key on the page of the sound settings.
constexpr const char* SOUND_PAGE_KEY = "MSPActive";
// Filter for the picture chooser: common image types, or any file.
constexpr const char* PICTURE_FILTER = "Pictures (*.bmp *.png *.jpg *.jpeg *.gif);;All files (*)";

bool IsToggle(SheetControl control) {
    return control == SheetControl::Check || control == SheetControl::Radio;
}

// A null group never matches, so a field without a group is never counted as part of one.
bool SameGroup(const char* a, const char* b) {
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// A box whose fields are all check boxes or radio buttons lays them out side by side.
bool TogglesOnly(const SheetPage& page, const char* group) {
    // Fields outside the group pass. Inside it, each field must be an unjoined check box or radio
    // button.
    return std::all_of(page.fields.begin(), page.fields.end(), [group](const SheetField& field) {
        return !SameGroup(field.group, group) ||
               (IsToggle(field.control) && field.joins == nullptr);
    });
}

} // namespace

CConfigSheet::CConfigSheet(CZezConfig& config, UiHost& ui, QWidget* parent)
    : QDialog(parent), m_config(config), m_ui(ui), m_model(config) {
    setWindowTitle(QString::fromLatin1(CConfigSheetModel::CAPTION));
    m_tabs = new QTabWidget(this);
    m_tabs->setUsesScrollButtons(true);
    // One tab per page, in the order ConfigSheetPages gives them.
    for (const SheetPage& page : ConfigSheetPages()) {
        m_tabs->addTab(BuildPage(page), QString::fromLatin1(page.title));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    // At least SHEET_MIN_WIDTH wide, and wider if the contents ask for it.
    resize(std::max(sizeHint().width(), SHEET_MIN_WIDTH), sizeHint().height());
}

// Null for a key that no editor was built for.
QWidget* CConfigSheet::Control(std::string_view key) const {
    const auto found = m_controls.find(key);
    return found == m_controls.end() ? nullptr : found->second;
}

void CConfigSheet::AddStopWarningOption(SettingsStore& store, std::string profile) {
    // Finds the tab holding the MSPActive editor. If there is no such editor, or the page layout
    // is not a QVBoxLayout, nothing is added and m_stopWarning stays null, which accept checks.
    QWidget* soundControl = Control(SOUND_PAGE_KEY);
    QWidget* page = nullptr;
    for (int i = 0; soundControl != nullptr && i < m_tabs->count(); ++i) {
        if (m_tabs->widget(i)->isAncestorOf(soundControl)) {
            page = m_tabs->widget(i);
        }
    }
    auto* column = page != nullptr ? qobject_cast<QVBoxLayout*>(page->layout()) : nullptr;
    if (column == nullptr) {
        return;
    }
    m_store = &store;
    m_profile = std::move(profile);
    m_stopWarning = new QCheckBox(QStringLiteral("Warn before stopping the sound player."), page);
    m_stopWarning->setChecked(CSoundPlayback::StopWarningOn(store, m_profile));
    // Above the stretch that closes the page.
    column->insertWidget(column->count() - 1, m_stopWarning);
}

void CConfigSheet::accept() {
    // When the model refuses, the sheet stays open. The stop-warning choice is written only after
    // the model has accepted.
    if (m_model.Accept(m_config, m_ui)) {
        if (m_stopWarning != nullptr) {
            CSoundPlayback::SetStopWarning(*m_store, m_profile, m_stopWarning->isChecked());
        }
        QDialog::accept();
    }
}

// Groups fields into lines. A field with joins goes onto the line holding that key if it is
// already placed, and otherwise starts its own line. shownBefore puts a new line in front of the
// named one, or at the end if that one is not placed yet. Example: A, then B joining A, then C
// shown before A, gives [C] then [A, B]. Rows hold pointers into page.fields.
std::vector<CConfigSheet::Row> CConfigSheet::Rows(const SheetPage& page) {
    std::vector<Row> rows;
    const auto rowOf = [&rows](const char* key) {
        return std::find_if(rows.begin(), rows.end(), [key](const Row& row) {
            return std::any_of(row.begin(), row.end(), [key](const SheetField* field) {
                return std::strcmp(field->key, key) == 0;
            });
        });
    };
    for (const SheetField& field : page.fields) {
        if (field.joins != nullptr) {
            if (const auto joined = rowOf(field.joins); joined != rows.end()) {
                joined->push_back(&field);
                continue;
            }
        }
        const auto before = field.shownBefore != nullptr ? rowOf(field.shownBefore) : rows.end();
        rows.insert(before, Row{&field});
    }
    return rows;
}

QWidget* CConfigSheet::BuildPage(const SheetPage& page) {
    auto* widget = new QWidget;
    auto* column = new QVBoxLayout(widget);
    // The plain check boxes on top, then the boxed groups, then the fields to fill in.
    auto* checks = new QGridLayout;
    auto* boxes = new QVBoxLayout;
    auto* form = new QFormLayout;
    column->addLayout(checks);
    column->addLayout(boxes);
    column->addLayout(form);
    // Counts the plain check boxes to place them CHECK_COLUMNS wide: the fourth, with count 3,
    // goes to row 1, column 1.
    int checkCount = 0;
    std::map<std::string, QLayout*, std::less<>> boxLayouts;
    for (const Row& row : Rows(page)) {
        const SheetField& first = *row.front();
        if (first.group != nullptr) {
            // One box per group name, created by the group's first line and reused by later ones.
            QLayout*& boxLayout = boxLayouts[first.group];
            if (boxLayout == nullptr) {
                auto* box = new QGroupBox(QString::fromLatin1(first.group), widget);
                // Toggles-only groups are laid side by side; any other group gets a form.
                if (TogglesOnly(page, first.group)) {
                    boxLayout = new QHBoxLayout(box);
                } else {
                    boxLayout = new QFormLayout(box);
                }
                boxes->addWidget(box);
            }
            QWidget* box = boxLayout->parentWidget();
            if (auto* boxForm = qobject_cast<QFormLayout*>(boxLayout)) {
                AddFormRow(boxForm, row, box);
            } else {
                // A side-by-side box takes only the first field of each line.
                boxLayout->addWidget(BuildEditor(first, box));
            }
            continue;
        }
        // A lone ungrouped check box or radio button goes into the grid; lines with joined fields
        // go into the form.
        if (row.size() == 1 && IsToggle(first.control)) {
            checks->addWidget(BuildEditor(first, widget), checkCount / CHECK_COLUMNS,
                              checkCount % CHECK_COLUMNS);
            ++checkCount;
            continue;
        }
        AddFormRow(form, row, widget);
    }
    // The trailing stretch keeps side-by-side toggles packed to the left.
    for (const auto& [group, boxLayout] : boxLayouts) {
        if (auto* side = qobject_cast<QHBoxLayout*>(boxLayout)) {
            side->addStretch(1);
        }
    }
    if (page.keypad) {
        m_keypad = new CNumPadKeypad(m_model.NumPadKeys(), widget);
        column->addWidget(m_keypad, 0, Qt::AlignLeft);
    }
    // AddStopWarningOption inserts above this stretch and relies on it being the page's last item.
    column->addStretch(1);
    return widget;
}

void CConfigSheet::AddFormRow(QFormLayout* form, const Row& row, QWidget* parent) {
    const SheetField& first = *row.front();
    // Built before the label, so Control finds the first field's editor as the buddy.
    QBoxLayout* line = BuildRow(row, parent);
    if (IsToggle(first.control)) {
        // The check box carries its own caption.
        form->addRow(line);
        return;
    }
    auto* label = new QLabel(QString::fromLatin1(first.caption), parent);
    label->setBuddy(Control(first.key));
    form->addRow(label, line);
}

QBoxLayout* CConfigSheet::BuildRow(const Row& row, QWidget* parent) {
    auto* line = new QHBoxLayout;
    bool stretches = false;
    for (const SheetField* field : row) {
        QWidget* editor = BuildEditor(*field, parent);
        // The first field's caption is shown by AddFormRow or by its own check box, and toggles
        // carry their captions.
        if (field != row.front() && field->caption != nullptr && !IsToggle(field->control)) {
            auto* label = new QLabel(QString::fromLatin1(field->caption), parent);
            label->setBuddy(Control(field->key));
            line->addWidget(label);
        }
        line->addWidget(editor);
        if (field->unit != nullptr) {
            line->addWidget(new QLabel(QString::fromLatin1(field->unit), parent));
        }
        // A text, password or file editor stretches on its own. A line of only toggles and numbers
        // gets a trailing stretch instead.
        stretches =
            stretches || !(IsToggle(field->control) || field->control == SheetControl::Number);
    }
    if (!stretches) {
        // Short fields stay next to their captions.
        line->addStretch(1);
    }
    return line;
}

QWidget* CConfigSheet::BuildEditor(const SheetField& field, QWidget* parent) {
    const std::string key = field.key;
    const QString caption = QString::fromLatin1(field.caption != nullptr ? field.caption : "");
    switch (field.control) {
    case SheetControl::Check: {
        auto* check = new QCheckBox(caption, parent);
        check->setChecked(m_model.Checked(key));
        connect(check, &QCheckBox::toggled, this,
                [this, key](bool on) { m_model.SetChecked(key, on); });
        // A repeated key replaces the earlier editor in the map.
        m_controls[key] = check;
        return check;
    }
    case SheetControl::Radio: {
        auto* radio = new QRadioButton(caption, parent);
        radio->setChecked(m_model.Checked(key));
        // Only the button being checked writes; the toggled(false) of the button left behind is
        // ignored.
        connect(radio, &QRadioButton::toggled, this, [this, key](bool on) {
            if (on) {
                m_model.SetChecked(key, true);
            }
        });
        m_controls[key] = radio;
        return radio;
    }
    case SheetControl::Text:
    case SheetControl::Number:
    case SheetControl::Password:
        return BuildLineEdit(field, parent);
    // The line edit is registered under the key, so Control returns it rather than the holder.
    case SheetControl::File: {
        auto* holder = new QWidget(parent);
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(BuildLineEdit(field, holder), 1);
        auto* browse = new QToolButton(holder);
        browse->setText(QStringLiteral("..."));
        browse->setToolTip(tr("Choose a picture"));
        connect(browse, &QToolButton::clicked, this, [this, &field] { ChooseFile(field); });
        line->addWidget(browse);
        return holder;
    }
    }
    // Reached only for a control value that none of the cases handle.
    return nullptr;
}

QWidget* CConfigSheet::BuildLineEdit(const SheetField& field, QWidget* parent) {
    const std::string key = field.key;
    auto* edit = new QLineEdit(FromCoreText(m_model.Value(key)), parent);
    // A longer text would be cut when read back, and the keys after it lost.
    edit->setMaxLength(static_cast<int>(CZezConfig::TEXT_LIMIT));
    if (field.control == SheetControl::Password) {
        edit->setEchoMode(QLineEdit::Password);
    }
    if (field.control == SheetControl::Number) {
        // Replaces the TEXT_LIMIT set above with NUMBER_DIGITS.
        edit->setMaxLength(NUMBER_DIGITS);
        // Digits only; an empty field is accepted too.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        // Room for NUMBER_FIELD_CHARS zeros, plus the edit's own height as padding.
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) *
                                  NUMBER_FIELD_CHARS +
                              edit->sizeHint().height());
    }
    // textChanged also fires on setText, so a file picked through ChooseFile reaches the model
    // too.
    connect(edit, &QLineEdit::textChanged, this,
            [this, key](const QString& text) { m_model.SetValue(key, ToCoreText(text)); });
    m_controls[key] = edit;
    return edit;
}

void CConfigSheet::ChooseFile(const SheetField& field) {
    // The chooser starts from the field's text. Cancel gives an empty name and leaves the field as
    // it was.
    auto* edit = qobject_cast<QLineEdit*>(Control(field.key));
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Choose a picture"), edit->text(),
                                                        QString::fromLatin1(PICTURE_FILTER));
    if (!chosen.isEmpty()) {
        edit->setText(chosen);
    }
}
