#include "MainFrameTest.h"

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
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Runs a step on the modal dialog that the next call opens.
template <typename Dialog, typename Step> void OnNextDialog(Step step) {
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        step(*dialog);
    });
}

} // namespace

void CMainFrameTest::TitleMenusAndPanes() {
    CSessionWindowFixture fixture("hero");
    QCOMPARE(fixture.frame->windowTitle(), QStringLiteral(" DezUzivoz - hero"));
    for (const char* text :
         {"&Begin log...", "&Append log...", "&End log", "MultiSend...\tAlt+M", "Stop tic counter",
          "&Info...", "Term &font...", "Input font...", "SplitScroll &Buffer"}) {
        QAction* action = fixture.frame->FindAction(QString::fromLatin1(text));
        QVERIFY2(action != nullptr && action->isEnabled(), text);
    }
    // Alias recording waits for the command pipeline.
    QAction* record = fixture.frame->FindAction(QStringLiteral("&Record...\tCtrl+R"));
    QVERIFY(record != nullptr && !record->isEnabled());
    bool started = false;
    fixture.frame->SetAliasRecordingHooks([&] { started = true; }, [] {});
    record->trigger();
    QVERIFY(started);

    fixture.ui.StatusLine("VozEvuz: hello");
    QCOMPARE(fixture.frame->MessagePane()->text(), QStringLiteral("VozEvuz: hello"));
    QVERIFY(fixture.frame->DebugLog()->toPlainText().contains(QStringLiteral("VozEvuz: hello")));
    QCOMPARE(fixture.frame->MccpPane()->text().trimmed(), QString());
}

void CMainFrameTest::CustomButtonsRunAndEdit() {
    CSessionWindowFixture fixture;
    QCOMPARE(fixture.frame->CustomButton(3)->text(), QStringLiteral("CustBut3"));
    fixture.frame->CustomButton(3)->click();
    QCOMPARE(QString::fromStdString(fixture.sink.written), QStringLiteral("Action3\n"));

    OnNextDialog<CCustomButtonDialog>([](CCustomButtonDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("DezUzivoz Custom Button Editor"));
        dialog.NameEdit()->setText(QStringLiteral("Heal & go"));
        dialog.ActionEdit()->setPlainText(QStringLiteral("cast heal\nnorth"));
        dialog.accept();
    });
    fixture.sink.written.clear();
    fixture.frame->ClickCustomButton(3, true);
    QCOMPARE(fixture.config.cbuts[3].label, std::string("Heal & go"));
    QCOMPARE(fixture.frame->CustomButton(3)->text(), QStringLiteral("Heal && go"));
    QVERIFY(fixture.sink.written.empty());
    fixture.frame->ClickCustomButton(3, false);
    QCOMPARE(QString::fromStdString(fixture.sink.written), QStringLiteral("cast heal\nnorth\n"));

    // Disconnected, a button does nothing.
    fixture.view->AttachConnection(nullptr);
    fixture.sink.written.clear();
    fixture.frame->CustomButton(0)->click();
    QVERIFY(fixture.sink.written.empty());
}

void CMainFrameTest::TicButtonFollowsTheCounter() {
    CSessionWindowFixture fixture;
    QCOMPARE(fixture.frame->TicButton()->text(), QStringLiteral("tick timer"));
    fixture.config.TicSecs = "75";
    fixture.frame->TicButton()->click();
    QCOMPARE(fixture.frame->TicButton()->text(), QStringLiteral("75"));
    fixture.frame->FindAction(QStringLiteral("Stop tic counter"))->trigger();
    QCOMPARE(fixture.frame->TicButton()->text(), QStringLiteral("TicReset"));
}

void CMainFrameTest::SplitScrollPaneHoldsAStillCopy() {
    CSessionWindowFixture fixture;
    fixture.Receive("first line\r\nsecond line\r\n");
    fixture.frame->ToggleSplitScroll();
    CMudScreen& copy = fixture.frame->SplitScreenWidget()->Screen();
    QVERIFY(fixture.frame->SplitScreenWidget()->isVisible());
    QCOMPARE(copy.NumRows, fixture.view->m_screen.NumRows);
    QCOMPARE(copy.RowString(1), std::string_view("second line"));
    QCOMPARE(copy.m_bufRow, fixture.view->m_screen.m_bufRow);
    fixture.Receive("third line\r\n");
    QCOMPARE(copy.RowString(2), std::string_view());
    // A screen with another row count, or itself, is not copied.
    QVERIFY(!copy.CopyFrom(copy));
    copy.ResetBuffer(copy.NumRows + 1);
    QVERIFY(!copy.CopyFrom(fixture.view->m_screen));
    fixture.frame->ToggleSplitScroll();
    QVERIFY(!fixture.frame->SplitScreenWidget()->isVisible());
}

