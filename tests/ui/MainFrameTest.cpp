/*
 * Builds a full session window through CSessionWindowFixture and checks the main frame from the
 * outside, through its menus, buttons, panes and dialogs. A dialog that an action opens is
 * answered by a handler given to OnNextDialog, so that handler is set up before the trigger or
 * click that shows the dialog. Text that reaches the server is read back from
 * fixture.sink.written, and changed settings from fixture.config. The last tests check the font
 * mapping and the two settings stores on their own.
 */
#include "MainFrameTest.h"
#include "UiFixture.h"

#include "SessionFixture.h"
#include "platform/MemorySettingsStore.h"
#include "platform/qt/QtSettingsStore.h"
#include "ui/FontMapping.h"
#include "ui/HistoryDialog.h"
#include "ui/InputLineWidget.h"
#include "ui/KeyDialogs.h"
#include "ui/MudScreenWidget.h"
#include "ui/MultiSendDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <climits>
#include <cmath>
#include <filesystem>

void CMainFrameTest::TitleMenusAndPanes() {
    CSessionWindowFixture fixture("hero");
    // The profile name given to the fixture ends the title, and the leading space is part of the
    // expected text.
    QCOMPARE(fixture.frame->windowTitle(), QStringLiteral(" DezUzivoz - hero"));
    // Each action is found by its full menu text, so the & mnemonic and the tab-separated shortcut
    // must match exactly.
    for (const char* text :
         {"&Begin log...", "&Append log...", "&End log", "MultiSend...\tAlt+M", "Stop tic counter",
          "&Info...", "Term &font...", "Input font...", "SplitScroll &Buffer"}) {
        QAction* action = fixture.frame->FindAction(QString::fromLatin1(text));
        // QVERIFY2 prints the menu text on failure, so a missing or disabled item names itself.
        QVERIFY2(action != nullptr && action->isEnabled(), text);
    }
    // Record only while not recording, Finish only while recording.
    QAction* record = fixture.frame->FindAction(QStringLiteral("&Record...\tCtrl+R"));
    QAction* finish = fixture.frame->FindAction(QStringLiteral("&Finish\tShft+Ctrl+R"));
    QVERIFY(record != nullptr && finish != nullptr);
    QVERIFY(record->isEnabled() && !finish->isEnabled());
    // Answers the name prompt: it checks the title, the label and the proposed name "default",
    // then records under "gn".
    OnNextDialog<QInputDialog>([](QInputDialog& box) {
        QCOMPARE(box.windowTitle(), QStringLiteral("DezUzivoz - Record Alias"));
        QCOMPARE(box.labelText(), QStringLiteral("Enter alias name:"));
        QCOMPARE(box.textValue(), QStringLiteral("default"));
        box.setTextValue(QStringLiteral("gn"));
        box.accept();
    });
    record->trigger();
    // Once the prompt is accepted, recording is on and the two actions swap their enabled states.
    QVERIFY(!record->isEnabled() && finish->isEnabled());
    // A line sent while recording becomes the alias body.
    fixture.view->SendLine("north", true, false);
    OnNextDialog<QMessageBox>([](QMessageBox& box) {
        QCOMPARE(box.text(), QStringLiteral("Added alias: gn"));
        box.accept();
    });
    // Finishing stores the alias and reports it in a message box, which the handler above accepts.
    finish->trigger();
    QVERIFY(record->isEnabled() && !finish->isEnabled());
    // The new alias is read from the front of the list, and its text is the sent line ending in a
    // newline.
    QCOMPARE(fixture.config.aliases.front().text, std::string("north\n"));

    // A middle click on the screen opens the Options menu there.
    QWidget* screen = fixture.frame->ScreenWidget()->viewport();
    // The click point is in viewport coordinates, and the popup check below maps it to global
    // ones.
    QTest::mouseClick(screen, Qt::MiddleButton, {}, QPoint(20, 20));
    // A null cast means the click opened no menu, and the check fails.
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(popup != nullptr);
    QCOMPARE(popup->title(), QStringLiteral("&Options"));
    QVERIFY(popup->geometry().contains(screen->mapToGlobal(QPoint(20, 20))));
    // Closed so that no popup is left open for the window commands that follow.
    popup->close();

    // Window commands of the scripts.
    fixture.ui.WindowCommand(WindowAction::Minimize);
    QVERIFY(fixture.frame->isMinimized());
    fixture.ui.WindowCommand(WindowAction::Restore);
    QVERIFY(!fixture.frame->isMinimized() && !fixture.frame->isMaximized());
    fixture.ui.WindowCommand(WindowAction::Flash);
    const QImage flashed = fixture.frame->ScreenWidget()->viewport()->grab().toImage();
    // After Flash, the centre of the screen's viewport is the same red (210, 0, 0) that red text
    // takes in the screen widget tests.
    QCOMPARE(flashed.pixelColor(flashed.width() / 2, flashed.height() / 2), QColor(210, 0, 0));

    // One status line goes both to the message pane and into the debug log.
    fixture.ui.StatusLine("VozEvuz: hello");
    QCOMPARE(fixture.frame->MessagePane()->text(), QStringLiteral("VozEvuz: hello"));
    QVERIFY(fixture.frame->DebugLog()->toPlainText().contains(QStringLiteral("VozEvuz: hello")));
    // The MccpPane stays blank apart from whitespace.
    QCOMPARE(fixture.frame->MccpPane()->text().trimmed(), QString());
}

