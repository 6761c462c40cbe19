/*
 * Checks how one running copy hands a command to another: CQtInstances claims profiles and carries
 * signals and raise requests over a shared install directory, and remote_command writes, takes and
 * runs '<install>/cmdtmp/<profile>.cmd' files. Receiver tests build a session window for 'beta',
 * claim it and attach its instances to the frame, then check what reached the sink, the status
 * lines and the input line.
 */
#include "RemoteCommandTest.h"

#include "SessionFixture.h"
#include "common/RecordingUiHost.h"
#include "input/CommandFile.h"
#include "platform/qt/QtInstances.h"
#include "ui/InputLineWidget.h"
#include "ui/RemoteCommand.h"

#include <fstream>

// Two CQtInstances share one directory. Claiming a profile held by the other copy fails while
// reclaiming one's own succeeds; a raise request is taken once; destroying the first copy releases
// alpha for the second.
void CRemoteCommandTest::LocksTellWhichProfilesRun() {
    QTemporaryDir dir;
    auto first = std::make_unique<CQtInstances>(dir.path().toStdString());
    CQtInstances second(dir.path().toStdString());
    QVERIFY(first->ClaimProfile("alpha"));
    QVERIFY(second.ClaimProfile("beta"));
    // The same profile cannot be claimed twice.
    QVERIFY(!second.ClaimProfile("alpha"));
    QVERIFY(second.ClaimProfile("beta"));

    QVERIFY(second.IsProfileRunning("alpha"));
    QVERIFY(first->IsProfileRunning("beta"));
    QVERIFY(!first->IsProfileRunning("gamma"));
    QCOMPARE(second.RunningProfiles(), (std::vector<std::string>{"alpha", "beta"}));
    // Ctrl+Tab in one copy asks the other to come forward, once.
    first->AskToRaise("beta");
    QVERIFY(second.TakeRaiseRequest("beta"));
    QVERIFY(!second.TakeRaiseRequest("beta"));

    first.reset();
    QVERIFY(!second.IsProfileRunning("alpha"));
    QCOMPARE(second.RunningProfiles(), std::vector<std::string>{"beta"});
}

void CRemoteCommandTest::CommandReachesTheCopyOfItsProfile() {
    CSessionWindowFixture receiver("beta");
    CQtInstances receiverInstances(receiver.config.InstallDir());
    QVERIFY(receiverInstances.ClaimProfile("beta"));
    receiver.frame->SetInstances(&receiverInstances);
    CQtInstances senderInstances(receiver.config.InstallDir());
    QVERIFY(senderInstances.ClaimProfile("alpha"));
    QTest::keyClicks(receiver.frame->InputLine(), QStringLiteral("half typed"));

    CRecordingUiHost senderUi;
    const std::filesystem::path installDir = receiver.config.InstallDir();
    // One for a profile that is not running stays where it is.
    QVERIFY(remote_command::Send(installDir, "gamma", "wave", senderUi, senderInstances));
    QVERIFY(remote_command::Send(installDir, "beta", "say hello", senderUi, senderInstances));

    // The receiver sends the command with a line break, logs it and shows it in place of the
    // half-typed input; its file is consumed while gamma's stays.
    QTRY_COMPARE(QString::fromStdString(receiver.sink.written), QStringLiteral("say hello\n"));
    QVERIFY(receiver.statusLines.contains(QStringLiteral("Received ZezCmd: say hello")));
    QCOMPARE(receiver.frame->InputLine()->ShownText(), QStringLiteral("say hello"));
    QVERIFY(!std::filesystem::exists(remote_command::CommandFilePath(installDir, "beta")));
    QVERIFY(std::filesystem::exists(remote_command::CommandFilePath(installDir, "gamma")));

    // A command directory that cannot be written to is reported, and nobody is told.
    QVERIFY(!remote_command::Send(installDir / "missing", "beta", "x", senderUi, senderInstances));
    // The message names the full path, which shows the layout '<install>/cmdtmp/<profile>.cmd'.
    QCOMPARE(senderUi.status.back(), "Unable to open " +
                                         (installDir / "missing" / "cmdtmp" / "beta.cmd").string() +
                                         " for writing.");
}

