/*
 * Forwards lookups to Localization and builds level keys by appending the number as it is, with no
 * range check.
 */
#include "game/host/Terms.h"

#include "engine/text/Localization.h"

std::string Terms::Get(std::string_view key) {
    return engine::Localization::Term(key);
}
std::string Terms::LevelNameKey(int level) {
    return "#level_name_" + std::to_string(level);
}
std::string Terms::LevelDescriptionKey(int level) {
    return "#level_description_" + std::to_string(level);
}
