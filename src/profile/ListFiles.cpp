// Readers and writers of the versioned list files: aliases, triggers, trigger groups,
// events, user variables and statlets.
#include "profile/ListFiles.h"

#include "profile/EventLookup.h"
#include "profile/ListFileFormat.h"
#include "profile/ProfileText.h"

#include <algorithm>

namespace {

// These are the versions the writers put on the V line. Readers compare a file's number with the
// field thresholds below as plain integers. A "V45" trigger file therefore has route, group and
// delay fields but no multipass (451). The written 460 passes every threshold.
constexpr int ALIAS_VERSION = 45;
constexpr int TRIGGER_VERSION = 460;
constexpr int GROUP_VERSION = 44;
constexpr int EVENT_VERSION = 43;
constexpr int VAR_VERSION = 470;
constexpr int STATLET_VERSION = 470;

// Trigger fields by the version that introduced them.
constexpr int TRIGGER_V_ROUTE = 42;
constexpr int TRIGGER_V_GROUP = 44;
constexpr int TRIGGER_V_DELAY = 45;
constexpr int TRIGGER_V_MULTIPASS = 451;

// The optional version line at the start of a file; 1 when there is none.
int ReadVersion(CTextReader& in) {
    int version = 1;
    // One character is read to look for the V line. When it is not 'V' it is put back, so the
    // first record starts exactly where the file does.
    if (in.GetChar() == 'V') {
        if (const std::optional<long long> number = in.ReadNumber()) {
            // A 'V' without a readable number leaves version at 1, the oldest layout.
            version = ClampInt(*number);
        }
        // Reads away whatever follows the number on the version line, so the first record starts
        // on the next line.
        in.ReadField('\n', VERSION_REST_LIMIT);
    } else {
        in.UngetChar();
    }
    return version;
}

// Aliases written before 4.5 used '&' for arguments and '%' for the glob.
void ConvertOldAliasText(std::string& text) {
    // The order matters: '%' must become '*' before '&' becomes '%', or the new '%' signs would
    // turn into '*' too. For example, "&1 %" becomes "&1 *" and then "%1 *".
    std::replace(text.begin(), text.end(), '%', '*');
    std::replace(text.begin(), text.end(), '&', '%');
}

} // namespace

int ReadAliases(CZezConfig& config, CTextReader& in) {
    int count = 0;
    int version = 1;
    for (bool first = true; !in.Eof(); first = false) {
        if (first) {
            version = ReadVersion(in);
        }
        if (version < ALIAS_VERSION) {
            // The check sits inside the loop, so for an old file Status is called on each pass.
            config.Status("Pre-v4.5 aliases detected, converting... see help on new alias "
                          "result variables.");
        }
        AliasRec rec;
        rec.name = in.ReadField('\n', LINE_LIMIT);
        // The text runs up to '#', the end marker FreeText writes, so it may span several lines.
        rec.text = in.ReadField('#', LONG_LIMIT);
        // An empty name ends reading and the half-read record is dropped. Writers skip records
        // with empty names, so this is how the end of the records is recognised.
        if (rec.name.empty()) {
            break;
        }
        if (version < ALIAS_VERSION) {
            ConvertOldAliasText(rec.text);
        }
        // push_front puts each record ahead of those read before it, so the list holds this file's
        // records in reverse order.
        config.aliases.push_front(std::move(rec));
        ++count;
        // Consumes the line end FreeText writes after '#', so the next name starts on a fresh
        // line.
        in.SkipRestOfLine();
    }
    return count;
}

void WriteAliases(const CZezConfig& config, CListWriter& out) {
    out.Version(ALIAS_VERSION);
    for (const AliasRec& rec : config.aliases) {
        // An empty name, or one starting with a line end, would stop the reader at this record. It
        // is left out and marked through Skipped.
        if (LineFieldPrefix(rec.name).empty()) {
            out.Skipped();
            continue;
        }
        out.Line(rec.name, LINE_LIMIT);
        out.FreeText(rec.text, LONG_LIMIT);
    }
}

