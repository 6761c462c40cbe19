// The input line's model: keys, history, abbreviation completion, Enter and the
// multi-line send.

#include "input/InputLine.h"
#include "input/MultiLineSend.h"
#include "input/NickCompletion.h"
#include "profile/ZezConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// What left the input line, as "pipe:" (the command pipeline) or "line:" (SendLine) with
// the flags.
class InputFixture : public ::testing::Test {
protected:
    InputFixture() {
        // Each hook records the outgoing text tagged "pipe:" or "line:" with its flags, so tests
        // compare what left the line and how.
        config.npkeys = DefaultNumPadKeys();
        InputLineHooks hooks;
        hooks.sendInputText = [this](std::string_view text, bool history, bool echo) {
            sent.push_back("pipe:" + std::string(text) + (history ? " history" : "") +
                           (echo ? " echo" : ""));
            // Adds to history as the pipeline would; the history tests depend on it.
            if (history) {
                line.AddToHistory(text);
            }
        };
        hooks.sendLine = [this](std::string_view text, bool echo, bool raw) {
            sent.push_back("line:" + std::string(text) + (echo ? " echo" : "") +
                           (raw ? " raw" : ""));
            // The return value is not checked by the input line tests.
            return 0;
        };
        hooks.resetIdle = [this] { ++idleResets; };
        hooks.beep = [this](int hz, int ms) {
            beeps.push_back(std::to_string(hz) + "/" + std::to_string(ms));
        };
        hooks.scroll = [this](ScreenScroll how) { scrolls.push_back(how); };
        hooks.status = [this](std::string_view text) { status.emplace_back(text); };
        line.SetHooks(hooks);
    }

    void Type(std::string_view text) {
        // Goes through unsigned char so bytes above 0x7F are not passed on as negative values.
        for (const char c : text) {
            line.Char(static_cast<unsigned char>(c));
        }
    }
    void Enter() { line.Char(CInputLine::CHAR_ENTER); }
    void Key(InputKey key, KeyModifiers mods = {}) { line.KeyDown(key, mods); }
    // The selected part of the text, empty when there is no selection.
    std::string Selected() const {
        return line.Text().substr(line.SelectionStart(),
                                  line.SelectionEnd() - line.SelectionStart());
    }

    CZezConfig config;
    CInputLine line{config};
    Lines sent;
    Lines beeps;
    Lines status;
    std::vector<ScreenScroll> scrolls;
    int idleResets = 0;
};

TEST_F(InputFixture, HistoryWalksBackAndForward) {
    Type("north");
    Enter();
    Type("south");
    Enter();
    EXPECT_EQ(sent, (Lines{"pipe:north history echo", "pipe:south history echo"}));
    struct Step {
        InputKey key;
        const char* text;
        const char* selected;
    };
    // Up from an empty line reaches the newest entry and selects it. Down past the newest gives an
    // empty line, and more Down presses stay empty without beeping.
    const Step steps[] = {
        {InputKey::Up, "south", "south"},   {InputKey::Up, "north", "north"},
        {InputKey::Down, "south", "south"}, {InputKey::Down, "", ""},
        {InputKey::Down, "", ""},           {InputKey::Up, "south", "south"},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(line.Text(), s.text);
        EXPECT_EQ(Selected(), s.selected);
    }
    EXPECT_TRUE(beeps.empty());
}

TEST_F(InputFixture, HistoryBackAtTheOldestSlotOnlyBeeps) {
    // InbufLines "2" gives two slots, so of three lines only the two newest are kept.
    config.InbufLines = "2";
    line.ApplySettings();
    ASSERT_EQ(line.History().Size(), 2);
    for (const char* text : {"a", "b", "c"}) {
        line.AddToHistory(text);
    }
    Key(InputKey::Up);
    Key(InputKey::Up);
    EXPECT_EQ(line.Text(), "b");
    // Up at the oldest entry beeps at 1000 Hz for 37 ms and leaves the text as it was.
    Key(InputKey::Up);
    EXPECT_EQ(line.Text(), "b");
    EXPECT_EQ(beeps, Lines{"1000/37"});
    EXPECT_EQ(line.History().ListEntries(), (Lines{"b", "c"}));
}

