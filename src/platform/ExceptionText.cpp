// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/ExceptionText.h"

#include <exception>
#include <new>

namespace keldo {

// Rethrows the exception being handled to sort it by type; bad_alloc must be caught before its
// base std::exception, which would otherwise take it.
std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unexpected error";
    }
}

} // namespace keldo
