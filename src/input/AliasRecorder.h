#pragma once

#include <string>
#include <string_view>

class CZezConfig;
class UiHost;

// Records every byte that is sent and stores it as an alias when asked.
class CAliasRecorder {
public:
    // "&Record..." and "&Finish", with their questions and message boxes.
    void StartAliasRecording(CZezConfig& config, UiHost& ui);
    void FinishAliasRecording(CZezConfig& config, UiHost& ui);

    // The bytes of one send.
    void OnSent(std::string_view bytes);

    bool CanStart() const { return !recording; }
    bool CanFinish() const { return recording; }

    bool recording = false;
    std::string recordName;
    std::string recordBuffer;
};
