// The device description the host sends at start (UpdateDeviceInfo).
#include "fuzz/JsonRecordFuzzer.h"
#include "game/online/DeviceInfo.h"
#include "game/online/ServiceQueries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first lambda runs after a failed parse too, so the getters and the query builders must
    // also cope with a record that still holds its initial values.
    return fuzz::deserializeRecord<DeviceInfo>(
        data, size,
        [](DeviceInfo& device) {
            (void)device.isVietNamese();
            (void)device.liveInVietNam();
            // Every field goes into the requests' query texts and checksums.
            (void)ServiceQueries::dailyBonus(device);
            (void)ServiceQueries::updateRemoteToken(device, device.getDeviceName());
            (void)ServiceQueries::installApps(device);
        },
        [](const DeviceInfo& a, const DeviceInfo& b) {
            // Called only when the text did not parse, and before the lambda above: one field that
            // differs from a fresh record traps. A field added to DeviceInfo needs its own term
            // here, or a failed parse that changed it would go unnoticed.
            return a.getPlatform() == b.getPlatform() && a.getDeviceId() == b.getDeviceId() &&
                   a.getAppVersion() == b.getAppVersion() && a.getBuildVersion() == b.getBuildVersion() &&
                   a.getOsName() == b.getOsName() && a.getDeviceName() == b.getDeviceName() &&
                   a.isJailBroken() == b.isJailBroken() && a.getLanguage() == b.getLanguage() &&
                   a.getCountry() == b.getCountry() && a.getTimeZone() == b.getTimeZone();
        });
}
