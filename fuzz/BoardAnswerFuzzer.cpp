// A leaderboard answer as any peer may send it: any bytes at all as the body of a 200.
#include <string>

#include "desktop/host/BoardsView.h"
#include "desktop/host/ServiceCalls.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const desktop::ServiceAnswer answer = desktop::ServiceAnswer::fromHttp(200, fuzz::textOf(data, size));
    for (int board : {0, 1}) {
        desktop::BoardView view;
        if (!desktop::readGlobalBoard(board, answer.data, 10, view)) continue;
        // At most the rows asked for, and every text plain: no control character reaches a label.
        fuzz::require(!view.rows.empty() && view.rows.size() <= 10 && !view.best.empty());
        for (const desktop::BoardRow& row : view.rows) {
            for (const std::string* text : {&row.left, &row.right}) {
                for (const char c : *text) fuzz::require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
            }
        }
    }
    return 0;
}
