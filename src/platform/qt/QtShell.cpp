#include "platform/qt/QtShell.h"

#include "platform/qt/QtUiHost.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool CQtShell::Open(std::string_view target) {
    const QString text = FromCoreText(target);
    if (text.isEmpty()) {
        return false;
    }
    // A name of an existing file is a document; anything else an address.
    const QUrl url =
        QFileInfo::exists(text) ? QUrl::fromLocalFile(text) : QUrl::fromUserInput(text);
    return url.isValid() && QDesktopServices::openUrl(url);
}
