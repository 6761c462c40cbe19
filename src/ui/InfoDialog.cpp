/*
 * Shows one selectable label per usage statistic and one for the compression text, and rewrites
 * them every second from the configuration and the callback. The rows are built once in the
 * constructor from UsageStats, and Refresh matches each freshly computed statistic to its label by
 * position.
 */
#include "ui/InfoDialog.h"

#include "profile/UsageStats.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr const char* DIALOG_TITLE = "DezUzivoz Miscellaneous Information";
// The connection counters move once a second.
constexpr int REFRESH_MS = 1000;

} // namespace

CInfoDialog::CInfoDialog(const CZezConfig& config, std::function<QString()> mccpText,
                         QWidget* parent)
    : QDialog(parent), m_config(config), m_mccpText(std::move(mccpText)) {
    setWindowTitle(QString::fromLatin1(DIALOG_TITLE));
    auto* usage = new QGroupBox(tr("Usage"), this);
    auto* form = new QFormLayout(usage);
    // The labels are made here in the order UsageStats returns them, which is the order Refresh
    // reads them back.
    for (const UsageStat& stat : UsageStats(config)) {
        auto* value = new QLabel(usage);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(QString::fromLatin1(stat.label), value);
        m_values.push_back(value);
    }
    auto* compression = new QGroupBox(tr("Compression"), this);
    auto* compressionLayout = new QVBoxLayout(compression);
    m_mccp = new QLabel(compression);
    m_mccp->setTextInteractionFlags(Qt::TextSelectableByMouse);
    compressionLayout->addWidget(m_mccp);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(usage);
    layout->addWidget(compression);
    layout->addWidget(buttons);

    // The timer is a child of the dialog and dies with it; the direct Refresh fills the labels at
    // once instead of after the first second.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &CInfoDialog::Refresh);
    timer->start(REFRESH_MS);
    Refresh();
}

void CInfoDialog::Refresh() {
    const std::vector<UsageStat> stats = UsageStats(m_config);
    // Bounded by both lists, so if UsageStats returns a different count later, the surplus
    // statistics or labels are skipped rather than indexed out of range.
    for (std::size_t index = 0; index < stats.size() && index < m_values.size(); ++index) {
        m_values[index]->setText(QString::fromStdString(stats[index].value));
    }
    // The screen's form of the text starts with a line break and ends lines with CR LF.
    QString mccp = m_mccpText ? m_mccpText() : QString();
    // Without a callback the label ends up empty. CR LF becomes LF, and trimmed() then drops the
    // leading break, so "\r\nA\r\nB\r\n" shows as "A\nB".
    mccp.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_mccp->setText(mccp.trimmed());
}
