/*
 * Reports the process's memory use in KiB from /proc and getrusage.
 */
#include "desktop/driver/ProcessMemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace driver {

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long totalPages = 0, residentPages = 0;
    if (!(statm >> totalPages >> residentPages)) return 0;
    // statm counts pages: with 4096-byte pages, 500 of them are 2000 KiB.
    return residentPages * (sysconf(_SC_PAGESIZE) / 1024);
}

long peakResidentKiB() {
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

}  // namespace driver
