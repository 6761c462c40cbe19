/*
 * Exercises CProfileWizard, CProfileDialog with its CProfileDialogModel, and the tweak dialog
 * against a temporary install directory. CBoxes is the host every widget reports message boxes to,
 * and its boxes list lets tests count and read them. Tests seed the profile list and default
 * files, drive the widgets, and read the files back to see what was created, ticked or deleted.
 */
#include "ProfileWizardTest.h"

#include "common/RecordingUiHost.h"
#include "platform/MemorySettingsStore.h"
#include "profile/ProfileText.h"
#include "profile/Profiles.h"
#include "profile/ZezConfig.h"
#include "ui/ProfileDialog.h"
#include "ui/ProfileTweakDialog.h"
#include "ui/ProfileWizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

namespace {

// Every question is answered Yes.
class CBoxes : public CRecordingUiHost {
public:
    CBoxes() { defaultYesNo = true; }
};

std::filesystem::path PathOf(const QTemporaryDir& dir) {
    return dir.path().toStdString();
}

// A wizard over an empty install directory, shown.
struct WizardOnEmptyInstall {
    // Members are initialised in declaration order, so the temporary directory exists before dir
    // takes its path, and dir, config and ui all exist before the wizard is built over them.
    QTemporaryDir install;
    const CProfileDirectory dir{PathOf(install)};
    const CZezConfig config;
    CBoxes ui;
    CProfileWizard wizard{dir, config, ui};

    WizardOnEmptyInstall() { wizard.show(); }
};

} // namespace

// 'a/b' is enough to enable Next, but clicking it stays on page 0 with one message box recorded,
// so the name is refused on Next rather than by disabling the button. 'fine' moves on to page 1,
// where choosing the first listed MUD fills address and port.
void CProfileWizardTest::NextNeedsAUsableName() {
    WizardOnEmptyInstall fixture;
    CProfileWizard& wizard = fixture.wizard;
    QAbstractButton* next = wizard.button(QWizard::NextButton);
    QVERIFY(!next->isEnabled());
    QTest::keyClicks(wizard.NameEdit(), "a/b");
    QVERIFY(next->isEnabled());
    next->click();
    QCOMPARE(wizard.currentId(), 0);
    QCOMPARE(fixture.ui.boxes.size(), std::size_t{1});

    wizard.NameEdit()->setText("fine");
    next->click();
    QCOMPARE(wizard.currentId(), 1);
    // The first affiliated MUD is the stand-in server on this machine.
    wizard.MudList()->setCurrentRow(0);
    QCOMPARE(wizard.AddressEdit()->text(), QString("localhost"));
    QCOMPARE(wizard.PortEdit()->text(), QString("4000"));
}

// With 'taken' already in the list, Finish records one error box and leaves the wizard shown on
// page 0 with name and address kept. A fresh name is then accepted and appended to the list file
// after the existing line.
void CProfileWizardTest::FinishOnATakenNameShowsTheWizardAgainWithItsValues() {
    QTemporaryDir install;
    const CProfileDirectory dir(PathOf(install));
    QVERIFY(WriteFileAtomic(dir.ListPath(), "taken\n"));
    const CZezConfig config;
    CBoxes ui;
    CProfileWizard wizard(dir, config, ui);
    wizard.show();
    wizard.NameEdit()->setText("taken");
    wizard.AddressEdit()->setText("mud.example");
    wizard.accept();
    QCOMPARE(ui.boxes, std::vector<std::string>{"Profile already exists! | Error..."});
    QVERIFY(wizard.isVisible());
    QCOMPARE(wizard.currentId(), 0);
    QCOMPARE(wizard.NameEdit()->text(), QString("taken"));
    QCOMPARE(wizard.AddressEdit()->text(), QString("mud.example"));

    wizard.NameEdit()->setText("fresh");
    wizard.accept();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QCOMPARE(wizard.Created(), std::string("fresh"));
    QCOMPARE(ReadFileBytes(dir.ListPath()).value_or(""), std::string("taken\nfresh\n"));
}

// List 'one','two' with 'two' as default: the dialog opens on row 1 with the tick set. Unticking
// removes the default file; ticking on row 0 writes 'one'. Deleting row 1 leaves one row and
// rewrites the list; CBoxes answers any question asked on the way.
void CProfileWizardTest::DialogTicksDefaultAndDeletes() {
    QTemporaryDir install;
    const CProfileDirectory dir(PathOf(install));
    QVERIFY(WriteFileAtomic(dir.ListPath(), "one\ntwo\n"));
    QVERIFY(WriteFileAtomic(dir.DefaultPath(), "two\n"));
    const CZezConfig config;
    CBoxes ui;
    CMemorySettingsStore store;
    CProfileDialogModel model(dir, ui, nullptr, &store, "one", false);
    QVERIFY(model.Open() == CProfileDialogModel::Opening::Show);
    CProfileDialog dialog(model, dir, config, ui);
    QCOMPARE(dialog.ExitButton()->text(), QString("Close"));
    QCOMPARE(dialog.List()->currentRow(), 1);
    QVERIFY(dialog.DefaultBox()->isChecked());

    dialog.DefaultBox()->click();
    QVERIFY(!std::filesystem::exists(dir.DefaultPath()));
    dialog.List()->setCurrentRow(0);
    dialog.DefaultBox()->click();
    QCOMPARE(ReadFileBytes(dir.DefaultPath()).value_or(""), std::string("one\n"));

    dialog.List()->setCurrentRow(1);
    QVERIFY(!dialog.DefaultBox()->isChecked());
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->text() == "&Delete") {
            button->click();
        }
    }
    QCOMPARE(dialog.List()->count(), 1);
    QCOMPARE(ReadFileBytes(dir.ListPath()).value_or(""), std::string("one\n"));
}

// The tweak button opens the tweak dialog modally, so its checks are queued with a zero-delay
// timer and run from inside that dialog's event loop. MCCP2 shows 1 there and is set to 0; the
// created profile keeps that and the port typed on the page.
void CProfileWizardTest::TweakedSettingsGoIntoTheNewProfile() {
    WizardOnEmptyInstall fixture;
    CProfileWizard& wizard = fixture.wizard;
    wizard.NameEdit()->setText("tweaked");
    wizard.PortEdit()->setText("4000");
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CProfileTweakDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        QTableWidget* table = dialog->Table();
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString key = table->item(row, 0)->text();
            // The pages' own keys are not offered twice.
            QVERIFY(key != "Username" && key != "IpPort");
            if (key == "MCCP2") {
                QCOMPARE(table->item(row, 1)->text(), QString("1"));
                table->item(row, 1)->setText("0");
            }
        }
        dialog->accept();
    });
    wizard.TweakButton()->click();
    wizard.accept();
    QCOMPARE(wizard.Created(), std::string("tweaked"));

    CZezConfig made;
    made.SetProfile(fixture.dir.InstallDir(), "tweaked");
    QVERIFY(made.LoadConfig(std::nullopt, false));
    QCOMPARE(made.MCCP2, 0);
    QCOMPARE(made.IpPort, std::string("4000"));
}