void CMainFrameTest::CustomButtonsRunAndEdit() {
    CSessionWindowFixture fixture;
    // The fixture's defaults give button 3 the label CustBut3, and its action sends Action3
    // followed by a newline.
    QCOMPARE(fixture.frame->CustomButton(3)->text(), QStringLiteral("CustBut3"));
    fixture.frame->CustomButton(3)->click();
    QCOMPARE(QString::fromStdString(fixture.sink.written), QStringLiteral("Action3\n"));

    // The editor handler must be in place before ClickCustomButton(3, true), because true opens
    // the editor instead of running the button.
    OnNextDialog<CCustomButtonDialog>([](CCustomButtonDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("DezUzivoz Custom Button Editor"));
        dialog.NameEdit()->setText(QStringLiteral("Heal & go"));
        dialog.ActionEdit()->setPlainText(QStringLiteral("cast heal\nnorth"));
        dialog.accept();
    });
    // Cleared so the check below shows that editing sent nothing.
    fixture.sink.written.clear();
    fixture.frame->ClickCustomButton(3, true);
    QCOMPARE(fixture.config.cbuts[3].label, std::string("Heal & go"));
    // The button text doubles the & so that Qt shows it as a character and not as a mnemonic,
    // while the config keeps the single &.
    QCOMPARE(fixture.frame->CustomButton(3)->text(), QStringLiteral("Heal && go"));
    QVERIFY(fixture.sink.written.empty());
    // With false the button runs: each line of the two-line action is sent, and the last one also
    // ends in a newline.
    fixture.frame->ClickCustomButton(3, false);
    QCOMPARE(QString::fromStdString(fixture.sink.written), QStringLiteral("cast heal\nnorth\n"));

    // Disconnected, a button does nothing.
    fixture.view->AttachConnection(nullptr);
    fixture.sink.written.clear();
    fixture.frame->CustomButton(0)->click();
    // With no connection attached, the click writes nothing at all.
    QVERIFY(fixture.sink.written.empty());
}

