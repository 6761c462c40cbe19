#pragma once

#include "platform/SettingsStore.h"

#include <filesystem>
#include <map>
#include <string>

// Settings held in memory, optionally backed by an INI file ("[section]" lines, then
// "name=value" lines). Loading a missing file gives empty settings.
class CMemorySettingsStore : public SettingsStore {
public:
    CMemorySettingsStore() = default;
    explicit CMemorySettingsStore(std::filesystem::path iniFile);

    std::optional<std::string> GetString(std::string_view section,
                                         std::string_view name) const override;
    void SetString(std::string_view section, std::string_view name,
                   std::string_view value) override;
    void Remove(std::string_view section, std::string_view name) override;
    void RemoveSection(std::string_view section) override;
    bool HasSection(std::string_view section) const { return m_sections.count(section) != 0; }
    // Writes the INI file through a temporary file, so a failed write keeps the old one.
    bool Flush() override;

    using SettingsStore::GetString;

private:
    void Load();

    std::filesystem::path m_iniFile;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> m_sections;
};
