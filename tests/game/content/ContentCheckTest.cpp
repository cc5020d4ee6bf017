// The content check on private copies of the shipped content, each broken in one way: the
// right "file: object: problem" line comes out, and nothing else breaks the copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/content/ContentCheck.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using test::ReadText;
using test::WriteText;

// Swaps only the first occurrence. When the text is missing, ASSERT leaves this function alone:
// the file stays as it was, the test is marked failed and the caller carries on. A content edit
// that rewords a searched text therefore shows up here first.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadText(file);
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    WriteText(file, text);
}

// Joins the formatted problems with one newline after each, so a wanted text can be searched for
// in the whole report and the report can be printed on failure.
std::string Lines(const std::vector<content::ContentProblem>& problems) {
    std::string out;
    for (const auto& p : problems) out += content::FormatProblem(p) + "\n";
    return out;
}

// A level on one floor, with an island the player cannot walk to and a step of the wrong kind.
const char* kGoalScene = R"({"objects": [
  {"id": "floor", "transform": {"position": [0, -0.1, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [12, 0.2, 12]}}]},
  {"id": "island", "transform": {"position": [30, -0.1, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [6, 0.2, 6]}}]},
  {"id": "start", "name": "Start", "transform": {"position": [0, 0, -4]}},
  {"id": "goal", "name": "Goal",
   "components": [{"type": "LevelGoal", "fields": {"MainSequence": "steps", "GenetatorParts": "parts",
     "Generator": "generator", "Secrets": "secrets", "StartTransform": "start"}}],
   "children": [
     {"id": "steps", "name": "Steps", "children": [
       {"id": "near", "name": "Near", "transform": {"position": [2, 0, 2]},
        "components": [{"type": "QuestPickUpObject", "fields": {"Type": "Sequence", "Description": "#goal_1_1"}}]},
       {"id": "far", "name": "Far", "transform": {"position": [30, 0, 0]},
        "components": [{"type": "QuestPickUpObject", "fields": {"Type": "Sequence", "Description": "#goal_1_2"}}]},
       {"id": "odd", "name": "Odd", "transform": {"position": [-2, 0, 2]},
        "components": [{"type": "QuestPickUpObject", "fields": {"Type": "Secret", "Description": "#goal_1_3"}}]}
     ]},
     {"id": "parts", "name": "Parts", "components": [{"type": "QuestAggregator", "fields": {"Type": "GeneratorParts", "Description": "#generator_parts"}}],
      "children": [{"id": "part", "name": "Part", "transform": {"position": [3, 0, -3]},
        "components": [{"type": "QuestPickUpObject", "fields": {"Type": "GeneratorParts"}}]}]},
     {"id": "generator", "name": "Generator", "transform": {"position": [-3, 0, -3]},
      "components": [{"type": "QuestPickUpObject", "fields": {"Type": "Generator", "Description": "#repair_generator"}}]},
     {"id": "secrets", "name": "Secrets", "components": [{"type": "QuestAggregator", "fields": {"Type": "Sequence"}}]}
   ]}
]})";

// One way to spoil a content copy. The function gets the root of the copy and edits files below
// it; the expected texts must cover every problem that edit causes, not just the main one.
struct Breakage {
    const char* name;
    std::function<void(const fs::path& content)> breakIt;
    std::vector<std::string> expected;  ///< whole lines
};

TEST(ContentCheck, ABrokenCopyNamesItsProblem) {
    // The last case adds a scene of its own and leaves the shipped ones alone. Its floor ends at x
    // = 6 and its island starts at x = 27, so the step Far at x = 30 has ground under it but no
    // way there.
    const std::vector<Breakage> cases = {
        {"misspelt term key",
         [](const fs::path& c) {
             // One wrong key is reported twice, by the component's field and by the localization
             // check, so both texts are listed.
             Replace(c / "scenes/Menu.json", "\"Term\": \"#play\"", "\"Term\": \"#plya\"");
         },
         {"LocalizedText.Term: no term \"#plya\" in i18n/terms.json",
          "scenes/Menu.json: -: localization: term \"#plya\" is not in the terms"}},
        {"term without its Russian text",
         [](const fs::path& c) {
             // The term itself stays and loses one language, which is a different problem from a
             // key that does not exist.
             auto terms = nlohmann::json::parse(ReadText(c / "i18n/terms.json"));
             terms["#play"].erase("ru");
             WriteText(c / "i18n/terms.json", terms.dump(1));
         },
         {"LocalizedText.Term: term \"#play\" has no \"ru\" text",
          "i18n/terms.json: -: used by the game: term \"#play\" has no \"ru\" text"}},
        {"room point on a floor of its own",
         [](const fs::path& c) {
             // The new text ends with the text it replaces, so the floor goes in as an object
             // before the player and the rest of the player's object still follows. The floor
             // covers 37 to 43 on x and z.
             Replace(c / "scenes/MonsterFixture.json", R"({"id": "player", "template": "Prefabs/Character")",
                     R"({"id": "far_floor", "transform": {"position": [40, -0.1, 40]},
                          "components": [{"type": "BoxCollider", "fields": {"size": [6, 0.2, 6]}}]},
                        {"id": "player", "template": "Prefabs/Character")");
             // Moves the key to the middle of that floor. Both edits are needed: the key has
             // ground to stand on, and the only thing wrong is that nothing connects it to the
             // player's start.
             Replace(c / "scenes/MonsterFixture.json",
                     R"({"id": "a_key1", "name": "Key A1", "transform": {"position": [-3, 0, -3]}})",
                     R"({"id": "a_key1", "name": "Key A1", "transform": {"position": [40, 0, 40]}})");
         },
         {"room key point cannot be reached from the player start"}},
        {"level goal with an island and kinds mixed up",
         [](const fs::path& c) { WriteText(c / "scenes/GoalCheck.json", kGoalScene); },
         {"scenes/GoalCheck.json: Goal/Steps/Far: quest object cannot be reached from the player start "
          "(Start)",
          "scenes/GoalCheck.json: Goal/Steps/Odd: a main-sequence step has type Secret, the level goal "
          "expects "
          "Sequence",
          "scenes/GoalCheck.json: Goal/Secrets: the secrets has type Sequence, the level goal expects "
          "Secret"}},
    };
    for (const Breakage& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no breakage carries over to the next one and the shipped
        // content is never written to.
        test::TempDir dir;
        const fs::path copy = dir.path() / "content";
        fs::copy(STILLHOUSE_CONTENT_DIR, copy, fs::copy_options::recursive);
        c.breakIt(copy);
        // The data folder sits beside the content copy, not inside it.
        fs::create_directories(dir.path() / "data");
        const auto problems = content::CheckContent(copy, dir.path() / "data");
        const std::string lines = Lines(problems);
        for (const std::string& want : c.expected) {
            // A wanted text may be just a part of a line: "room key point cannot be reached from
            // the player start" matches whatever file and object stand before it.
            EXPECT_NE(lines.find(want), std::string::npos) << "wanted: " << want << "\ngot:\n" << lines;
        }
        // The copy is otherwise sound: every line is one of the breakage's.
        for (const auto& p : problems) {
            // The reverse of the loop above: that one finds missing problems, this one finds extra
            // ones. Several lines may match the same wanted text, so a problem reported more than
            // once still passes.
            const std::string line = content::FormatProblem(p);
            bool known = false;
            for (const std::string& want : c.expected) known = known || line.find(want) != std::string::npos;
            EXPECT_TRUE(known) << "unexpected: " << line;
        }
    }
}

}  // namespace
