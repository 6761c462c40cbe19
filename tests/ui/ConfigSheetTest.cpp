/*
 * Tests the configuration sheet through its named controls and its OK and Cancel buttons, against
 * profiles in temporary folders. The first test opens the sheet from the session window's menu
 * through a profile control. A handler queued with OnNextDialog before the trigger edits the
 * sheet. The test then checks zez.cfg on disk, the modern settings kept apart from it, and the
 * effect on the live screen. The other tests show the sheet directly and check that a refused OK
 * keeps it open, that Cancel changes nothing, and that keypad commands are kept only on OK.
 */
#include "ConfigSheetTest.h"
#include "UiFixture.h"

#include "SessionFixture.h"
#include "platform/MemorySettingsStore.h"
#include "platform/qt/QtInstances.h"
#include "profile/ProfileText.h"
#include "ui/ConfigSheet.h"
#include "ui/NumPadKeypad.h"
#include "ui/ProfileControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>

namespace {

// Records each message box as caption and text joined by a space.
class CBoxRecorder : public UiHost {
public:
    void StatusLine(std::string_view) override {}
    void MessageBox(std::string_view text, std::string_view caption) override {
        boxes.append(QString::fromStdString(std::string(caption) + " " + std::string(text)));
    }
    QStringList boxes;
};

// Returns null if the named control is not a line edit.
QLineEdit* Edit(const CConfigSheet& sheet, const char* key) {
    return qobject_cast<QLineEdit*>(sheet.Control(key));
}

void Press(CConfigSheet& sheet, QDialogButtonBox::StandardButton which) {
    sheet.findChild<QDialogButtonBox*>()->button(which)->click();
}

std::string SavedConfig(const CZezConfig& config) {
    return ReadFileBytes(config.ProfilePath("zez.cfg")).value_or("<none>");
}

// A configuration whose profile folder exists in a temporary install directory.
class CSheetProfile {
public:
    // ProfilePath depends on the profile set first. Its parent folder is then created so the
    // sheet's save can succeed.
    CSheetProfile() {
        config.SetProfile(m_dir.path().toStdString(), "alpha");
        std::filesystem::create_directories(config.ProfilePath("zez.cfg").parent_path());
    }
    CZezConfig config;
    CBoxRecorder ui;

private:
    QTemporaryDir m_dir;
};

} // namespace

void CConfigSheetTest::OkFromTheMenuSavesAndApplies() {
    CSessionWindowFixture fixture("alpha");
    std::filesystem::create_directories(fixture.config.ProfilePath("zez.cfg").parent_path());
    CMemorySettingsStore store;
    CQtInstances instances(fixture.config.InstallDir());
    // The profile control is not deleted here. The frame reset at the end removes it, as the
    // closing comment notes.
    new CProfileControl(*fixture.frame, *fixture.view, fixture.config, fixture.ui, store,
                        instances);
    // 200 rows is the starting scrollback size that the sheet's value of 500 replaces.
    QCOMPARE(fixture.view->Screen().NumRows, 200);

    OnNextDialog<CConfigSheet>([](CConfigSheet& sheet) {
        QCOMPARE(sheet.windowTitle(), QStringLiteral("DezUzivoz Configuration"));
        QStringList titles;
        for (int tab = 0; tab < sheet.Tabs()->count(); ++tab) {
            titles << sheet.Tabs()->tabText(tab);
        }
        QCOMPARE(titles,
                 QStringList({"VozEvuz (General)", "DezUzivoz (Zez Specific)", "Server (MUD) Info",
                              "User Info", "AutoConnection", "Sound", "NumPad", "Proxies",
                              "Backgrounds", "Miscellaneous", "Advanced", "Modern"}));
        QCOMPARE(Edit(sheet, "ScrollLines")->text(), QStringLiteral("200"));
        Edit(sheet, "ScrollLines")->setText("500");
        Edit(sheet, "CmdSplit")->setText("|");
        qobject_cast<QRadioButton*>(sheet.Control("CursorLine"))->click();
        qobject_cast<QCheckBox*>(sheet.Control("TerminalMode"))->click();
        qobject_cast<QCheckBox*>(sheet.Control("Naws"))->click();
        QCOMPARE(Edit(sheet, "SocksPassword")->echoMode(), QLineEdit::Password);
        Edit(sheet, "GmcpMap")->setText("Room.Info=room");
        Press(sheet, QDialogButtonBox::Ok);
    });
    QAction* config = fixture.frame->FindAction(QStringLiteral("&Config..."));
    QVERIFY(config != nullptr);
    QVERIFY(!config->shortcut().isEmpty());
    config->trigger();

    const std::string saved = SavedConfig(fixture.config);
    // Clicking the CursorLine radio button saves the other two cursor choices as 0.
    for (const char* entry : {"ScrollLines:500\r\n", "CmdSplit:|\r\n", "CursorBlock:0\r\n",
                              "CursorLine:1\r\n", "CursorNone:0\r\n", "TerminalMode:1\r\n"}) {
        QVERIFY2(saved.find(entry) != std::string::npos, entry);
    }
    QCOMPARE(fixture.config.modern.Naws, 1);
    QCOMPARE(fixture.config.modern.GmcpMap, std::string("Room.Info=room"));
    QVERIFY(saved.find("Naws") == std::string::npos); // kept beside zez.cfg, not in it
    // In effect at once: the scrollback is rebuilt and the input line makes way.
    QCOMPARE(fixture.view->Screen().NumRows, 500);
    QVERIFY(!fixture.frame->InputLine()->isVisible());
    // The profile control goes with the window, before the store and copies it uses.
    fixture.frame.reset();
}

