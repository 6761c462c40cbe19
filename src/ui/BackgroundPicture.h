#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// How the background picture covers the window; the first set flag wins.
struct CBackgroundMode {
    bool tile = false;
    bool center = false;
    bool stretch = false;
};

// The window's background picture: loaded once, composed to the window's size once per
// layout change and reused by every paint until then.
class CBackgroundPicture {
public:
    // Loads the picture file; false when it cannot be read.
    bool Load(const QString& path);
    // The next Compose loads the file again (the settings changed).
    void Forget() { m_loaded = false; }
    bool Loaded() const { return m_loaded; }

    // A client-sized picture: the background colour, then the picture as the mode says.
    QImage Compose(QSize size, const QColor& back, const CBackgroundMode& mode) const;

private:
    QImage m_picture;
    bool m_loaded = false;
};
