/*
 * Drives CProfileControl inside a session main window through start, hide toggling, profile
 * switching, closing and import. CControlFixture extends CSessionWindowFixture with an in-memory
 * settings store set on the config, a profile directory and CQtInstances over the install
 * directory, and hangs the control's menus on the frame's File menu. Tests seed the store under
 * '<profile>-...Settings' sections, call StartSession, SavePlacement, SwitchProfile, Import or
 * close the frame, then read back the store, config and profile files. Dialogs that would block
 * are answered by OnNextDialog handlers armed before the call that opens them.
 */
#include "ProfileControlTest.h"
#include "UiFixture.h"

#include "SessionFixture.h"
#include "common/RecordingUiHost.h"
#include "platform/MemorySettingsStore.h"
#include "platform/qt/QtInstances.h"
#include "profile/Import.h"
#include "profile/ProfileLoad.h"
#include "profile/ProfileText.h"
#include "profile/ProfileWizardModel.h"
#include "profile/Profiles.h"
#include "ui/EventTracker.h"
#include "ui/ProfileControl.h"
#include "ui/ProfileDialog.h"
#include "ui/StatWindow.h"
#include "ui/StatusBacklog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

// Arms the next QMessageBox: the check fails unless its text is exactly the expected one, then the
// given button is clicked, so the call raising the question returns with that answer.
void AnswerNextQuestion(const QString& expected, QMessageBox::StandardButton answer) {
    OnNextDialog<QMessageBox>([expected, answer](QMessageBox& box) {
        QCOMPARE(box.text(), expected);
        box.button(answer)->click();
    });
}

// The main window of a session with its profile side: settings in memory, running copies
// seen through the install directory.
class CControlFixture : public CSessionWindowFixture {
public:
    // The base is built first, so config.InstallDir() is ready for dir and instances; store is
    // constructed between them in declaration order and only handed to config in the body.
    explicit CControlFixture(const std::string& profile)
        : CSessionWindowFixture(profile), dir(config.InstallDir()), instances(config.InstallDir()) {
        config.SetSettingsStore(&store);
        control = new CProfileControl(*frame, *view, config, ui, store, instances);
        control->AddMenus(frame->FileMenu());
    }
    // The frame, and with it the control as its child, is destroyed here in the body while store
    // and instances, which the control was given, still exist; the fixture's own members are
    // destroyed only after this body runs.
    ~CControlFixture() { frame.reset(); }

    // A profile on disk whose first custom button carries the label.
    void MakeProfile(const std::string& name, const std::string& port, const std::string& label) {
        // A separate host takes the messages of creation, so they stay out of the fixture's own
        // ui.
        CRecordingUiHost quiet;
        CNewProfile values;
        values.name = name;
        values.address = "localhost";
        values.port = port;
        QVERIFY(CreateProfile(dir, CZezConfig(), values, quiet) == ProfileCreation::Created);
        CZezConfig made;
        made.SetProfile(dir.InstallDir(), name);
        QVERIFY(made.LoadConfig(std::nullopt, true));
        // The label is what lets a test tell which profile's custom buttons are showing after a
        // switch.
        made.cbuts[0].label = label;
        QVERIFY(made.SaveConfig());
    }

    // Claiming after loading makes instances report the profile as running, as for a started copy.
    void Load(const std::string& name) {
        QVERIFY(LoadProfile(config, dir, name));
        QVERIFY(instances.ClaimProfile(name));
    }

    CProfileDirectory dir;
    // Placement lives here in sections named '<profile>-FrameSettings',
    // '<profile>-EventFrameSettings' and '<profile>-StatFrameSettings'.
    CMemorySettingsStore store;
    CQtInstances instances;
    CProfileControl* control = nullptr; // a child of the frame
};

} // namespace

