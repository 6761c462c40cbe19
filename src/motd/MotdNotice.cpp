/*
 * Builds the update button's notice from the server's version and opens the offered address.
 * Addresses that IsWebAddress rejects are refused before the web window or the desktop shell is
 * chosen.
 */
#include "motd/MotdNotice.h"

#include "motd/MotdReply.h"
#include "platform/Shell.h"
#include "platform/UiHost.h"

namespace {

constexpr char ERROR_CAPTION[] = "Error...";

} // namespace

MotdNotice InitialMotdNotice() {
    return {"No updates available.", false};
}

MotdNotice MotdNoticeFor(unsigned version) {
    // Versions below UPDATE_VERSION keep the button disabled.
    if (version < MotdReply::UPDATE_VERSION) {
        return {"No update available.", false};
    }
    return {"Update available!  Click here for details.", true};
}

void OpenMotdUpdate(std::string_view address, bool useWebWindow, Shell* shell, UiHost& ui,
                    const std::function<void(std::string_view)>& navigateWebView) {
    if (!IsWebAddress(address)) {
        // The address comes from the server: no files, programs or other schemes.
        ui.MessageBox("Unable to launch application.", ERROR_CAPTION);
        return;
    }
    if (useWebWindow && navigateWebView) {
        navigateWebView(address);
        return;
    }
    // A missing shell and a shell that fails to open get the same message.
    if (shell == nullptr || !shell->Open(address)) {
        ui.MessageBox("Unable to launch application.", ERROR_CAPTION);
    }
}
