// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The entry points the fuzzers and the corpus replay share: each takes any bytes, reads them
// as a user's file would be read, and carries on as the editor would with what it read. The
// errors a reader reports for a bad file are caught here; anything else that escapes (and any
// crash, leak, hang or memory blow-up) is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace keldo::fuzz {

// Once per process, before any entry: budgets small enough for a fuzzer's memory limit, and
// the sample palette and WAD2 file on disk for the levels that are drawn.
void Prepare();

// A .kld file opened (read, the quick rebuild) and saved again.
void OpenLevel(const uint8_t* data, size_t size);
// A .map file imported into a new level, the level rebuilt, then exported as .map and .3DM.
void ImportMap(const uint8_t* data, size_t size);
// A WAD2 file loaded and every texture's pixels read.
void LoadWad(const uint8_t* data, size_t size);
// A palette loaded and the shading table built from it.
void LoadPalette(const uint8_t* data, size_t size);
// A .kld file opened with the sample textures and drawn in every view type.
void RenderLevel(const uint8_t* data, size_t size);
// An entity definition (.fgd) file read with its includes (the test mod's base file beside it)
// and its classes looked up.
void ReadDefinitions(const uint8_t* data, size_t size);

struct Target {
    const char* name; // also the name of its corpus folder and its fuzzer, fuzz_NAME
    void (*run)(const uint8_t* data, size_t size);
};
const std::vector<Target>& Targets();
const Target* FindTarget(std::string_view name);

} // namespace keldo::fuzz
