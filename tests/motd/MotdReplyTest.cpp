/*
 * Tests CMotdReader, which takes a reply in chunks through Feed and keeps its state, the field it
 * is on and the fields read so far. Each case is fed whole, one byte at a time and split in two at
 * every offset, and all three must agree, so parsing may not depend on how the bytes arrive.
 * Further tests check the bytes left after a reply, the text-length queries and field names. The
 * last two cover MotdDisplayText and IsWebAddress.
 */
#include "motd/MotdReply.h"
#include "motd/MotdBytes.h"

#include <gtest/gtest.h>

#include <span>

namespace {

using State = CMotdReader::State;

// Views a string's bytes as the span Feed takes.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct ReaderCase {
    const char* name;
    std::string wire;
    State state;
    MotdField field;
    std::uint32_t version;
    std::string address;
    std::string text;
};

// Ten bytes past the text limit, so the cut can be seen.
const std::string longText(CMotdReader::TEXT_MAX + 10, 'x');

// The field is Done on completion, is the unfinished field when reading stops, and is
// AddressLength when refused. An address over ADDRESS_MAX is refused. Text over TEXT_MAX is cut
// instead, and the reply completes even for a declared length of 0xffffffff. The "text length cut
// short" case holds two of the four length bytes.
std::vector<ReaderCase> ReaderCases() {
    return {
        {"whole reply", MotdBytes(472, "http://a.example/u", "Hello\n\rWorld"), State::Complete,
         MotdField::Done, 472, "http://a.example/u", "Hello\n\rWorld"},
        {"empty address and text", MotdBytes(471, "", ""), State::Complete, MotdField::Done, 471,
         "", ""},
        {"version only", MotdWord(9), State::Reading, MotdField::AddressLength, 9, "", ""},
        {"address cut short", MotdWord(1) + MotdWord(5) + "htt", State::Reading, MotdField::Address,
         1, "htt", ""},
        {"text length cut short", MotdWord(1) + MotdWord(0) + "\x03\x00", State::Reading,
         MotdField::TextLength, 1, "", ""},
        {"longest address", MotdBytes(1, std::string(CMotdReader::ADDRESS_MAX, 'a'), "t"),
         State::Complete, MotdField::Done, 1, std::string(CMotdReader::ADDRESS_MAX, 'a'), "t"},
        {"overlong address refused",
         MotdBytes(1, std::string(CMotdReader::ADDRESS_MAX + 1, 'a'), ""), State::Refused,
         MotdField::AddressLength, 1, "", ""},
        {"huge address length refused", MotdWord(1) + MotdWord(0xffffffffu), State::Refused,
         MotdField::AddressLength, 1, "", ""},
        {"overlong text cut at its limit", MotdBytes(2, "", longText), State::Complete,
         MotdField::Done, 2, "", longText.substr(0, CMotdReader::TEXT_MAX)},
        {"huge text length completes at the limit",
         MotdWord(2) + MotdWord(0) + MotdWord(0xffffffffu) + longText, State::Complete,
         MotdField::Done, 2, "", longText.substr(0, CMotdReader::TEXT_MAX)},
        {"control characters and zeros kept raw", MotdBytes(3, "\x01", std::string("a\0\x1b", 3)),
         State::Complete, MotdField::Done, 3, "\x01", std::string("a\0\x1b", 3)},
    };
}

void ExpectRead(const CMotdReader& reader, const ReaderCase& c, const std::string& how) {
    SCOPED_TRACE(std::string(c.name) + " " + how);
    EXPECT_EQ(reader.Status(), c.state);
    EXPECT_EQ(reader.Field(), c.field);
    EXPECT_EQ(reader.Reply().version, c.version);
    EXPECT_EQ(reader.Reply().address, c.address);
    EXPECT_EQ(reader.Reply().text, c.text);
}

