#include "connection/ChildView.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtSoundPlayer.h"
#include "platform/qt/QtUiHost.h"
#include "profile/ZezConfig.h"
#include "ui/DemoFeed.h"
#include "ui/MainFrame.h"
#include "ui/MudScreenWidget.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>

#include <cstdio>

namespace {

constexpr const char* PROFILE_NAME = "demo";
// The session's cursor blink timer.
constexpr int TIMER_CURSOR_BLINK = 59;
constexpr int CURSOR_STYLE_LINE = 1;
constexpr int CURSOR_STYLE_BLOCK = 2;

// "Key=Value" settings from the command line, for trying the window out.
bool ApplySetting(CZezConfig& config, const QString& assignment) {
    const qsizetype equals = assignment.indexOf(QLatin1Char('='));
    if (equals <= 0) {
        return false;
    }
    const QByteArray key = assignment.left(equals).toLatin1();
    const ZezConfigKey* entry = FindZezConfigKey(std::string_view(key.constData(), key.size()));
    if (entry == nullptr) {
        return false;
    }
    const QByteArray value = assignment.mid(equals + 1).toLatin1();
    SetZezConfigValue(config, *entry, std::string_view(value.constData(), value.size()));
    return true;
}

void StartCursorBlink(CQtEventLoop& loop, const CZezConfig& config, CMudScreenWidget& screen) {
    const int style = config.CursorBlock  ? CURSOR_STYLE_BLOCK
                      : config.CursorLine ? CURSOR_STYLE_LINE
                                          : 0;
    const int interval = CZezConfig::AsInt(config.CursorTime);
    if (config.CursorNone || style == 0 || interval <= 0) {
        return;
    }
    loop.StartTimer(TIMER_CURSOR_BLINK, interval, [&screen, style] { screen.BlinkCursor(style); });
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Rovezu");
    QApplication::setApplicationName("DezUzivoz");

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption demoOption("demo", "Shows the bytes of FILE as if a game sent them.",
                                        "FILE");
    const QCommandLineOption setOption("set", "Sets a zez.cfg key for this run.", "KEY=VALUE");
    parser.addOption(demoOption);
    parser.addOption(setOption);
    parser.process(app);

    CZezConfig config;
    for (const QString& assignment : parser.values(setOption)) {
        if (!ApplySetting(config, assignment)) {
            std::fprintf(stderr, "Unknown setting: %s\n", qPrintable(assignment));
            return 1;
        }
    }

    CQtUiHost ui;
    CQtEventLoop loop;
    CQtSoundPlayer sound;
    CChildView view(config, ui, loop);
    view.SetSoundPlayer(&sound);
    view.ApplySettings();

    CMainFrame frame(view, config, ui, PROFILE_NAME);
    ui.SetParentWidget(&frame);
    StartCursorBlink(loop, config, *frame.ScreenWidget());
    frame.show();

    CDemoFeed* feed = nullptr;
    if (parser.isSet(demoOption)) {
        QFile file(parser.value(demoOption));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Unable to open %s\n", qPrintable(file.fileName()));
            return 1;
        }
        feed = new CDemoFeed(view, file.readAll(), &app);
        feed->Start();
    }
    return QApplication::exec();
}
