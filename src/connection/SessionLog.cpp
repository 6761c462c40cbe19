/*
 * Owns at most one open log as a C FILE, and every way in refuses while one is open. Open serves
 * explicit paths and reports problems as a message box or a status line. The menu commands ask for
 * a path first. The script commands parse their argument or build a name from m_clock under the
 * install directory. ScriptOpenInInstallDir opens a descriptor in a folder and wraps it with
 * fdopen. WriteLine writes and flushes one line at a time, and CloseLog keeps m_path so that Path
 * still names the last log.
 */
#include "connection/SessionLog.h"

#include "common/SafeFileName.h"
#include "common/VisibleText.h"
#include "platform/UiHost.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace {

// Used as both the message box text and the status line text.
constexpr const char* ALREADY_LOGGING = "VozEvuz: Already logging to file.";
constexpr const char* ERROR_CAPTION = "Error...";
// As fopen creates a log: the umask decides.
constexpr mode_t LOG_FILE_MODE = 0666;

// The names strftime gives in the C locale, spelled out so that the file name does not
// depend on the user's locale.
constexpr std::array<const char*, 7> WEEKDAYS = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
// Indexed by tm_mon, where 0 is January.
constexpr std::array<const char*, 12> MONTHS = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};
// tm_year counts from this base, so a tm_year of 0 prints as 1900.
constexpr int TM_BASE_YEAR = 1900;

