#pragma once

#include <QByteArray>
#include <QObject>

class CChildView;

// Feeds the bytes of a file into the session as if the game had sent them, one read
// (2047 bytes at most) per turn of the event loop, so the window stays live meanwhile.
class CDemoFeed : public QObject {
    Q_OBJECT

public:
    CDemoFeed(CChildView& view, QByteArray bytes, QObject* parent = nullptr);

    void Start();

private:
    void FeedNext();

    CChildView& m_view;
    QByteArray m_bytes;
    qsizetype m_offset = 0;
};
