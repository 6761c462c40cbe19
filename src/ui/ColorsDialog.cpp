/*
 * Runs the colour dialog over a CColorDialogModel built from the profile's colour table. Each
 * button opens QColorDialog on one entry, the choice goes into the model at once, and the repaint
 * callback shows it on screen. ShowSwatches keeps every button's icon in step with the model, and
 * ShowColors also calls the repaint. OK saves the colours file; Cancel reverts the model and
 * repaints when anything changed.
 */
#include "ui/ColorsDialog.h"

#include "profile/ZezConfig.h"
#include "ui/ScreenPainter.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* DIALOG_TITLE = "DezUzivoz Colors";
// The plain colours on the first row, their Bold variants under them.
constexpr int MUD_COLORS_PER_ROW = CLR_BOLD_OFFSET;
constexpr int SWATCH_SIZE = 16;

// A square of the colour, SWATCH_SIZE pixels wide, with a grey border, used as a button icon.
QIcon Swatch(const Rgb& rgb) {
    QPixmap pixmap(SWATCH_SIZE, SWATCH_SIZE);
    pixmap.fill(ToQColor(rgb));
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, SWATCH_SIZE - 1, SWATCH_SIZE - 1);
    return QIcon(pixmap);
}

// Drops alpha; each channel is 0 to 255 and fits a byte.
Rgb FromQColor(const QColor& color) {
    return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
            static_cast<std::uint8_t>(color.blue())};
}

} // namespace

CColorsDialog::CColorsDialog(CZezConfig& config, std::function<void()> repaint, QWidget* parent)
    : QDialog(parent), m_config(config), m_model(config.colors), m_repaint(std::move(repaint)) {
    setWindowTitle(QString::fromLatin1(DIALOG_TITLE));
    // Creates the button for one table index, stores it in m_buttons under that index and connects
    // its click to Pick.
    const auto colorButton = [this](int index) {
        auto* button = new QPushButton(QString::fromLatin1(ColorName(index)), this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, index] { Pick(index); });
        m_buttons[static_cast<std::size_t>(index)] = button;
        return button;
    };
    auto* mud = new QGroupBox(QStringLiteral("Mud colors"), this);
    auto* mudGrid = new QGridLayout(mud);
    // index / MUD_COLORS_PER_ROW picks the grid row and the remainder picks the column, so each
    // Bold colour sits under its plain one.
    for (int index = 0; index <= CLR_BOLD_NORMAL; ++index) {
        mudGrid->addWidget(colorButton(index), index / MUD_COLORS_PER_ROW,
                           index % MUD_COLORS_PER_ROW);
    }
    auto* primary = new QGroupBox(QStringLiteral("Primary colors"), this);
    auto* primaryRow = new QHBoxLayout(primary);
    primaryRow->addWidget(colorButton(CLR_NORMAL));
    primaryRow->addWidget(colorButton(CLR_BACKGROUND));
    primaryRow->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_defaults = buttons->addButton(QStringLiteral("Defaults"), QDialogButtonBox::ResetRole);
    connect(m_defaults, &QPushButton::clicked, this, &CColorsDialog::AskDefaults);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mud);
    layout->addWidget(primary);
    layout->addWidget(buttons);
    ShowSwatches();
}

void CColorsDialog::Pick(int index) {
    // The picker's custom colours belong to the profile.
    std::array<Rgb, CUSTOM_COLOR_COUNT>& custom = m_model.Custom();
    // QColorDialog keeps custom colours for the whole application, so the profile's are loaded
    // before it opens.
    for (int slot = 0; slot < CUSTOM_COLOR_COUNT; ++slot) {
        QColorDialog::setCustomColor(slot, ToQColor(custom[static_cast<std::size_t>(slot)]));
    }
    const QColor chosen = QColorDialog::getColor(ToQColor(m_model.Color(index)), this,
                                                 QString::fromLatin1(ColorName(index)));
    // Read back even on Cancel, so custom colours edited in the picker are kept either way.
    for (int slot = 0; slot < CUSTOM_COLOR_COUNT; ++slot) {
        custom[static_cast<std::size_t>(slot)] = FromQColor(QColorDialog::customColor(slot));
    }
    if (!chosen.isValid()) {
        return;
    }
    // The new colour reaches the screens at once, before OK.
    m_model.SetColor(index, FromQColor(chosen));
    ShowColors();
}

void CColorsDialog::AskDefaults() {
    // No is the default answer, so Enter keeps the colours.
    if (QMessageBox::question(this, windowTitle(), QStringLiteral("Reset to defaults?"),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    m_model.ResetToDefaults();
    ShowColors();
}

void CColorsDialog::ShowSwatches() {
    // Expects each of the CLR_COUNT slots to hold a button by now.
    for (int index = 0; index < CLR_COUNT; ++index) {
        m_buttons[static_cast<std::size_t>(index)]->setIcon(Swatch(m_model.Color(index)));
    }
}

void CColorsDialog::ShowColors() {
    ShowSwatches();
    if (m_repaint) {
        m_repaint();
    }
}

void CColorsDialog::accept() {
    // The colours file is saved before the dialog closes.
    m_config.SaveFile(ProfileFile::Colors);
    QDialog::accept();
}

void CColorsDialog::reject() {
    // Only a changed model is reverted and repainted, so the screens drop the previewed colours.
    if (m_model.Changed()) {
        m_model.Revert();
        ShowColors();
    }
    QDialog::reject();
}
