/*
 * Loads a background picture and composes it onto a canvas of the requested size, filled with a
 * colour, as CBackgroundMode says.
 */
#include "ui/BackgroundPicture.h"

#include <QPainter>

bool CBackgroundPicture::Load(const QString& path) {
    // Marked loaded even when reading fails, so Loaded stays true until Forget.
    m_loaded = true;
    return m_picture.load(path);
}

QImage CBackgroundPicture::Compose(QSize size, const QColor& back,
                                   const CBackgroundMode& mode) const {
    QImage out(size, QImage::Format_RGB32);
    out.fill(back);
    // With no picture, or an empty size, the result is only the colour.
    if (m_picture.isNull() || size.isEmpty()) {
        return out;
    }
    QPainter painter(&out);
    // The flags are checked in the order tile, center, stretch; with none set, only the colour is
    // drawn.
    if (mode.tile) {
        painter.drawTiledPixmap(out.rect(), QPixmap::fromImage(m_picture));
    } else if (mode.center) {
        // A picture larger than the window gets a negative corner and is cut equally on both
        // sides: 1000 wide in 800 starts at -100.
        const QPoint corner((size.width() - m_picture.width()) / 2,
                            (size.height() - m_picture.height()) / 2);
        painter.drawImage(corner, m_picture);
    } else if (mode.stretch) {
        painter.drawImage(out.rect(), m_picture);
    }
    return out;
}
