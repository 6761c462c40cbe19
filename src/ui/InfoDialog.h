#pragma once

#include <QDialog>

#include <functional>
#include <vector>

class CZezConfig;
class QLabel;

// "DezUzivoz Miscellaneous Information": how long and how often the game connection and
// the client connection were up, and the compression statistics. The figures follow the
// running counters while the dialog is open.
class CInfoDialog : public QDialog {
    Q_OBJECT

public:
    // mccpText: the compression statistics as the information command shows them.
    CInfoDialog(const CZezConfig& config, std::function<QString()> mccpText,
                QWidget* parent = nullptr);

    // In the order of the usage statistics.
    QLabel* ValueLabel(std::size_t index) const { return m_values.at(index); }
    QLabel* MccpLabel() const { return m_mccp; }
    void Refresh();

private:
    const CZezConfig& m_config;
    std::function<QString()> m_mccpText;
    std::vector<QLabel*> m_values;
    QLabel* m_mccp = nullptr;
};
