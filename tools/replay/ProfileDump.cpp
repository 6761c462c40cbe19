/*
 * Turns one named list of a profile configuration into text lines for the replay tool's `dump
 * list` output, one line per record. CFieldLine builds a record's line as field=value pairs, with
 * integers written in decimal and text passed through QuoteString. RgbText writes a colour as
 * three comma-separated numbers. DumpProfileList picks the list by exact name and returns nullopt
 * for any other name, so an empty vector means a known list with no records, not an unknown name.
 */
#include "ProfileDump.h"

#include "ScenarioText.h"

namespace {

// One record's line: field=value pairs separated by single spaces.
class CFieldLine {
public:
    // Writes the value in decimal with std::to_string, keeping a minus sign, so Int("delay", -3)
    // adds delay=-3. It returns *this so the calls can be chained.
    CFieldLine& Int(std::string_view field, long long value) {
        Add(field, std::to_string(value));
        return *this;
    }
    // Unlike Int, the value goes through QuoteString before it is added.
    CFieldLine& Text(std::string_view field, std::string_view value) {
        Add(field, QuoteString(value));
        return *this;
    }
    // Moves the built line out. Every call site uses a fresh temporary and calls Take last, so the
    // moved-from member is never read again.
    std::string Take() { return std::move(m_line); }

private:
    // A separator goes before every pair except the first, so Int("a",1).Int("b",2) gives "a=1
    // b=2" with no leading or trailing space.
    void Add(std::string_view field, const std::string& value) {
        if (!m_line.empty()) {
            m_line += ' ';
        }
        m_line += field;
        m_line += '=';
        m_line += value;
    }
    std::string m_line;
};

// For example, r=255, g=128, b=0 gives "255,128,0".
std::string RgbText(const Rgb& color) {
    return std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b);
}

} // namespace

// Each line's field order is fixed by the call chain in its branch, not by the record's member
// order, so a reader of the dump must match that order.
std::optional<std::vector<std::string>> DumpProfileList(const CZezConfig& config,
                                                        std::string_view name) {
    std::vector<std::string> lines;
    // Names are compared exactly, so case and spacing must match.
    if (name == "aliases") {
        for (const AliasRec& r : config.aliases) {
            lines.push_back(CFieldLine().Text("name", r.name).Text("text", r.text).Take());
        }
    } else if (name == "triggers") {
        for (const TriggerRec& r : config.triggers) {
            lines.push_back(CFieldLine()
                                .Int("echo", r.echo)
                                .Int("playSound", r.playSound)
                                .Int("disabled", r.disabled)
                                .Int("replace", r.replace)
                                .Int("delay", r.delay)
                                .Int("multipass", r.multipass)
                                .Int("route", r.route)
                                .Text("replaceText", r.replaceText)
                                .Text("pattern", r.pattern)
                                .Text("reaction", r.reaction)
                                .Text("soundFile", r.soundFile)
                                .Text("group", r.group)
                                .Text("delaySecs", r.delaySecs)
                                .Take());
        }
    } else if (name == "groups") {
        for (const TriggerGroupRec& r : config.triggerGroups) {
            lines.push_back(CFieldLine().Int("disabled", r.disabled).Text("name", r.name).Take());
        }
    } else if (name == "events") {
        for (const EventRec& r : config.events) {
            lines.push_back(CFieldLine()
                                .Int("echo", r.echo)
                                .Int("playSound", r.playSound)
                                .Int("disabled", r.disabled)
                                .Int("repeat", r.repeat)
                                .Int("temporary", r.temporary)
                                .Int("timeLeft", r.timeLeft)
                                .Text("cycleSecs", r.cycleSecs)
                                .Text("reaction", r.reaction)
                                .Text("name", r.name)
                                .Text("soundFile", r.soundFile)
                                .Take());
        }
    } else if (name == "gags") {
        for (const GagRec& r : config.gags) {
            lines.push_back(CFieldLine().Text("pattern", r.pattern).Take());
        }
    } else if (name == "hilites") {
        for (const HiliteRec& r : config.hilites) {
            lines.push_back(CFieldLine()
                                .Text("pattern", r.pattern)
                                .Int("fgColor", r.fgColor)
                                .Int("bgColor", r.bgColor)
                                .Take());
        }
    } else if (name == "nicks") {
        for (const NickRec& r : config.nicks) {
            lines.push_back(
                CFieldLine().Text("abbrev", r.abbrev).Text("standsFor", r.standsFor).Take());
        }
    } else if (name == "vars") {
        for (const UserVarRec& r : config.vars) {
            lines.push_back(CFieldLine()
                                .Int("type", r.type)
                                .Text("name", r.name)
                                .Text("strValue", r.strValue)
                                .Int("numValue", r.numValue)
                                .Take());
        }
    } else if (name == "statlets") {
        for (const StatletRec& r : config.statlets) {
            lines.push_back(CFieldLine()
                                .Int("type", r.type)
                                .Int("showName", r.showName)
                                .Int("x", r.x)
                                .Int("y", r.y)
                                .Text("name", r.name)
                                .Text("min", r.min)
                                .Text("max", r.max)
                                .Text("cur", r.cur)
                                .Text("format", r.format)
                                .Take());
        }
    } else if (name == "fkeys") {
        // Each fkeys entry is itself a sequence of slot strings, all of which go on one line. An
        // entry with no slots therefore produces an empty line rather than no line.
        for (const auto& key : config.fkeys) {
            std::string line;
            for (const std::string& slot : key) {
                // The space goes before every slot except the first, the same joining rule
                // CFieldLine uses for its pairs.
                line += (line.empty() ? "" : " ") + QuoteString(slot);
            }
            lines.push_back(line);
        }
    } else if (name == "npkeys") {
        for (const std::string& slot : config.npkeys) {
            lines.push_back(QuoteString(slot));
        }
    } else if (name == "cbuts") {
        for (const CustButRec& r : config.cbuts) {
            lines.push_back(CFieldLine().Text("label", r.label).Text("action", r.action).Take());
        }
    } else if (name == "afk") {
        // Always exactly one line, even when the AFK text is empty.
        lines.push_back(QuoteString(config.afkText));
    } else if (name == "colors") {
        // The table colours come first and the custom colours follow with no marker between them,
        // so the split point is known only from the table's size.
        for (const Rgb& color : config.colors.table) {
            lines.push_back(RgbText(color));
        }
        for (const Rgb& color : config.colors.custom) {
            lines.push_back(RgbText(color));
        }
    } else {
        // Only a name that matches none of the branches above reaches here.
        return std::nullopt;
    }
    return lines;
}
