/*
 * Replays the held bytes into the view in slices, each from its own zero-delay timer, so other
 * events run between them: Start queues the first slice and every slice queues the next until the
 * bytes run out.
 */
#include "ui/DemoFeed.h"

#include "connection/ChildView.h"

#include <QTimer>

#include <algorithm>

namespace {

// The largest read the session takes from the game connection.
constexpr qsizetype READ_CHUNK = 2047;

} // namespace

CDemoFeed::CDemoFeed(CChildView& view, QByteArray bytes, QObject* parent)
    : QObject(parent), m_view(view), m_bytes(std::move(bytes)) {}

void CDemoFeed::Start() {
    QTimer::singleShot(0, this, &CDemoFeed::FeedNext);
}

void CDemoFeed::FeedNext() {
    // Example: 5000 bytes go as 2047, 2047 and 906; the fourth call finds count 0 and stops.
    const qsizetype count = std::min(READ_CHUNK, m_bytes.size() - m_offset);
    if (count <= 0) {
        return;
    }
    m_view.HandleReceived(reinterpret_cast<const std::uint8_t*>(m_bytes.constData() + m_offset),
                          static_cast<std::size_t>(count));
    m_offset += count;
    QTimer::singleShot(0, this, &CDemoFeed::FeedNext);
}
