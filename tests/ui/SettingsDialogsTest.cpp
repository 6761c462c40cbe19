/*
 * Drives the activity sounds, colours, info and key dialogs of a live session window through their
 * menu actions, answering each modal dialog from a zero-delay timer that OnNextDialog queues
 * before the action's exec() blocks. Each test builds a CSessionWindowFixture whose prepare step
 * can create the profile folder and seed settings before the window exists. It then checks the
 * config fields, the screen and the files written into the profile folder. Accepting a dialog is
 * expected to save, while rejecting leaves both settings and files as they were, so cancelled runs
 * compare a file read beforehand with the one read afterwards.
 */
#include "SettingsDialogsTest.h"
#include "UiFixture.h"

#include "SessionFixture.h"
#include "platform/SoundPlayer.h"
#include "profile/ActivitySounds.h"
#include "ui/ActivitySoundsDialog.h"
#include "ui/ColorsDialog.h"
#include "ui/InfoDialog.h"
#include "ui/KeyDialogs.h"
#include "ui/MudScreenWidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A session window over a profile folder that exists, so that saving can write.
void MakeProfileFolder(CZezConfig& config) {
    // ProfilePath of any name lies inside the profile folder, so its parent is the folder itself;
    // create_directories does nothing when the folder already exists.
    std::filesystem::create_directories(config.ProfilePath("zez.cfg").parent_path());
}

// Reads the whole file in binary, so line endings such as \r\n stay as written; a missing file
// yields an empty string, because the unopened stream gives rdbuf nothing to copy.
std::string ReadProfileFile(const CZezConfig& config, const char* name) {
    std::ifstream in(config.ProfilePath(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// QVERIFY2 returns only from this helper, so after a missing action the calling test goes on with
// the failure already recorded.
void Trigger(CSessionWindowFixture& fixture, const char* text) {
    QAction* action = fixture.frame->FindAction(QString::fromLatin1(text));
    QVERIFY2(action != nullptr, text);
    action->trigger();
}

// Keeps each played path in order so a test can compare exactly what was played; beeps and stops
// are ignored.
class CRecordingSound : public SoundPlayer {
public:
    void PlayFile(std::string_view path) override { played.emplace_back(path); }
    void Beep(int, int) override {}
    void StopAll() override {}
    std::vector<std::string> played;
};

} // namespace

// Rows map to settings by index: 0 to TermConWav, 1 to TermDisconWav, 2 to ClientConWav and 4 to
// BellWav, as the seeded and saved values below show. The checks inside the lambda run while the
// dialog is open, and the checks after Trigger see what accept saved.
void CSettingsDialogsTest::ActivitySoundsAreChosenPlayedAndSaved() {
    CSessionWindowFixture fixture("alpha", {}, [](CZezConfig& config) {
        MakeProfileFolder(config);
        config.BellWav = "/snd/bell.wav";
    });
    CRecordingSound sound;
    fixture.view->SetSoundPlayer(&sound);

    OnNextDialog<CActivitySoundsDialog>([](CActivitySoundsDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("DezUzivoz WAVs Dialog"));
        QStringList labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            labels << label->text();
        }
        for (const ActivitySound& activity : ActivitySounds()) {
            QVERIFY2(labels.contains(QString::fromLatin1(activity.label)), activity.label);
        }
        // Only a sound that is set can be played.
        QCOMPARE(dialog.FileEdit(4)->text(), QStringLiteral("/snd/bell.wav"));
        // Row 0 has no file yet, so its play button is disabled; row 4 already holds the seeded
        // bell file, and its click is the one play later found in sound.played.
        QVERIFY(!dialog.PlayButton(0)->isEnabled());
        dialog.PlayButton(4)->click();

        QString answer = QStringLiteral("/snd/connect.wav");
        // The chooser reads answer by reference, so clearing it below makes the next click return
        // an empty name, which counts as nothing chosen.
        dialog.SetFileChooser([&answer](QWidget*, const QString&) { return answer; });
        dialog.ChooseButton(0)->click();
        QCOMPARE(dialog.FileEdit(0)->text(), QStringLiteral("/snd/connect.wav"));
        QVERIFY(dialog.PlayButton(0)->isEnabled());
        // Nothing chosen keeps the file.
        answer.clear();
        dialog.ChooseButton(0)->click();
        QCOMPARE(dialog.FileEdit(0)->text(), QStringLiteral("/snd/connect.wav"));

        // A name zez.cfg would cut short is refused and the dialog stays.
        dialog.FileEdit(2)->setText(QStringLiteral("/snd/") + QString(300, QLatin1Char('x')));
        // The warning box is queued before accept because accept opens it modally; "/snd/" plus
        // 300 letters is 305 characters, past the 254 limit, so accept is refused.
        OnNextDialog<QMessageBox>([](QMessageBox& box) {
            QVERIFY(box.text().contains(QStringLiteral("at most 254 characters")));
            box.accept();
        });
        dialog.accept();
        QVERIFY(dialog.isVisible());
        dialog.FileEdit(2)->setText(QStringLiteral("/snd/client.wav"));
        // Clearing row 4 empties BellWav, which zez.cfg then holds as an empty value followed by
        // \r\n.
        dialog.FileEdit(4)->clear();
        dialog.accept();
    });
    Trigger(fixture, "Customize activity sounds...");
    // Choosing files plays nothing; only the row 4 click did.
    QCOMPARE(sound.played, std::vector<std::string>{"/snd/bell.wav"});
    QCOMPARE(fixture.config.TermConWav, std::string("/snd/connect.wav"));
    QCOMPARE(fixture.config.ClientConWav, std::string("/snd/client.wav"));
    QCOMPARE(fixture.config.BellWav, std::string());
    const std::string saved = ReadProfileFile(fixture.config, "zez.cfg");
    QVERIFY(saved.find("TermConWav:/snd/connect.wav") != std::string::npos);
    QVERIFY(saved.find("ClientConWav:/snd/client.wav") != std::string::npos);
    QVERIFY(saved.find("BellWav:\r\n") != std::string::npos);

    // Cancel leaves the settings as they were.
    OnNextDialog<CActivitySoundsDialog>([](CActivitySoundsDialog& dialog) {
        // Row 1 is TermDisconWav, which must still be empty after the reject.
        dialog.FileEdit(1)->setText(QStringLiteral("/snd/gone.wav"));
        dialog.reject();
    });
    Trigger(fixture, "Customize activity sounds...");
    QCOMPARE(fixture.config.TermDisconWav, std::string());
}