TEST_F(InputFixture, HistoryReallocatesOnlyForANewSizeAboveZero) {
    line.AddToHistory("kept");
    struct Case {
        const char* inbufLines;
        int size;
        bool emptied;
    };
    // Only a positive size different from the current one reallocates, which empties the history.
    // "0", "x" and "-3" keep 50 slots and the kept entry. A huge value is clamped to MAX_SIZE. The
    // cursor sits at Size, one past the newest entry.
    const Case cases[] = {
        {"50", 50, false}, {"0", 50, false}, {"x", 50, false},
        {"-3", 50, false}, {"3", 3, true},   {"99999999", CInputHistory::MAX_SIZE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inbufLines);
        config.InbufLines = c.inbufLines;
        line.ApplySettings();
        EXPECT_EQ(line.History().Size(), c.size);
        EXPECT_EQ(line.History().Cursor(), c.size);
        EXPECT_EQ(line.History().ListEntries().empty(), c.emptied);
    }
}

TEST_F(InputFixture, HistoryCutsLongTextsToASlot) {
    // A 300-character entry is cut to TEXT_MAX, losing its tail.
    line.AddToHistory(std::string(300, 'x') + "tail");
    Key(InputKey::Up);
    EXPECT_EQ(line.Text(), std::string(CInputHistory::TEXT_MAX, 'x'));
}

TEST_F(InputFixture, PasswordsAreRecalledMaskedAndNotListed) {
    // The display is masked while typing. The history keeps asterisks instead of the password and
    // leaves it out of ListEntries, so recalling it and pressing Enter sends the asterisks.
    line.EnterPasswordMode();
    Type("secret");
    EXPECT_EQ(line.DisplayText(), "******");
    Enter();
    line.LeavePasswordMode();
    Type("look");
    Enter();
    EXPECT_EQ(line.History().ListEntries(), Lines{"look"});
    Key(InputKey::Up);
    Key(InputKey::Up);
    EXPECT_EQ(line.Text(), "*****");
    sent.clear();
    Enter();
    EXPECT_EQ(sent, Lines{"pipe:***** history echo"});
}

