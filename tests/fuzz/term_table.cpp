// The localization table: any text loads or fails with a "name:line: message" error.
#include <string>

#include "FuzzTarget.h"
#include "engine/text/TermTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::TermTable table;
    std::string error;
    if (!table.Parse(fuzz::Text(data, size), "terms.json", error)) {
        if (!error.starts_with("terms.json:") || table.size() != 0) {
            fuzz::Broken("a failed load left terms or gave no place: " + error);
        }
        return 0;
    }
    // Every language the table names can be asked for, and an unknown one is none.
    for (size_t i = 0; i < table.languages().size(); ++i) {
        if (table.LanguageIndex(table.languages()[i]) != static_cast<int>(i)) {
            fuzz::Broken("a language does not find itself");
        }
        (void)table.Find("#play", static_cast<int>(i));
    }
    (void)table.Find("#play", -1);
    return 0;
}