// Leaving the scrollback size empty makes OK show one error and keep the sheet open. Cancel then
// throws away every edit, including the command separator.
void CConfigSheetTest::RefusedOkStaysOpenAndCancelChangesNothing() {
    CSheetProfile profile;
    CConfigSheet sheet(profile.config, profile.ui);
    sheet.show();
    Edit(sheet, "ScrollLines")->setText("");
    Edit(sheet, "CmdSplit")->setText("|");
    Press(sheet, QDialogButtonBox::Ok);
    QCOMPARE(profile.ui.boxes,
             QStringList({"Error... You must enter the scrollback buffer size."}));
    QVERIFY(sheet.isVisible());

    Press(sheet, QDialogButtonBox::Cancel);
    QVERIFY(!sheet.isVisible());
    QCOMPARE(sheet.result(), int(QDialog::Rejected));
    QCOMPARE(profile.config.ScrollLines, std::string("200"));
    QCOMPARE(profile.config.CmdSplit, std::string("*"));
    // Neither the refused OK nor Cancel writes zez.cfg.
    QCOMPARE(SavedConfig(profile.config), std::string("<none>"));
}

void CConfigSheetTest::KeypadPageEditsTheNumPadKeys() {
    CSheetProfile profile;
    const std::string before = profile.config.npkeys[8];
    CConfigSheet sheet(profile.config, profile.ui);
    sheet.show();
    auto* navigation = qobject_cast<QCheckBox*>(sheet.Control("NPNav"));
    QCOMPARE(navigation->text(), QStringLiteral("Enable NumPad Navigation"));
    navigation->click();
    QPushButton* eight = nullptr;
    // Finds the keypad button labelled "8" by its text among all of the keypad's buttons.
    for (QPushButton* button : sheet.Keypad()->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("8")) {
            eight = button;
        }
    }
    QVERIFY(eight != nullptr);
    OnNextDialog<QInputDialog>([](QInputDialog& box) {
        QCOMPARE(box.labelText(), QStringLiteral("Enter command for NumPad 8:"));
        box.setTextValue(QStringLiteral("scan"));
        box.accept();
    });
    eight->click();
    // The command typed for key 8 stays in the sheet until OK.
    QCOMPARE(profile.config.npkeys[8], before); // not before OK
    Press(sheet, QDialogButtonBox::Ok);
    QCOMPARE(profile.config.npkeys[8], std::string("scan"));
    QCOMPARE(profile.config.NPNav, 1);
    // A second configuration reads the profile from disk, showing that OK saved both the key and
    // the navigation switch.
    CZezConfig reread;
    reread.SetProfile(profile.config.InstallDir(), "alpha");
    QVERIFY(reread.LoadConfig(std::nullopt, true));
    QCOMPARE(reread.npkeys[8], std::string("scan"));
    QCOMPARE(reread.NPNav, 1);
}
