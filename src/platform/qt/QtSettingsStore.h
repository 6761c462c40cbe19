#pragma once

#include "platform/SettingsStore.h"

#include <QSettings>

// The settings store on QSettings (organisation "Rovezu", application "DezUzivoz"):
// one group per section.
class CQtSettingsStore : public SettingsStore {
public:
    CQtSettingsStore();

    std::optional<std::string> GetString(std::string_view section,
                                         std::string_view name) const override;
    void SetString(std::string_view section, std::string_view name,
                   std::string_view value) override;
    std::optional<int> GetInt(std::string_view section, std::string_view name) const override;
    void SetInt(std::string_view section, std::string_view name, int value) override;
    void RemoveValue(std::string_view section, std::string_view name) override;
    void RemoveSection(std::string_view section) override;

private:
    mutable QSettings m_settings;
};
