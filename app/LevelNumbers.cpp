/*
 * Turns level numbers typed by people into the game's 0-based indices and words the message when
 * one is refused. LevelCount supplies the upper limit from the content, and both parsers send each
 * number through CheckLevelNumber, so single levels and lists follow the same rule.
 */
#include "app/LevelNumbers.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/level/DirectStart.h"

namespace app {

int LevelCount(const std::string& contentDir) {
    std::ifstream in(contentDir + "/" + LevelDataPath);
    if (!in) {
        return 0;
    }
    const nlohmann::json data = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so ends
    // here too.
    if (!data.is_object() || !data.contains("LevelInfo") || !data["LevelInfo"].is_array()) {
        return 0;
    }
    return static_cast<int>(data["LevelInfo"].size());
}

std::string CheckLevelNumber(int number, int count) {
    if (number >= 1 && (count == 0 || number <= count)) {
        return {};
    }
    if (count == 0) {
        return fmt::format("no level {}: levels count from 1", number);
    }
    return fmt::format("no level {}: the game has levels 1 to {}", number, count);
}

namespace {
bool ParseNumber(const std::string& text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

bool ParseLevelNumber(const std::string& text, int count, int& index, std::string& error) {
    int number = 0;
    if (!ParseNumber(text, number)) {
        error = count > 0 ? fmt::format("a level number from 1 to {} is wanted, not '{}'", count, text)
                          : fmt::format("a level number from 1 is wanted, not '{}'", text);
        return false;
    }
    error = CheckLevelNumber(number, count);
    // Written even when the check failed ("0" gives -1), so callers must look at the return value
    // first.
    index = number - 1;
    return error.empty();
}

bool ParseLevelList(const std::string& text, int count, std::vector<int>& indices, bool& all,
                    std::string& error) {
    indices.clear();
    all = text == "all";
    if (all) {
        return true;
    }
    size_t start = 0;
    // For "1,3" the parts start at 0 and 2, giving indices 0 and 2, and start ends at 4, past the
    // size. The <= makes an empty text or a trailing comma yield one empty part, which ParseNumber
    // refuses.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        int number = 0;
        if (!ParseNumber(part, number)) {
            error = fmt::format("'all' or level numbers from 1{} separated by commas are wanted, not '{}'",
                                count > 0 ? fmt::format(" to {}", count) : "", text);
            return false;
        }
        if (error = CheckLevelNumber(number, count); !error.empty()) {
            return false;
        }
        indices.push_back(number - 1);
        start = comma + 1;
    }
    return true;
}

}  // namespace app
