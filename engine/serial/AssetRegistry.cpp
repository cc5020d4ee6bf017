#include "engine/serial/AssetRegistry.h"

#include <fstream>
#include <sstream>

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
    try {
        out = nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::parse_error& e) {
        ctx.Error(file + ": " + e.what());
        return false;
    }
    return true;
}

}  // namespace engine
