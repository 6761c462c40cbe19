#pragma once

#include "platform/SettingsStore.h"

#include <charconv>
#include <map>
#include <string>

// Settings held in memory: the headless runner's and the tests' store.
class CMemorySettingsStore : public SettingsStore {
public:
    std::optional<std::string> GetString(std::string_view section,
                                         std::string_view name) const override {
        const auto found = m_sections.find(std::string(section));
        if (found == m_sections.end()) {
            return std::nullopt;
        }
        const auto value = found->second.find(std::string(name));
        if (value == found->second.end()) {
            return std::nullopt;
        }
        return value->second;
    }
    void SetString(std::string_view section, std::string_view name,
                   std::string_view value) override {
        m_sections[std::string(section)][std::string(name)] = std::string(value);
    }
    std::optional<int> GetInt(std::string_view section, std::string_view name) const override {
        const std::optional<std::string> text = GetString(section, name);
        int value = 0;
        if (!text ||
            std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc()) {
            return std::nullopt;
        }
        return value;
    }
    void SetInt(std::string_view section, std::string_view name, int value) override {
        SetString(section, name, std::to_string(value));
    }
    void RemoveValue(std::string_view section, std::string_view name) override {
        const auto found = m_sections.find(std::string(section));
        if (found != m_sections.end()) {
            found->second.erase(std::string(name));
        }
    }
    void RemoveSection(std::string_view section) override {
        m_sections.erase(std::string(section));
    }

    bool HasSection(std::string_view section) const {
        return m_sections.contains(std::string(section));
    }

private:
    std::map<std::string, std::map<std::string, std::string>> m_sections;
};
