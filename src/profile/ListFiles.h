#pragma once

#include "profile/ZezConfig.h"

class CListWriter;
class CTextReader;

// One reader and one writer per profile file. A reader adds to the current contents
// and returns the number of records read (-1: the file was not read at all); a writer
// appends the file's text, LF line ends, to out.

int ReadAliases(CZezConfig& config, CTextReader& in);
int ReadTriggers(CZezConfig& config, CTextReader& in);
int ReadTriggerGroups(CZezConfig& config, CTextReader& in);
int ReadEvents(CZezConfig& config, CTextReader& in, bool emptyFile);
int ReadVars(CZezConfig& config, CTextReader& in);
int ReadStatlets(CZezConfig& config, CTextReader& in);
int ReadGags(CZezConfig& config, CTextReader& in);
int ReadHilites(CZezConfig& config, CTextReader& in);
int ReadNicks(CZezConfig& config, CTextReader& in);
int ReadFKeys(CZezConfig& config, CTextReader& in);
int ReadNumPadKeys(CZezConfig& config, CTextReader& in);
int ReadCustomButtons(CZezConfig& config, CTextReader& in);
int ReadAfk(CZezConfig& config, CTextReader& in);

void WriteAliases(const CZezConfig& config, CListWriter& out);
void WriteTriggers(const CZezConfig& config, CListWriter& out);
void WriteTriggerGroups(const CZezConfig& config, CListWriter& out);
void WriteEvents(const CZezConfig& config, CListWriter& out);
void WriteVars(const CZezConfig& config, CListWriter& out);
void WriteStatlets(const CZezConfig& config, CListWriter& out);
void WriteGags(const CZezConfig& config, CListWriter& out);
void WriteHilites(const CZezConfig& config, CListWriter& out);
void WriteNicks(const CZezConfig& config, CListWriter& out);
void WriteFKeys(const CZezConfig& config, CListWriter& out);
void WriteNumPadKeys(const CZezConfig& config, CListWriter& out);
void WriteCustomButtons(const CZezConfig& config, CListWriter& out);
void WriteAfk(const CZezConfig& config, CListWriter& out);

// colors.dat and fonts.dat: fixed little-endian layouts.
inline constexpr std::size_t COLORS_FILE_SIZE = 136;
inline constexpr std::size_t FONTS_FILE_SIZE = 780;
std::string ColorsBytes(const CZezConfig& config);
void ReadColors(CZezConfig& config, std::string_view bytes);
std::string FontsBytes(const CZezConfig& config);
void ReadFonts(CZezConfig& config, std::string_view bytes);
