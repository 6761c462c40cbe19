#pragma once

#include "platform/UiHost.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The user interface of a test: every call recorded, every question answered from a
// queue, and the default answer (No, Cancel) once the queue is empty.
//
// A message box is recorded as "text | caption"; a question as its prompt, followed by
// " | caption" or " | title" when it has one; the two dialogs as "address HOST PORT" and
// "user NAME PASSWORD".
class CRecordingUiHost : public UiHost {
public:
    void StatusLine(std::string_view text) override { status.emplace_back(text); }
    void MessageBox(std::string_view text, std::string_view caption) override {
        boxes.push_back(Joined(text, caption));
    }
    bool AskYesNo(std::string_view prompt) override {
        asked.emplace_back(prompt);
        return Next(yesNoAnswers, defaultYesNo);
    }
    bool Confirm(std::string_view prompt, std::string_view caption) override {
        asked.push_back(Joined(prompt, caption));
        return Next(yesNoAnswers, defaultYesNo);
    }
    std::optional<std::string> AskText(std::string_view prompt, std::string_view) override {
        asked.emplace_back(prompt);
        return Next(textAnswers, defaultText);
    }
    std::optional<std::string> AskTitledText(std::string_view title, std::string_view prompt,
                                             std::string_view) override {
        asked.push_back(Joined(prompt, title));
        return Next(textAnswers, defaultText);
    }
    void WindowCommand(WindowAction action) override { windowCommands.push_back(action); }
    std::optional<DialogPair> AskMudAddress(std::string_view address,
                                            std::string_view port) override {
        asked.push_back("address " + std::string(address) + " " + std::string(port));
        return Next(pairAnswers, std::optional<DialogPair>());
    }
    std::optional<DialogPair> AskUserInfo(std::string_view user,
                                          std::string_view password) override {
        asked.push_back("user " + std::string(user) + " " + std::string(password));
        return Next(pairAnswers, std::optional<DialogPair>());
    }

    // The name a script uses for a window operation.
    static const char* WindowActionName(WindowAction action) {
        switch (action) {
        case WindowAction::Flash:
            return "flash";
        case WindowAction::Restore:
            return "winrestore";
        case WindowAction::Maximize:
            return "winmaximize";
        case WindowAction::Minimize:
            return "winminimize";
        case WindowAction::ToggleHide:
            return "togglehide";
        case WindowAction::StatRefresh:
            return "statrefresh";
        case WindowAction::Activity:
            return "activity";
        }
        return "?";
    }

    std::vector<std::string> status;
    std::vector<std::string> boxes;
    std::vector<std::string> asked;
    std::vector<WindowAction> windowCommands;

    // Answers to Yes/No questions, to input boxes, and to the two-field dialogs.
    std::deque<bool> yesNoAnswers;
    std::deque<std::optional<std::string>> textAnswers;
    std::deque<std::optional<DialogPair>> pairAnswers;
    bool defaultYesNo = false;
    std::optional<std::string> defaultText;

private:
    static std::string Joined(std::string_view first, std::string_view second) {
        return std::string(first) + " | " + std::string(second);
    }
    template <typename T> static T Next(std::deque<T>& queue, const T& fallback) {
        if (queue.empty()) {
            return fallback;
        }
        T answer = std::move(queue.front());
        queue.pop_front();
        return answer;
    }
};
