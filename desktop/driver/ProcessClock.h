#pragma once

namespace driver {

// Milliseconds since this process started (by the kernel's record, to its clock tick); -1 when
// the system does not say.
long millisecondsSinceStart();

}  // namespace driver
