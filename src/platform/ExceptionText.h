// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace keldo {

// What the exception being handled says to a user; call only inside a catch block. "out of
// memory" for an allocation that failed, the message of any other standard exception, "an
// unexpected error" for anything else.
std::string CurrentExceptionText();

} // namespace keldo
