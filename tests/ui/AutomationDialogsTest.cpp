/*
 * Drives the trigger, gag and hilite dialogs as a user would, against a configuration bound to a
 * temporary profile folder. CRecordingUiHost plays the user: text prompts take queued
 * `textAnswers` in order. Every prompt is recorded in `asked` as "text | caption", and yes/no
 * questions get yes by default. Edits go into the configuration while a dialog is open, and
 * accepting or escaping writes the profile's .ndx files, which are compared byte for byte. The
 * last test opens each dialog from the options menu and toggles trigger ignoring in a session
 * window.
 */
#include "AutomationDialogsTest.h"
#include "SessionFixture.h"
#include "UiFixture.h"
#include "automation/Automation.h"
#include "common/RecordingUiHost.h"
#include "profile/ProfileText.h"
#include "profile/ZezConfig.h"
#include "ui/AutomationDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace {

// A configuration bound to a profile folder of its own, with a scripted user.
class CAutomationFixture {
public:
    // The profile folder is created before SetProfile binds the configuration to it, so saves have
    // somewhere to go. defaultYesNo answers yes to every confirmation the tests do not script,
    // which the delete tests rely on.
    CAutomationFixture() {
        std::filesystem::create_directories(ProfileDir());
        config.SetProfile(m_dir.path().toStdString(), "test");
        config.SetUiHost(&ui);
        ui.defaultYesNo = true;
    }

    std::filesystem::path ProfileDir() const {
        return std::filesystem::path(m_dir.path().toStdString()) / "profiles" / "test";
    }
    // Returns "<missing>" for an unreadable file, so a missing save fails the comparison with a
    // readable value.
    std::string File(const char* name) const {
        return ReadFileBytes(ProfileDir() / name).value_or("<missing>");
    }

    CZezConfig config;
    CRecordingUiHost ui;

private:
    QTemporaryDir m_dir;
};

QStringList Entries(const QComboBox* box) {
    QStringList names;
    for (int index = 0; index < box->count(); ++index) {
        names << box->itemText(index);
    }
    return names;
}

void ShowAndWait(QDialog& dialog) {
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

// The name is queued before the click, because the New button's prompt consumes the next queued
// text answer.
void ClickNew(CListDialog& dialog, CRecordingUiHost& ui, const char* name) {
    ui.textAnswers.emplace_back(name);
    QTest::mouseClick(dialog.Names()->NewButton(), Qt::LeftButton);
}

} // namespace

// Starts with one ungrouped trigger. It then creates the group "combat", adds a trigger in it with
// every option set, and checks how the list, group box and Apply button follow the edits.
void CAutomationDialogsTest::TriggerInAGroupIsEditedAndSaved() {
    CAutomationFixture fixture;
    TriggerRec old;
    old.pattern = "You are hungry";
    old.reaction = "eat bread";
    fixture.config.triggers.push_front(old);
    CTriggersDialog dialog(fixture.config, fixture.ui);
    ShowAndWait(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("DezUzivoz Triggers"));
    QCOMPARE(Entries(dialog.FilterBox()), QStringList({"<ALL>"}));
    QVERIFY(!dialog.DeleteGroupButton()->isEnabled());

    fixture.ui.textAnswers = {"combat"};
    QTest::mouseClick(dialog.AddGroupButton(), Qt::LeftButton);
    QCOMPARE(fixture.ui.asked.back(),
             std::string("Enter the new group: | DezUzivoz - Create New Trigger Group"));
    // Creating a group switches the filter to it. The existing trigger belongs to no group, so the
    // list shows nothing.
    QCOMPARE(dialog.FilterBox()->currentText(), QStringLiteral("combat"));
    QCOMPARE(Entries(dialog.BelongsToBox()), QStringList({"<ALL>", "combat"}));
    QVERIFY(Shown(dialog.Names()->List()).isEmpty());

    ClickNew(dialog, fixture.ui, "* attacks you");
    QCOMPARE(Shown(dialog.Names()->List()), QStringList({"* attacks you"}));
    QVERIFY(dialog.ReactionEdit()->hasFocus());
    QCOMPARE(dialog.BelongsToBox()->currentText(), QStringLiteral("combat"));
    // Apply stays disabled until a field changes after the new trigger is made.
    QVERIFY(!dialog.ApplyButton()->isEnabled());

    QTest::keyClicks(dialog.ReactionEdit(), "flee");
    QVERIFY(dialog.ApplyButton()->isEnabled());
    dialog.RouteBox()->setCurrentText(QStringLiteral("RouteWin2 & echo"));
    dialog.EchoBox()->setChecked(true);
    dialog.SoundBox()->setChecked(true);
    dialog.SoundFileEdit()->setText(QStringLiteral("alarm.wav"));
    dialog.ReplaceBox()->setChecked(true);
    dialog.ReplaceEdit()->setText(QStringLiteral("!!"));
    dialog.DelayBox()->setChecked(true);
    dialog.DelayEdit()->setText(QStringLiteral("3"));
    dialog.MultipassBox()->setChecked(true);
    dialog.GroupDisabledBox()->setChecked(true);
    QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    QVERIFY(!dialog.ApplyButton()->isEnabled());
    // Applying stores the "group disabled" box on the group record, not on the trigger.
    QCOMPARE(fixture.config.triggerGroups.front().disabled, 1);

    // Under "<ALL>" both triggers show, and choosing one shows its fields.
    dialog.FilterBox()->setCurrentIndex(0);
    QCOMPARE(Shown(dialog.Names()->List()), QStringList({"* attacks you", "You are hungry"}));
    dialog.Names()->List()->setCurrentRow(1);
    QCOMPARE(dialog.ReactionEdit()->toPlainText(), QStringLiteral("eat bread"));
    QCOMPARE(dialog.BelongsToBox()->currentIndex(), 0);
    // The old trigger belongs to <ALL>, so there is no group whose disabled flag could be edited.
    QVERIFY(!dialog.GroupDisabledBox()->isEnabled());

    dialog.accept();
    // The saved file holds the new grouped trigger with its sound, replace text, group, delay and
    // flags, followed by the old plain trigger with empty fields.
    QCOMPARE(fixture.File("trigs.ndx"),
             ToDiskText("V460\n6\n0\n1\nalarm.wav\n1\n!!\ncombat\n1\n3\n1\n1\n* attacks you\n"
                        "flee#\n0\n0\n0\n\n0\n\n\n0\n\n0\n0\nYou are hungry\neat bread#\n"));
    QCOMPARE(fixture.File("triggrps.ndx"), ToDiskText("V44\ncombat\n1\n"));
}

