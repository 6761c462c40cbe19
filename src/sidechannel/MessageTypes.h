/*
 * Names the numeric type codes carried by each dblock on the client-server connection, in two
 * sets: those the client sends and those the server sends. It also declares the lookup that turns
 * a received code into the name it is logged under. The constants are plain compile-time values
 * with no behaviour of their own. Code on both sides builds blocks from them and compares received
 * block types against them.
 */
#pragma once

#include <cstdint>
#include <string_view>

// The message types of the client-server connection.
namespace dblock {

// Sent by the client.
inline constexpr std::uint32_t LOGIN_REQUEST = 1;
// Client codes all lie between 1 and 18, and server codes between 50 and 79 plus 999, so no value
// is shared by a client code and a server code.
inline constexpr std::uint32_t SOUND_REQUEST = 3;
inline constexpr std::uint32_t PING = 4;
inline constexpr std::uint32_t EDITED_TEXT = 8;
inline constexpr std::uint32_t HELP_INDEX_REQUEST = 10;
inline constexpr std::uint32_t HELP_FILE_REQUEST = 11;
inline constexpr std::uint32_t BOARD_INDEX_REQUEST = 12;
inline constexpr std::uint32_t MESSAGE_INDEX_REQUEST = 13;
inline constexpr std::uint32_t READ_MESSAGE = 14;
inline constexpr std::uint32_t DELETE_MESSAGE = 15;
inline constexpr std::uint32_t POST_MESSAGE = 16;
inline constexpr std::uint32_t SOUND_LIST_REQUEST = 17;
inline constexpr std::uint32_t SOUND_DOWNLOAD_REQUEST = 18;

// Sent by the server.
inline constexpr std::uint32_t TEXT_FILE = 50;
inline constexpr std::uint32_t SOUND_FILE = 51;
inline constexpr std::uint32_t TEXT_MESG = 53;
inline constexpr std::uint32_t SOUND_QUERY = 54;
inline constexpr std::uint32_t EDIT_REQUEST = 57;
inline constexpr std::uint32_t DATETIME = 58;
inline constexpr std::uint32_t WHO_LIST = 59;
inline constexpr std::uint32_t CHANNEL_TXT = 60;
inline constexpr std::uint32_t EQ_LIST = 61;
inline constexpr std::uint32_t INV_LIST = 62;
inline constexpr std::uint32_t PING_RESPONSE = 63;
inline constexpr std::uint32_t HELPINDEX_REPLY = 64;
inline constexpr std::uint32_t HELPFILE_REPLY = 65;
inline constexpr std::uint32_t HITMANAMOVE = 66;
inline constexpr std::uint32_t LEVELREPORT = 67;
inline constexpr std::uint32_t IDINFO = 68;
inline constexpr std::uint32_t BINDEX_REPLY = 69;
inline constexpr std::uint32_t MSGINDEX_REPLY = 70;
inline constexpr std::uint32_t MSG_REPLY = 71;
inline constexpr std::uint32_t MSGBOX = 72;
inline constexpr std::uint32_t BRDUPDATE = 73;
inline constexpr std::uint32_t MULTISCREEN_FIRST = 74;
inline constexpr std::uint32_t MULTISCREEN_LAST = 76;
inline constexpr std::uint32_t MAPINFO = 77;
inline constexpr std::uint32_t SOUNDLIST_RESPONSE = 78;
inline constexpr std::uint32_t SOUNDFILE_RESPONSE = 79;
// DISCONNECT lies far outside the 50 to 79 block of the other server codes, so a range check on
// that block alone would not match it.
inline constexpr std::uint32_t DISCONNECT = 999;

// The name a received type is logged under: "text_file", ..., "<unknown type>".
std::string_view ReceivedName(std::uint32_t type);

} // namespace dblock