// screenCorner samples a pixel near the viewport's top-left, read as the background, so the test
// sees whether a pick shows on screen before the dialog closes. pick and answerDefaults queue the
// answer to the colour picker or the reset question before the click that opens it.
void CSettingsDialogsTest::ColorsShowAtOnceAndAreSavedOrTakenBack() {
    CSessionWindowFixture fixture("alpha", {}, MakeProfileFolder);
    CMudScreenWidget* screen = fixture.frame->ScreenWidget();
    const auto screenCorner = [screen] {
        return screen->viewport()->grab().toImage().pixelColor(1, 1);
    };
    const auto pick = [](CColorsDialog& dialog, int index, QColor color) {
        OnNextDialog<QColorDialog>([color](QColorDialog& picker) {
            picker.setCurrentColor(color);
            picker.accept();
        });
        dialog.ColorButton(index)->click();
    };
    const auto answerDefaults = [](CColorsDialog& dialog, QMessageBox::StandardButton answer) {
        OnNextDialog<QMessageBox>([answer](QMessageBox& box) {
            QCOMPARE(box.text(), QStringLiteral("Reset to defaults?"));
            box.button(answer)->click();
        });
        dialog.DefaultsButton()->click();
    };

    OnNextDialog<CColorsDialog>([&](CColorsDialog& dialog) {
        QCOMPARE(dialog.ColorButton(CLR_BOLD_CYAN)->text(), QStringLiteral("Bold Cyan"));
        QCOMPARE(dialog.ColorButton(CLR_BACKGROUND)->text(), QStringLiteral("Background"));
        pick(dialog, CLR_BACKGROUND, QColor(0, 0, 128));
        QCOMPARE(fixture.config.colors[CLR_BACKGROUND], (Rgb{0, 0, 128}));
        QCOMPARE(screenCorner(), QColor(0, 0, 128));
        // No keeps the navy background; Yes then restores the default black in both the config and
        // the screen.
        answerDefaults(dialog, QMessageBox::No);
        QCOMPARE(fixture.config.colors[CLR_BACKGROUND], (Rgb{0, 0, 128}));
        answerDefaults(dialog, QMessageBox::Yes);
        QCOMPARE(fixture.config.colors[CLR_BACKGROUND], (Rgb{0, 0, 0}));
        QCOMPARE(screenCorner(), QColor(0, 0, 0));
        // This red is what the save below must hold, the background being back at its default.
        pick(dialog, CLR_RED, QColor(10, 20, 30));
        dialog.accept();
    });
    Trigger(fixture, "&Colors...");
    const std::string saved = ReadProfileFile(fixture.config, "colors.dat");
    // The red picked above, 10, 20, 30, is stored as those three bytes and a zero at offset 64, in
    // a file of 136 bytes.
    QCOMPARE(saved.size(), std::size_t{136});
    // The first of the sixteen Mud colors, after the picker's custom colours.
    QCOMPARE(saved.substr(64, 4), std::string("\x0a\x14\x1e\x00", 4));

    // Cancel takes back what the screen already showed, and the file stays.
    OnNextDialog<CColorsDialog>([&](CColorsDialog& dialog) {
        // A pick shows on the screen at once, before any accept.
        pick(dialog, CLR_BACKGROUND, QColor(90, 0, 0));
        QCOMPARE(screenCorner(), QColor(90, 0, 0));
        // Reject restores the background in config and on screen, and colors.dat stays byte for
        // byte as the accepted save left it.
        dialog.reject();
    });
    Trigger(fixture, "&Colors...");
    QCOMPARE(fixture.config.colors[CLR_BACKGROUND], (Rgb{0, 0, 0}));
    QCOMPARE(screenCorner(), QColor(0, 0, 0));
    QCOMPARE(ReadProfileFile(fixture.config, "colors.dat"), saved);
}