void CMainFrameTest::MultiSendSendsTheBlockAsTyped() {
    CSessionWindowFixture fixture;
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
    QCOMPARE(QString::fromStdString(fixture.sink.written), QStringLiteral("north\r\nsouth"));
    QTRY_VERIFY(fixture.frame->MultiSendWindow() == nullptr);
    // With NoMLErase the text comes back.
    fixture.frame->OpenMultiSend();
    QCOMPARE(fixture.frame->MultiSendWindow()->Edit()->toPlainText(),
             QStringLiteral("north\nsouth"));
    fixture.frame->MultiSendWindow()->close();
}

void CMainFrameTest::HistoryListLeavesPasswordsOut() {
    CSessionWindowFixture fixture;
    CInputLine& line = fixture.view->m_inputLine;
    line.AddToHistory("north");
    line.EnterPasswordMode();
    line.AddToHistory("secret");
    line.LeavePasswordMode();
    line.AddToHistory("south");
    CHistoryDialog dialog(line, [&](std::string_view text, bool echo, bool raw) {
        return fixture.view->SendLine(text, echo, raw);
    });
    QCOMPARE(dialog.windowTitle(), QStringLiteral("DezUzivoz Input Buffer Command List"));
    QCOMPARE(dialog.List()->count(), 2);
    QCOMPARE(dialog.List()->currentItem()->text(), QStringLiteral("south"));
    dialog.ToMud();
    QCOMPARE(QString::fromStdString(fixture.sink.written), QStringLiteral("south\n"));
    line.SetText("get ");
    line.SetSelection(4, 4);
    dialog.List()->setCurrentRow(0);
    dialog.ToInputBox();
    QCOMPARE(line.Text(), std::string("get north"));
}

void CMainFrameTest::FontsMapBothWays() {
    FontSpec spec;
    spec.height = -17;
    spec.weight = 700;
    spec.italic = 1;
    spec.pitchAndFamily = 0x31;
    spec.faceName = "DejaVu Sans Mono";
    const QFont font = font_mapping::ToQFont(spec);
    QCOMPARE(font.pixelSize(), 17);
    QVERIFY(font.bold() && font.italic());
    QCOMPARE(font_mapping::FromQFont(font), spec);
    // The untouched default record gives the window's own terminal face.
    QCOMPARE(font_mapping::ToQFont(FontSpec::SystemFixed()).family(),
             QString::fromLatin1(font_mapping::DEFAULT_FAMILY));
    // A cell height gives a font whose lines are that tall.
    spec.height = 20;
    QCOMPARE(QFontMetrics(font_mapping::ToQFont(spec)).height(), 20);
}

void CMainFrameTest::SettingsStoresKeepSectionsOfValues() {
    QTemporaryDir dir;
    const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    const std::filesystem::path ini = dir.path().toStdString() + "/settings.ini";
    {
        CMemorySettingsStore memory(ini);
        CQtSettingsStore desktop;
        for (SettingsStore* store :
             {static_cast<SettingsStore*>(&memory), static_cast<SettingsStore*>(&desktop)}) {
            store->SetString("Global", "InstallDir", "/opt/dez");
            store->SetInt("hero-Settings", "Left", -40);
            store->SetString("hero-Settings", "Bad", "12x");
            QVERIFY(store->Flush());
        }
    }
    CMemorySettingsStore memory(ini);
    CQtSettingsStore desktop;
    for (SettingsStore* store :
         {static_cast<SettingsStore*>(&memory), static_cast<SettingsStore*>(&desktop)}) {
        QCOMPARE(store->GetString("Global", "InstallDir", ""), std::string("/opt/dez"));
        QCOMPARE(store->GetInt("hero-Settings", "Left", 0), -40);
        QCOMPARE(store->GetInt("hero-Settings", "Bad", 7), 7);
        QCOMPARE(store->GetInt("hero-Settings", "Missing", 9), 9);
        store->Remove("Global", "InstallDir");
        QVERIFY(!store->GetString("Global", "InstallDir"));
    }
    QVERIFY(QFile::exists(dir.path() + "/Rovezu/DezUzivoz.conf"));
    qputenv("XDG_CONFIG_HOME", oldConfigHome);
}
