// ParseHttpUrl on any text: a split URL has a known scheme, a host, a port and parts that fit.
#include "core/WebRequests.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ParsedHttpUrl parsed = ParseHttpUrl(FuzzText(data, size));
    if (parsed.scheme == 0) {
        FUZZ_CHECK(parsed.host.isEmpty() && parsed.path.isEmpty() && parsed.query.isEmpty());
        return 0;
    }
    FUZZ_CHECK(parsed.scheme == kUrlSchemeHttp || parsed.scheme == kUrlSchemeHttps);
    FUZZ_CHECK(!parsed.host.isEmpty() && parsed.host.size() <= 255);
    FUZZ_CHECK(parsed.path.size() <= 255 && parsed.query.size() <= 255);
    FUZZ_CHECK(parsed.port >= 0 && parsed.port <= 65535);
    FUZZ_CHECK(parsed.query.isEmpty() || parsed.query.startsWith(u'?'));
    return 0;
}
