#pragma once

#include "profile/ProfileWizardModel.h"
#include "ui/ProfileTweakDialog.h"

#include <QWizard>

#include <optional>
#include <string>

class CProfileDirectory;
class CZezConfig;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class UiHost;

// "DezUzivoz New Profile Wizard": name, address, user information, finish.
class CProfileWizard : public QWizard {
    Q_OBJECT

public:
    CProfileWizard(const CProfileDirectory& dir, const CZezConfig& current, UiHost& ui,
                   QWidget* parent = nullptr);

    CNewProfile Values() const;
    // The profile made by Finish, once the wizard closed with OK.
    const std::string& Created() const { return m_created; }

    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* AddressEdit() const { return m_address; }
    QLineEdit* PortEdit() const { return m_port; }
    QListWidget* MudList() const { return m_muds; }
    QPushButton* TweakButton() const { return m_tweak; }

    void accept() override;

private:
    QWizardPage* NamePage();
    QWizardPage* AddressPage();
    QWizardPage* UserPage();
    QWizardPage* FinishPage();
    // "Tweak...": the new profile's other settings.
    void Tweak();

    const CProfileDirectory& m_dir;
    const CZezConfig& m_current;
    UiHost& m_ui;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_port = nullptr;
    QListWidget* m_muds = nullptr;
    QLineEdit* m_username = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_autoConnect = nullptr;
    QCheckBox* m_savePassword = nullptr;
    QPushButton* m_tweak = nullptr;
    SettingValues m_settings;
    std::string m_created;
};

// Runs the wizard; the name of the profile it created, nullopt when cancelled.
std::optional<std::string> RunProfileWizard(QWidget* parent, const CProfileDirectory& dir,
                                            const CZezConfig& current, UiHost& ui);
