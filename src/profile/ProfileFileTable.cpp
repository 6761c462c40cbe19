// The table of profile files: name, messages, order and the functions that clear, test,
// read and write each one.
#include "profile/ProfileFileTable.h"

#include "profile/ListFileFormat.h"
#include "profile/ListFiles.h"
#include "profile/ProfileText.h"

namespace {

// Text list files turn disk text into internal text first, then hand it to the reader; the
// reader's count, including -1, is passed through unchanged.
template <int (*Reader)(CZezConfig&, CTextReader&)>
int ReadList(CZezConfig& config, std::string_view bytes) {
    const std::string text = FromDiskText(bytes);
    CTextReader in(text);
    return Reader(config, in);
}

// An empty events file reads as empty; any other file of an old layout is not read.
int ReadEventList(CZezConfig& config, std::string_view bytes) {
    // The emptiness is judged after FromDiskText, so an events file that comes out empty there
    // counts as empty.
    const std::string text = FromDiskText(bytes);
    CTextReader in(text);
    return ReadEvents(config, in, text.empty());
}

// The binary files always count as one record read.
template <void (*Reader)(CZezConfig&, std::string_view)>
int ReadBinary(CZezConfig& config, std::string_view bytes) {
    // The binary readers return nothing, so any bytes count as one record read.
    Reader(config, bytes);
    return 1;
}

// Text writers fill a CListWriter; its shortened flag is copied out only when the caller asked for
// it.
template <void (*Writer)(const CZezConfig&, CListWriter&)>
std::string WriteList(const CZezConfig& config, bool* shortened) {
    CListWriter out;
    Writer(config, out);
    if (shortened != nullptr) {
        *shortened = out.shortened;
    }
    return ToDiskText(out.text);
}

template <std::string (*Bytes)(const CZezConfig&)>
std::string WriteBinary(const CZezConfig& config, bool*) {
    return Bytes(config);
}

// Used only for the list files; tables like the function keys leave isEmpty null and are always
// written.
template <auto List> bool IsListEmpty(const CZezConfig& config) {
    return (config.*List).empty();
}

template <auto List> void ClearList(CZezConfig& config) {
    (config.*List).clear();
}

// Tables are reset through a CZezConfig member function rather than emptied.
template <void (CZezConfig::*Reset)()> void ResetTable(CZezConfig& config) {
    (config.*Reset)();
}

// The AFK text has no reset: a missing file keeps the current text.
void KeepAfkText(CZezConfig&) {}

using C = CZezConfig;

// In the order of ProfileFile. Groups load before the triggers that name them.
constexpr std::array<ProfileFileInfo, PROFILE_FILE_COUNT> PROFILE_FILES = {{
    {ProfileFile::Aliases, "alias.ndx", " aliases loaded...", 6, 6, false, ClearList<&C::aliases>,
     IsListEmpty<&C::aliases>, ReadList<ReadAliases>, WriteList<WriteAliases>},
    {ProfileFile::Triggers, "trigs.ndx", " triggers loaded...", 5, 4, false,
     ClearList<&C::triggers>, IsListEmpty<&C::triggers>, ReadList<ReadTriggers>,
     WriteList<WriteTriggers>},
    {ProfileFile::TriggerGroups, "triggrps.ndx", " trigger groups loaded...", 2, 5, false,
     ClearList<&C::triggerGroups>, IsListEmpty<&C::triggerGroups>, ReadList<ReadTriggerGroups>,
     WriteList<WriteTriggerGroups>},
    {ProfileFile::Events, "events.ndx", " events loaded...", 14, 14, false, ClearList<&C::events>,
     IsListEmpty<&C::events>, ReadEventList, WriteList<WriteEvents>},
    {ProfileFile::Gags, "gags.ndx", " gags loaded...", 7, 7, false, ClearList<&C::gags>,
     IsListEmpty<&C::gags>, ReadList<ReadGags>, WriteList<WriteGags>},
    {ProfileFile::Hilites, "hilites.ndx", " hilites loaded...", 8, 8, false, ClearList<&C::hilites>,
     IsListEmpty<&C::hilites>, ReadList<ReadHilites>, WriteList<WriteHilites>},
    {ProfileFile::Nicks, "nicks.ndx", nullptr, 9, 9, false, ClearList<&C::nicks>,
     IsListEmpty<&C::nicks>, ReadList<ReadNicks>, WriteList<WriteNicks>},
    {ProfileFile::Vars, "vars.ndx", " user vars loaded...", 3, 2, false, ClearList<&C::vars>,
     IsListEmpty<&C::vars>, ReadList<ReadVars>, WriteList<WriteVars>},
    {ProfileFile::Statlets, "statlets.ndx", " statlets loaded...", 4, 3, false,
     ClearList<&C::statlets>, IsListEmpty<&C::statlets>, ReadList<ReadStatlets>,
     WriteList<WriteStatlets>},
    {ProfileFile::FKeys, "fkeys.ndx", nullptr, 10, 10, false, ResetTable<&C::ClearFKeys>, nullptr,
     ReadList<ReadFKeys>, WriteList<WriteFKeys>},
    {ProfileFile::NumPadKeys, "npkeys.ndx", nullptr, 11, 11, false, ResetTable<&C::ResetNumPadKeys>,
     nullptr, ReadList<ReadNumPadKeys>, WriteList<WriteNumPadKeys>},
    {ProfileFile::CustomButtons, "cbuts.ndx", nullptr, 12, 12, false,
     ResetTable<&C::ResetCustomButtons>, nullptr, ReadList<ReadCustomButtons>,
     WriteList<WriteCustomButtons>},
    {ProfileFile::Afk, "afk.txt", nullptr, 13, 13, false, KeepAfkText, nullptr, ReadList<ReadAfk>,
     WriteList<WriteAfk>},
    {ProfileFile::Colors, "colors.dat", nullptr, 0, 0, true, ResetTable<&C::ResetColors>, nullptr,
     ReadBinary<ReadColors>, WriteBinary<ColorsBytes>},
    {ProfileFile::Fonts, "fonts.dat", nullptr, 1, 1, true, ResetTable<&C::ResetFonts>, nullptr,
     ReadBinary<ReadFonts>, WriteBinary<FontsBytes>},
}};

// Checked at compile time so that DescribeProfileFile can index PROFILE_FILES by the enum value.
constexpr bool IndexedByFile() {
    for (std::size_t i = 0; i < PROFILE_FILES.size(); ++i) {
        if (PROFILE_FILES[i].file != static_cast<ProfileFile>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(IndexedByFile(), "PROFILE_FILES must follow the order of ProfileFile");

// The files sorted by a rank; empty when the ranks are not 0..N-1, each once.
template <std::size_t ProfileFileInfo::*Rank>
constexpr std::optional<std::array<ProfileFile, PROFILE_FILE_COUNT>> Ordered() {
    // Each file goes to the slot of its rank: Aliases has load rank 6, so it goes in slot 6 of the
    // load order.
    std::array<ProfileFile, PROFILE_FILE_COUNT> order{};
    std::array<bool, PROFILE_FILE_COUNT> taken{};
    for (const ProfileFileInfo& info : PROFILE_FILES) {
        const std::size_t rank = info.*Rank;
        // A rank past the end or a rank given twice makes the whole order nullopt, and the
        // static_asserts below then stop the build.
        if (rank >= PROFILE_FILE_COUNT || taken[rank]) {
            return std::nullopt;
        }
        taken[rank] = true;
        order[rank] = info.file;
    }
    return order;
}

// Load ranks put colors (0) and fonts (1) first and trigger groups (2) before triggers (5); save
// ranks differ, with vars (2) and statlets (3) first among the lists.
constexpr auto LOAD_ORDER = Ordered<&ProfileFileInfo::loadRank>();
constexpr auto SAVE_ORDER = Ordered<&ProfileFileInfo::saveRank>();
static_assert(LOAD_ORDER.has_value(), "every file needs its own load rank");
static_assert(SAVE_ORDER.has_value(), "every file needs its own save rank");

} // namespace

// No range check is done; the enum value must be below PROFILE_FILE_COUNT.
const ProfileFileInfo& DescribeProfileFile(ProfileFile file) {
    return PROFILE_FILES[static_cast<std::size_t>(file)];
}

// The static_asserts make dereferencing the optional orders here valid.
const std::array<ProfileFile, PROFILE_FILE_COUNT>& ProfileFileLoadOrder() {
    return *LOAD_ORDER;
}

const std::array<ProfileFile, PROFILE_FILE_COUNT>& ProfileFileSaveOrder() {
    return *SAVE_ORDER;
}
