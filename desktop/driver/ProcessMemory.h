#pragma once

namespace driver {

// This process's resident memory now and at its peak, in KiB; 0 when the system does not say.
long residentKiB();
long peakResidentKiB();

}  // namespace driver