// Only the first line is taken and cut to TEXT_MAX bytes: 1500 'a's yield exactly TEXT_MAX. A
// trailing CR LF is removed from 'kill orc', and after a take the file is gone, so a third Take
// returns an empty result.
void CRemoteCommandTest::OnlyTheFirstLineUpToTheLimitIsTaken() {
    QTemporaryDir dir;
    const std::filesystem::path installDir = dir.path().toStdString();
    std::filesystem::create_directories(installDir / "cmdtmp");
    const auto write = [&](const std::string& contents) {
        std::ofstream(remote_command::CommandFilePath(installDir, "p"), std::ios::binary)
            << contents;
    };
    write(std::string(1500, 'a') + "\nsecond\n");
    QCOMPARE(remote_command::Take(installDir, "p")->size(), remote_command::TEXT_MAX);
    write("kill orc\r\n");
    QCOMPARE(*remote_command::Take(installDir, "p"), std::string("kill orc"));
    QVERIFY(!remote_command::Take(installDir, "p"));
}

// The command file is a symbolic link; the receiver refuses it with one status line naming the
// file, and a second signal adds no further line. The link stays, and nothing reaches the sink.
void CRemoteCommandTest::UnsafeCommandFileIsLeftAloneWithOneStatusLine() {
    CSessionWindowFixture receiver("beta");
    CQtInstances receiverInstances(receiver.config.InstallDir());
    QVERIFY(receiverInstances.ClaimProfile("beta"));
    receiver.frame->SetInstances(&receiverInstances);
    const std::filesystem::path installDir = receiver.config.InstallDir();
    const std::filesystem::path file = remote_command::CommandFilePath(installDir, "beta");
    // A link in place of the command file, to a file whose first line would run.
    std::ofstream(installDir / "elsewhere.txt") << "quit\n";
    std::filesystem::create_symlink(installDir / "elsewhere.txt", file);
    const auto refusals = [&receiver] {
        return receiver.statusLines.filter(QStringLiteral("Ignored ZezCmd file ")).size();
    };
    receiverInstances.SignalCommand();
    QTRY_COMPARE(refusals(), 1);
    QCOMPARE(receiver.statusLines.filter(QStringLiteral("Ignored ZezCmd file ")).front(),
             QString::fromStdString("Ignored ZezCmd file " + file.string() +
                                    ": cannot be opened safely."));
    receiverInstances.SignalCommand();
    QTest::qWait(50);
    QCOMPARE(refusals(), 1);
    QVERIFY(std::filesystem::is_symlink(file));
    QVERIFY(receiver.sink.written.empty());
}

// Although an alias for 'say' exists, the received text is sent unchanged; only the first of the
// two lines written by command_file::Contents is taken.
void CRemoteCommandTest::GameTextIsSentAsItStands() {
    CSessionWindowFixture receiver("beta");
    CQtInstances receiverInstances(receiver.config.InstallDir());
    QVERIFY(receiverInstances.ClaimProfile("beta"));
    receiver.frame->SetInstances(&receiverInstances);
    CQtInstances senderInstances(receiver.config.InstallDir());
    QVERIFY(senderInstances.ClaimProfile("alpha"));
    QTest::keyClicks(receiver.frame->InputLine(), QStringLiteral("half typed"));
    receiver.config.aliases.push_front(AliasRec{"say", "shout %0"});

    const std::filesystem::path installDir = receiver.config.InstallDir();
    std::filesystem::create_directories(installDir / "cmdtmp");
    std::ofstream(remote_command::CommandFilePath(installDir, "beta"), std::ios::binary)
        << command_file::Contents("say $bell*$2 x\nsecond", true);
    senderInstances.SignalCommand();

    // No alias, script command, split or repeat; the user's typing stays.
    QTRY_COMPARE(QString::fromStdString(receiver.sink.written), QStringLiteral("say $bell*$2 x\n"));
    QVERIFY(receiver.statusLines.contains(QStringLiteral("Received ZezCmd: say $bell*$2 x")));
    QCOMPARE(receiver.frame->InputLine()->ShownText(), QStringLiteral("half typed"));
    QVERIFY(!std::filesystem::exists(remote_command::CommandFilePath(installDir, "beta")));
}
