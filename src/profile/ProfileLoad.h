#pragma once

#include <string>

class CProfileDirectory;
class CZezConfig;

// Makes the named profile current and reads its settings and lists. A profile whose
// directory vanished gets it back (empty), so that saving it works again. False when
// zez.cfg could not be read.
bool LoadProfile(CZezConfig& config, const CProfileDirectory& dir, const std::string& name);
