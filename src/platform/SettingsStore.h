#pragma once

#include <optional>
#include <string>
#include <string_view>

// The per-user settings that live outside the profile files: sections of named values
// ("Global" and the per-profile sections such as "{profile}-FrameSettings").
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::optional<std::string> GetString(std::string_view section,
                                                 std::string_view name) const = 0;
    virtual void SetString(std::string_view section, std::string_view name,
                           std::string_view value) = 0;
    virtual std::optional<int> GetInt(std::string_view section, std::string_view name) const = 0;
    virtual void SetInt(std::string_view section, std::string_view name, int value) = 0;
    virtual void RemoveValue(std::string_view section, std::string_view name) = 0;
    // Removes the section and every value in it; an absent section is no error.
    virtual void RemoveSection(std::string_view section) = 0;
};
