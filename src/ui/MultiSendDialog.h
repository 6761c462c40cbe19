#pragma once

#include <QDialog>

class CMultiLineSend;
class QCheckBox;
class QPlainTextEdit;

// "DezUzivoz Edit Dialog": a block of lines typed at leisure and sent raw in one piece by
// "&Done" or Esc.
class CMultiSendDialog : public QDialog {
    Q_OBJECT

public:
    // utf8: the text is the profile's UTF-8 (else one byte per character).
    CMultiSendDialog(CMultiLineSend& sender, bool wrap, bool utf8, QWidget* parent = nullptr);

    QPlainTextEdit* Edit() const { return m_edit; }
    QCheckBox* EchoBox() const { return m_echo; }
    // Sends the text as typed (line breaks as CR LF) and closes.
    void Done();

protected:
    void reject() override;

private:
    CMultiLineSend& m_sender;
    bool m_utf8;
    QPlainTextEdit* m_edit = nullptr;
    QCheckBox* m_echo = nullptr;
    bool m_sent = false;
};
