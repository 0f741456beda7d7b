// SPDX-License-Identifier: GPL-2.0-or-later
// One libFuzzer program per target: KELDO_FUZZ_TARGET names its entry point.

#include "fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

namespace {

const keldo::fuzz::Target* target = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    target = keldo::fuzz::FindTarget(KELDO_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", KELDO_FUZZ_TARGET);
        std::abort();
    }
    keldo::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    target->run(data, size);
    return 0;
}
