// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/Corpus.h"

#include <cstdlib>

namespace keldo::bench {

// Takes the folder from the environment or else from this source's compile-time path, without
// checking that it exists.
std::filesystem::path CorpusFolder() {
    const char* env = std::getenv("KELDO_CORPUS");
    return env ? std::filesystem::path(env)
               : std::filesystem::path(__FILE__).parent_path() / "../../../shared/corpus";
}

} // namespace keldo::bench