int ReadTriggers(CZezConfig& config, CTextReader& in) {
    int count = 0;
    int version = 1;
    for (bool first = true; !in.Eof(); first = false) {
        if (first) {
            version = ReadVersion(in);
        }
        TriggerRec rec;
        // Fields appear only from the version that introduced them. A "V44" file gives route
        // through replaceText and group, then echo, pattern and reaction. A file without a V line
        // gives only the last three.
        if (version >= TRIGGER_V_ROUTE) {
            rec.route = in.ReadIntLine(LINE_LIMIT);
            rec.disabled = in.ReadIntLine(LINE_LIMIT);
            rec.playSound = in.ReadIntLine(LINE_LIMIT);
            rec.soundFile = in.ReadField('\n', LINE_LIMIT);
            rec.replace = in.ReadIntLine(LINE_LIMIT);
            rec.replaceText = in.ReadField('\n', LINE_LIMIT);
        }
        if (version >= TRIGGER_V_GROUP) {
            rec.group = in.ReadField('\n', LINE_LIMIT);
        }
        if (version >= TRIGGER_V_DELAY) {
            rec.delay = in.ReadIntLine(LINE_LIMIT);
            rec.delaySecs = in.ReadField('\n', LINE_LIMIT);
        }
        if (version >= TRIGGER_V_MULTIPASS) {
            rec.multipass = in.ReadIntLine(LINE_LIMIT);
        }
        rec.echo = in.ReadIntLine(LINE_LIMIT);
        rec.pattern = in.ReadField('\n', LINE_LIMIT);
        rec.reaction = in.ReadField('#', LONG_LIMIT);
        // The pattern is the key field for triggers, playing the part a name plays in the other
        // lists.
        if (rec.pattern.empty()) {
            break;
        }
        config.triggers.push_front(std::move(rec));
        ++count;
        in.SkipRestOfLine();
    }
    return count;
}

void WriteTriggers(const CZezConfig& config, CListWriter& out) {
    out.Version(TRIGGER_VERSION);
    for (const TriggerRec& rec : config.triggers) {
        if (LineFieldPrefix(rec.pattern).empty()) {
            out.Skipped();
            continue;
        }
        // Written in the reader's order for versions of 451 and above, so a written file reads
        // back field for field.
        out.Int(rec.route);
        out.Int(rec.disabled);
        out.Int(rec.playSound);
        out.Line(rec.soundFile, LINE_LIMIT);
        out.Int(rec.replace);
        out.Line(rec.replaceText, LINE_LIMIT);
        out.Line(rec.group, LINE_LIMIT);
        out.Int(rec.delay);
        out.Line(rec.delaySecs, LINE_LIMIT);
        out.Int(rec.multipass);
        out.Int(rec.echo);
        out.Line(rec.pattern, LINE_LIMIT);
        out.FreeText(rec.reaction, LONG_LIMIT);
    }
}

int ReadTriggerGroups(CZezConfig& config, CTextReader& in) {
    int count = 0;
    int version = 1;
    // One record is reused across passes. push_front stores a copy, and every newer-layout pass
    // overwrites both fields before pushing.
    TriggerGroupRec record; // starts enabled and named "<default>"
    for (bool first = true; !in.Eof(); first = false) {
        if (first) {
            version = ReadVersion(in);
        }
        // An old file's contents are not read at all. If it has any content, one default group is
        // pushed and count becomes 1; an empty file gives 0.
        if (version >= GROUP_VERSION) {
            record.name = in.ReadField('\n', LINE_LIMIT);
            record.disabled = in.ReadIntLine(LINE_LIMIT);
            if (record.name.empty()) {
                break;
            }
        }
        config.triggerGroups.push_front(record);
        ++count;
        if (version < GROUP_VERSION) {
            // Older files hold no readable group: one "<default>" and done.
            break;
        }
    }
    return count;
}

void WriteTriggerGroups(const CZezConfig& config, CListWriter& out) {
    out.Version(GROUP_VERSION);
    for (const TriggerGroupRec& rec : config.triggerGroups) {
        if (LineFieldPrefix(rec.name).empty()) {
            out.Skipped();
            continue;
        }
        out.Line(rec.name, LINE_LIMIT);
        out.Int(rec.disabled);
    }
}

// Returns the number of events read, 0 for an empty old-layout file, or -1 for a non-empty file
// older than EVENT_VERSION.
int ReadEvents(CZezConfig& config, CTextReader& in, bool emptyFile) {
    int count = 0;
    int version = 1;
    for (bool first = true; !in.Eof(); first = false) {
        if (first) {
            version = ReadVersion(in);
            if (version < EVENT_VERSION) {
                // Not read at all; the caller keeps such a file from being overwritten.
                return emptyFile ? 0 : -1;
            }
        }
        EventRec rec;
        rec.echo = in.ReadIntLine(LINE_LIMIT);
        rec.playSound = in.ReadIntLine(LINE_LIMIT);
        rec.disabled = in.ReadIntLine(LINE_LIMIT);
        rec.repeat = in.ReadIntLine(LINE_LIMIT);
        rec.cycleSecs = in.ReadField('\n', LINE_LIMIT);
        rec.soundFile = in.ReadField('\n', LINE_LIMIT);
        rec.name = in.ReadField('\n', LINE_LIMIT);
        rec.reaction = in.ReadField('#', LONG_LIMIT);
        if (rec.name.empty()) {
            break;
        }
        // Loaded events start a fresh countdown and are marked non-temporary, so WriteEvents will
        // save them.
        ResetEvent(rec);
        rec.temporary = 0;
        config.events.push_front(std::move(rec));
        ++count;
        in.SkipRestOfLine();
    }
    return count;
}

