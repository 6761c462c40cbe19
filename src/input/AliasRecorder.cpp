/*
 * Takes everything sent between a start and a finish command as the body of a new alias.
 * StartAliasRecording asks for a name and sets recording, OnSent appends the bytes of each send,
 * and FinishAliasRecording stores the buffer under that name. CanStart and CanFinish read the same
 * flag.
 */
#include "input/AliasRecorder.h"

#include "input/InputText.h"
#include "platform/UiHost.h"
#include "profile/ZezConfig.h"

#include <algorithm>

namespace {

constexpr std::string_view ERROR_CAPTION = "Error...";
constexpr std::string_view INFO_CAPTION = "DezUzivoz";
constexpr std::string_view RECORD_TITLE = "DezUzivoz - Record Alias";

bool AliasExists(const CZezConfig& config, std::string_view name) {
    return std::any_of(config.aliases.begin(), config.aliases.end(),
                       [&](const AliasRec& a) { return a.name == name; });
}

} // namespace

void CAliasRecorder::StartAliasRecording(CZezConfig& config, UiHost& ui) {
    if (recording) {
        ui.MessageBox("Already recording " + recordName, ERROR_CAPTION);
        return;
    }
    const std::optional<std::string> name =
        ui.AskTitledText(RECORD_TITLE, "Enter alias name:", DEFAULT_PROMPT_TEXT);
    if (!name) {
        return;
    }
    // The name is cut to MAX_NAME. A clash leaves recording off and the buffer untouched.
    recordName = name->substr(0, MAX_NAME);
    if (AliasExists(config, recordName)) {
        ui.MessageBox("Alias already exists: " + recordName, ERROR_CAPTION);
        return;
    }
    recordBuffer.clear();
    recording = true;
}

void CAliasRecorder::FinishAliasRecording(CZezConfig& config, UiHost& ui) {
    if (!recording) {
        ui.MessageBox("Not recording an alias!", ERROR_CAPTION);
        return;
    }
    // Checked again because an alias of that name may have been added meanwhile; on failure,
    // recording stays on.
    if (AliasExists(config, recordName)) {
        ui.MessageBox("Error adding alias!", ERROR_CAPTION);
        return;
    }
    // Pushed to the front, so lookups that take the first match find it first.
    config.aliases.push_front(AliasRec{recordName, recordBuffer});
    ui.MessageBox("Added alias: " + recordName, INFO_CAPTION);
    recording = false;
}

void CAliasRecorder::OnSent(std::string_view bytes) {
    if (recording) {
        recordBuffer.append(bytes);
    }
}
