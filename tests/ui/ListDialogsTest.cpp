/*
 * Opens the alias, variable, statlet and event list dialogs over a configuration bound to a
 * temporary profile folder. The tests edit entries through the dialogs' widgets, then check both
 * the config lists and the .ndx files written when a dialog closes. A scripted UI host answers
 * name prompts from a queue, confirms every question, and records prompts and message boxes so the
 * tests can check exactly what was asked. The last test checks that the options menu holds one
 * action per dialog and that each action opens a dialog with the expected title.
 */
#include "ListDialogsTest.h"
#include "UiFixture.h"

#include "platform/UiHost.h"
#include "profile/ProfileText.h"
#include "profile/ZezConfig.h"
#include "ui/ListDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <filesystem>

namespace {

// Answers the dialogs' input boxes and questions, and records what they asked and showed.
class CScriptedUi : public UiHost {
public:
    void StatusLine(std::string_view) override {}
    void MessageBox(std::string_view text, std::string_view caption) override {
        boxes.push_back(std::string(caption) + ": " + std::string(text));
    }
    // Always confirms, so a delete goes ahead once its question is recorded.
    bool Confirm(std::string_view prompt, std::string_view caption) override {
        asked.push_back(std::string(caption) + ": " + std::string(prompt));
        return true;
    }
    // Pops the next queued answer; once the queue is empty it returns nothing, like a cancelled
    // prompt.
    std::optional<std::string> AskTitledText(std::string_view title, std::string_view prompt,
                                             std::string_view initial) override {
        asked.push_back(std::string(title) + ": " + std::string(prompt) + " [" +
                        std::string(initial) + "]");
        if (texts.empty()) {
            return std::nullopt;
        }
        std::string answer = texts.front();
        texts.pop_front();
        return answer;
    }

    std::deque<std::string> texts;
    std::vector<std::string> asked;
    std::vector<std::string> boxes;
};

// A configuration bound to a profile folder of its own.
class CListFixture {
public:
    // The profile folder is created before the config is bound to it, and the config is given the
    // scripted host as well.
    CListFixture() {
        std::filesystem::create_directories(ProfileDir());
        config.SetProfile(m_dir.path().toStdString(), "test");
        config.SetUiHost(&ui);
    }

    std::filesystem::path ProfileDir() const {
        return std::filesystem::path(m_dir.path().toStdString()) / "profiles" / "test";
    }
    // An unreadable file reads as "<missing>", so a failed comparison shows a plain value.
    std::string File(const char* name) const {
        return ReadFileBytes(ProfileDir() / name).value_or("<missing>");
    }
    // Converts expected text with ToDiskText, the same conversion used for profile text, so
    // comparisons match what is on disk.
    static std::string Disk(const char* text) { return ToDiskText(text); }