// Seeds ShowCmd 1, a 640 by 360 frame and HideMode 1 for alpha. The MOTD starter is replaced by a
// counter: it runs once with ShowMotd 1, and a second start with ShowMotd 0 leaves it at 1.
void CProfileControlTest::StartRestoresPlacementHideModeAndAsksForTheMotd() {
    CControlFixture fixture("alpha");
    const std::string section = "alpha-FrameSettings";
    fixture.store.SetInt(section, "ShowCmd", 1);
    fixture.store.SetInt(section, "LeftWinCoord", 10);
    fixture.store.SetInt(section, "TopWinCoord", 20);
    fixture.store.SetInt(section, "WinWidth", 640);
    fixture.store.SetInt(section, "WinHeight", 360);
    fixture.store.SetInt(section, "HideMode", 1);
    int motdStarts = 0;
    fixture.control->SetMotdStarter([&motdStarts] { ++motdStarts; });
    fixture.config.ShowMotd = 1;

    fixture.control->StartSession();
    QCOMPARE(fixture.frame->windowTitle(), QStringLiteral(" DezUzivoz - alpha"));
    QCOMPARE(fixture.frame->size(), QSize(640, 360));
    QCOMPARE(motdStarts, 1);
    auto* buttonBar = fixture.frame->findChild<QToolBar*>();
    QVERIFY(buttonBar != nullptr);
    // The hidden view: the game text and the input line only.
    QVERIFY(fixture.control->Hidden());
    QVERIFY(!fixture.frame->menuBar()->isVisible());
    QVERIFY(!fixture.frame->statusBar()->isVisible());
    QVERIFY(!buttonBar->isVisible());
    QVERIFY(fixture.frame->InputLine()->isVisible());

    QAction* toggle = nullptr;
    for (QAction* action : fixture.frame->actions()) {
        if (action->text() == QStringLiteral("Toggle&Hide")) {
            toggle = action;
        }
    }
    QVERIFY(toggle != nullptr);
    toggle->trigger();
    QVERIFY(fixture.frame->menuBar()->isVisible());
    QVERIFY(fixture.frame->statusBar()->isVisible());
    QVERIFY(buttonBar->isVisible());

    // SavePlacement records the state now shown: HideMode back to 0 after the toggle and width 500
    // in place of 640.
    fixture.frame->resize(500, 300);
    fixture.control->SavePlacement();
    QCOMPARE(fixture.store.GetInt(section, "HideMode"), std::optional<int>(0));
    QCOMPARE(fixture.store.GetInt(section, "WinWidth"), std::optional<int>(500));
    QCOMPARE(fixture.store.GetInt(section, "ShowCmd"), std::optional<int>(1));

    fixture.config.ShowMotd = 0;
    fixture.control->StartSession();
    QCOMPARE(motdStarts, 1);
}

// Toolbar visibility is saved with the placement and restored on start: hidden and saved, then
// shown, the bar is hidden again by StartSession.
void CProfileControlTest::ToolBarsComeBackAsTheyWereLeft() {
    CControlFixture fixture("alpha");
    fixture.control->StartSession();
    auto* buttonBar = fixture.frame->findChild<QToolBar*>();
    QVERIFY(buttonBar != nullptr && buttonBar->isVisible());
    buttonBar->hide();
    fixture.control->SavePlacement();
    buttonBar->show();
    fixture.control->StartSession();
    QVERIFY(!buttonBar->isVisible());

    // The hidden view keeps the bars as they were before it, hidden or shown.
    fixture.control->ToggleHide();
    fixture.control->SavePlacement();
    fixture.control->ToggleHide();
    QVERIFY(!buttonBar->isVisible());
    // Now the bar is shown before entering: a saved, restarted hidden view still hides it, and
    // leaving the hidden view shows it again.
    buttonBar->show();
    fixture.control->ToggleHide();
    fixture.control->SavePlacement();
    fixture.control->StartSession();
    QVERIFY(fixture.control->Hidden());
    QVERIFY(!buttonBar->isVisible());
    fixture.control->ToggleHide();
    QVERIFY(buttonBar->isVisible());
}