TEST(MotdReader, ReadsEveryCaseWholeByteByByteAndSplitAtEveryByte) {
    for (const ReaderCase& c : ReaderCases()) {
        CMotdReader whole;
        whole.Feed(Bytes(c.wire));
        ExpectRead(whole, c, "whole");

        CMotdReader single;
        for (const char byte : c.wire) {
            single.Feed(Bytes(std::string_view(&byte, 1)));
        }
        ExpectRead(single, c, "byte by byte");

        // The long cases are covered above; two-piece splits of each short one.
        if (c.wire.size() > 600) {
            continue;
        }
        // The offset runs up to the size inclusive, so an empty first or second piece is tried
        // too.
        for (std::size_t at = 0; at <= c.wire.size(); ++at) {
            CMotdReader split;
            const std::string_view wire = c.wire;
            split.Feed(Bytes(wire.substr(0, at)));
            split.Feed(Bytes(wire.substr(at)));
            ExpectRead(split, c, "split at " + std::to_string(at));
        }
    }
}

TEST(MotdReader, LeavesBytesAfterTheReplyUnread) {
    const std::string wire = MotdBytes(5, "", "hi") + "trailing";
    CMotdReader reader;
    // Feed returns the bytes it used, leaving the 8 trailing bytes. Once complete, it takes
    // nothing more.
    EXPECT_EQ(reader.Feed(Bytes(wire)), wire.size() - 8);
    EXPECT_EQ(reader.Status(), State::Complete);
    EXPECT_EQ(reader.Feed(Bytes("more")), 0u);
}

TEST(MotdReader, TellsTheTextLengthOnceReadAndNamesEachField) {
    CMotdReader reader;
    reader.Feed(Bytes(MotdWord(1) + MotdWord(0)));
    // After the version and a zero address length, the text length has not arrived yet.
    EXPECT_FALSE(reader.TextLengthKnown());
    // 700 bytes are declared but only 3 arrive, so expected is the declared length and received is
    // the count so far.
    reader.Feed(Bytes(MotdWord(700) + "abc"));
    EXPECT_TRUE(reader.TextLengthKnown());
    EXPECT_EQ(reader.TextLength(), 700u);
    EXPECT_EQ(reader.TextReceived(), 3u);
    EXPECT_EQ(reader.TextExpected(), 700u);

    // These names are the ones the client puts in its receive-error messages.
    EXPECT_EQ(MotdFieldName(MotdField::Version), "version");
    EXPECT_EQ(MotdFieldName(MotdField::AddressLength), "url amt");
    EXPECT_EQ(MotdFieldName(MotdField::Address), "url data");
    EXPECT_EQ(MotdFieldName(MotdField::TextLength), "motd amt");
    EXPECT_EQ(MotdFieldName(MotdField::Text), "motd data");
}

TEST(MotdDisplayText, TurnsServerLineBreaksAndDropsControls) {
    const struct {
        std::string raw;
        std::string shown;
    } cases[] = {
        {"Hello\n\rWorld", "Hello\r\nWorld"},
        {"a\n\r\n\rb", "a\r\n\r\nb"},
        {"plain\nLF\r\nCRLF", "plain\nLF\r\nCRLF"},
        {std::string("cut\0here", 8), "cut"},
        {"\x1b[31mred\x1b[0m\a", "[31mred[0m"},
        {"tab\tkept\x7f", "tab\tkept"},
        {"\xe9t\xe9", "\xe9t\xe9"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MotdDisplayText(c.raw), c.shown) << c.raw;
    }
}

TEST(IsWebAddress, OnlyHttpAndHttpsWithAHost) {
    // The scheme matches regardless of case, and a host must follow. A space or a newline anywhere
    // rejects the address.
    const struct {
        const char* address;
        bool web;
    } cases[] = {
        {"http://example.org/update", true},
        {"HTTPS://example.org", true},
        {"https://example.org/a?b=c#d", true},
        {"http://", false},
        {"http:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"example.org", false},
        {"http://exa mple.org", false},
        {"http://example.org/\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
    }
}

} // namespace