    CZezConfig config;
    CScriptedUi ui;

private:
    QTemporaryDir m_dir;
};

// On failure, QVERIFY returns only from this helper, not from the calling test.
void ShowAndWait(QDialog& dialog) {
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

} // namespace

void CListDialogsTest::AliasNewApplyCloseWritesTheFile() {
    CListFixture fixture;
    fixture.config.aliases.push_front({"look", "l\n"});
    CAliasListDialog dialog(fixture.config, fixture.ui);
    ShowAndWait(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("DezUzivoz Aliases"));
    QVERIFY(!dialog.ApplyButton()->isEnabled());

    // New offers default as the name; answering go adds it ahead of look and makes it current with
    // empty text.
    fixture.ui.texts = {"go"};
    QTest::mouseClick(dialog.Names()->NewButton(), Qt::LeftButton);
    QCOMPARE(fixture.ui.asked.back(),
             std::string("DezUzivoz - Create New Alias: Enter the new alias: [default]"));
    QCOMPARE(Shown(dialog.Names()->List()), QStringList({"go", "look"}));
    QCOMPARE(dialog.Names()->List()->currentItem()->text(), QStringLiteral("go"));
    QVERIFY(dialog.TextEdit()->toPlainText().isEmpty());

    dialog.TextEdit()->setFocus();
    QTest::keyClicks(dialog.TextEdit(), "north");
    // Typing enables Apply, and applying disables it again.
    QVERIFY(dialog.ApplyButton()->isEnabled());
    QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    QVERIFY(!dialog.ApplyButton()->isEnabled());
    QCOMPARE(fixture.config.aliases.front().text, std::string("north"));

    // Choosing the other alias shows its text.
    dialog.Names()->List()->setCurrentRow(1);
    QCOMPARE(dialog.TextEdit()->toPlainText(), QStringLiteral("l\n"));

    // Clicks the button labelled Close, whichever child it is.
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Close")) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    QVERIFY(!dialog.isVisible());
    // Each alias is written as its name, its text and a closing #, in list order: go with north,
    // then look with l and a newline.
    QCOMPARE(fixture.File("alias.ndx"), CListFixture::Disk("V45\ngo\nnorth#\nlook\nl\n#\n"));
}

void CListDialogsTest::VariableTypedNumericIsSavedWhenEscapeCloses() {
    CListFixture fixture;
    CVariablesDialog dialog(fixture.config, fixture.ui);
    ShowAndWait(dialog);
    QVERIFY(!dialog.ValueEdit()->isEnabled()); // nothing to edit yet

    fixture.ui.texts = {"hp"};
    QTest::mouseClick(dialog.Names()->NewButton(), Qt::LeftButton);
    QVERIFY(dialog.ValueEdit()->isEnabled());
    QCOMPARE(dialog.TypeBox()->currentText(), QStringLiteral("String"));
    dialog.ValueEdit()->setPlainText(QStringLiteral("42"));
    // The type is switched before Apply, so 42 is stored as a number.
    dialog.TypeBox()->setCurrentText(QStringLiteral("Numeric"));
    QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    QCOMPARE(fixture.config.vars.front().numValue, 42);

    // Escape closes the dialog and still writes vars.ndx.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(fixture.File("vars.ndx"), CListFixture::Disk("V470\nhp\n1\n42\n"));
}

void CListDialogsTest::StatletRenamedAndEditedIsSaved() {
    CListFixture fixture;
    StatletRec mana;
    mana.name = "mana";
    fixture.config.statlets.push_back(mana);
    CStatletsDialog dialog(fixture.config, fixture.ui);
    ShowAndWait(dialog);

    QListWidget* list = dialog.Names()->List();
    list->setCurrentRow(0);
    fixture.ui.texts = {"sp"};
    // A double click renames through a single prompt that offers the current name.
    emit list->itemDoubleClicked(list->item(0));
    QCOMPARE(fixture.ui.asked.size(), std::size_t(1));
    QCOMPARE(fixture.ui.asked.back(),
             std::string("DezUzivoz - Modify Statlet: Modify the statlet: [mana]"));
    QCOMPARE(Shown(list), QStringList({"sp"}));

    dialog.TypeBox()->setCurrentText(QStringLiteral("HorizBar"));
    dialog.MinEdit()->setText(QStringLiteral("0"));
    dialog.MaxEdit()->setText(QStringLiteral("@maxsp"));
    dialog.CurEdit()->setText(QStringLiteral("@sp"));
    dialog.XEdit()->setText(QStringLiteral("10"));
    dialog.YEdit()->setText(QStringLiteral("20"));
    dialog.FormatEdit()->setText(QStringLiteral("SP"));
    dialog.ShowNameBox()->setChecked(true);
    QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    // accept writes statlets.ndx with the fields just set, in the order entered.
    dialog.accept();
    QCOMPARE(fixture.File("statlets.ndx"),
             CListFixture::Disk("V470\nsp\n1\n0\n@maxsp\n@sp\n10\n20\n1\nSP#\n"));
}

void CListDialogsTest::EventsRefuseADuplicateAndDeleteAfterAsking() {
    CListFixture fixture;
    CEventsDialog dialog(fixture.config, fixture.ui);
    ShowAndWait(dialog);

    // The second tick is refused with one error box, leaving tick and tock; the new event gets the
    // defaults checked below.
    fixture.ui.texts = {"tick", "tick", "tock"};
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(dialog.Names()->NewButton(), Qt::LeftButton);
    }
    QCOMPARE(fixture.ui.boxes, std::vector<std::string>{"Error...: Event name already exists..."});
    QCOMPARE(Shown(dialog.Names()->List()), QStringList({"tick", "tock"}));
    QVERIFY(dialog.RepeatBox()->isChecked());
    QCOMPARE(dialog.CycleEdit()->text(), QStringLiteral("60"));
    QCOMPARE(dialog.ReactionEdit()->toPlainText(), QStringLiteral("<default event reaction>"));

    // Delete acts on the current event, tock, asks first, and leaves row 0 current.
    QTest::mouseClick(dialog.Names()->DeleteButton(), Qt::LeftButton);
    QCOMPARE(fixture.ui.asked.back(), std::string("Confirm event delete...: Delete event: tock"));
    QCOMPARE(Shown(dialog.Names()->List()), QStringList({"tick"}));
    QCOMPARE(dialog.Names()->List()->currentRow(), 0);

    dialog.CycleEdit()->setText(QStringLiteral("5"));
    dialog.EchoBox()->setChecked(true);
    dialog.SoundBox()->setChecked(true);
    dialog.SoundFileEdit()->setText(QStringLiteral("ding.wav"));
    dialog.ReactionEdit()->setPlainText(QStringLiteral("say tick"));
    // Apply resets the remaining time to the new cycle, here from -1 to 5.
    fixture.config.events.front().timeLeft = -1;
    QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    QCOMPARE(fixture.config.events.front().timeLeft, 5);
    // Rejecting the dialog still writes events.ndx.
    dialog.reject();
    QCOMPARE(fixture.File("events.ndx"),
             CListFixture::Disk("V43\n1\n1\n0\n1\n5\nding.wav\ntick\nsay tick#\n"));
}

void CListDialogsTest::OptionsMenuOpensEachDialog() {
    CListFixture fixture;
    QMenu menu;
    AddListDialogActions(&menu, fixture.config, fixture.ui, nullptr);
    const QStringList titles = {"DezUzivoz Aliases", "DezUzivoz Variables", "DezUzivoz Statlets",
                                "DezUzivoz Events"};
    // The menu holds one action per dialog, in the order of titles.
    QCOMPARE(menu.actions().size(), titles.size());
    for (qsizetype index = 0; index < titles.size(); ++index) {
        QString opened;
        // The zero timer runs inside the dialog's modal loop, records the dialog's title and
        // closes it, so trigger can return.
        QTimer::singleShot(0, [&opened] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog != nullptr);
            opened = dialog->windowTitle();
            dialog->close();
        });
        menu.actions()[index]->trigger();
        QCOMPARE(opened, titles[index]);
    }
}
