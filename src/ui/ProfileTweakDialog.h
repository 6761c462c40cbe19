#pragma once

#include <QDialog>

#include <string>
#include <utility>
#include <vector>

class CZezConfig;
class QTableWidget;

using SettingValues = std::vector<std::pair<std::string, std::string>>;

// "Tweak..." of the new-profile wizard: every zez.cfg key that the wizard's pages do not
// ask for, with the value the new profile will start with, to be changed before it is
// created.
class CProfileTweakDialog : public QDialog {
    Q_OBJECT

public:
    // base: the settings a new profile starts from; changed: the values changed so far.
    CProfileTweakDialog(const CZezConfig& base, const SettingValues& changed,
                        QWidget* parent = nullptr);

    QTableWidget* Table() const { return m_table; }
    // The keys whose value now differs from the start, in file order.
    SettingValues Changed() const;

private:
    QTableWidget* m_table = nullptr;
    std::vector<std::string> m_startValues;
};