void CMainFrameTest::TicButtonFollowsTheCounter() {
    CSessionWindowFixture fixture;
    QCOMPARE(fixture.frame->TicButton()->text(), QStringLiteral("tick timer"));
    // TicSecs is read when the button is clicked, so setting it just before the click is enough to
    // show 75.
    fixture.config.TicSecs = "75";
    fixture.frame->TicButton()->click();
    QCOMPARE(fixture.frame->TicButton()->text(), QStringLiteral("75"));
    // Stopping the counter replaces the count with TicReset.
    fixture.frame->FindAction(QStringLiteral("Stop tic counter"))->trigger();
    QCOMPARE(fixture.frame->TicButton()->text(), QStringLiteral("TicReset"));
}

void CMainFrameTest::SplitScrollPaneHoldsAStillCopy() {
    CSessionWindowFixture fixture;
    // Each \r\n ends a row, so rows 0 and 1 hold the two lines.
    fixture.Receive("first line\r\nsecond line\r\n");
    fixture.frame->ToggleSplitScroll();
    CMudScreen& copy = fixture.frame->SplitScreenWidget()->Screen();
    QVERIFY(fixture.frame->SplitScreenWidget()->isVisible());
    // The split pane has its own screen, and toggling it copies the rows, their count and the
    // buffer row from the live screen.
    QCOMPARE(copy.NumRows, fixture.view->Screen().NumRows);
    QCOMPARE(copy.RowString(1), std::string_view("second line"));
    QCOMPARE(copy.m_bufRow, fixture.view->Screen().m_bufRow);
    // A line that arrives afterwards goes only to the live screen; row 2 of the copy stays empty,
    // so the copy is a still snapshot.
    fixture.Receive("third line\r\n");
    QCOMPARE(copy.RowString(2), std::string_view());
    // A screen with another row count, or itself, is not copied.
    QVERIFY(!copy.CopyFrom(copy));
    copy.ResetBuffer(copy.NumRows + 1);
    // After ResetBuffer gives the copy one more row than the live screen, CopyFrom refuses and
    // returns false.
    QVERIFY(!copy.CopyFrom(fixture.view->Screen()));
    // A second toggle hides the pane again.
    fixture.frame->ToggleSplitScroll();
    QVERIFY(!fixture.frame->SplitScreenWidget()->isVisible());
}

void CMainFrameTest::MultiSendSendsTheBlockAsTyped() {
    CSessionWindowFixture fixture;
    // With NoMLErase set, the sent text is kept for the next time the window opens.
    fixture.config.NoMLErase = 1;
    fixture.frame->OpenMultiSend();
    CMultiSendDialog* dialog = fixture.frame->MultiSendWindow();
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("DezUzivoz Edit Dialog"));
    // Only one window at a time.
    fixture.frame->OpenMultiSend();
    QCOMPARE(fixture.frame->MultiSendWindow(), dialog);
    dialog->Edit()->setPlainText(QStringLiteral("north\nsouth"));
    QTest::keyClick(dialog->Edit(), Qt::Key_Escape);
    // Escape sends the block: lines are joined with \r\n and no line end follows the last one.
    QCOMPARE(QString::fromStdString(fixture.sink.written), QStringLiteral("north\r\nsouth"));
    // The frame's pointer is cleared only some time after Escape, so QTRY_VERIFY retries until it
    // is null.
    QTRY_VERIFY(fixture.frame->MultiSendWindow() == nullptr);
    // With NoMLErase the text comes back.
    fixture.frame->OpenMultiSend();
    // The kept text comes back with plain \n separators, as it was typed.
    QCOMPARE(fixture.frame->MultiSendWindow()->Edit()->toPlainText(),
             QStringLiteral("north\nsouth"));
    // Closed so that no window is left open when the test ends.
    fixture.frame->MultiSendWindow()->close();
}

