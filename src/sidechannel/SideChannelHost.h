#pragma once

#include "sidechannel/SidePanels.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// What the client-server connection needs from its session and window. The first is the
// session's own; the rest default to doing nothing (or to Cancel), for hosts without a
// window.
class SideChannelHost {
public:
    virtual ~SideChannelHost() = default;

    // A status line, or with screen set a line of its own on the Main MudScreen.
    virtual void ShowMessage(std::string_view text, bool screen) = 0;

    // A modal message box with its caption.
    virtual void MessageBox(std::string_view /*text*/, std::string_view /*caption*/) {}
    // Plays a sound file that the cache holds; stops every sound.
    virtual void PlaySound(const std::filesystem::path& /*file*/) {}
    virtual void StopSounds() {}
    // A part of the panel state changed: its window redraws it.
    virtual void PanelChanged(SidePanel /*panel*/) {}
    // An input box with a prompt and a starting text; nullopt: Cancel.
    virtual std::optional<std::string> AskText(std::string_view /*prompt*/,
                                               std::string_view /*initial*/) {
        return std::nullopt;
    }
    // The save-file dialog for a file the server offers (its name, default extension,
    // overwrite prompt); nullopt: Cancel.
    virtual std::optional<std::filesystem::path> AskSavePath(std::string_view /*name*/,
                                                             std::string_view /*extension*/) {
        return std::nullopt;
    }
};
