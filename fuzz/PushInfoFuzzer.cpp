// A pushed notification as the host hands it over (host event 200).
#include "fuzz/JsonRecordFuzzer.h"
#include "game/online/PushInfo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::deserializeRecord<PushInfo>(
        data, size, [](PushInfo&) {},
        [](const PushInfo& a, const PushInfo& b) {
            return a.getMessageId() == b.getMessageId() && a.getTitle() == b.getTitle() &&
                   a.getBody() == b.getBody() && a.getData() == b.getData();
        });
}
