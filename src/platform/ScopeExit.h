// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <utility>

namespace keldo {

// Runs f when the scope is left, by its end or by an exception.
template <class F> class ScopeExit {
public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ~ScopeExit() { f_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F f_;
};

} // namespace keldo
