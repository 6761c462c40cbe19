/*
 * Shows the profile list kept by CProfileDialogModel and passes each user action on to it. Row
 * changes select an entry, Select and a double click ask the model to choose, New runs the profile
 * wizard, and Delete removes the entry before the list is refilled. After every change, the
 * Default box is re-read from the model with its signals blocked. That way it shows what the model
 * accepted without firing its own handler again. PickProfile asks the model first and shows the
 * dialog only when the model's Open says so.
 */
#include "ui/ProfileDialog.h"

#include "platform/qt/QtUiHost.h"
#include "profile/ZezConfig.h"
#include "ui/ProfileWizard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr const char* DIALOG_TITLE = "DezUzivoz Profile Selection";

} // namespace

CProfileDialog::CProfileDialog(CProfileDialogModel& model, const CProfileDirectory& dir,
                               const CZezConfig& current, UiHost& ui, QWidget* parent)
    : QDialog(parent), m_model(model), m_dir(dir), m_current(current), m_ui(ui) {
    setWindowTitle(QString::fromLatin1(DIALOG_TITLE));
    // Created without a parent; the layouts set on this dialog below take ownership.
    m_list = new QListWidget;
    auto* label = new QLabel(tr("&Profiles:"));
    label->setBuddy(m_list);
    auto* select = new QPushButton(tr("&Select"));
    select->setDefault(true);
    auto* create = new QPushButton(tr("&New..."));
    auto* remove = new QPushButton(tr("&Delete"));
    m_default = new QCheckBox(tr("Default"));
    // Exit ends the program at start; while a profile runs it only closes the dialog.
    m_exit = new QPushButton(m_model.ProfileLoaded() ? tr("Close") : tr("&Exit"));

    auto* buttons = new QVBoxLayout;
    for (QWidget* widget : {static_cast<QWidget*>(select), static_cast<QWidget*>(create),
                            static_cast<QWidget*>(remove), static_cast<QWidget*>(m_default)}) {
        buttons->addWidget(widget);
    }
    buttons->addStretch();
    buttons->addWidget(m_exit);
    auto* listSide = new QVBoxLayout;
    listSide->addWidget(label);
    listSide->addWidget(m_list);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(listSide, 1);
    layout->addLayout(buttons);

    connect(select, &QPushButton::clicked, this, &CProfileDialog::OnSelect);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CProfileDialog::OnSelect);
    connect(create, &QPushButton::clicked, this, &CProfileDialog::OnNew);
    connect(remove, &QPushButton::clicked, this, &CProfileDialog::OnDelete);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_model.SelectEntry(row);
        const QSignalBlocker blocker(m_default);
        m_default->setChecked(m_model.DefaultTicked());
    });
    connect(m_default, &QCheckBox::toggled, this, [this](bool ticked) {
        m_model.SetDefault(ticked);
        const QSignalBlocker blocker(m_default);
        // Re-read rather than trusting the tick, because the model may keep the box's earlier
        // state.
        m_default->setChecked(m_model.DefaultTicked());
    });
    Refill();
}

void CProfileDialog::Refill() {
    // Blocked so that clearing and refilling do not hand intermediate rows to the model; the
    // current row is then set from the model's own selection.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const std::string& name : m_model.Names()) {
        m_list->addItem(FromCoreText(name));
    }
    m_list->setCurrentRow(m_model.Selected());
    const QSignalBlocker boxBlocker(m_default);
    m_default->setChecked(m_model.DefaultTicked());
}

void CProfileDialog::OnSelect() {
    // The dialog stays open when the model refuses the selection.
    if (m_model.Select()) {
        accept();
    }
}

void CProfileDialog::OnNew() {
    if (const std::optional<std::string> created = RunProfileWizard(this, m_dir, m_current, m_ui)) {
        // A profile made by the wizard is taken as the choice at once.
        m_model.TakeCreated(*created);
        accept();
    }
}

void CProfileDialog::OnDelete() {
    m_model.Delete();
    Refill();
}

std::optional<std::string> PickProfile(QWidget* parent, const ProfileChooser& chooser) {
    CProfileDialogModel model(chooser.dir, chooser.ui, chooser.instances, chooser.store,
                              chooser.current.ProfileName(), chooser.current.AlwaysProfile != 0);
    // Chosen needs no dialog; NoList falls back to the wizard, whose result is returned as is.
    switch (model.Open()) {
    case CProfileDialogModel::Opening::Chosen:
        return model.Chosen();
    case CProfileDialogModel::Opening::NoList:
        return RunProfileWizard(parent, chooser.dir, chooser.current, chooser.ui);
    case CProfileDialogModel::Opening::Show:
        break;
    }
    CProfileDialog dialog(model, chooser.dir, chooser.current, chooser.ui, parent);
    // Closing the dialog or pressing Exit gives nullopt; otherwise the model's choice is returned.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return model.Chosen();
}