// LoginText and frame width are changed for alpha in memory only, then the dialog picks row 1,
// which the checks expect to be beta. The switch must save those changes into alpha's store
// section and profile file before beta's values replace them.
void CProfileControlTest::SwitchSavesTheOldProfileAndAppliesTheNewOne() {
    CControlFixture fixture("alpha");
    fixture.MakeProfile("alpha", "4001", "Alpha0");
    fixture.MakeProfile("beta", "4002", "Beta0");
    fixture.Load("alpha");
    fixture.control->StartSession();
    fixture.frame->RefreshCustomButtons();
    QCOMPARE(fixture.frame->CustomButton(0)->text(), QStringLiteral("Alpha0"));
    fixture.config.LoginText = "kept";
    fixture.frame->resize(520, 310);

    OnNextDialog<CProfileDialog>([](CProfileDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("DezUzivoz Profile Selection"));
        QCOMPARE(dialog.ExitButton()->text(), QStringLiteral("Close"));
        dialog.List()->setCurrentRow(1);
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("&Select")) {
                button->click();
            }
        }
    });
    fixture.control->SwitchProfile();

    QCOMPARE(fixture.config.ProfileName(), std::string("beta"));
    QCOMPARE(fixture.config.IpPort, std::string("4002"));
    // Not carried over from alpha: beta's own LoginText, empty, applies.
    QCOMPARE(fixture.config.LoginText, std::string());
    QCOMPARE(fixture.frame->windowTitle(), QStringLiteral(" DezUzivoz - beta"));
    QCOMPARE(fixture.frame->CustomButton(0)->text(), QStringLiteral("Beta0"));
    QCOMPARE(fixture.statusLines.last(), QStringLiteral("New profile loaded - beta"));
    QVERIFY(!fixture.view->IsConnected());
    QVERIFY(fixture.instances.IsProfileRunning("beta"));
    // The profile left behind was saved first, placement and settings.
    QCOMPARE(fixture.store.GetInt("alpha-FrameSettings", "WinWidth"), std::optional<int>(520));
    CZezConfig alpha;
    alpha.SetProfile(fixture.dir.InstallDir(), "alpha");
    QVERIFY(alpha.LoadConfig(std::nullopt, false));
    QCOMPARE(alpha.LoginText, std::string("kept"));
}

// Tracker placement for alpha is seeded shown and on top; the stat window has no saved state.
// After changes in the session, switching saves alpha's windows under alpha's sections and hides
// both, and closing the frame saves beta's.
void CProfileControlTest::OtherWindowsKeepTheirPlacePerProfile() {
    CControlFixture fixture("alpha");
    fixture.MakeProfile("alpha", "4001", "Alpha0");
    fixture.MakeProfile("beta", "4002", "Beta0");
    fixture.Load("alpha");
    // Stored for alpha by an earlier run: the tracker shown, on top.
    const std::string trackerSection = "alpha-EventFrameSettings";
    fixture.store.SetInt(trackerSection, "LeftWinCoord", 30);
    fixture.store.SetInt(trackerSection, "TopWinCoord", 40);
    fixture.store.SetInt(trackerSection, "WinWidth", 250);
    fixture.store.SetInt(trackerSection, "WinHeight", 150);
    fixture.store.SetInt(trackerSection, "Hidden", 0);
    fixture.store.SetInt(trackerSection, "AlwaysOnTop", 1);
    fixture.control->StartSession();
    CEventTracker* tracker = fixture.frame->EventTracker();
    CStatWindow* stats = fixture.frame->StatWindow();
    QVERIFY(tracker->isVisible());
    QCOMPARE(tracker->size(), QSize(250, 150));
    QVERIFY(tracker->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(tracker->actions().first()->isChecked());
    // Never saved: hidden until asked for.
    QVERIFY(!stats->isVisible());

    stats->show();
    stats->resize(410, 120);
    tracker->actions().first()->trigger(); // "&Always on top" off
    QVERIFY(!tracker->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(tracker->isVisible());

    OnNextDialog<CProfileDialog>([](CProfileDialog& dialog) {
        dialog.List()->setCurrentRow(1);
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("&Select")) {
                button->click();
            }
        }
    });
    fixture.control->SwitchProfile();
    QCOMPARE(fixture.config.ProfileName(), std::string("beta"));
    // alpha's windows were saved before the switch; beta has none open.
    QCOMPARE(fixture.store.GetInt("alpha-StatFrameSettings", "WinWidth"), std::optional<int>(410));
    QCOMPARE(fixture.store.GetInt("alpha-StatFrameSettings", "Hidden"), std::optional<int>(0));
    QCOMPARE(fixture.store.GetInt(trackerSection, "AlwaysOnTop"), std::optional<int>(0));
    QVERIFY(!stats->isVisible());
    QVERIFY(!tracker->isVisible());

    // Closing saves beta's: the stat window hidden.
    QVERIFY(fixture.frame->close());
    // Beta never showed the stat window, so its section records Hidden 1.
    QCOMPARE(fixture.store.GetInt("beta-StatFrameSettings", "Hidden"), std::optional<int>(1));
}

