#include "platform/qt/QtSettingsStore.h"

namespace {

constexpr const char* ORGANISATION = "Rovezu";
constexpr const char* APPLICATION = "DezUzivoz";

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Key(std::string_view section, std::string_view name) {
    return Text(section) + QLatin1Char('/') + Text(name);
}

} // namespace

CQtSettingsStore::CQtSettingsStore() : m_settings(ORGANISATION, APPLICATION) {}

std::optional<std::string> CQtSettingsStore::GetString(std::string_view section,
                                                       std::string_view name) const {
    const QVariant value = m_settings.value(Key(section, name));
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString().toStdString();
}

void CQtSettingsStore::SetString(std::string_view section, std::string_view name,
                                 std::string_view value) {
    m_settings.setValue(Key(section, name), Text(value));
}

std::optional<int> CQtSettingsStore::GetInt(std::string_view section, std::string_view name) const {
    const QVariant value = m_settings.value(Key(section, name));
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!value.isValid() || !ok) {
        return std::nullopt;
    }
    return number;
}

void CQtSettingsStore::SetInt(std::string_view section, std::string_view name, int value) {
    m_settings.setValue(Key(section, name), value);
}

void CQtSettingsStore::RemoveValue(std::string_view section, std::string_view name) {
    m_settings.remove(Key(section, name));
}

void CQtSettingsStore::RemoveSection(std::string_view section) {
    m_settings.remove(Text(section));
}
