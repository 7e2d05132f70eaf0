// The envelope of a web-service answer, and the data inside it that the game reads again.
#include "fuzz/JsonRecordFuzzer.h"
#include "game/online/ResponseData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::deserializeRecord<ResponseData>(
        data, size,
        [](ResponseData& response) {
            (void)response.isSuccess();
            (void)response.isNeedForceUpdate();
            (void)response.isMaintainance();
            (void)response.getMaintainanceMessage();
            (void)response.getForceUpdateAppLink();
            std::string written;
            // Writing must succeed for whatever the read left behind, including the unchanged
            // record after a failed parse; the text itself is not compared with the input.
            fuzz::require(CJsonSerializer::Serialize(&response, written));
        },
        [](const ResponseData& a, const ResponseData& b) {
            // Evaluated only after a failed parse, ahead of the lambda above: if one of these
            // values, say the error code, was stored before the read gave up, the input traps.
            return a.getErrorCode() == b.getErrorCode() && a.getErrorMessage() == b.getErrorMessage() &&
                   a.getDataContent() == b.getDataContent();
        });
}
