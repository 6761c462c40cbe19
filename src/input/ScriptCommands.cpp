/*
 * Runs the $ script commands of an expanded reaction. RunScriptCommand matches the keyword against
 * the KEYWORDS table in table order, ignoring case. It then calls the handler, which acts through
 * the pipeline's config, session, UI and hosts and returns how many argument characters it
 * consumed. Most handlers consume through DefaultConsumption: the first line and the line ends
 * after it. Handlers that open logs, run aliases, write command files or launch targets check the
 * argument's literal marks and limit what server text may name.
 */
#include "input/ScriptCommands.h"

#include "common/CommandFolder.h"
#include "common/SafeFileName.h"
#include "input/CommandFile.h"
#include "input/CommandPipeline.h"
#include "input/InputSession.h"
#include "input/InputText.h"
#include "platform/Instances.h"
#include "platform/Shell.h"
#include "platform/UiHost.h"
#include "profile/EventLookup.h"
#include "profile/ZezConfig.h"
#include "screen/Bell.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>

namespace {

// Command files for other running copies go into this folder under the install directory, each
// named after its target with this extension.
constexpr const char* COMMAND_DIR = "cmdtmp";
constexpr const char* COMMAND_EXT = ".cmd";
constexpr std::string_view ERROR_CAPTION = "Error...";

using Handler = int (*)(CCommandPipeline&, const ScriptArgs&, ScriptState&);

// Text up to the first CR or LF, or all of it when there is none.
std::string_view FirstLine(std::string_view text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

int Consume(const ScriptArgs& args) {
    return DefaultConsumption(args.text);
}

// The blanks the session log skips before a log name (a line end ends the argument).
std::string_view SkipLogBlanks(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\v\f");
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// The schemes an address from server text may have (compared without regard to case).
constexpr std::array<std::string_view, 4> WEB_SCHEMES = {"http://", "https://", "ftp://",
                                                         "mailto:"};

bool IsWebAddress(std::string_view target) {
    for (const std::string_view scheme : WEB_SCHEMES) {
        if (target.size() > scheme.size() &&
            EqualsNoCase(target.substr(0, scheme.size()), scheme)) {
            return true;
        }
    }
    return false;
}

// --- flow, events, tic ----------------------------------------------------------------

int RunBreak(CCommandPipeline& p, const ScriptArgs&, ScriptState& state) {
    // Returning 0 consumes nothing, but stop makes RunScriptStage drop the rest of the text.
    state.stop = true;
    p.DebugStatus("Breaking out of trigger...");
    return 0;
}

// Null when no event matches the argument; each event handler then only consumes the line.
EventRec* FindEvent(CCommandPipeline& p, std::string_view argument) {
    return FindEventForCommand(p.Config().events, argument);
}

int RunEventReset(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    if (EventRec* event = FindEvent(p, args.text)) {
        ResetEvent(*event);
        p.DebugStatus("Event reset: " + event->name);
    }
    return Consume(args);
}

int RunEventEnable(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    if (EventRec* event = FindEvent(p, args.text)) {
        event->disabled = 0;
        p.DebugStatus("Event enabled: " + event->name);
    }
    return Consume(args);
}

int RunEventDisable(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    if (EventRec* event = FindEvent(p, args.text)) {
        event->disabled = 1;
        p.DebugStatus("Event disabled: " + event->name);
    }
    return Consume(args);
}

// Runs one session member that takes no argument; the argument text is ignored and its first line
// is consumed.
template <void (InputSession::*Action)()>
int RunSessionAction(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    (p.Session().*Action)();
    return Consume(args);
}

// Sends one fixed window action; it serves flash, the window state commands, togglehide and
// statrefresh.
template <WindowAction Action>
int RunWindowAction(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    p.Ui().WindowCommand(Action);
    return Consume(args);
}

int RunBell(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    // RingBell gets a callback that flashes the window through the UI host.
    RingBell(p.Config(), p.Sound(), [&p] { p.Ui().WindowCommand(WindowAction::Flash); });
    return Consume(args);
}

// --- connections and triggers ---------------------------------------------------------

int RunCliDisconnect(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    // A disconnect is requested only while a client is connected.
    if (p.Session().IsClientConnected()) {
        p.Session().DisconnectClient();
    }
    return Consume(args);
}

// trigsoff passes true and trigson passes false, so the flag means triggers off.
template <bool Off> int RunTriggers(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    p.Session().SetTriggersOff(Off);
    return Consume(args);
}

int RunStatusLog(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    // The status text is the argument without leading blanks, but only its first line and line
    // ends are consumed.
    p.Status(SkipBlanks(args.text));
    return Consume(args);
}

template <bool Disable> int RunGroup(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    // The keyword is rebuilt from the template flag for use in the messages.
    const std::string word = Disable ? "groupoff" : "groupon";
    const std::string_view rest = SkipBlanks(args.text);
    // A missing name goes to Status, while a group that is not found goes only to DebugStatus.
    if (rest.empty() || IsLineEnd(rest[0])) {
        p.Status("VozEvuz: " + word + " - invalid args ...");
        return Consume(args);
    }
    // The name is the first line of the argument, cut to MAX_NAME characters before the lookup.
    const std::string name(FirstLine(rest).substr(0, MAX_NAME));
    TriggerGroupRec* group = p.Config().FindTriggerGroup(name);
    if (group == nullptr) {
        p.DebugStatus("VozEvuz: " + word + " - group " + name + " not found ...");
        return Consume(args);
    }
    group->disabled = Disable ? 1 : 0;
    p.DebugStatus("VozEvuz: " + word + " - group " + name +
                  (Disable ? " disabled ..." : " enabled ..."));
    return Consume(args);
}

// --- session log ----------------------------------------------------------------------

template <bool Append> int RunLog(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    const std::string_view rest = SkipLogBlanks(args.text);
    const std::string_view name = FirstLine(rest);
    // at is where the name begins in the argument. Marks are empty when nothing is literal, so min
    // keeps substr in range, and only the name's own marks decide.
    const std::size_t at = args.text.size() - rest.size();
    const bool literal =
        ScriptArgs{name, args.marks.substr(std::min(at, args.marks.size())).substr(0, name.size())}
            .AnyLiteral();
    if (!literal) {
        // A name that is not from server text goes to ScriptLog together with the whole argument,
        // not just the name.
        p.Session().ScriptLog(args.text, Append);
        return Consume(args);
    }
    // A name from the game is one plain file in the install directory, never a path.
    if (!IsSafeFileName(name)) {
        p.Status("VozEvuz: Not logging to " + std::string(name) +
                 " from game text: only a plain file name in the install directory.");
        return Consume(args);
    }
    p.Session().ScriptLogInInstallDir(name, Append);
    return Consume(args);
}

int RunEndLog(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    p.Session().ScriptEndLog();
    return Consume(args);
}

// --- aliases, other copies, launching -------------------------------------------------

int RunAlias(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    // Example: $alias "go north" expands go north as an alias. A missing closing quote or an empty
    // "" shows the format error instead.
    const std::string_view text = args.text;
    const std::size_t open = text.find('"');
    const std::size_t close =
        open == std::string_view::npos ? std::string_view::npos : text.find('"', open + 1);
    if (close == std::string_view::npos || close == open + 1) {
        p.Status("VozEvuz: Bad $alias format in ZezCommand...");
        return Consume(args);
    }
    const std::string_view quoted = text.substr(open + 1, close - open - 1).substr(0, MAX_NAME);
    // Arguments that came from server text stay data in the alias too.
    const bool literal = ScriptArgs{{}, args.marks.substr(0, close)}.AnyLiteral();
    // A literal mark anywhere before the closing quote, not only inside the quotes, makes the
    // alias expansion literal.
    p.ExpandAlias(quoted, false, literal);
    return Consume(args);
}

int RunRcmd(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    std::string_view rest = args.text;
    // Only spaces are stripped here, not tabs. The target runs to the next space, and the command
    // is everything after that space, later lines included.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    if (rest.empty()) {
        return Consume(args);
    }
    const std::size_t space = rest.find(' ');
    const std::string_view target = space == std::string_view::npos ? rest : rest.substr(0, space);
    const std::string_view command =
        space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    // The target must be a plain file name, since it becomes the name of a file in the command
    // folder.
    if (target.empty() || command.empty() || !IsSafeFileName(target)) {
        p.Status("Illegal $rcmd in trigger...");
        return Consume(args);
    }
    const std::filesystem::path folder = p.Config().InstallDir() / COMMAND_DIR;
    const std::string fileName = std::string(target) + COMMAND_EXT;
    // Server text in the command must stay text in the copy that runs it.
    const std::size_t at = args.text.size() - command.size();
    // Marks from the command's start decide, and command_file::Contents is told whether any of
    // them is literal.
    const bool literal =
        ScriptArgs{command, args.marks.substr(std::min(at, args.marks.size()))}.AnyLiteral();
    // The target may come from server text: a link in the folder must not redirect it.
    if (!command_folder::WriteFile(folder, fileName, command_file::Contents(command, literal))) {
        p.Status("Unable to open " + (folder / fileName).string() + " for writing.");
        return Consume(args);
    }
    // Other copies are signalled only after the file is written, and only when an instances host
    // exists.
    if (Instances* instances = p.InstancesHost()) {
        instances->SignalCommand();
    }
    return Consume(args);
}

int RunUrl(CCommandPipeline& p, const ScriptArgs& args, ScriptState&) {
    std::string_view rest = args.text;
    // Leading spaces are skipped, and the target is the first line of what remains.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    // The address is one line: what follows it in a reaction is not part of it.
    const std::string target(FirstLine(rest));
    if (target.empty()) {
        return Consume(args);
    }
    // The target's marks are sliced from its offset in the argument, so only the characters of the
    // address itself count.
    const std::size_t at = args.text.size() - rest.size();
    const ScriptArgs targetArgs{
        target, args.marks.substr(std::min(at, args.marks.size())).substr(0, target.size())};
    // The game may only name web and mail addresses: never a program or file to open.
    if (targetArgs.AnyLiteral() && !IsWebAddress(target)) {
        p.Status("VozEvuz: Not launching " + target +
                 " from game text: only http, https, ftp and mailto addresses.");
        return Consume(args);
    }
    // With both Url2WW and WebWin set, the built-in web view opens the target and the shell is not
    // used.
    if (p.Config().Url2WW && p.Config().WebWin) {
        p.Status("Trigger ww launch of " + target + " ... ");
        p.Session().NavigateWebView(target);
        return Consume(args);
    }
    p.Status("Trigger ext launch of " + target + " ... ");
    Shell* shell = p.ShellHost();
    if (shell == nullptr || !shell->Open(target)) {
        std::error_code ec;
        // A failed open of a target without "://" that does not exist reports a missing file; any
        // other failure reports a launch failure.
        const bool isAddress = target.find("://") != std::string::npos;
        const bool missing = !isAddress && !std::filesystem::exists(target, ec);
        p.Ui().MessageBox(missing ? "Error: File not found." : "Unable to launch application.",
                          ERROR_CAPTION);
    }
    return Consume(args);
}

// Entries are tried in this order and the first match wins; url and exec share one handler.
constexpr std::array KEYWORDS{
    ScriptKeyword{"break", RunBreak},
    ScriptKeyword{"eventreset", RunEventReset},
    ScriptKeyword{"eventenable", RunEventEnable},
    ScriptKeyword{"eventdisable", RunEventDisable},
    ScriptKeyword{"ticreset", RunSessionAction<&InputSession::ResetTicCounter>},
    ScriptKeyword{"ticstop", RunSessionAction<&InputSession::StopTicCounter>},
    ScriptKeyword{"ticstart", RunSessionAction<&InputSession::StartTicTimer>},
    ScriptKeyword{"flash", RunWindowAction<WindowAction::Flash>},
    ScriptKeyword{"winrestore", RunWindowAction<WindowAction::Restore>},
    ScriptKeyword{"winmaximize", RunWindowAction<WindowAction::Maximize>},
    ScriptKeyword{"winminimize", RunWindowAction<WindowAction::Minimize>},
    ScriptKeyword{"togglehide", RunWindowAction<WindowAction::ToggleHide>},
    ScriptKeyword{"bell", RunBell},
    ScriptKeyword{"autoconnect", RunSessionAction<&InputSession::AutoConnect>},
    ScriptKeyword{"cliconnect", RunSessionAction<&InputSession::ConnectClient>},
    ScriptKeyword{"clidisconnect", RunCliDisconnect},
    ScriptKeyword{"trigson", RunTriggers<false>},
    ScriptKeyword{"trigsoff", RunTriggers<true>},
    ScriptKeyword{"statuslog", RunStatusLog},
    ScriptKeyword{"groupon", RunGroup<false>},
    ScriptKeyword{"groupoff", RunGroup<true>},
    ScriptKeyword{"beginlog", RunLog<false>},
    ScriptKeyword{"appendlog", RunLog<true>},
    ScriptKeyword{"endlog", RunEndLog},
    ScriptKeyword{"alias", RunAlias},
    ScriptKeyword{"rcmd", RunRcmd},
    ScriptKeyword{"url", RunUrl},
    ScriptKeyword{"exec", RunUrl},
    ScriptKeyword{"var", RunVar},
    ScriptKeyword{"unvar", RunUnvar},
    ScriptKeyword{"varadd", RunVarAdd},
    ScriptKeyword{"varsub", RunVarSub},
    ScriptKeyword{"varmult", RunVarMult},
    ScriptKeyword{"vardiv", RunVarDiv},
    ScriptKeyword{"statrefresh", RunWindowAction<WindowAction::StatRefresh>},
};

} // namespace

std::span<const ScriptKeyword> ScriptKeywords() {
    return KEYWORDS;
}

int DefaultConsumption(std::string_view argument) {
    // Example: "abc\r\ndef" gives 3 for abc plus 2 for the line ends, so 5. With no line end, the
    // whole argument is consumed.
    std::size_t n = FirstLine(argument).size();
    while (n < argument.size() && IsLineEnd(argument[n])) {
        ++n;
    }
    return static_cast<int>(n);
}

std::string_view SkipBlanks(std::string_view argument) {
    // An empty or all-blank argument gives an empty view.
    std::size_t i = 0;
    while (i < argument.size() && IsBlank(argument[i])) {
        ++i;
    }
    return argument.substr(i);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Lengths must match exactly, and each pair of characters is compared after ToLower.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLower(a[i]) != ToLower(b[i])) {
            return false;
        }
    }
    return true;
}

int CCommandPipeline::RunScriptCommand(std::string_view keyword, const ScriptArgs& args,
                                       ScriptState& state) {
    // stop is cleared before every command, so only a break in the current command stops the
    // stage.
    state.stop = false;
    // Keywords are cut to MAX_KEYWORD characters before matching, so an overlong word is compared
    // by its first characters only.
    keyword = keyword.substr(0, MAX_KEYWORD);
    for (const ScriptKeyword& entry : KEYWORDS) {
        if (EqualsNoCase(keyword, entry.keyword)) {
            return entry.run(*this, args, state);
        }
    }
    // An unknown keyword is shown on screen and its first line is consumed, so the rest of that
    // line is not copied to the output.
    ScreenLine("Undefined $command: " + std::string(keyword));
    return DefaultConsumption(args.text);
}
