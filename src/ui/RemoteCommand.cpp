/*
 * Passes a command line to another running copy through a file named after that copy's profile in
 * the cmdtmp folder. Send writes the text and a line feed through command_folder, then signals the
 * other instances. Take, run by the receiving copy, collects the file through
 * command_folder::TakeFile with a size cap. It then splits off the first line, and if that line is
 * the server-text mark, the line after it.
 */
#include "ui/RemoteCommand.h"

#include "common/CommandFolder.h"
#include "input/CommandFile.h"
#include "platform/Instances.h"
#include "platform/UiHost.h"

#include <algorithm>

namespace remote_command {

// The profile name is used as given. For example, profile "main" gives
// "<installDir>/cmdtmp/main.cmd".
std::filesystem::path CommandFilePath(const std::filesystem::path& installDir,
                                      std::string_view profile) {
    std::string name(profile);
    name += FILE_SUFFIX;
    return installDir / "cmdtmp" / name;
}

bool Send(const std::filesystem::path& installDir, std::string_view profile, std::string_view text,
          UiHost& ui, Instances& instances) {
    const std::filesystem::path path = CommandFilePath(installDir, profile);
    std::string bytes(text);
    // The trailing line feed lets TakeLine on the reading side find the end of the command.
    bytes += '\n';
    if (!command_folder::WriteFile(path.parent_path(), path.filename().string(), bytes)) {
        ui.StatusLine("Unable to open " + path.string() + " for writing.");
        return false;
    }
    // Reached only after the write succeeded, so a failed write never signals.
    instances.SignalCommand();
    return true;
}

namespace {

// The first line of bytes (at most TEXT_MAX characters, without its CR LF or LF); bytes
// keeps what follows it.
std::string TakeLine(std::string_view& bytes) {
    // For example, "look\r\nnext" gives "look" and leaves "next". With no LF, end is npos, so the
    // text is capped at TEXT_MAX and bytes is emptied.
    const std::size_t end = bytes.find('\n');
    std::string text(bytes.substr(0, std::min(end, TEXT_MAX)));
    // A line longer than TEXT_MAX loses its tail: the prefix is removed up to the LF, not just up
    // to the cut.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    // A file written with CR LF line ends gives the same command.
    if (!text.empty() && text.back() == '\r') {
        text.pop_back();
    }
    return text;
}

} // namespace

std::optional<std::string> Take(const std::filesystem::path& installDir, std::string_view profile,
                                std::string* refused, bool* literal) {
    const std::filesystem::path path = CommandFilePath(installDir, profile);
    // Room for the server-text mark's line before the command.
    const std::size_t maxBytes = TEXT_MAX + command_file::LITERAL_LINE.size() + 2;
    const command_folder::TakenFile taken =
        command_folder::TakeFile(path.parent_path(), path.filename().string(), maxBytes);
    // refused is written only for a Refused result and only when a pointer is given. For other
    // failures it is left untouched.
    if (taken.result == command_folder::TakenFile::Result::Refused && refused != nullptr) {
        *refused = taken.why;
    }
    if (taken.result != command_folder::TakenFile::Result::Taken) {
        return std::nullopt;
    }
    std::string_view bytes = taken.bytes;
    std::string text = TakeLine(bytes);
    // The whole first line, with its CR already removed, must equal the mark.
    const bool marked = text == command_file::LITERAL_LINE;
    if (marked) {
        // A file holding only the mark gives an empty command, because TakeLine on empty bytes
        // returns "".
        text = TakeLine(bytes);
    }
    // When a pointer is given, it is always written, and is false for an unmarked file.
    if (literal != nullptr) {
        *literal = marked;
    }
    return text;
}

} // namespace remote_command