void CMainFrameTest::HistoryListLeavesPasswordsOut() {
    CSessionWindowFixture fixture;
    CInputLine& line = fixture.view->InputLine();
    line.AddToHistory("north");
    // Lines added in password mode stay out of the list, so three additions give two rows.
    line.EnterPasswordMode();
    line.AddToHistory("secret");
    line.LeavePasswordMode();
    line.AddToHistory("south");
    CHistoryDialog dialog(line, [&](std::string_view text, bool echo, bool raw) {
        return fixture.view->SendLine(text, echo, raw);
    });
    QCOMPARE(dialog.windowTitle(), QStringLiteral("DezUzivoz Input Buffer Command List"));
    // Rows run from oldest to newest, and the newest ("south") is the current one.
    QCOMPARE(dialog.List()->count(), 2);
    QCOMPARE(dialog.List()->currentItem()->text(), QStringLiteral("south"));
    // ToMud sends through the callback passed in, which forwards to SendLine; the sent line ends
    // in a newline.
    dialog.ToMud();
    QCOMPARE(QString::fromStdString(fixture.sink.written), QStringLiteral("south\n"));
    line.SetText("get ");
    // An empty selection at position 4 puts the cursor after "get ".
    line.SetSelection(4, 4);
    dialog.List()->setCurrentRow(0);
    // ToInputBox inserts the row-0 entry at the cursor, which gives "get north".
    dialog.ToInputBox();
    QCOMPARE(line.Text(), std::string("get north"));
}

void CMainFrameTest::FontsComeFromTheProfileAndChangeThroughTheMenu() {
    FontSpec terminal;
    // A negative height is a pixel size: -20 becomes 20 pixels, as FontsMapBothWays also shows for
    // -17.
    terminal.height = -20;
    terminal.pitchAndFamily = 0x31;
    terminal.faceName = "DejaVu Sans Mono";
    FontSpec input = terminal;
    input.height = -15;
    // The setup callback creates the profile directory so that fonts.dat can be written later, and
    // puts both specs into the config that the window is built from.
    CSessionWindowFixture fixture("alpha", {}, [&](CZezConfig& config) {
        std::filesystem::create_directories(config.ProfilePath("fonts.dat").parent_path());
        config.fonts[FONT_TERMINAL] = terminal;
        config.fonts[FONT_INPUT] = input;
    });
    const CMudScreen& screen = fixture.frame->ScreenWidget()->Screen();
    const int startHeight = screen.ChHeight;
    // The screen's cell height is the terminal font's line height rounded up.
    QCOMPARE(startHeight,
             static_cast<int>(std::ceil(QFontMetricsF(font_mapping::ToQFont(terminal)).height())));
    // The input spec's height of -15 gives the input line a 15-pixel font.
    QCOMPARE(fixture.frame->InputLine()->font().pixelSize(), 15);

    // A larger face chosen in the dialog: the screen's cells follow and fonts.dat keeps it.
    QFont larger = font_mapping::ToQFont(terminal);
    // 30 pixels is larger than the profile's 20, so every check below expects growth.
    larger.setPixelSize(30);
    OnNextDialog<QFontDialog>([&](QFontDialog& dialog) {
        dialog.setCurrentFont(larger);
        dialog.accept();
    });
    fixture.frame->FindAction(QStringLiteral("Term &font..."))->trigger();
    // A larger pixel size is stored as a more negative height, so the new value is below -20.
    QVERIFY(fixture.config.fonts[FONT_TERMINAL].height < terminal.height);
    QVERIFY(screen.ChHeight > startHeight);
    // Choosing a font writes fonts.dat into the profile.
    QVERIFY(std::filesystem::exists(fixture.config.ProfilePath("fonts.dat")));

    OnNextDialog<QFontDialog>([&](QFontDialog& dialog) {
        dialog.setCurrentFont(larger);
        dialog.accept();
    });
    fixture.frame->FindAction(QStringLiteral("Input font..."))->trigger();
    // input.height * -1 is 15, so the input font grew beyond its profile size.
    QVERIFY(fixture.frame->InputLine()->font().pixelSize() > input.height * -1);
    // Both dialogs returned the same QFont, so the two records end up equal.
    QCOMPARE(fixture.config.fonts[FONT_INPUT], fixture.config.fonts[FONT_TERMINAL]);
}

