/*
 * Starts the client. It picks the application type, parses the command line, settles the install
 * directory, and chooses and loads a profile, then builds the view, main frame and profile control
 * before connecting and entering the event loop. The order matters: the status backlog listens
 * from the start until the frame's debug log can take its lines, and the profile is loaded and
 * --set values applied before the view applies settings. Bad arguments, an unknown profile or
 * setting and an unreadable demo file print to stderr and return 1; cancelling the profile choice
 * returns 0.
 */
#include "connection/ChildView.h"
#include "input/CommandPipeline.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtInstances.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtSoundPlayer.h"
#include "platform/qt/QtUiHost.h"
#include "profile/ProfileLoad.h"
#include "profile/Profiles.h"
#include "profile/TelnetLink.h"
#include "profile/ZezConfig.h"
#include "ui/DemoFeed.h"
#include "ui/MainFrame.h"
#include "ui/MotdWindow.h"
#include "ui/ProfileControl.h"
#include "ui/ProfileDialog.h"
#include "ui/StartupProbe.h"
#include "ui/StatusBacklog.h"
#include "ui/WebWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPlainTextEdit>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The desktop entry and the themed icon that the package installs.
constexpr const char* DESKTOP_FILE_NAME = "org.rovezu.DezUzivoz";
constexpr const char* ICON_NAME = "dezuzivoz";

// "Key=Value" settings from the command line, for trying the window out.
bool ApplySetting(CZezConfig& config, const QString& assignment) {
    // A result of zero or less rejects both a missing '=' (-1) and an empty key ("=5" gives 0).
    const qsizetype equals = assignment.indexOf(QLatin1Char('='));
    if (equals <= 0) {
        return false;
    }
    // Only the first '=' splits the text: "A=b=c" gives key A and value "b=c"; both halves go
    // through Latin-1.
    const QByteArray key = assignment.left(equals).toLatin1();
    const ZezConfigKey* entry = FindZezConfigKey(std::string_view(key.constData(), key.size()));
    // Unknown keys return false so main can report them and stop.
    if (entry == nullptr) {
        return false;
    }
    const QByteArray value = assignment.mid(equals + 1).toLatin1();
    SetZezConfigValue(config, *entry, std::string_view(value.constData(), value.size()));
    return true;
}