// Deleting a group moves its triggers to <ALL> rather than deleting them. Deleting the trigger
// itself then empties the list.
void CAutomationDialogsTest::TriggerGroupIsDeletedAfterAsking() {
    CAutomationFixture fixture;
    fixture.config.triggerGroups.push_front(TriggerGroupRec{0, "spam"});
    TriggerRec grouped;
    grouped.pattern = "* gossips *";
    grouped.group = "spam";
    fixture.config.triggers.push_front(grouped);
    CTriggersDialog dialog(fixture.config, fixture.ui);
    ShowAndWait(dialog);

    QTest::mouseClick(dialog.DeleteGroupButton(), Qt::LeftButton); // disabled under <ALL>
    QVERIFY(fixture.ui.asked.empty());
    // Index 1 is "spam", the only group besides <ALL>.
    dialog.FilterBox()->setCurrentIndex(1);
    QCOMPARE(Shown(dialog.Names()->List()), QStringList({"* gossips *"}));
    QTest::mouseClick(dialog.DeleteGroupButton(), Qt::LeftButton);
    QCOMPARE(fixture.ui.asked.back(),
             std::string("Delete group: spam | Confirm group delete... all triggers in this "
                         "group will be moved to <ALL>..."));
    QCOMPARE(Entries(dialog.FilterBox()), QStringList({"<ALL>"}));
    QCOMPARE(Shown(dialog.Names()->List()), QStringList({"* gossips *"}));
    QCOMPARE(fixture.config.triggers.front().group, std::string());

    dialog.Names()->List()->setCurrentRow(0);
    QTest::mouseClick(dialog.Names()->DeleteButton(), Qt::LeftButton);
    QCOMPARE(fixture.ui.asked.back(),
             std::string("Delete trigger: * gossips * | Confirm trigger delete..."));
    QVERIFY(Shown(dialog.Names()->List()).isEmpty());
    dialog.reject();
    // Both deletions are already in the configuration, so rejecting the dialog does not restore
    // them.
    QVERIFY(fixture.config.triggers.empty());
    QVERIFY(fixture.config.triggerGroups.empty());
}

