// A profile file's name, clear, read and write, through the table of profile files.
#include "profile/ProfileFileTable.h"

const char* ProfileFileName(ProfileFile file) {
    return DescribeProfileFile(file).name;
}

// automationEdits is bumped after every clear, the same as after every read.
void CZezConfig::ClearFile(ProfileFile file) {
    DescribeProfileFile(file).clear(*this);
    automationEdits.Bump();
}

int CZezConfig::ParseFile(ProfileFile file, std::string_view bytes) {
    const ProfileFileInfo& info = DescribeProfileFile(file);
    const int count = info.read(*this, bytes);
    automationEdits.Bump();
    // Counts of 0 and -1, and files without a message (such as nicks or fonts), put nothing on the
    // status line.
    if (count > 0 && info.loadMessage != nullptr) {
        Status(std::to_string(count) + info.loadMessage);
    }
    return count;
}

std::optional<std::string> CZezConfig::FileBytes(ProfileFile file, bool* shortened) const {
    const ProfileFileInfo& info = DescribeProfileFile(file);
    // nullopt means the list is empty and nothing is written; files without isEmpty always produce
    // bytes.
    if (info.isEmpty != nullptr && info.isEmpty(*this)) {
        return std::nullopt;
    }
    return info.write(*this, shortened);
}
