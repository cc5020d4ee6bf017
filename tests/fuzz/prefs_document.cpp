// The preference document: any text is read, in whole, in part or not at all, and whatever
// was read writes back to a whole document that reads the same.
#include <exception>

#include "FuzzTarget.h"
#include "engine/store/PrefsDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PrefsDocument::Values values;
    try {
        (void)engine::PrefsDocument::Parse(fuzz::Text(data, size), values);
    } catch (const std::exception&) {
        return 0;  // no document at all: the store starts from defaults
    }
    const std::string written = engine::PrefsDocument::Write(values);
    engine::PrefsDocument::Values again;
    std::string problems;
    try {
        problems = engine::PrefsDocument::Parse(written, again);
    } catch (const std::exception& e) {
        fuzz::Broken(std::string("a written document does not read: ") + e.what());
    }
    if (!problems.empty() || again != values) {
        fuzz::Broken("a written document reads back different: " + problems);
    }
    return 0;
}
