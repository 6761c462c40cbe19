/*
 * Keeps a list of secondary windows with their settings-section names, and restores or saves each
 * one's placement per profile. Entries hold QPointers, so a window destroyed after Add is skipped
 * by Restore and Save instead of dangling. AlwaysOnTopAction should follow Add for the same
 * window, since it attaches its action to the existing entry. Restore then updates that action's
 * check mark without firing its toggled handler again.
 */
#include "ui/WindowPlacements.h"

#include "profile/FramePlacement.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>

// A rect counts as reachable if it overlaps any screen's available area at all, even by one pixel;
// with no screens it is never reachable.
bool OnSomeScreen(const QRect& rect) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(rect)) {
            return true;
        }
    }
    return false;
}

void CWindowPlacements::Add(QWidget* window, std::string name, bool shownByDefault) {
    m_entries.push_back({window, std::move(name), shownByDefault, nullptr});
}

CWindowPlacements::Entry* CWindowPlacements::Find(const QWidget* window) {
    for (Entry& entry : m_entries) {
        if (entry.window == window) {
            return &entry;
        }
    }
    return nullptr;
}

// The action is parented to window, so it goes away with it; its initial check mirrors the
// window's current flag.
QAction* CWindowPlacements::AlwaysOnTopAction(QWidget* window) {
    auto* action = new QAction(QStringLiteral("&Always on top"), window);
    action->setCheckable(true);
    action->setChecked(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QObject::connect(action, &QAction::toggled, window,
                     [window](bool on) { SetAlwaysOnTop(window, on); });
    // Without a prior Add the action still toggles the flag, but Restore cannot keep its check
    // mark in step.
    if (Entry* entry = Find(window)) {
        entry->onTop = action;
    }
    return action;
}

void CWindowPlacements::SetAlwaysOnTop(QWidget* window, bool onTop) {
    // Returning early when the flag already matches avoids a needless hide and show.
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) {
        return;
    }
    // Changing the flag hides the window; it comes back where it was.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) {
        window->show();
    }
}

void CWindowPlacements::Restore(const SettingsStore& store, std::string_view profile) {
    for (Entry& entry : m_entries) {
        QWidget* window = entry.window;
        if (window == nullptr) {
            continue;
        }
        const WindowPlacement placement =
            ReadWindowPlacement(store, WindowSection(profile, entry.name));
        SetAlwaysOnTop(window, placement.alwaysOnTop);
        if (entry.onTop) {
            // Blocking signals stops the toggled handler from calling SetAlwaysOnTop a second time
            // for the same change.
            const QSignalBlocker quiet(entry.onTop.data());
            entry.onTop->setChecked(placement.alwaysOnTop);
        }
        // Size is applied before the screen check, so the tested rect uses the saved size; a
        // missing width or height keeps the current size, which is the default.
        if (placement.width && placement.height) {
            window->resize(*placement.width, *placement.height);
        }
        // A saved position is used only if the window placed there would overlap some screen;
        // otherwise the window stays where it is.
        if (placement.left && placement.top &&
            OnSomeScreen(QRect(QPoint(*placement.left, *placement.top), window->size()))) {
            window->move(*placement.left, *placement.top);
        }
        // A profile that never saved hidden falls back to shownByDefault: with shownByDefault
        // false, the fallback is hidden true and the window stays hidden.
        if (placement.hidden.value_or(!entry.shownByDefault)) {
            window->hide();
        } else if (placement.Maximized()) {
            window->showMaximized();
        } else if (placement.Minimized()) {
            window->showMinimized();
        } else {
            window->showNormal();
        }
    }
}

void CWindowPlacements::Save(SettingsStore& store, std::string_view profile) const {
    for (const Entry& entry : m_entries) {
        const QWidget* window = entry.window;
        if (window == nullptr) {
            continue;
        }
        WindowPlacement placement;
        // Maximized wins when both maximized and minimized are reported.
        placement.showCmd = window->isMaximized()   ? SHOW_MAXIMIZED
                            : window->isMinimized() ? SHOW_MINIMIZED
                                                    : SHOW_NORMAL;
        const bool normal = placement.showCmd == SHOW_NORMAL;
        // For a maximized or minimized window the current geometry is not its normal one, so
        // normalGeometry supplies the place and size to return to.
        const QPoint position = normal ? window->pos() : window->normalGeometry().topLeft();
        const QSize size = normal ? window->size() : window->normalGeometry().size();
        placement.left = position.x();
        placement.top = position.y();
        placement.width = size.width();
        placement.height = size.height();
        // hidden is always written, so after one Save the profile no longer falls back to
        // shownByDefault for this window.
        placement.hidden = !window->isVisible();
        placement.alwaysOnTop = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        WriteWindowPlacement(store, WindowSection(profile, entry.name), placement);
    }
}
