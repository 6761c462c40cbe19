#pragma once

#include "profile/ColorDialogModel.h"

#include <QDialog>

#include <array>
#include <functional>

class CZezConfig;
class QPushButton;

// The colour dialog: a button for each of the sixteen "Mud colors" and for "Normal" and
// "Background" opens the colour picker on that entry, and the screens show the choice at
// once; "Defaults" puts the eighteen colours back after asking. OK saves colors.dat,
// Cancel brings back the colours the dialog opened with.
class CColorsDialog : public QDialog {
    Q_OBJECT

public:
    // repaint: redraws whatever shows the colours.
    CColorsDialog(CZezConfig& config, std::function<void()> repaint, QWidget* parent = nullptr);

    QPushButton* ColorButton(int index) const {
        return m_buttons.at(static_cast<std::size_t>(index));
    }
    QPushButton* DefaultsButton() const { return m_defaults; }
    void accept() override;
    void reject() override;

private:
    void Pick(int index);
    void AskDefaults();
    void ShowSwatches();
    // The buttons' swatches follow the table, and the screens are drawn again.
    void ShowColors();

    CZezConfig& m_config;
    CColorDialogModel m_model;
    std::function<void()> m_repaint;
    std::array<QPushButton*, CLR_COUNT> m_buttons{};
    QPushButton* m_defaults = nullptr;
};
