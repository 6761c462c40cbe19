#pragma once

#include <QDialog>

#include <functional>
#include <string_view>

class CInputLine;
class QListWidget;

// "DezUzivoz Input Buffer Command List": the history's non-password entries, oldest
// first, the newest selected; the chosen one goes to the MUD or into the input line.
class CHistoryDialog : public QDialog {
    Q_OBJECT

public:
    using SendLineFn = std::function<int(std::string_view text, bool echo, bool raw)>;

    CHistoryDialog(CInputLine& inputLine, SendLineFn sendLine, QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    void ToMud();
    void ToInputBox();

private:
    std::string SelectedText() const;

    CInputLine& m_inputLine;
    SendLineFn m_sendLine;
    QListWidget* m_list = nullptr;
};
