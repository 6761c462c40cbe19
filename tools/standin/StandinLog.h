#pragma once

#include <cstdio>
#include <string_view>

// Server log on standard error: notable events always, protocol detail with --verbose.
class CStandinLog {
public:
    explicit CStandinLog(bool verbose) : m_verbose(verbose) {}

    void Info(std::string_view text) const { Write(text); }
    void Detail(std::string_view text) const {
        if (m_verbose) {
            Write(text);
        }
    }

private:
    static void Write(std::string_view text) {
        std::fprintf(stderr, "standin: %.*s\n", static_cast<int>(text.size()), text.data());
    }

    bool m_verbose;
};
