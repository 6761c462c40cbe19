/*
 * Lists each configuration key that no wizard page handles, with the value the new profile would
 * start with, editable in the second column. Each row's base value from the config is kept in
 * m_startValues at the row's index. Changed later compares the edited text against that base
 * value. Values already entered in changed are shown in place of the base value, so earlier edits
 * reappear.
 */
#include "ui/ProfileTweakDialog.h"

#include "platform/qt/QtUiHost.h"
#include "profile/ProfileWizardModel.h"
#include "profile/ZezConfig.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* DIALOG_TITLE = "DezUzivoz New Profile Settings";
constexpr int KEY_COLUMN = 0;
constexpr int VALUE_COLUMN = 1;
constexpr int COLUMN_COUNT = 2;
constexpr int DIALOG_WIDTH = 420;
constexpr int DIALOG_HEIGHT = 480;

} // namespace

CProfileTweakDialog::CProfileTweakDialog(const CZezConfig& base, const SettingValues& changed,
                                         QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromLatin1(DIALOG_TITLE));
    m_table = new QTableWidget(0, COLUMN_COUNT);
    m_table->setHorizontalHeaderLabels({tr("Setting"), tr("Value")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    for (const ZezConfigKey& key : ZezConfigKeys()) {
        if (IsWizardPageKey(key.name)) {
            continue;
        }
        const std::string start = ZezConfigValueText(base, key);
        std::string value = start;
        // There is no break, so if a name occurs twice in changed, the last entry wins.
        for (const auto& [name, entered] : changed) {
            if (name == key.name) {
                value = entered;
            }
        }
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        auto* name = new QTableWidgetItem(QString::fromLatin1(key.name));
        // Only the value column can be edited.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, KEY_COLUMN, name);
        m_table->setItem(row, VALUE_COLUMN, new QTableWidgetItem(FromCoreText(value)));
        // The base value is stored, not the shown one, so an earlier change still counts as
        // changed.
        m_startValues.push_back(start);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_table->resizeColumnToContents(KEY_COLUMN);
    auto* hint = new QLabel(
        tr("The settings the new profile starts with. Change a value to start with another."));
    hint->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    resize(DIALOG_WIDTH, DIALOG_HEIGHT);
}

SettingValues CProfileTweakDialog::Changed() const {
    SettingValues changed;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const std::string value = ToCoreText(m_table->item(row, VALUE_COLUMN)->text());
        // E.g. a base of "1" shown as "0" from changed and left alone gives (key, "0"); typed back
        // to "1", it is left out.
        if (value != m_startValues[static_cast<std::size_t>(row)]) {
            changed.emplace_back(ToCoreText(m_table->item(row, KEY_COLUMN)->text()), value);
        }
    }
    return changed;
}