TEST_F(InputFixture, EnterSubmitsAndEmptiesOrKeepsTheLineSelected) {
    struct Case {
        int noErase;
        int noEcho;
        const char* typed;
        Lines sent;
        const char* after;
        const char* selected;
    };
    // NoErase keeps the sent text selected, so the next character replaces it. NoEcho drops the
    // echo flag. An empty line bypasses the pipeline and goes through sendLine.
    const Case cases[] = {
        {0, 0, "look", {"pipe:look history echo"}, "", ""},
        {1, 0, "look", {"pipe:look history echo"}, "look", "look"},
        {0, 1, "look", {"pipe:look history"}, "", ""},
        // An empty line sends a bare line end, echoed.
        {0, 0, "", {"line: echo"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " noErase " + std::to_string(c.noErase));
        sent.clear();
        line.SetText("");
        config.NoErase = c.noErase;
        config.NoEcho = c.noEcho;
        Type(c.typed);
        Enter();
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(line.Text(), c.after);
        EXPECT_EQ(Selected(), c.selected);
    }
    // With NoErase the kept text is overwritten by typing.
    config.NoErase = 1;
    Type("x");
    EXPECT_EQ(line.Text(), "x");
}

TEST_F(InputFixture, SubmitFromTheTickerTakesItsText) {
    line.SetText("input line");
    // SetHooks replaces the fixture's hooks, so sent records nothing here. With a ticker text
    // hook, SubmitInputLine(true) sends that text instead of the line's.
    InputLineHooks hooks = InputLineHooks{};
    std::string submitted;
    hooks.sendInputText = [&](std::string_view text, bool, bool) { submitted = text; };
    hooks.tickerText = [] { return std::string("from ticker"); };
    line.SetHooks(hooks);
    line.SubmitInputLine(true);
    EXPECT_EQ(submitted, "from ticker");
}

TEST_F(InputFixture, NickCompletionProposesAndTypingOverwrites) {
    NickRec troll;
    troll.abbrev = "tr";
    troll.standsFor = "troll";
    config.nicks.push_back(troll);
    config.NickCompletion = 1;
    // The typed word "t" begins the abbreviation "tr", so its full text is inserted and the
    // completed part selected. The next character replaces the selection, leaving the caret after
    // "kill tx" at 7.
    Type("kill t");
    EXPECT_EQ(line.Text(), "kill troll");
    EXPECT_EQ(Selected(), "roll");
    Type("x");
    EXPECT_EQ(line.Text(), "kill tx");
    EXPECT_EQ(line.Caret(), 7u);
}

TEST(NickCompletion, Cases) {
    std::list<NickRec> nicks(3);
    auto it = nicks.begin();
    it->abbrev = "gu";
    it->standsFor = "guard";
    (++it)->abbrev = "12";
    it->standsFor = "twelve";
    (++it)->abbrev = "g";
    it->standsFor = "goblin";
    struct Case {
        const char* text;
        std::size_t caret;
        char ch;
        bool nickCompletion;
        bool completed;
        const char* result;
        const char* selected;
    };
    // The word runs from the last space before the caret up to the caret, and the character just
    // typed must end it.
    const Case cases[] = {
        {"kill g", 6, 'g', true, true, "kill guard", "uard"},    // first in list order
        {"kill g", 6, 'g', false, false, "", ""},                // letters need the setting
        {"give 1", 6, '1', false, true, "give twelve", "welve"}, // digits do not
        {"kill G", 6, 'G', true, false, "", ""},                 // case matters
        {"kill gx", 7, 'x', true, false, "", ""},
        {"g rest", 1, 'g', true, true, "guard rest", "uard"}, // text after the caret stays
        {"kill g.", 7, '.', true, false, "", ""},             // not a letter or digit
        {"", 0, 'g', true, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const NickCompletionResult r = CheckNickCompletion(
            c.text, c.caret, static_cast<unsigned char>(c.ch), c.nickCompletion, nicks);
        EXPECT_EQ(r.completed, c.completed);
        if (r.completed) {
            EXPECT_EQ(r.text, c.result);
            EXPECT_EQ(r.text.substr(r.selStart, r.selEnd - r.selStart), c.selected);
        }
    }
    // Too long a text is left alone; a caret after a space has no word.
    EXPECT_FALSE(CheckNickCompletion(std::string(255, 'g'), 255, 'g', true, nicks).completed);
    const NickCompletionResult noWord = CheckNickCompletion("kill ", 5, 'g', true, nicks);
    EXPECT_FALSE(noWord.completed);
    EXPECT_STREQ(noWord.debugMessage, "CheckNickCompletion(): start <= cur");
    // A standsFor shorter than the typed word leaves the caret after it, nothing selected.
    std::list<NickRec> shorter(1);
    shorter.front().abbrev = "abc";
    shorter.front().standsFor = "x";
    const NickCompletionResult r = CheckNickCompletion("ab", 2, 'b', true, shorter);
    EXPECT_EQ(r.text, "x");
    EXPECT_EQ(r.selStart, 1u);
    EXPECT_EQ(r.selEnd, 1u);
}

TEST_F(InputFixture, FunctionKeysChooseTheirTextByModifier) {
    config.fkeys[0] = {"plain", "shift", "", "alt"};
    config.EchoFKeys = 1;
    struct Case {
        KeyModifiers mods;
        Lines sent;
    };
    // Shift wins over Ctrl and Alt. An empty Ctrl slot sends nothing. Each text goes through the
    // pipeline with history and echo, since EchoFKeys is on, and the line stays empty.
    const Case cases[] = {
        {{}, {"pipe:plain history echo"}},
        {{true, false, false}, {"pipe:shift history echo"}},
        {{true, true, true}, {"pipe:shift history echo"}},
        {{false, true, false}, {}}, // empty Ctrl text: no fallback to the plain text
        {{false, false, true}, {"pipe:alt history echo"}},
    };
    for (const Case& c : cases) {
        sent.clear();
        Key(InputKey::F1, c.mods);
        EXPECT_EQ(sent, c.sent);
    }
    EXPECT_EQ(line.Text(), "");
    // A 300-character slot is cut to FKEY_SLOT_SIZE - 1 characters before sending.
    config.fkeys[11][0] = std::string(300, 'k');
    sent.clear();
    Key(InputKey::F12);
    EXPECT_EQ(sent, Lines{"pipe:" + std::string(FKEY_SLOT_SIZE - 1, 'k') + " history echo"});
}

TEST_F(InputFixture, KeypadKeysNavigateAndSwallowTheirCharacter) {
    config.npkeys[9] = "";
    struct Case {
        int npNav;
        int echo;
        InputKey key;
        char ch;
        Lines sent;
        const char* text;
    };
    // With NPNav on, a keypad key sends its slot text through sendLine, echoed only with
    // EchoNumPadKeys, and swallows the character that follows. Emptying slot 9 sends nothing and
    // still swallows the digit. The multiply key sends nothing, so its character is typed. With
    // NPNav off the digit is typed. SuppressNextChar is false after each case, so the swallowing
    // does not carry over to later keys.
    const Case cases[] = {
        {1, 0, InputKey::Keypad8, '8', {"line:north"}, ""},
        {1, 1, InputKey::KeypadPlus, '+', {"line:down echo"}, ""},
        {1, 0, InputKey::Keypad9, '9', {}, ""}, // empty slot: no digit either
        {1, 0, InputKey::KeypadMultiply, '*', {}, "*"},
        {0, 0, InputKey::Keypad8, '8', {}, "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.ch) + " npNav " + std::to_string(c.npNav));
        sent.clear();
        line.SetText("");
        config.NPNav = c.npNav;
        config.EchoNumPadKeys = c.echo;
        Key(c.key);
        line.Char(static_cast<unsigned char>(c.ch));
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(line.Text(), c.text);
        EXPECT_FALSE(line.SuppressNextChar());
    }
}

TEST_F(InputFixture, ScreenKeysScrollAndNeverReachTheText) {
    struct Case {
        InputKey key;
        KeyModifiers mods;
        ScreenScroll scroll;
    };
    // PageUp and PageDown scroll by page, Ctrl with Up or Down by line, and ScrollLock toggles the
    // pause. KeyDown returns true for each, and the typed text is not touched.
    const Case cases[] = {
        {InputKey::PageUp, {}, ScreenScroll::PageBack},
        {InputKey::PageDown, {}, ScreenScroll::PageForward},
        {InputKey::Up, {false, true, false}, ScreenScroll::LineBack},
        {InputKey::Down, {false, true, false}, ScreenScroll::LineForward},
        {InputKey::ScrollLock, {}, ScreenScroll::TogglePause},
    };
    Type("abc");
    for (const Case& c : cases) {
        scrolls.clear();
        EXPECT_TRUE(line.KeyDown(c.key, c.mods));
        EXPECT_EQ(scrolls, std::vector<ScreenScroll>{c.scroll});
    }
    EXPECT_EQ(line.Text(), "abc");
    EXPECT_TRUE(beeps.empty());
}

TEST_F(InputFixture, EveryKeyAndCharacterResetsTheIdleCount) {
    Key(InputKey::Other);
    Key(InputKey::F5);
    Type("ab");
    // Two key presses and two characters give four resets, one for each.
    EXPECT_EQ(idleResets, 4);
}

TEST_F(InputFixture, EditingKeysAndTab) {
    bool switched = false;
    // These hooks replace the fixture's, so only the window switch is observed.
    InputLineHooks hooks;
    hooks.nextClientWindow = [&] { switched = true; };
    line.SetHooks(hooks);
    Type("look");
    Key(InputKey::Home);
    // Shift+Right from Home selects the first character, and Delete then removes the selection.
    Key(InputKey::Right, {true, false, false});
    EXPECT_EQ(Selected(), "l");
    Key(InputKey::Delete);
    EXPECT_EQ(line.Text(), "ook");
    // Tab as a character is not inserted and does not move the caret.
    line.Char(CInputLine::CHAR_TAB);
    EXPECT_EQ(line.Caret(), 3u);
    EXPECT_EQ(line.Text(), "ook");
    line.Char(CInputLine::CHAR_BACKSPACE);
    EXPECT_EQ(line.Text(), "oo");
    // Without UTF-8, a code above 0xFF is ignored and 0xE9 is stored as one byte.
    line.Char(0x1F600); // beyond a byte: not held
    line.Char(0xE9);
    EXPECT_EQ(line.Text(), "oo\xE9");
    // Ctrl+Tab calls nextClientWindow, and KeyDown returns false for it.
    EXPECT_FALSE(line.KeyDown(InputKey::Tab, {false, true, false}));
    EXPECT_TRUE(switched);
}

TEST_F(InputFixture, TheLineHasALengthLimit) {
    // SetText cuts to TEXT_MAX, and a character typed on a full line is dropped.
    line.SetText(std::string(CInputLine::TEXT_MAX + 5, 'a'));
    EXPECT_EQ(line.Text().size(), CInputLine::TEXT_MAX);
    Type("b");
    EXPECT_EQ(line.Text().size(), CInputLine::TEXT_MAX);
    EXPECT_EQ(line.Text().back(), 'a');
}

TEST_F(InputFixture, WithUtf8TextCharactersAreUtf8AndEditedWhole) {
    config.modern.Utf8 = 1;
    for (const char32_t code : {U'\u00e9', U'\u65e5', U'\U0001F600', U'a'}) {
        line.Char(code);
    }
    // C1 controls and surrogates are no characters.
    line.Char(0x85);
    line.Char(0xD800);
    // Each character is stored as its UTF-8 bytes, while C1 controls and surrogates are dropped.
    EXPECT_EQ(line.Text(), "\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80"
                           "a");
    line.EnterPasswordMode();
    // The mask has one asterisk per character, not per byte.
    EXPECT_EQ(line.DisplayText(), "****");
    line.LeavePasswordMode();
    // Left moves over whole characters. Left, then Shift+Left selects the 4-byte character. The
    // next Left puts the caret before it, so Backspace removes the whole 3-byte character and
    // Delete the 4-byte one.
    Key(InputKey::Left);
    Key(InputKey::Left, {true, false, false});
    EXPECT_EQ(Selected(), "\xf0\x9f\x98\x80");
    Key(InputKey::Left);
    line.Char(CInputLine::CHAR_BACKSPACE);
    EXPECT_EQ(line.Text(), "\xc3\xa9\xf0\x9f\x98\x80"
                           "a");
    Key(InputKey::Delete);
    EXPECT_EQ(line.Text(), "\xc3\xa9"
                           "a");
    Enter();
    EXPECT_EQ(sent.back(), "pipe:\xc3\xa9"
                           "a history echo");

    // A character that the length limit would cut goes whole.
    line.SetText(std::string(CInputLine::TEXT_MAX - 1, 'a'));
    // Two more bytes would pass TEXT_MAX, so the character is dropped rather than split.
    line.Char(U'\u00e9');
    EXPECT_EQ(line.Text().size(), CInputLine::TEXT_MAX - 1);
}

TEST(MultiLineSend, SendsTheBlockRawAndRemembersItWithNoMLErase) {
    CZezConfig config;
    // The block is sent in one raw call, echoed as asked. With NoMLErase 0 the open text is
    // cleared; with 1 it stays. The text is cut to TEXT_MAX, and each send resets the idle count
    // once.
    CMultiLineSend multi(config);
    Lines sent;
    int idle = 0;
    multi.SetSendLine([&](std::string_view text, bool echo, bool raw) {
        sent.push_back(std::string(text) + (echo ? " echo" : "") + (raw ? " raw" : ""));
        return 0;
    });
    multi.SetResetIdle([&] { ++idle; });
    config.NoMLErase = 0;
    multi.Send("north\r\nsouth", true);
    EXPECT_EQ(sent, Lines{"north\r\nsouth echo raw"});
    EXPECT_EQ(multi.OpenText(), "");
    config.NoMLErase = 1;
    multi.Send(std::string(CMultiLineSend::TEXT_MAX + 10, 'x'), false);
    EXPECT_EQ(sent.back(), std::string(CMultiLineSend::TEXT_MAX, 'x') + " raw");
    EXPECT_EQ(multi.OpenText(), std::string(CMultiLineSend::TEXT_MAX, 'x'));
    EXPECT_EQ(idle, 2);
}

} // namespace
