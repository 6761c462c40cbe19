#pragma once

#include <QPointer>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

class QAction;
class QRect;
class SettingsStore;

// A saved position on no screen (one that is no longer attached) would put the window
// out of reach.
bool OnSomeScreen(const QRect& rect);

// The windows besides the main one whose placement each profile keeps, each in its own
// settings section "{profile}-{name}": position, size, show state, whether it is shown
// and whether it stays on top.
class CWindowPlacements {
public:
    // A window to keep from now on. shownByDefault: whether it shows for a profile that
    // never saved it; its current size is the default size.
    void Add(QWidget* window, std::string name, bool shownByDefault = false);
    // The window's "&Always on top" switch, kept in step with what Restore applies.
    QAction* AlwaysOnTopAction(QWidget* window);

    void Restore(const SettingsStore& store, std::string_view profile);
    void Save(SettingsStore& store, std::string_view profile) const;

    static void SetAlwaysOnTop(QWidget* window, bool onTop);

private:
    struct Entry {
        QPointer<QWidget> window;
        std::string name;
        bool shownByDefault = false;
        QPointer<QAction> onTop;
    };
    Entry* Find(const QWidget* window);

    std::vector<Entry> m_entries;
};
