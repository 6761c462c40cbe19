#include "ui/RemoteCommand.h"

#include "common/CommandFolder.h"
#include "platform/Instances.h"
#include "platform/UiHost.h"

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
    std::string bytes(text);
    bytes += '\n';
    if (!command_folder::WriteFile(path.parent_path(), path.filename().string(), bytes)) {
        ui.StatusLine("Unable to open " + path.string() + " for writing.");
        return false;
    }
    instances.SignalCommand();
    return true;
}

std::optional<std::string> Take(const std::filesystem::path& installDir, std::string_view profile,
                                std::string* refused) {
    const std::filesystem::path path = CommandFilePath(installDir, profile);
    const command_folder::TakenFile taken =
        command_folder::TakeFile(path.parent_path(), path.filename().string(), TEXT_MAX);
    if (taken.result == command_folder::TakenFile::Result::Refused && refused != nullptr) {
        *refused = taken.why;
    }
    if (taken.result != command_folder::TakenFile::Result::Taken) {
        return std::nullopt;
    }
    std::string text = taken.bytes.substr(0, taken.bytes.find('\n'));
    // A file written with CR LF line ends gives the same command.
    if (!text.empty() && text.back() == '\r') {
        text.pop_back();
    }
    return text;
}

} // namespace remote_command
