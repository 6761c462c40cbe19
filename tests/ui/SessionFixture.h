#pragma once

#include "connection/ChildView.h"
#include "platform/ByteSink.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtUiHost.h"
#include "profile/ZezConfig.h"
#include "ui/InputLineWidget.h"
#include "ui/MainFrame.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the session writes to the game connection, one entry per write.
class CRecordingSink : public ByteSink {
public:
    long Send(const std::uint8_t* bytes, std::size_t length) override {
        written.append(reinterpret_cast<const char*>(bytes), length);
        return static_cast<long>(length);
    }
    std::string written;
};

// A session attached to a recording connection, in a main window of its own, with the
// profile in a temporary install directory.
class CSessionWindowFixture {
public:
    // prepare sets up the profile's settings before the window exists.
    explicit CSessionWindowFixture(const std::string& profile = "alpha",
                                   const QString& installDir = QString(),
                                   const std::function<void(CZezConfig&)>& prepare = {}) {
        const QString dir = installDir.isEmpty() ? m_dir.path() : installDir;
        config.SetProfile(dir.toStdString(), profile);
        if (prepare) {
            prepare(config);
        }
        config.SetUiHost(&ui);
        view = std::make_unique<CChildView>(config, ui, loop);
        view->AttachConnection(&sink);
        QObject::connect(&ui, &CQtUiHost::statusLine,
                         [this](const QString& text) { statusLines.append(text); });
        frame = std::make_unique<CMainFrame>(*view, config, ui, QString::fromStdString(profile));
        frame->resize(900, 600);
        frame->show();
        if (!QTest::qWaitForWindowExposed(frame.get())) {
            qFatal("the main window was never shown");
        }
        frame->activateWindow();
        frame->InputLine()->setFocus();
    }

    ~CSessionWindowFixture() {
        frame.reset();
        view->AttachConnection(nullptr);
    }

    // The server sends these bytes.
    void Receive(const std::string& bytes) {
        view->HandleReceived(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }

    QString InstallDir() const { return QString::fromStdString(config.InstallDir().string()); }

    CZezConfig config;
    CQtUiHost ui;
    CQtEventLoop loop;
    CRecordingSink sink;
    std::unique_ptr<CChildView> view;
    std::unique_ptr<CMainFrame> frame;
    QStringList statusLines;

private:
    QTemporaryDir m_dir;
};
