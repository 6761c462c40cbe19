#include "ui/RemoteCommand.h"

#include "input/CommandFile.h"
#include "platform/Instances.h"
#include "platform/UiHost.h"

#include <fstream>
#include <system_error>

namespace remote_command {

std::filesystem::path CommandFilePath(const std::filesystem::path& installDir,
                                      std::string_view profile) {
    std::string name(profile);
    name += FILE_SUFFIX;
    return installDir / "cmdtmp" / name;
}

bool Send(const std::filesystem::path& installDir, std::string_view profile, std::string_view text,
          UiHost& ui, Instances& instances) {
    const std::filesystem::path path = CommandFilePath(installDir, profile);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        out << text << '\n';
        out.close();
    }
    if (!out) {
        ui.StatusLine("Unable to open " + path.string() + " for writing.");
        return false;
    }
    instances.SignalCommand();
    return true;
}

namespace {

// One line of at most TEXT_MAX characters, without its CR LF or LF.
std::string ReadLine(std::istream& in) {
    std::string text;
    char c = 0;
    while (text.size() < TEXT_MAX && in.get(c) && c != '\n') {
        text += c;
    }
    // A file written with CR LF line ends gives the same command.
    if (!text.empty() && text.back() == '\r') {
        text.pop_back();
    }
    return text;
}

} // namespace

std::optional<std::string> Take(const std::filesystem::path& installDir, std::string_view profile,
                                bool* literal) {
    const std::filesystem::path path = CommandFilePath(installDir, profile);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text = ReadLine(in);
    const bool marked = text == command_file::LITERAL_LINE;
    if (marked) {
        text = ReadLine(in);
    }
    in.close();
    if (literal != nullptr) {
        *literal = marked;
    }
    // Whoever removes the file runs the command: a copy that lost the race to another
    // copy of the same profile, or cannot remove it, leaves it alone.
    std::error_code error;
    if (!std::filesystem::remove(path, error)) {
        return std::nullopt;
    }
    return text;
}

} // namespace remote_command
