#pragma once

#include "automation/MatchPattern.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The compiled patterns of one list, by position. A list may be edited at any time, so
// each use compares the stored source with the record's pattern and compiles it anew
// when they differ.
class CPatternCache {
public:
    const CCompiledPattern& At(std::size_t index, const std::string& pattern) {
        if (index >= m_entries.size()) {
            m_entries.resize(index + 1);
        }
        std::unique_ptr<CCompiledPattern>& entry = m_entries[index];
        if (!entry || entry->Source() != pattern) {
            entry = std::make_unique<CCompiledPattern>(pattern);
        }
        return *entry;
    }

private:
    std::vector<std::unique_ptr<CCompiledPattern>> m_entries;
};