// Attaching the sink gives the view a connection, so closing asks first. No keeps the frame open
// and connected; Yes closes it, drops the connection, and saves both placement and the profile
// file.
void CProfileControlTest::CloseAsksWhileConnectedThenSaves() {
    CControlFixture fixture("alpha");
    fixture.MakeProfile("alpha", "4001", "Alpha0");
    fixture.Load("alpha");
    fixture.view->AttachConnection(&fixture.sink);
    fixture.control->StartSession();
    fixture.config.LoginText = "saved on close";

    AnswerNextQuestion(QStringLiteral("Still connected... exit?"), QMessageBox::No);
    QVERIFY(!fixture.frame->close());
    QVERIFY(fixture.frame->isVisible());
    QVERIFY(fixture.view->IsConnected());

    AnswerNextQuestion(QStringLiteral("Still connected... exit?"), QMessageBox::Yes);
    QVERIFY(fixture.frame->close());
    QVERIFY(!fixture.view->IsConnected());
    QVERIFY(fixture.store.GetInt("alpha-FrameSettings", "WinWidth").has_value());
    CZezConfig saved;
    saved.SetProfile(fixture.dir.InstallDir(), "alpha");
    QVERIFY(saved.LoadConfig(std::nullopt, false));
    QCOMPARE(saved.LoginText, std::string("saved on close"));
}

// The import command is found by its menu text, and the file dialog handler selects the written
// file and accepts. The two lines become label 'Heal' and action 'cast heal', without the trailing
// '#', and the first custom button shows the label with no refresh call.
void CProfileControlTest::ImportedButtonsShowAtOnce() {
    CControlFixture fixture("alpha");
    fixture.MakeProfile("alpha", "4001", "Alpha0");
    fixture.Load("alpha");
    fixture.control->StartSession();
    const std::filesystem::path file = fixture.dir.InstallDir() / "other-cbuts.ndx";
    QVERIFY(WriteFileAtomic(file, "Heal\ncast heal#\n"));
    const ImportCommand* buttons = nullptr;
    for (const ImportCommand& command : ImportCommands()) {
        if (std::string_view(command.menuText) == "CustBut cfg...") {
            buttons = &command;
        }
    }
    QVERIFY(buttons != nullptr);

    OnNextDialog<QFileDialog>([file](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(file.string()));
        static_cast<QDialog&>(dialog).accept();
    });
    fixture.control->Import(*buttons);
    QCOMPARE(fixture.frame->CustomButton(0)->text(), QStringLiteral("Heal"));
    QCOMPARE(fixture.config.cbuts[0].action, std::string("cast heal"));
}

// Status lines reaching the host before any window are held by CStatusBacklog. Release hands them
// over in arrival order; afterwards a new line neither reaches that callback nor is kept in
// Lines().
void CProfileControlTest::StatusLinesBeforeTheWindowAreNotLost() {
    CQtUiHost ui;
    CStatusBacklog backlog(ui);
    ui.StatusLine("3 aliases loaded...");
    ui.StatusLine("Unable to open gags.ndx for reading.");
    QStringList kept;
    backlog.Release([&kept](const QString& line) { kept << line; });
    QCOMPARE(kept, QStringList({"3 aliases loaded...", "Unable to open gags.ndx for reading."}));
    ui.StatusLine("later");
    QCOMPARE(kept.size(), 2);
    QVERIFY(backlog.Lines().isEmpty());
}
