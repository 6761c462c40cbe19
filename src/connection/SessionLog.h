#pragma once

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class UiHost;

// The session log: what the Main MudScreen completes, written to one text file.
class CSessionLog {
public:
    // Each logged line ends with this.
    static constexpr const char* LINE_END = "\r\n";
    // The time part of a generated log name (strftime conventions, English names).
    static constexpr const char* GENERATED_NAME_FORMAT = "RodEde - %A_%B_%d_%Y_%H_%M_%S";

    explicit CSessionLog(UiHost& ui);
    ~CSessionLog();

    CSessionLog(const CSessionLog&) = delete;
    CSessionLog& operator=(const CSessionLog&) = delete;

    // Where generated names are placed, and the clock they are made from (tests).
    void SetInstallDir(std::filesystem::path dir) {
        m_installDir = [dir = std::move(dir)] { return dir; };
    }
    // The install directory as it is when a name is generated (the profile may change).
    void SetInstallDirSource(std::function<std::filesystem::path()> source) {
        m_installDir = std::move(source);
    }
    void SetClock(std::function<std::tm()> clock) { m_clock = std::move(clock); }

    // Begin (create or empty the file) and append; interactive problems are message
    // boxes, the others status lines. False when a log is already open or the file
    // cannot be opened.
    bool OpenLog(const std::filesystem::path& path, bool interactive);
    bool OpenAppendLog(const std::filesystem::path& path, bool interactive);
    void CloseLog();
    bool IsOpen() const { return m_file != nullptr; }
    // The file of the open log, or of the last one.
    const std::filesystem::path& Path() const { return m_path; }

    // The menu commands: refuse while a log is open (before any dialog), otherwise ask
    // for the file (nullopt: cancelled) and open it interactively.
    void BeginLogFromMenu(const std::function<std::optional<std::filesystem::path>()>& askPath);
    void AppendLogFromMenu(const std::function<std::optional<std::filesystem::path>()>& askPath);

    // The script commands. The argument starts right after the keyword; an empty one
    // (or one that starts a new line) makes a name from the current time.
    bool ScriptBeginLog(std::string_view argument);
    bool ScriptAppendLog(std::string_view argument);
    // The same for a name that came from server text: one plain file name, opened in the
    // install directory and never through a symbolic link.
    bool ScriptOpenInInstallDir(std::string_view fileName, bool append);
    void ScriptEndLog();

    // One completed screen line (repeats are the caller's to skip); utf8 when it is UTF-8.
    void WriteLine(std::string_view text, bool utf8 = false);

    // The generated log name's file part for this time.
    static std::string GeneratedLogName(const std::tm& time);

private:
    bool Open(const std::filesystem::path& path, bool interactive, bool append);
    bool ScriptOpen(std::string_view argument, bool append);
    void ReportScriptOpen(std::string_view shownName, bool append);
    void Report(std::string_view box, std::string_view status, bool interactive);

    UiHost& m_ui;
    std::FILE* m_file = nullptr;
    std::filesystem::path m_path;
    std::function<std::filesystem::path()> m_installDir;
    std::function<std::tm()> m_clock;
};
