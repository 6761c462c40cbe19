#pragma once

#include "platform/SettingsStore.h"

#include <QSettings>

// The per-user settings in the desktop's settings store, under the organisation "Rovezu"
// and the application "DezUzivoz"; a section is a settings group.
class CQtSettingsStore : public SettingsStore {
public:
    static constexpr const char* ORGANISATION = "Rovezu";
    static constexpr const char* APPLICATION = "DezUzivoz";

    CQtSettingsStore();

    std::optional<std::string> GetString(std::string_view section,
                                         std::string_view name) const override;
    void SetString(std::string_view section, std::string_view name,
                   std::string_view value) override;
    void Remove(std::string_view section, std::string_view name) override;
    void RemoveSection(std::string_view section) override;
    bool Flush() override;

    using SettingsStore::GetString;

private:
    mutable QSettings m_settings;
};
