/*
 * Keeps a read-only window of event lines in step with the config's events. Rebuild turns the
 * events into text and rewrites the list row by row, but only while the window is visible;
 * showEvent rebuilds once as it appears, so a window that was hidden through event steps catches
 * up.
 */
#include "ui/EventTracker.h"

#include "connection/Events.h"
#include "platform/qt/QtUiHost.h"
#include "profile/ZezConfig.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int DEFAULT_WIDTH = 300;
constexpr int DEFAULT_HEIGHT = 220;

} // namespace

CEventTracker::CEventTracker(const CZezConfig& config, QWidget* parent)
    : QWidget(parent, Qt::Window), m_config(config) {
    setObjectName(QStringLiteral("EventTracker"));
    setWindowTitle(QString::fromLatin1(TITLE));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(this);
    // A line is read, never chosen.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_list);
    resize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
}

void CEventTracker::Rebuild() {
    if (!isVisible()) {
        return;
    }
    const std::vector<std::string> lines = EventTrackerLines(m_config.events);
    // Rewritten in place: a list that is cleared every second would jump back to its top.
    while (m_list->count() > static_cast<int>(lines.size())) {
        delete m_list->takeItem(m_list->count() - 1);
    }
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const QString text = FromCoreText(lines[index]);
        const int row = static_cast<int>(index);
        if (row < m_list->count()) {
            if (m_list->item(row)->text() != text) {
                m_list->item(row)->setText(text);
            }
        } else {
            m_list->addItem(text);
        }
    }
}

void CEventTracker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Rebuild();
}
