#pragma once

#include "common/RecordingUiHost.h"
#include "platform/ReplySink.h"
#include "profile/ZezConfig.h"
#include "screen/MudScreen.h"
#include "ui/MudScreenWidget.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

// A Main MudScreen in its widget, with the server side and the message boxes recorded.
class CScreenWindowFixture : public ReplySink, public CRecordingUiHost {
public:
    static constexpr int COLUMNS = 80;
    static constexpr int ROWS = 24;

    explicit CScreenWindowFixture(int scrollLines = 200) {
        config.ScrollLines = std::to_string(scrollLines);
        screen = std::make_unique<CMudScreen>(config);
        screen->m_noReplies = false;
        screen->m_discardRecords = false;
        screen->SetReplySink(this);
        screen->SetUiHost(this);
        screen->ApplyScrollLines();
        widget = std::make_unique<CMudScreenWidget>(*screen, config, *this);
        widget->resize(COLUMNS * screen->ChWidth + widget->verticalScrollBar()->sizeHint().width(),
                       ROWS * screen->ChHeight);
        widget->show();
        WaitExposed();
    }

    void Feed(const std::string& text) {
        screen->AddText(text);
        while (screen->PopRecord()) {
        }
    }

    // The centre of a page cell in viewport coordinates.
    QPoint CellCentre(int pageRow, int pageCol) const {
        return widget->CellRect(pageRow, pageCol).center();
    }

    QImage Grab() const { return widget->viewport()->grab().toImage(); }

    int SendLine(std::string_view text, bool echo, bool raw) override {
        sent.push_back({std::string(text), echo, raw});
        return static_cast<int>(text.size());
    }

    struct Sent {
        std::string text;
        bool echo;
        bool raw;
    };

    CZezConfig config;
    std::unique_ptr<CMudScreen> screen;
    std::unique_ptr<CMudScreenWidget> widget;
    std::vector<Sent> sent;

private:
    void WaitExposed() {
        if (!QTest::qWaitForWindowExposed(widget.get())) {
            qFatal("the screen window was never shown");
        }
    }
};

// Runs step on the next modal dialog of type Dialog, once the caller's exec() has shown it.
template <typename Dialog, typename Step> void OnNextDialog(Step step) {
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        step(*dialog);
    });
}

// The texts a list shows, top to bottom.
inline QStringList Shown(const QListWidget* list) {
    QStringList names;
    for (int row = 0; row < list->count(); ++row) {
        names << list->item(row)->text();
    }
    return names;
}
