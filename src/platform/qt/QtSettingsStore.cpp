/*
 * Stores the core's string settings in per-user QSettings, converting text through the core's
 * Latin-1 conversions.
 */
#include "platform/qt/QtSettingsStore.h"

#include "platform/qt/QtUiHost.h"

namespace {

// Keys join section and name with '/', which QSettings uses as its group separator: section 'Main'
// and name 'Port' give 'Main/Port'.
QString KeyOf(std::string_view section, std::string_view name) {
    return FromCoreText(section) + QLatin1Char('/') + FromCoreText(name);
}

} // namespace

CQtSettingsStore::CQtSettingsStore()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(ORGANISATION),
                 QString::fromLatin1(APPLICATION)) {}

std::optional<std::string> CQtSettingsStore::GetString(std::string_view section,
                                                       std::string_view name) const {
    const QVariant value = m_settings.value(KeyOf(section, name));
    // A stored empty string is valid and comes back as an empty string, not nullopt.
    if (!value.isValid()) {
        return std::nullopt;
    }
    return ToCoreText(value.toString());
}

void CQtSettingsStore::SetString(std::string_view section, std::string_view name,
                                 std::string_view value) {
    m_settings.setValue(KeyOf(section, name), FromCoreText(value));
}

void CQtSettingsStore::Remove(std::string_view section, std::string_view name) {
    m_settings.remove(KeyOf(section, name));
}

bool CQtSettingsStore::Flush() {
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}

void CQtSettingsStore::RemoveSection(std::string_view section) {
    // Removing the group name removes every key under it.
    m_settings.remove(FromCoreText(section));
}
