/*
 * Tests the stop sound action and the setting that controls its warning. A CHeldPlayer reports a
 * running external player until StopAll, so the playback holds it. The warning is answered through
 * OnNextDialog, and the remembered choice lands in a CMemorySettingsStore under the profile name.
 * The second test opens a new configuration sheet for each edit and checks that only OK writes the
 * checkbox back to the store.
 */
#include "StopSoundTest.h"
#include "UiFixture.h"

#include "SessionFixture.h"
#include "automation/SoundPlayback.h"
#include "platform/MemorySettingsStore.h"
#include "platform/SoundPlayer.h"
#include "ui/ConfigSheet.h"
#include "ui/StopSoundWarning.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <filesystem>

namespace {

// An external player that runs until it is stopped.
class CHeldPlayer : public SoundPlayer {
public:
    void PlayFile(std::string_view) override {}
    void Beep(int, int) override {}
    void StopAll() override { running = false; }
    void StopWaves() override {}
    // PlayerRunning then returns true until StopAll clears running, which the test reads directly.
    int StartPlayer(std::string_view, bool) override {
        running = true;
        return PLAYER_STARTED;
    }
    bool PlayerRunning() const override { return running; }
    bool running = false;
};

// Clicks the button of the next warning that pick chooses; records the caption.
template <typename Pick> void AnswerWarning(Pick pick, QString* caption) {
    // caption is written when the timer fires, so the string it points to must still exist when
    // the action's exec() shows the box; a null from pick fails the test.
    OnNextDialog<QMessageBox>([pick, caption](QMessageBox& box) {
        *caption = box.windowTitle();
        QAbstractButton* button = pick(box);
        QVERIFY(button != nullptr);
        button->click();
    });
}

// Looked up by label, since box.button() finds only standard buttons.
QAbstractButton* DontRemind(QMessageBox& box) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == QString::fromLatin1(DONT_REMIND_LABEL)) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

void CStopSoundTest::MenuStopsThePlayerAfterTheWarning() {
    // The session ends with the window: player and store outlive it.
    CHeldPlayer player;
    CMemorySettingsStore store;
    CSessionWindowFixture fixture("alpha");
    fixture.view->SetSoundPlayer(&player);
    fixture.config.NoMp3 = 0;
    CSoundPlayback& playback = fixture.view->SoundPlayback();
    playback.SetSettingsStore(&store);
    QAction* stop = fixture.frame->FindAction(QStringLiteral("&Stop sound"));
    QVERIFY(stop != nullptr);
    playback.PlaySoundFile("/music/song.mp3", true);
    QVERIFY(playback.PlayerHeld());

    // Cancel, the default, leaves the player running.
    QString caption;
    AnswerWarning([](QMessageBox& box) { return box.button(QMessageBox::Cancel); }, &caption);
    stop->trigger();
    QCOMPARE(caption, QStringLiteral("SoundStop Warning"));
    QVERIFY(player.running);
    QVERIFY(playback.PlayerHeld());
    // Cancel leaves the stored choice alone, so the warning is still on for alpha.
    QVERIFY(CSoundPlayback::StopWarningOn(store, "alpha"));

    // Not being reminded stops it and is remembered for the profile.
    AnswerWarning(DontRemind, &caption);
    stop->trigger();
    QVERIFY(!player.running);
    QVERIFY(!playback.PlayerHeld());
    // The choice is kept as the integer SSRemind 0 under alpha-FrameSettings.
    QCOMPARE(store.GetInt("alpha-FrameSettings", "SSRemind"), std::optional<int>(0));

    // The next stop asks nothing (a warning shown now would be closed, which cancels).
    playback.PlaySoundFile("/music/song.mp3", true);
    // If a warning showed now, closing it would cancel and leave the player running, failing the
    // check below; with no warning the timer finds no modal widget and does nothing.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    stop->trigger();
    // Lets the timer fire here even when no dialog ran a nested loop, so it cannot close a dialog
    // of a later test.
    QCoreApplication::processEvents();
    QVERIFY(!player.running);
}

void CStopSoundTest::ConfigurationSheetEditsTheWarning() {
    CSessionWindowFixture fixture("alpha");
    std::filesystem::create_directories(fixture.config.ProfilePath("zez.cfg").parent_path());
    CMemorySettingsStore store;
    // Starting with the warning off, each click turns the box on.
    CSoundPlayback::SetStopWarning(store, "alpha", false);
    // Builds a new sheet on every call, so the box must start from the store's current value; only
    // the Ok button is expected to write it back.
    const auto edit = [&](bool click, QDialogButtonBox::StandardButton button) {
        CConfigSheet sheet(fixture.config, fixture.ui);
        sheet.AddStopWarningOption(store, "alpha");
        sheet.show();
        QCheckBox* box = sheet.StopWarningBox();
        QVERIFY(box != nullptr);
        // On the page of the sound settings.
        QCOMPARE(sheet.Tabs()->tabText(sheet.Tabs()->indexOf(box->parentWidget())),
                 QStringLiteral("Sound"));
        QCOMPARE(box->isChecked(), CSoundPlayback::StopWarningOn(store, "alpha"));
        if (click) {
            box->click();
        }
        sheet.findChild<QDialogButtonBox*>()->button(button)->click();
    };
    // Cancel after a click keeps it off, Ok after a click turns it on, and Ok without a click
    // keeps it on.
    edit(true, QDialogButtonBox::Cancel);
    QVERIFY(!CSoundPlayback::StopWarningOn(store, "alpha"));
    edit(true, QDialogButtonBox::Ok);
    QVERIFY(CSoundPlayback::StopWarningOn(store, "alpha"));
    edit(false, QDialogButtonBox::Ok);
    QVERIFY(CSoundPlayback::StopWarningOn(store, "alpha"));
}