void CSettingsDialogsTest::InfoShowsTheCountersAndCompression() {
    CSessionWindowFixture fixture("alpha", {}, [](CZezConfig& config) {
        // 93784 seconds is one day (86400) plus 7384, which is two hours (7200) plus 184, which is
        // three minutes and four seconds, giving 1d, 02h, 03m, 04s.
        config.MudSecs = 93784;
        config.MudCons = 2;
        config.CliSecs = 59;
    });
    OnNextDialog<CInfoDialog>([&fixture](CInfoDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("DezUzivoz Miscellaneous Information"));
        QCOMPARE(dialog.ValueLabel(0)->text(), QStringLiteral("1d, 02h, 03m, 04s"));
        QCOMPARE(dialog.ValueLabel(1)->text(), QStringLiteral("2"));
        QCOMPARE(dialog.ValueLabel(2)->text(), QStringLiteral("0d, 00h, 00m, 59s"));
        QCOMPARE(dialog.ValueLabel(3)->text(), QStringLiteral("0"));
        QCOMPARE(dialog.MccpLabel()->text(), QStringLiteral("MCCP Compression not active."));
        // The figures follow the counters while the dialog is open.
        fixture.config.MudSecs += 1;
        // Refresh rereads the config counters, so one more second turns 04s into 05s.
        dialog.Refresh();
        QCOMPARE(dialog.ValueLabel(0)->text(), QStringLiteral("1d, 02h, 03m, 05s"));
        dialog.reject();
    });
    Trigger(fixture, "&Info...");
    // The compression text goes on the screen as well.
    const CMudScreen& screen = fixture.view->Screen();
    bool shown = false;
    // Every row is searched, since only that the text is shown, not which row it is on, is
    // checked.
    for (int row = 0; row < screen.NumRows; ++row) {
        shown = shown || screen.RowString(row) == "MCCP Compression not active.";
    }
    QVERIFY(shown);
}

// Each key dialog saves its own file on accept: function keys to fkeys.ndx plus the echo flag in
// zez.cfg, the numeric pad to npkeys.ndx and custom buttons to cbuts.ndx.
void CSettingsDialogsTest::KeyDialogsSaveTheirFilesWhenAccepted() {
    CSessionWindowFixture fixture("alpha", {}, MakeProfileFolder);

    OnNextDialog<CFunctionKeyDialog>([](CFunctionKeyDialog& dialog) {
        dialog.KeyEdit(0)->setText(QStringLiteral("kill rat"));
        // findChild returns the first checkbox; unchecking it is what shows up as EchoFKeys:0 in
        // zez.cfg.
        dialog.findChild<QCheckBox*>()->setChecked(false);
        dialog.accept();
    });
    Trigger(fixture, "&Function Keys...");
    // Slot 0's text is expected first in the file, ended by '#'.
    QVERIFY(ReadProfileFile(fixture.config, "fkeys.ndx").starts_with("kill rat#"));
    QVERIFY(ReadProfileFile(fixture.config, "zez.cfg").find("EchoFKeys:0") != std::string::npos);

    OnNextDialog<CNumPadDialog>([](CNumPadDialog& dialog) {
        // EditSlot opens the input box modally inside the pad dialog, so its answer is queued from
        // within the outer step and runs in the nested event loop.
        OnNextDialog<QInputDialog>([](QInputDialog& box) {
            box.setTextValue(QStringLiteral("glance"));
            box.accept();
        });
        dialog.EditSlot(5);
        dialog.accept();
    });
    Trigger(fixture, "&NumPad...");
    QVERIFY(ReadProfileFile(fixture.config, "npkeys.ndx").find("glance") != std::string::npos);

    OnNextDialog<CCustomButtonDialog>([](CCustomButtonDialog& dialog) {
        dialog.NameEdit()->setText(QStringLiteral("Heal"));
        dialog.accept();
    });
    // The custom button editor is reached through the frame rather than a menu action; its dialog
    // step was queued just above.
    fixture.frame->ClickCustomButton(3, true);
    QVERIFY(ReadProfileFile(fixture.config, "cbuts.ndx").find("Heal") != std::string::npos);

    // Cancel writes nothing.
    const std::string keys = ReadProfileFile(fixture.config, "fkeys.ndx");
    // Slot 1 is edited and then rejected, so fkeys.ndx must match the copy read before.
    OnNextDialog<CFunctionKeyDialog>([](CFunctionKeyDialog& dialog) {
        dialog.KeyEdit(1)->setText(QStringLiteral("flee"));
        dialog.reject();
    });
    Trigger(fixture, "&Function Keys...");
    QCOMPARE(ReadProfileFile(fixture.config, "fkeys.ndx"), keys);
}
