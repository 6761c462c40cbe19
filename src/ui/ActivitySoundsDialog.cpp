/*
 * Edits the activity sound files kept in the profile. It builds one grid row per entry of
 * ActivitySounds(), each with a text field, a chooser button and a play button. m_rows keeps the
 * rows in ActivitySounds() order, and accept relies on that order to write each field back to its
 * config member. Nothing reaches the config until OK passes CheckNames; Cancel leaves it
 * untouched.
 */
#include "ui/ActivitySoundsDialog.h"

#include "platform/SoundPlayer.h"
#include "platform/qt/QtUiHost.h"
#include "profile/ActivitySounds.h"
#include "profile/ZezConfig.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr const char* DIALOG_TITLE = "DezUzivoz WAVs Dialog";
constexpr int LABEL_COLUMN = 0;
constexpr int EDIT_COLUMN = 1;
constexpr int CHOOSE_COLUMN = 2;
constexpr int PLAY_COLUMN = 3;
constexpr int EDIT_MIN_WIDTH = 320;

// Opens the file dialog in the folder of the current file, or in the dialog's default folder when
// the field is empty.
QString AskSoundFile(QWidget* parent, const QString& current) {
    return QFileDialog::getOpenFileName(parent, QObject::tr("Choose a sound"),
                                        current.isEmpty() ? QString()
                                                          : QFileInfo(current).absolutePath(),
                                        QObject::tr("Wave files (*.wav);;All files (*)"));
}

} // namespace

CActivitySoundsDialog::CActivitySoundsDialog(CZezConfig& config, SoundPlayer* sound,
                                             QWidget* parent)
    : QDialog(parent), m_config(config), m_sound(sound), m_chooseFile(AskSoundFile) {
    setWindowTitle(QString::fromLatin1(DIALOG_TITLE));
    auto* grid = new QGridLayout;
    int line = 0;
    for (const ActivitySound& activity : ActivitySounds()) {
        Row row;
        row.edit = new QLineEdit(FromCoreText(config.*activity.file), this);
        row.edit->setMinimumWidth(EDIT_MIN_WIDTH);
        row.edit->setClearButtonEnabled(true);
        auto* label = new QLabel(QString::fromLatin1(activity.label), this);
        label->setBuddy(row.edit);
        row.choose = new QToolButton(this);
        row.choose->setText(QStringLiteral("..."));
        row.choose->setToolTip(tr("Choose a sound file"));
        row.play = new QToolButton(this);
        row.play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
        row.play->setToolTip(tr("Play the sound"));
        // Row holds widget pointers, so a copy captured by value still reaches the live widgets.
        // Play is enabled only when there is a player and a non-empty name, and the call below
        // sets the starting state.
        const auto playable = [this, row] {
            row.play->setEnabled(m_sound != nullptr && !row.edit->text().isEmpty());
        };
        connect(row.edit, &QLineEdit::textChanged, this, playable);
        playable();
        connect(row.choose, &QToolButton::clicked, this, [this, row] { Choose(row); });
        connect(row.play, &QToolButton::clicked, this, [this, row] { Play(row); });
        grid->addWidget(label, line, LABEL_COLUMN);
        grid->addWidget(row.edit, line, EDIT_COLUMN);
        grid->addWidget(row.choose, line, CHOOSE_COLUMN);
        grid->addWidget(row.play, line, PLAY_COLUMN);
        m_rows.push_back(row);
        ++line;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

void CActivitySoundsDialog::Choose(const Row& row) {
    const QString chosen = m_chooseFile(this, row.edit->text());
    // An empty result means the file dialog was cancelled, so the field keeps its text.
    if (!chosen.isEmpty()) {
        row.edit->setText(chosen);
    }
}

void CActivitySoundsDialog::Play(const Row& row) {
    if (m_sound != nullptr && !row.edit->text().isEmpty()) {
        m_sound->PlayFile(ToCoreText(row.edit->text()));
    }
}

bool CActivitySoundsDialog::CheckNames() {
    for (const Row& row : m_rows) {
        const QString text = row.edit->text();
        std::optional<std::string> problem;
        // A name that does not survive the round trip through ToCoreText and back would be saved
        // altered, so it is refused before ActivitySoundProblem looks at it.
        if (FromCoreText(ToCoreText(text)) != text) {
            problem = "The file name holds characters that the settings cannot keep.";
        } else {
            problem = ActivitySoundProblem(ToCoreText(text));
        }
        // Stops at the first bad row and selects its text so the user can correct it at once.
        if (problem) {
            QMessageBox::warning(this, windowTitle(), FromCoreText(*problem));
            row.edit->setFocus();
            row.edit->selectAll();
            return false;
        }
    }
    return true;
}

void CActivitySoundsDialog::accept() {
    if (!CheckNames()) {
        return;
    }
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        // Indexes match because m_rows was built in ActivitySounds() order.
        m_config.*ActivitySounds()[index].file = ToCoreText(m_rows[index].edit->text());
    }
    // The config is saved before the dialog closes.
    m_config.SaveConfig();
    QDialog::accept();
}
