#pragma once

#include <QDialog>

#include <functional>
#include <vector>

class CZezConfig;
class QLineEdit;
class QToolButton;
class SoundPlayer;

// "DezUzivoz WAVs Dialog": the sound files played on connecting, disconnecting and the
// terminal bell, each with a button that chooses a file and one that plays it. OK stores
// them and saves zez.cfg.
class CActivitySoundsDialog : public QDialog {
    Q_OBJECT

public:
    // Asks for a sound file, starting from the current one; an empty answer keeps it.
    using FileChooser = std::function<QString(QWidget* parent, const QString& current)>;

    // sound: what the play buttons use; nullptr leaves them disabled.
    CActivitySoundsDialog(CZezConfig& config, SoundPlayer* sound, QWidget* parent = nullptr);

    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // In the order of the activity sounds.
    QLineEdit* FileEdit(std::size_t index) const { return m_rows.at(index).edit; }
    QToolButton* ChooseButton(std::size_t index) const { return m_rows.at(index).choose; }
    QToolButton* PlayButton(std::size_t index) const { return m_rows.at(index).play; }
    void accept() override;

private:
    struct Row {
        QLineEdit* edit = nullptr;
        QToolButton* choose = nullptr;
        QToolButton* play = nullptr;
    };

    void Choose(const Row& row);
    void Play(const Row& row);
    // Says why a name cannot be kept and puts the cursor there; false when none can't.
    bool CheckNames();

    CZezConfig& m_config;
    SoundPlayer* m_sound;
    FileChooser m_chooseFile;
    std::vector<Row> m_rows;
};
