/*
 * Keeps settings as a sorted map of sections to sorted maps of names to values. They are loaded
 * once from an INI file at construction and written back only when Flush is called. The base
 * class's typed getters and setters are built on the two virtual string calls, so numbers live as
 * decimal text. SetString turns line breaks into spaces so that Load's line-by-line parser reads
 * each value back as one line.
 */
#include "platform/MemorySettingsStore.h"

#include "common/LocalFile.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

std::optional<int> SettingsStore::GetInt(std::string_view section, std::string_view name) const {
    const std::optional<std::string> text = GetString(section, name);
    if (!text) {
        return std::nullopt;
    }
    int value = 0;
    const char* end = text->data() + text->size();
    // from_chars must consume the whole text: "42" gives 42, but "42x", " 42", "+42" and a value
    // beyond int's range all give nullopt.
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

int SettingsStore::GetInt(std::string_view section, std::string_view name, int fallback) const {
    return GetInt(section, name).value_or(fallback);
}

void SettingsStore::SetInt(std::string_view section, std::string_view name, int value) {
    SetString(section, name, std::to_string(value));
}

std::string SettingsStore::GetString(std::string_view section, std::string_view name,
                                     std::string_view fallback) const {
    std::optional<std::string> text = GetString(section, name);
    // Moves the found string out instead of copying it a second time.
    return text ? std::move(*text) : std::string(fallback);
}

CMemorySettingsStore::CMemorySettingsStore(std::filesystem::path iniFile)
    : m_iniFile(std::move(iniFile)) {
    Load();
}

std::optional<std::string> CMemorySettingsStore::GetString(std::string_view section,
                                                           std::string_view name) const {
    const auto found = m_sections.find(section);
    if (found == m_sections.end()) {
        return std::nullopt;
    }
    const auto value = found->second.find(name);
    if (value == found->second.end()) {
        return std::nullopt;
    }
    return value->second;
}

void CMemorySettingsStore::SetString(std::string_view section, std::string_view name,
                                     std::string_view value) {
    // Line breaks would split the value when the file is read back.
    std::string clean(value);
    for (char& c : clean) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    // Creates the section on first use; a repeated name overwrites its value, and "a\nb" is stored
    // as "a b".
    m_sections[std::string(section)][std::string(name)] = std::move(clean);
}

void CMemorySettingsStore::Remove(std::string_view section, std::string_view name) {
    const auto found = m_sections.find(section);
    if (found == m_sections.end()) {
        return;
    }
    const auto value = found->second.find(name);
    if (value != found->second.end()) {
        // The section itself stays, even when empty, so HasSection still reports it and Flush
        // writes its header.
        found->second.erase(value);
    }
}

void CMemorySettingsStore::RemoveSection(std::string_view section) {
    const auto found = m_sections.find(section);
    if (found != m_sections.end()) {
        m_sections.erase(found);
    }
}

void CMemorySettingsStore::Load() {
    // A file that is refused (not a regular file, or far too large) gives empty settings,
    // as a missing one does.
    std::istringstream in(ReadLocalFile(m_iniFile).value_or(""));
    std::string line;
    std::string section;
    while (std::getline(in, line)) {
        // Strips the CR of files written with CR LF line ends, so it does not end up in values or
        // section names.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // "[]" selects the section with the empty name, which is also where lines before any
            // header go.
            section = line.substr(1, line.size() - 2);
            continue;
        }
        // Only the first '=' splits, so "a=b=c" gives name "a" and value "b=c"; spaces are kept on
        // both sides, and lines with no '=' or an empty name are skipped.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos && equals > 0) {
            // A later line with the same name in the same section replaces the earlier one.
            m_sections[section][line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
}

bool CMemorySettingsStore::Flush() {
    // A store built without a file has nothing to write and counts as flushed.
    if (m_iniFile.empty()) {
        return true;
    }
    std::filesystem::path temporary = m_iniFile;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // Sections and names come out in sorted order, whatever order they were set in.
        for (const auto& [section, values] : m_sections) {
            out << '[' << section << "]\n";
            for (const auto& [name, value] : values) {
                out << name << '=' << value << '\n';
            }
        }
        // Also false when the temporary file could not be opened; the partial file is removed and
        // the real one is left untouched.
        if (!out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    // The old file is replaced only after the new text has been fully written.
    std::filesystem::rename(temporary, m_iniFile, error);
    return !error;
}