// Adds two gags, renames the first by double-clicking it, and closes with Escape.
void CAutomationDialogsTest::GagsAreAddedRenamedAndSaved() {
    CAutomationFixture fixture;
    CGagsDialog dialog(fixture.config, fixture.ui);
    ShowAndWait(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("DezUzivoz Gags"));
    ClickNew(dialog, fixture.ui, "* auctions *");
    ClickNew(dialog, fixture.ui, "* gossips *");
    QCOMPARE(fixture.ui.asked.front(),
             std::string("Enter the new gag: | DezUzivoz - Create New Gag"));

    QListWidget* list = dialog.Names()->List();
    list->setCurrentRow(0);
    fixture.ui.textAnswers = {"* shouts *"};
    emit list->itemDoubleClicked(list->item(0));
    QCOMPARE(fixture.ui.asked.back(), std::string("Modify the gag: | DezUzivoz - Modify Gag"));
    // After the rename, "* auctions *" is gone and its replacement shows after "* gossips *".
    QCOMPARE(Shown(list), QStringList({"* gossips *", "* shouts *"}));

    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    // Closing with Escape still saves the gags file.
    QCOMPARE(fixture.File("gags.ndx"), ToDiskText("* gossips *\n* shouts *\n"));
}

// A scripted colour chooser replaces the real one and records the colour it is offered. Its first
// call returns yellow and its second returns navy.
void CAutomationDialogsTest::HiliteColoursAreChosenAndSaved() {
    CAutomationFixture fixture;
    CHiliteDialog dialog(fixture.config, fixture.ui);
    std::vector<QColor> offered;
    dialog.SetColorChooser([&offered](const QColor& current, QWidget*) {
        offered.push_back(current);
        return std::optional<QColor>(offered.size() == 1 ? QColor(255, 255, 0) : QColor(0, 0, 128));
    });
    ShowAndWait(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("DezUzivoz HiLite Dlg"));
    QVERIFY(!dialog.ForegroundButton()->isEnabled());

    ClickNew(dialog, fixture.ui, "* tells you *");
    QVERIFY(dialog.ForegroundButton()->isEnabled());
    QTest::mouseClick(dialog.ForegroundButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.BackgroundButton(), Qt::LeftButton);
    QCOMPARE(offered.size(), std::size_t(2));
    // The chooser starts from the new hilite's colour: the screen's bold yellow.
    const Rgb boldYellow = fixture.config.colors[CLR_BOLD_YELLOW];
    QCOMPARE(offered.front(), QColor(boldYellow.r, boldYellow.g, boldYellow.b));
    // ColorRef keeps red in the low byte. Yellow (255, 255, 0) is stored as 0x00FFFF and navy (0,
    // 0, 128) as 0x800000, which the file below writes in decimal as 65535 and 8388608.
    QCOMPARE(fixture.config.hilites.front().fgColor, ColorRef{0x00FFFF});
    QCOMPARE(fixture.config.hilites.front().bgColor, ColorRef{0x800000});
    QVERIFY(dialog.ForegroundSwatch()->styleSheet().contains(QStringLiteral("#ffff00")));
    QVERIFY(dialog.BackgroundSwatch()->styleSheet().contains(QStringLiteral("#000080")));

    dialog.accept();
    QCOMPARE(fixture.File("hilites.ndx"), ToDiskText("65535 8388608\n* tells you *\n"));
}

// Each menu action opens its dialog modally inside trigger(). A zero-delay timer runs once that
// dialog's event loop starts, reads the active modal widget's title and closes it, so trigger()
// returns.
void CAutomationDialogsTest::OptionsMenuOpensEachDialogAndIgnoresTriggers() {
    CAutomationFixture fixture;
    QMenu menu;
    AddAutomationDialogActions(&menu, fixture.config, fixture.ui, nullptr);
    const QStringList titles = {"DezUzivoz Triggers", "DezUzivoz Gags", "DezUzivoz HiLite Dlg"};
    QCOMPARE(menu.actions().size(), titles.size());
    for (qsizetype index = 0; index < titles.size(); ++index) {
        QString opened;
        QTimer::singleShot(0, [&opened] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog != nullptr);
            opened = dialog->windowTitle();
            dialog->close();
        });
        menu.actions()[index]->trigger();
        QCOMPARE(opened, titles[index]);
    }

    CSessionWindowFixture session("alpha", QString());
    QAction* ignore = session.frame->FindAction(QStringLiteral("&Ignore Triggers"));
    QVERIFY(ignore != nullptr);
    QVERIFY(ignore->isCheckable());
    QVERIFY(!session.view->Automation().TriggersOff());
    // The checkable action flips the session's TriggersOff on each trigger, first on and then back
    // off.
    ignore->trigger();
    QVERIFY(ignore->isChecked());
    QVERIFY(session.view->Automation().TriggersOff());
    ignore->trigger();
    QVERIFY(!session.view->Automation().TriggersOff());
}
