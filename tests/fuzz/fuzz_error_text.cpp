// The error texts on arbitrary bytes and HRESULTs: no crash or undefined behaviour, and the
// shapes the error box relies on.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "error_text.h"
#include "fuzz_check.h"

namespace {

using ocutwin::fuzz::require;

bool blankOrControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::int32_t hr = in.ConsumeIntegral<std::int32_t>();
    const std::string systemText = in.ConsumeRemainingBytesAsString();

    const std::string message = ocutwin::oleSysErrorMessage(hr, systemText);
    require(!message.empty(), "an automation error always has a message");
    // Either the system's text less its tail (one "." and the blanks after it), or the fallback.
    std::size_t kept = systemText.size();
    while (kept > 0 && blankOrControl(systemText[kept - 1])) --kept;
    if (kept > 0 && systemText[kept - 1] == '.') --kept;
    if (kept == 0) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "OLE エラー %08X", static_cast<unsigned>(hr));
        require(message == expected, "fallback names the HRESULT in eight upper-case digits");
    } else {
        require(message == systemText.substr(0, kept), "system text kept up to its tail");
    }

    for (const std::string& shown : {message, systemText}) {
        const std::string box = ocutwin::errorDisplayText(shown);
        require(startsWith(box, shown), "the box text starts with the message");
        require(box.size() == shown.size() || box == shown + ".", "the box adds at most a \".\"");
    }

    const std::string conversion = ocutwin::conversionErrorMessage(systemText);
    require(conversion.find(systemText) != std::string::npos,
            "the conversion error quotes the text");
    return 0;
}