// Pads to two characters: 7 gives 07, 12 stays 12, and -5 stays -5 because it already has two.
std::string TwoDigits(int value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

// Blanks before a log name; a line end is not one of them, as it ends the argument.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

// m_installDir stays empty until it is set, so generated names go under the current directory.
CSessionLog::CSessionLog(UiHost& ui) : m_ui(ui), m_clock(LocalNow) {}

CSessionLog::~CSessionLog() {
    CloseLog();
}

void CSessionLog::Report(std::string_view box, std::string_view status, bool interactive) {
    if (interactive) {
        m_ui.MessageBox(box, ERROR_CAPTION);
    } else {
        m_ui.StatusLine(status);
    }
}

// m_path changes only on success, so after a failed open Path still names the previous log.
bool CSessionLog::Open(const std::filesystem::path& path, bool interactive, bool append) {
    if (IsOpen()) {
        Report(ALREADY_LOGGING, ALREADY_LOGGING, interactive);
        return false;
    }
    m_file = std::fopen(path.c_str(), append ? "ab" : "wb");
    if (m_file == nullptr) {
        Report("VozEvuz: Unable to open file for writing.",
               "VozEvuz: Unable to open log file for writing.", interactive);
        return false;
    }
    m_path = path;
    return true;
}

bool CSessionLog::OpenLog(const std::filesystem::path& path, bool interactive) {
    return Open(path, interactive, false);
}

bool CSessionLog::OpenAppendLog(const std::filesystem::path& path, bool interactive) {
    return Open(path, interactive, true);
}

// Resetting to null makes IsOpen false and makes a second close, such as the destructor's, do
// nothing.
void CSessionLog::CloseLog() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

// The check comes before askPath, so no dialog appears while a log is open; a nullopt path does
// nothing.
void CSessionLog::BeginLogFromMenu(
    const std::function<std::optional<std::filesystem::path>()>& askPath) {
    if (IsOpen()) {
        m_ui.MessageBox(ALREADY_LOGGING, ERROR_CAPTION);
        return;
    }
    if (const std::optional<std::filesystem::path> path = askPath()) {
        OpenLog(*path, true);
    }
}

void CSessionLog::AppendLogFromMenu(
    const std::function<std::optional<std::filesystem::path>()>& askPath) {
    if (IsOpen()) {
        m_ui.MessageBox(ALREADY_LOGGING, ERROR_CAPTION);
        return;
    }
    if (const std::optional<std::filesystem::path> path = askPath()) {
        OpenAppendLog(*path, true);
    }
}

// Example: tm_wday 1, tm_mon 0, tm_mday 5, tm_hour 9, tm_min 3 and tm_sec 7 give
// Monday_January_05_, then the year, then _09_03_07.
std::string CSessionLog::GeneratedLogName(const std::tm& time) {
    // Out-of-range fields (a broken clock) give empty names rather than reading past the
    // tables.
    const auto name = [](const auto& table, int index) -> std::string {
        return index >= 0 && static_cast<std::size_t>(index) < table.size() ? table[index] : "";
    };
    return std::string("RodEde - ") + name(WEEKDAYS, time.tm_wday) + "_" +
           name(MONTHS, time.tm_mon) + "_" + TwoDigits(time.tm_mday) + "_" +
           std::to_string(static_cast<long long>(time.tm_year) + TM_BASE_YEAR) + "_" +
           TwoDigits(time.tm_hour) + "_" + TwoDigits(time.tm_min) + "_" + TwoDigits(time.tm_sec);
}

// For an argument of two blanks, a.log, CR, LF and more, the name is a.log and is opened as given,
// so relative paths start from the working directory; problems are reported as status lines.
bool CSessionLog::ScriptOpen(std::string_view argument, bool append) {
    std::size_t start = 0;
    while (start < argument.size() && IsBlank(argument[start])) {
        ++start;
    }
    // A line end right after the keyword means no name: the next line is not one.
    const std::string_view rest = argument.substr(start);
    std::string shownName;
    std::filesystem::path path;
    if (rest.empty() || rest.front() == '\r' || rest.front() == '\n') {
        shownName = GeneratedLogName(m_clock());
        path = (m_installDir ? m_installDir() : std::filesystem::path(".")) / shownName;
    } else {
        shownName = std::string(rest.substr(0, rest.find_first_of("\r\n")));
        path = shownName;
    }
    const bool opened = append ? OpenAppendLog(path, false) : OpenLog(path, false);
    // The status line names the file only once it has opened.
    if (opened) {
        ReportScriptOpen(shownName, append);
    }
    return opened;
}

void CSessionLog::ReportScriptOpen(std::string_view shownName, bool append) {
    m_ui.StatusLine(std::string("VozEvuz: Trigger ") + (append ? "appendlog" : "beginlog") +
                    " as filename " + std::string(shownName) + " ...");
}

// A name that fails IsSafeFileName never reaches OpenInFolder and is reported like an open
// failure; the fdopen mode matches the append or truncate flag.
bool CSessionLog::ScriptOpenInInstallDir(std::string_view fileName, bool append) {
    if (IsOpen()) {
        m_ui.StatusLine(ALREADY_LOGGING);
        return false;
    }
    const std::filesystem::path folder = m_installDir ? m_installDir() : ".";
    const int fd =
        IsSafeFileName(fileName)
            ? OpenInFolder(folder, fileName, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC),
                           LOG_FILE_MODE)
            : -1;
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, append ? "ab" : "wb");
    if (file == nullptr) {
        // fdopen failed, so no FILE owns the descriptor and it is closed here.
        if (fd >= 0) {
            ::close(fd);
        }
        m_ui.StatusLine("VozEvuz: Unable to open log file for writing.");
        return false;
    }
    m_file = file;
    // Path holds the folder joined with the name, while the status line shows the bare name.
    m_path = folder / std::string(fileName);
    ReportScriptOpen(fileName, append);
    return true;
}

bool CSessionLog::ScriptBeginLog(std::string_view argument) {
    return ScriptOpen(argument, false);
}

bool CSessionLog::ScriptAppendLog(std::string_view argument) {
    return ScriptOpen(argument, true);
}

// Reports the status line even when no log was open.
void CSessionLog::ScriptEndLog() {
    CloseLog();
    m_ui.StatusLine("VozEvuz: Trigger endlog called...");
}

// Lines are dropped while no log is open; otherwise the text goes through WithVisibleControls and
// ends with LINE_END.
void CSessionLog::WriteLine(std::string_view text, bool utf8) {
    if (m_file == nullptr) {
        return;
    }
    // Write errors are not reported; each line is flushed so that a crash loses nothing.
    const std::string shown = WithVisibleControls(text, utf8);
    std::fwrite(shown.data(), 1, shown.size(), m_file);
    std::fputs(LINE_END, m_file);
    std::fflush(m_file);
}
