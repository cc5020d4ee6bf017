/*
 * Provides the process-wide loader registry and the JSON reading that loaders share, which records
 * line positions so later errors can name a line.
 */
#include "engine/serial/AssetRegistry.h"

#include <fstream>
#include <sstream>

#include "engine/serial/JsonLines.h"

namespace engine {

AssetRegistry& AssetRegistry::Instance() {
    static AssetRegistry registry;
    return registry;
}

bool AssetRegistry::ReadJsonFile(const std::string& file, nlohmann::json& out, LoadContext& ctx) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ctx.Error("cannot open " + file);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto lines = std::make_shared<JsonLines>();
    JsonParseError error;
    bool ok = ParseJsonWithLines(ss.str(), out, *lines, error);
    // Runs before the parse result is checked, so that a syntax error is reported against this
    // file too.
    ctx.BeginDocument(file, lines);
    if (!ok) {
        ctx.ErrorAtLine(error.line, error.message);
        return false;
    }
    return true;
}

}  // namespace engine