// --help and --version answer on the terminal, with no display needed.
bool AnswersOnTerminal(int argc, char* argv[]) {
    // Scans the raw arguments because the parser needs an application object, and the kind of
    // object depends on this answer.
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "--help", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    PrepareWebEngine();
    // A terminal-only run gets a QCoreApplication, so help and version work without a display;
    // every other run gets the widget application.
    const std::unique_ptr<QCoreApplication> app =
        AnswersOnTerminal(argc, argv) ? std::make_unique<QCoreApplication>(argc, argv)
                                      : std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setOrganizationName("Rovezu");
    QCoreApplication::setApplicationName("DezUzivoz");
    // The cast is null in the QCoreApplication case, where there are no windows to match to a
    // desktop entry.
    if (qobject_cast<QGuiApplication*>(app.get()) != nullptr) {
        // Lets the desktop match the windows to the menu entry and show its icon.
        QGuiApplication::setDesktopFileName(DESKTOP_FILE_NAME);
        QGuiApplication::setWindowIcon(QIcon::fromTheme(ICON_NAME));
    }

    QCommandLineParser parser;
    parser.setApplicationDescription("DezUzivoz, a MUD client: plays text games over telnet.");
    parser.addHelpOption();
    const QCommandLineOption versionOption(QStringList{"v", "version"},
                                           "Displays version information.");
    parser.addOption(versionOption);
    const QCommandLineOption demoOption("demo", "Shows the bytes of FILE as if a game sent them.",
                                        "FILE");
    const QCommandLineOption setOption("set", "Sets a zez.cfg key for this run.", "KEY=VALUE");
    const QCommandLineOption installOption("install-dir",
                                           "The install directory (profiles/, text/, ...).", "DIR");
    const QCommandLineOption profileOption("profile", "The profile to load.", "NAME");
    parser.addOption(demoOption);
    parser.addOption(setOption);
    parser.addOption(installOption);
    parser.addOption(profileOption);
    const QCommandLineOption startupOption(
        "bench-startup",
        "Prints the milliseconds from NS (real-time nanoseconds, `date +%s%N` taken at the "
        "start) to the first paint of the window, and quits.",
        "NS");
    parser.addOption(startupOption);
    parser.addPositionalArgument("link", "A telnet://HOST[:PORT] link: connects to that game.",
                                 "[link]");
    // QCommandLineParser::process prints help and exits on its own for the help options and on
    // unknown options; version is declared as an ordinary option here, so it is handled just
    // below.
    parser.process(*app);
    if (parser.isSet(versionOption)) {
        std::printf("dezuzivoz %s\n", DEZ_VERSION);
        return 0;
    }
    std::optional<TelnetLink> link;
    const QStringList positional = parser.positionalArguments();
    // More than one positional argument, or a link that fails to parse, stops start-up with status
    // 1 before any window exists.
    if (positional.size() > 1) {
        std::fprintf(stderr, "dezuzivoz: one link at most.\n");
        return 1;
    }
    if (positional.size() == 1) {
        link = ParseTelnetLink(ToCoreText(positional.front()));
        if (!link) {
            std::fprintf(stderr, "dezuzivoz: not a telnet://HOST[:PORT] link: %s\n",
                         qPrintable(positional.front()));
            return 1;
        }
    }

    CQtSettingsStore store;
    std::optional<std::filesystem::path> installOverride;
    if (parser.isSet(installOption)) {
        installOverride = parser.value(installOption).toStdString();
    }
    const std::filesystem::path installDir = ResolveInstallDir(&store, installOverride);
    // Only the default directory is created here; a directory named by option or setting is used
    // as given and never created.
    if (installDir == DefaultInstallDir()) {
        // Nothing configured: the user's data directory, made on first use.
        std::error_code error;
        if (!CreatePrivateDirectory(installDir, error)) {
            std::fprintf(stderr, "Unable to create %s: %s\n", installDir.c_str(),
                         error.message().c_str());
        }
    }
    // A failure is reported but not fatal; the run goes on in the current working directory.
    if (!QDir::setCurrent(QString::fromStdString(installDir.string()))) {
        std::fprintf(stderr, "Unable to use %s as the install directory.\n", installDir.c_str());
    }

    CZezConfig config;
    CQtUiHost ui;
    // The backlog connects here, before any profile work, so status lines from the chooser and
    // LoadProfile are all kept.
    CStatusBacklog backlog(ui);
    config.SetUiHost(&ui);
    config.SetSettingsStore(&store);
    // A missing AlwaysProfile value reads as 0.
    config.AlwaysProfile = store.GetInt(GLOBAL_SECTION, ALWAYS_PROFILE_VALUE).value_or(0);
    config.SetProfile(installDir, "");
    const CProfileDirectory profiles(installDir);
    CQtInstances instances(installDir);

    std::string profileName;
    if (parser.isSet(profileOption)) {
        // Named on the command line: no dialog.
        profileName = ToCoreText(parser.value(profileOption));
        // A name that ProfileNameProblem objects to is refused with its message before any path is
        // built from it.
        if (const std::optional<std::string> problem = ProfileNameProblem(profileName)) {
            std::fprintf(stderr, "%s\n", problem->c_str());
            return 1;
        }
        std::error_code error;
        // The profile counts as present if ProfileExists says so or its directory exists; the
        // error_code overload keeps is_directory from throwing.
        if (!profiles.ProfileExists(profileName) &&
            !std::filesystem::is_directory(profiles.ProfileDir(profileName), error)) {
            std::fprintf(stderr, "No profile named %s in %s.\n", profileName.c_str(),
                         installDir.c_str());
            return 1;
        }
    } else {
        const ProfileChooser chooser{profiles, config, ui, &instances, &store};
        // The chooser gets a null parent because no window exists yet; cancelling it ends the run
        // with status 0.
        const std::optional<std::string> chosen = PickProfile(nullptr, chooser);
        if (!chosen) {
            return 0;
        }
        profileName = *chosen;
    }
    // Settings and lists come from the profile before any window exists.
    LoadProfile(config, profiles, profileName);
    // A failed claim is only reported; the run goes on with the profile anyway.
    if (!instances.ClaimProfile(profileName)) {
        // The user chose to run a profile that another copy runs too.
        std::fprintf(stderr, "Profile %s is also running in another copy.\n", profileName.c_str());
    }
    // --set values are applied after LoadProfile so they override the profile's own settings for
    // this run; the first unknown key stops start-up.
    for (const QString& assignment : parser.values(setOption)) {
        if (!ApplySetting(config, assignment)) {
            std::fprintf(stderr, "Unknown setting: %s\n", qPrintable(assignment));
            return 1;
        }
    }

    CQtEventLoop loop;
    CQtSoundPlayer sound;
    CQtShell shell;
    // The view keeps config, ui and loop, all declared earlier in main and so destroyed after it.
    CChildView view(config, ui, loop);
    view.SetSoundPlayer(&sound);
    view.SoundPlayback().SetSettingsStore(&store);
    // Script commands open addresses and files, and hand commands to other copies.
    view.Input().SetShell(&shell);
    view.Input().SetInstances(&instances);
    // Settings are applied only after the sound player, shell and instances are set and the --set
    // values are in.
    view.ApplySettings();

    CMainFrame frame(view, config, ui, FromCoreText(profileName));
    frame.SetInstances(&instances);
    frame.SetSettingsStore(&store);
    // Dialogs raised through ui get the frame as their parent from here on.
    ui.SetParentWidget(&frame);
    // Once the frame exists, lines gathered during choosing and loading go to its debug log in
    // order, and later status lines no longer gather in the backlog.
    backlog.Release([&frame](const QString& line) { frame.DebugLog()->appendPlainText(line); });
    CProfileControl profileControl(frame, view, config, ui, store, instances);
    profileControl.AddMenus(frame.FileMenu());
    // The message of the day, when the profile asks for it at start.
    CMotdPresenter motd(frame, &shell, ui);
    view.Motd().SetHost(&motd);
    // The callback captures view by reference; view is declared before profileControl and outlives
    // it.
    profileControl.SetMotdStarter([&view] { view.ConnectMotd(); });
    profileControl.StartSession();

    if (parser.isSet(startupOption)) {
        new CStartupProbe(&frame, parser.value(startupOption).toLongLong());
    }

    CDemoFeed* feed = nullptr;
    if (parser.isSet(demoOption)) {
        QFile file(parser.value(demoOption));
        // An unreadable demo file stops with status 1 even though the window has already been
        // built.
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Unable to open %s\n", qPrintable(file.fileName()));
            return 1;
        }
        // The whole file is read at once and handed to the feed, which then starts.
        feed = new CDemoFeed(view, file.readAll(), app.get());
        feed->Start();
    }
    if (link) {
        // One plain connect to the linked game: the profile's log-in belongs to its own
        // game, never to a host a clicked link names, and the profile keeps its address
        // (the connect takes its own copy of it).
        const std::string profileAddress = config.IpAddress;
        const std::string profilePort = config.IpPort;
        config.IpAddress = link->host;
        config.IpPort = link->port;
        // The connect runs while the link's host and port are in the config; the profile's values
        // are put back right after it.
        view.Connect();
        config.IpAddress = profileAddress;
        config.IpPort = profilePort;
    } else {
        // Start-up auto-connection, as the profile asks.
        view.AutoConnect();
    }
    // In the terminal case, help and version have already exited, so only the widget application
    // reaches this event loop.
    return QApplication::exec();
}
