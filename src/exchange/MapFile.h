#pragma once

#include <string>

namespace keldo {

class CKELDODoc;
class Prompts;

// Writes the visible level as a Quake .map file (carved and concave brushes cut into convex
// pieces, Quake axes), through a temporary file renamed over path when complete.
// Answers false with a message in error when the file cannot be written or the level holds
// text the format cannot carry.
bool ExportMap(CKELDODoc& doc, const std::string& path, std::string* error);

// Reads a Quake .map file into the open level: its brushes are appended to the brush list and
// its entities to the entity array. Parse errors are shown through prompts.
// Answers false when the file cannot be read or parsed (what was read before stays).
bool ImportMap(CKELDODoc& doc, const std::string& path, Prompts& prompts);

} // namespace keldo
