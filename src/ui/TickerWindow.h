#pragma once

#include <QWidget>

#include <string_view>

class CChildView;
class CZezConfig;
class QLineEdit;
class QPlainTextEdit;

// The ticker: the text the server sends, without control codes, and an input field of
// its own whose Enter submits like the input line. It takes text only while shown.
class CTickerWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int MAX_LINES = 500;

    CTickerWindow(CChildView& view, const CZezConfig& config, QWidget* parent = nullptr);
    ~CTickerWindow() override;

    QPlainTextEdit* Text() const { return m_text; }
    QLineEdit* Input() const { return m_input; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void AddText(std::string_view text);
    void Submit();

    CChildView& m_view;
    const CZezConfig& m_config;
    QPlainTextEdit* m_text = nullptr;
    QLineEdit* m_input = nullptr;
};
