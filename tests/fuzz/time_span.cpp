// The best-time text: whatever parses writes back to text that parses to the same span.
#include "FuzzTarget.h"
#include "engine/core/Log.h"
#include "engine/time/TimeSpan.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::Init(engine::log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    engine::TimeSpan span;
    if (engine::TimeSpan::TryParse(text, span)) {
        engine::TimeSpan again;
        const std::string written = span.ToString();
        if (!engine::TimeSpan::TryParse(written, again) || again != span) {
            fuzz::Broken("a parsed span does not read back from " + written);
        }
    }
    (void)engine::TimeSpan::Parse(text);  // the lenient form, as best times are read
    return 0;
}
