/*
 * Rewrites "$12" as "?12" in place; a '$' with no digit after it stays.
 */
#include "service/SqlSession.h"

namespace service {

std::string sqliteParameters(const std::string& sql) {
    std::string out = sql;
    for (size_t at = out.find('$'); at != std::string::npos; at = out.find('$', at + 1)) {
        if (at + 1 < out.size() && out[at + 1] >= '0' && out[at + 1] <= '9') out[at] = '?';
    }
    return out;
}

}  // namespace service