void CMainFrameTest::FontsMapBothWays() {
    FontSpec spec;
    spec.height = -17;
    spec.weight = 700;
    spec.italic = 1;
    spec.pitchAndFamily = 0x31;
    spec.faceName = "DejaVu Sans Mono";
    const QFont font = font_mapping::ToQFont(spec);
    // Height -17 gives pixel size 17, weight 700 gives bold, and italic 1 gives italic.
    QCOMPARE(font.pixelSize(), 17);
    QVERIFY(font.bold() && font.italic());
    // FromQFont gives back the same record, so this spec maps both ways without loss.
    QCOMPARE(font_mapping::FromQFont(font), spec);
    // The untouched default record gives the window's own terminal face.
    QCOMPARE(font_mapping::ToQFont(FontSpec::SystemFixed()).family(),
             QString::fromLatin1(font_mapping::DEFAULT_FAMILY));
    // A cell height gives a font whose lines are that tall.
    spec.height = 20;
    // A positive height is read as a cell height: the resulting font's line height is exactly 20.
    QCOMPARE(QFontMetrics(font_mapping::ToQFont(spec)).height(), 20);
    // Damaged records: heights whose negation or square overflows are held to the range.
    for (const std::int32_t height : {INT_MIN, -INT_MAX, 46341, INT_MAX}) {
        // INT_MIN cannot be negated in an int, and 46341 squared is 2147488281, which is above
        // INT_MAX; every case must still give a pixel size from 1 to 400.
        spec.height = height;
        const int pixels = font_mapping::ToQFont(spec).pixelSize();
        QVERIFY2(pixels >= 1 && pixels <= 400, qPrintable(QString::number(height)));
    }
}

void CMainFrameTest::SettingsStoresKeepSectionsOfValues() {
    QTemporaryDir dir;
    // The old value is saved so it can be put back at the end, and the temporary directory becomes
    // the config home that the desktop store writes under.
    const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    // The memory store takes an explicit file path in the temporary directory.
    const std::filesystem::path ini = dir.path().toStdString() + "/settings.ini";
    {
        // The first pair of stores goes out of scope at the end of this block, so only what Flush
        // wrote can reach the second pair.
        CMemorySettingsStore memory(ini);
        CQtSettingsStore desktop;
        for (SettingsStore* store :
             {static_cast<SettingsStore*>(&memory), static_cast<SettingsStore*>(&desktop)}) {
            store->SetString("Global", "InstallDir", "/opt/dez");
            store->SetInt("hero-Settings", "Left", -40);
            // "12x" is not a whole integer, so GetInt on it must fall back to the caller's
            // default.
            store->SetString("hero-Settings", "Bad", "12x");
            QVERIFY(store->Flush());
        }
    }
    // Fresh stores read back what the first pair flushed.
    CMemorySettingsStore memory(ini);
    CQtSettingsStore desktop;
    for (SettingsStore* store :
         {static_cast<SettingsStore*>(&memory), static_cast<SettingsStore*>(&desktop)}) {
        QCOMPARE(store->GetString("Global", "InstallDir", ""), std::string("/opt/dez"));
        QCOMPARE(store->GetInt("hero-Settings", "Left", 0), -40);
        // The malformed "12x" returns the default 7, just as a missing key returns its default 9.
        QCOMPARE(store->GetInt("hero-Settings", "Bad", 7), 7);
        QCOMPARE(store->GetInt("hero-Settings", "Missing", 9), 9);
        store->Remove("Global", "InstallDir");
        // GetString without a default returns a value that tests false once the key is removed.
        QVERIFY(!store->GetString("Global", "InstallDir"));
    }
    // The desktop store's file lies under the overridden config home.
    QVERIFY(QFile::exists(dir.path() + "/Rovezu/DezUzivoz.conf"));
    qputenv("XDG_CONFIG_HOME", oldConfigHome);
}
