#pragma once

#include <QWidget>

class CZezConfig;
class QListWidget;

// "DezUzivoz Event Tracker": one line per event, how long until it fires, rebuilt after
// every event step while the window is shown.
class CEventTracker : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* TITLE = "DezUzivoz Event Tracker";

    explicit CEventTracker(const CZezConfig& config, QWidget* parent = nullptr);

    // The list again from the events, when the window is shown.
    void Rebuild();
    QListWidget* List() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    const CZezConfig& m_config;
    QListWidget* m_list = nullptr;
};
