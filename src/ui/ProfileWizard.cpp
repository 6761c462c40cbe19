/*
 * Builds the new-profile wizard: name, address, user and finish pages, whose builders create the
 * edit widgets and keep pointers to them in members. Values reads those widgets, together with any
 * settings changed through Tweak, into one CNewProfile. accept hands that record to CreateProfile
 * and closes only when the profile was created. Otherwise it restarts the wizard with the entered
 * values still in place. Tweak edits the extra settings against a default-reset copy of the
 * current config, and keeps what it returns in m_settings until Finish. RunProfileWizard runs all
 * of this modally and returns the created name.
 */
#include "ui/ProfileWizard.h"

#include "platform/UiHost.h"
#include "platform/qt/QtUiHost.h"
#include "profile/Profiles.h"
#include "profile/ZezConfig.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* WIZARD_TITLE = "DezUzivoz New Profile Wizard";
constexpr const char* ERROR_CAPTION = "Error...";

// The name page: Next only while a name is entered, and only a name that can be one.
class CNamePage : public QWizardPage {
public:
    CNamePage(QLineEdit* name, UiHost& ui) : m_name(name), m_ui(ui) {
        // Each keystroke makes the wizard call isComplete again, so Next is enabled only while the
        // field holds text.
        connect(name, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
    }
    bool isComplete() const override { return !m_name->text().isEmpty(); }
    // Runs when Next is pressed. A problem found by ProfileNameProblem is shown in a message box,
    // and returning false keeps the wizard on this page.
    bool validatePage() override {
        const std::optional<std::string> problem = ProfileNameProblem(ToCoreText(m_name->text()));
        if (problem) {
            m_ui.MessageBox(*problem, ERROR_CAPTION);
        }
        return !problem;
    }

private:
    QLineEdit* m_name;
    UiHost& m_ui;
};

// The label is linked to the field, so a mnemonic in the label text moves focus to the field.
QLabel* Buddy(const char* text, QWidget* field) {
    auto* label = new QLabel(QString::fromLatin1(text));
    label->setBuddy(field);
    return label;
}

} // namespace

// The page builders fill the widget members that Values and accept read. All four pages are
// therefore added here, before either of those can run.
CProfileWizard::CProfileWizard(const CProfileDirectory& dir, const CZezConfig& current, UiHost& ui,
                               QWidget* parent)
    : QWizard(parent), m_dir(dir), m_current(current), m_ui(ui) {
    setWindowTitle(QString::fromLatin1(WIZARD_TITLE));
    setWizardStyle(QWizard::ClassicStyle);
    addPage(NamePage());
    addPage(AddressPage());
    addPage(UserPage());
    addPage(FinishPage());
}

QWizardPage* CProfileWizard::NamePage() {
    m_name = new QLineEdit;
    m_name->setObjectName("profileName");
    auto* page = new CNamePage(m_name, m_ui);
    auto* layout = new QVBoxLayout(page);
    // What a profile is, for a player who has never made one.
    auto* about = new QLabel(QStringLiteral("A profile is simply a collection of DezUzivoz "
                                            "configuration details saved under a specific name."));
    about->setWordWrap(true);
    layout->addWidget(about);
    layout->addWidget(Buddy("Enter your new profile name:", m_name));
    layout->addWidget(m_name);
    layout->addStretch();
    return page;
}

QWizardPage* CProfileWizard::AddressPage() {
    auto* page = new QWizardPage;
    m_address = new QLineEdit;
    m_port = new QLineEdit;
    m_muds = new QListWidget;
    // The rows are added in the order of AffiliatedMuds(), so a row index is also an index into
    // that list; the handler below relies on this.
    for (const AffiliatedMud& mud : AffiliatedMuds()) {
        m_muds->addItem(QString::fromLatin1(mud.label) + QStringLiteral("  (") +
                        QString::fromLatin1(mud.address) + QLatin1Char(':') +
                        QString::fromLatin1(mud.port) + QLatin1Char(')'));
    }
    // Picking a row overwrites both the address and the port fields. A row of -1, which is
    // reported when there is no current row, fails the bounds check and changes nothing.
    connect(m_muds, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && static_cast<std::size_t>(row) < AffiliatedMuds().size()) {
            const AffiliatedMud& mud = AffiliatedMuds()[static_cast<std::size_t>(row)];
            m_address->setText(QString::fromLatin1(mud.address));
            m_port->setText(QString::fromLatin1(mud.port));
        }
    });
    auto* form = new QFormLayout(page);
    form->addRow(Buddy("IP Address:", m_address), m_address);
    form->addRow(Buddy("Port:", m_port), m_port);
    // The label takes a row of its own, and the list then gets the full form width on the next
    // row.
    form->addRow(Buddy("Affiliated MUDs:", m_muds));
    form->addRow(m_muds);
    return page;
}

