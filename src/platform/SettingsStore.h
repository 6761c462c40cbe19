#pragma once

#include <optional>
#include <string>
#include <string_view>

// The per-user settings: sections of named text values (window placement, the install
// directory, per-profile values). The window keeps them in the desktop's settings; the
// headless runner and the tests in memory or an INI file.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::optional<std::string> GetString(std::string_view section,
                                                 std::string_view name) const = 0;
    virtual void SetString(std::string_view section, std::string_view name,
                           std::string_view value) = 0;
    virtual void Remove(std::string_view section, std::string_view name) = 0;
    // Removes the section and every value in it; an absent section is no error.
    virtual void RemoveSection(std::string_view section) = 0;
    // Writes what is pending to the backing file, if there is one.
    virtual bool Flush() { return true; }

    // Numbers are stored as decimal text; a missing or non-numeric value gives the default.
    int GetInt(std::string_view section, std::string_view name, int fallback) const;
    std::optional<int> GetInt(std::string_view section, std::string_view name) const;
    void SetInt(std::string_view section, std::string_view name, int value);
    std::string GetString(std::string_view section, std::string_view name,
                          std::string_view fallback) const;
};
