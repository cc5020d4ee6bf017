/*
 * Loads monster tuning from JSON and judges it once, at load time. ReadFields fills a fresh asset
 * through the table built by Describe, then FindProblem checks the values together with the raw
 * document. An unreadable file or field fails the load with null, while an unusable value still
 * yields an asset, carrying the text of its problem.
 */
#include "game/enemies/EnemyData.h"

#include <cmath>

#include "engine/serial/AssetRegistry.h"
#include "engine/serial/Fields.h"

void EnemyData::Describe(engine::Fields<EnemyData>& f) {
    f.Add("Name", &EnemyData::Name)
        .Add("VisionConus", &EnemyData::VisionConus)
        .Add("VisionDistanse", &EnemyData::VisionDistanse)
        .Add("HearingSensitivity", &EnemyData::HearingSensitivity)
        .Add("RunSpeed", &EnemyData::RunSpeed)
        .Add("FastWalkSpeed", &EnemyData::FastWalkSpeed)
        .Add("WalkSpeed", &EnemyData::WalkSpeed)
        .Add("LimpSpeed", &EnemyData::LimpSpeed)
        .Add("AttackDistance", &EnemyData::AttackDistance)
        .Add("ChaseDistance", &EnemyData::ChaseDistance)
        .Add("IdleDuration", &EnemyData::IdleDuration)
        .Add("FindPlayerRadius", &EnemyData::FindPlayerRadius);
}

namespace {

// Every tuning value but the cone's cosine, which may be negative for a cone wider than 180°.
struct Checked {
    const char* name;
    float EnemyData::*field;
};
// Pairs each JSON key with its member, so one loop can test both the key's presence and the value.
constexpr Checked kNonNegative[] = {
    {"VisionDistanse", &EnemyData::VisionDistanse},
    {"HearingSensitivity", &EnemyData::HearingSensitivity},
    {"RunSpeed", &EnemyData::RunSpeed},
    {"FastWalkSpeed", &EnemyData::FastWalkSpeed},
    {"WalkSpeed", &EnemyData::WalkSpeed},
    {"LimpSpeed", &EnemyData::LimpSpeed},
    {"AttackDistance", &EnemyData::AttackDistance},
    {"ChaseDistance", &EnemyData::ChaseDistance},
    {"IdleDuration", &EnemyData::IdleDuration},
};

// Returns the first problem found, or an empty string. Presence is looked up in the document
// because the members have defaults: a missing WalkSpeed would otherwise pass as 2.
std::string FindProblem(const EnemyData& data, const nlohmann::json& doc) {
    if (!doc.contains("VisionConus")) {
        return "VisionConus is missing";
    }
    if (!std::isfinite(data.VisionConus) || data.VisionConus < -1 || data.VisionConus > 1) {
        return "VisionConus must lie in [-1, 1]";
    }
    for (const Checked& c : kNonNegative) {
        if (!doc.contains(c.name)) {
            return std::string(c.name) + " is missing";
        }
        // The finite test is needed for NaN, which would slip through v < 0. Zero is accepted.
        const float v = data.*c.field;
        if (!std::isfinite(v) || v < 0) {
            return std::string(c.name) + " must not be negative";
        }
    }
    return {};
}

}  // namespace

void EnemyData::RegisterAsset() {
    engine::AssetRegistry::Instance().RegisterLoader<EnemyData>(
        [](const engine::AssetSource& s, engine::LoadContext& ctx) -> std::shared_ptr<const EnemyData> {
            nlohmann::json doc;
            if (!engine::AssetRegistry::ReadJsonFile(s.file, doc, ctx)) {
                return nullptr;
            }
            if (!doc.is_object()) {
                ctx.Error("a data asset must be a JSON object");
                return nullptr;
            }
            auto asset = std::make_shared<EnemyData>();
            if (!engine::ReadFields(engine::FieldTableOf<EnemyData>(), asset.get(), doc, ctx)) {
                return nullptr;
            }
            asset->_problem = FindProblem(*asset, doc);
            // The path goes in front only when there is a problem, since an empty text marks a
            // usable asset. A WalkSpeed of -1 gives the asset's path, then ": WalkSpeed must not
            // be negative".
            if (!asset->_problem.empty()) {
                asset->_problem = s.path + ": " + asset->_problem;
            }
            return asset;
        });
}