QWizardPage* CProfileWizard::UserPage() {
    auto* page = new QWizardPage;
    m_username = new QLineEdit;
    m_password = new QLineEdit;
    m_password->setEchoMode(QLineEdit::Password);
    m_autoConnect = new QCheckBox(QStringLiteral("Autoconnection"));
    m_savePassword = new QCheckBox(QStringLiteral("Save Password"));
    // The box starts checked, so the password is saved unless the user unticks it.
    m_savePassword->setChecked(true);
    auto* form = new QFormLayout(page);
    form->addRow(Buddy("Username:", m_username), m_username);
    form->addRow(Buddy("Password:", m_password), m_password);
    form->addRow(m_autoConnect);
    form->addRow(m_savePassword);
    m_tweak = new QPushButton(QStringLiteral("Tweak..."));
    // Keeps the button from becoming the dialog's default when it has focus, so Enter still goes
    // to the wizard's own buttons.
    m_tweak->setAutoDefault(false);
    connect(m_tweak, &QPushButton::clicked, this, &CProfileWizard::Tweak);
    auto* tweakRow = new QHBoxLayout;
    tweakRow->addStretch();
    tweakRow->addWidget(m_tweak);
    form->addRow(tweakRow);
    return page;
}

// m_current is only read: the reset is applied to a local copy. Passing m_settings back into the
// dialog shows earlier tweaks again.
void CProfileWizard::Tweak() {
    // The settings the new profile starts from before the wizard's values go in.
    CZezConfig base = m_current;
    base.ResetToDefaults();
    CProfileTweakDialog dialog(base, m_settings, this);
    if (dialog.exec() == QDialog::Accepted) {
        // The returned list replaces the old one whole. Cancelling the dialog leaves m_settings as
        // it was.
        m_settings = dialog.Changed();
    }
}

QWizardPage* CProfileWizard::FinishPage() {
    auto* page = new QWizardPage;
    auto* layout = new QVBoxLayout(page);
    auto* text = new QLabel(tr("Press Finish to create the profile."));
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addStretch();
    return page;
}

// Reads the widgets as they stand; each text field is converted with ToCoreText. It can only run
// after the constructor has built every page.
CNewProfile CProfileWizard::Values() const {
    CNewProfile values;
    values.name = ToCoreText(m_name->text());
    values.address = ToCoreText(m_address->text());
    values.port = ToCoreText(m_port->text());
    values.username = ToCoreText(m_username->text());
    values.password = ToCoreText(m_password->text());
    values.autoConnect = m_autoConnect->isChecked();
    values.savePassword = m_savePassword->isChecked();
    values.settings = m_settings;
    return values;
}

// Runs on Finish. When creation does not return Created, the dialog stays open and QWizard::accept
// is not called.
void CProfileWizard::accept() {
    const CNewProfile values = Values();
    if (CreateProfile(m_dir, m_current, values, m_ui) != ProfileCreation::Created) {
        // Shown again from the start, every value kept.
        restart();
        return;
    }
    // Set before QWizard::accept, so that exec has already returned Accepted by the time Created
    // holds the new name.
    m_created = values.name;
    QWizard::accept();
}

std::optional<std::string> RunProfileWizard(QWidget* parent, const CProfileDirectory& dir,
                                            const CZezConfig& current, UiHost& ui) {
    CProfileWizard wizard(dir, current, ui, parent);
    if (wizard.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // Created returns a reference into the wizard. Building the optional copies the name before
    // the wizard goes out of scope.
    return wizard.Created();
}