void WriteEvents(const CZezConfig& config, CListWriter& out) {
    out.Version(EVENT_VERSION);
    for (const EventRec& rec : config.events) {
        // Temporary events are left out without Skipped, so leaving them out does not set
        // shortened.
        if (rec.temporary != 0) {
            continue;
        }
        if (LineFieldPrefix(rec.name).empty()) {
            out.Skipped();
            continue;
        }
        out.Int(rec.echo);
        out.Int(rec.playSound);
        out.Int(rec.disabled);
        out.Int(rec.repeat);
        out.Line(rec.cycleSecs, LINE_LIMIT);
        out.Line(rec.soundFile, LINE_LIMIT);
        out.Line(rec.name, LINE_LIMIT);
        out.FreeText(rec.reaction, LONG_LIMIT);
    }
}

int ReadVars(CZezConfig& config, CTextReader& in) {
    int count = 0;
    int version = 1;
    for (bool first = true; !in.Eof(); first = false) {
        if (first) {
            version = ReadVersion(in);
        }
        UserVarRec rec;
        // Tracks whether the record ended with a '#' free text. A numeric record ends on its
        // number line, so there is no rest of line to skip.
        bool freeText = true;
        if (version < VAR_VERSION) {
            config.Status("Pre-v4.7 variable detected, converting... see help on new user var "
                          "features.");
            rec.name = in.ReadField('\n', LONG_LIMIT);
            rec.strValue = in.ReadField('#', LONG_LIMIT);
        } else {
            rec.name = in.ReadField('\n', LONG_LIMIT);
            rec.type = in.ReadIntLine(LONG_LIMIT);
            // Any type other than TYPE_STRING is read as a number line, the same test WriteVars
            // uses.
            if (rec.type == UserVarRec::TYPE_STRING) {
                rec.strValue = in.ReadField('#', LONG_LIMIT);
            } else {
                rec.numValue = in.ReadIntLine(LONG_LIMIT);
                freeText = false;
            }
        }
        if (rec.name.empty()) {
            break;
        }
        config.vars.push_front(std::move(rec));
        ++count;
        if (freeText) {
            in.SkipRestOfLine();
        }
    }
    return count;
}

void WriteVars(const CZezConfig& config, CListWriter& out) {
    out.Version(VAR_VERSION);
    for (const UserVarRec& rec : config.vars) {
        if (LineFieldPrefix(rec.name).empty()) {
            out.Skipped();
            continue;
        }
        // Variable names are written with LONG_LIMIT, matching the reader's width for them.
        out.Line(rec.name, LONG_LIMIT);
        out.Int(rec.type);
        if (rec.type == UserVarRec::TYPE_STRING) {
            out.FreeText(rec.strValue, LONG_LIMIT);
        } else {
            out.Int(rec.numValue);
        }
    }
}

int ReadStatlets(CZezConfig& config, CTextReader& in) {
    int count = 0;
    for (bool first = true; !in.Eof(); first = false) {
        if (first) {
            // The version is read only to get past the V line, and its value is discarded.
            ReadVersion(in); // only one layout exists
        }
        StatletRec rec;
        rec.name = in.ReadField('\n', LONG_LIMIT);
        rec.type = in.ReadIntLine(LONG_LIMIT);
        rec.min = in.ReadField('\n', LONG_LIMIT);
        rec.max = in.ReadField('\n', LONG_LIMIT);
        rec.cur = in.ReadField('\n', LONG_LIMIT);
        rec.x = in.ReadIntLine(LONG_LIMIT);
        rec.y = in.ReadIntLine(LONG_LIMIT);
        rec.showName = in.ReadIntLine(LONG_LIMIT);
        rec.format = in.ReadField('#', LONG_LIMIT);
        if (rec.name.empty()) {
            break;
        }
        // Unlike the other lists, statlets are appended, so the list keeps the file's order.
        config.statlets.push_back(std::move(rec));
        ++count;
        in.SkipRestOfLine();
    }
    return count;
}

void WriteStatlets(const CZezConfig& config, CListWriter& out) {
    out.Version(STATLET_VERSION);
    for (const StatletRec& rec : config.statlets) {
        if (LineFieldPrefix(rec.name).empty()) {
            out.Skipped();
            continue;
        }
        out.Line(rec.name, LONG_LIMIT);
        out.Int(rec.type);
        out.Line(rec.min, LONG_LIMIT);
        out.Line(rec.max, LONG_LIMIT);
        out.Line(rec.cur, LONG_LIMIT);
        // Positions are written as plain integer lines, which ReadIntLine reads back.
        out.Int(rec.x);
        out.Int(rec.y);
        out.Int(rec.showName);
        out.FreeText(rec.format, LONG_LIMIT);
    }
}
