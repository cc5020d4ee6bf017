// Hostile content, one case per row, each on a private copy of the shipped content: the check
// ends (no hang on a FIFO, no crash on a directory, no minutes of synthesis, no gigabytes for a
// picture) with a short line that names the real reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// Any file already at the path has to go first, since mkfifo fails when the name exists. Opening a
// FIFO to read normally blocks until a writer opens it, so a check that simply opened this one
// would wait forever. The ASSERT returns only from this helper: the calling test is marked failed
// but runs on.
void MakeFifo(const fs::path& file) {
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
}

// The shipped file is removed first because a directory can't be created over a regular file of
// the same name.
void MakeDirectory(const fs::path& file) {
    fs::remove(file);
    fs::create_directory(file);
}

// A scene of its own, so the case shows in one file.
void WriteScene(const fs::path& content, const std::string& objects) {
    WriteText(content / "scenes/Hostile.json", R"({"objects": [)" + objects + "]}");
}

// The PNG signature and a header claiming `side` x `side` pixels, then no image data at all:
// refused from the header, or the decoder would have been asked for gigabytes.
std::string HugePngHeader(unsigned side) {
    // The length is given explicitly, so exactly these 8 bytes are taken.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // `side` is written twice, for width and height, high byte first: 16000 becomes 0, 0, 62, 128.
    const unsigned char ihdr[] = {0,
                                  0,
                                  0,
                                  13,
                                  'I',
                                  'H',
                                  'D',
                                  'R',
                                  static_cast<unsigned char>(side >> 24),
                                  static_cast<unsigned char>(side >> 16),
                                  static_cast<unsigned char>(side >> 8),
                                  static_cast<unsigned char>(side),
                                  static_cast<unsigned char>(side >> 24),
                                  static_cast<unsigned char>(side >> 16),
                                  static_cast<unsigned char>(side >> 8),
                                  static_cast<unsigned char>(side),
                                  8,
                                  6,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0};
    // Appended by size, because the zero bytes would end a C string early.
    png.append(reinterpret_cast<const char*>(ihdr), sizeof ihdr);
    return png;
}

// `name` becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. `breakIt` receives the root of the private copy and spoils it in place.
struct Hostile {
    const char* name;
    std::function<void(const fs::path& content)> breakIt;
    std::vector<std::string> expected;  ///< each in some line
};

// GoogleTest finds this by argument lookup and prints the case's name in place of a dump of the
// struct's bytes.
void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.name;
}

class HostileContent : public testing::TestWithParam<Hostile> {};

const std::vector<Hostile> kCases = {
    {"texture_is_a_directory",
     [](const fs::path& c) { MakeDirectory(c / "textures/Carpet.png"); },
     {"cannot open sprite textures/Carpet.png: a directory, not a regular file"}},
    {"texture_is_a_fifo",
     [](const fs::path& c) { MakeFifo(c / "textures/Carpet.png"); },
     {"cannot open sprite textures/Carpet.png: a FIFO, not a regular file"}},
    {"mesh_is_a_fifo",
     [](const fs::path& c) { MakeFifo(c / "meshes/Bed.obj"); },
     {"cannot open mesh meshes/Bed.obj: a FIFO, not a regular file"}},
    {"sound_recipe_is_a_fifo",
     [](const fs::path& c) { MakeFifo(c / "audio/Creak.json"); },
     {"audio/Creak.json: a FIFO, not a regular file"}},
    {"terms_are_a_fifo",
     [](const fs::path& c) { MakeFifo(c / "i18n/terms.json"); },
     {"i18n/terms.json: -: ", "terms.json: cannot open: a FIFO, not a regular file"}},
    {"mesh_is_empty",
     [](const fs::path& c) { WriteText(c / "meshes/Bed.obj", ""); },
     {"meshes/Bed.obj: the file is empty"}},
    {"mesh_has_no_faces",
     [](const fs::path& c) { WriteText(c / "meshes/Bed.obj", "v 0 0 0\nv 1 0 0\n"); },
     {"meshes/Bed.obj: no faces: the mesh would draw nothing"}},
    {"mesh_is_a_directory",
     [](const fs::path& c) { MakeDirectory(c / "meshes/Bed.obj"); },
     {"cannot open mesh meshes/Bed.obj: a directory, not a regular file"}},
    {"picture_too_large_by_its_header",
     [](const fs::path& c) { WriteText(c / "textures/Carpet.png", HugePngHeader(16000)); },
     {"cannot decode sprite textures/Carpet.png: 16000x16000 pixels, more than the 4096 a side"}},
    {"sound_recipe_of_3000_full_layers",
     [](const fs::path& c) {
         // Each layer alone is 60 s at 96000 samples a second, or 5760000 samples, which is under
         // the limit; only the sum over 3000 layers, 17280000000, breaks it. That sum doesn't fit
         // in 32 bits either.
         nlohmann::json layers = nlohmann::json::array();
         for (int i = 0; i < 3000; ++i) layers.push_back({{"source", "noise"}, {"duration", 60}});
         WriteText(c / "audio/Creak.json",
                   nlohmann::json{{"rate", 96000}, {"duration", 60}, {"layers", layers}}.dump());
     },
     {"audio/Creak.json: recipe: its 3000 layers come to 17280000000 samples, more than the 16000000"}},
    {"json_file_over_its_cap",
     [](const fs::path& c) {
         // Trailing spaces keep the JSON valid, so size is the only thing wrong with the file.
         WriteText(c / "audio/Creak.json", ReadText(c / "audio/Creak.json") + std::string(5 << 20, ' '));
     },
     {"audio/Creak.json: 5.0 MB, more than the 4.0 MB such a file may have"}},
    {"megabyte_value_is_quoted_short",
     [](const fs::path& c) {
         // 1048576 letters plus the two quotes around them give the 1048578 characters in the
         // message.
         WriteScene(c, R"({"id": "a", "layer": ")" + std::string(1 << 20, 'x') + "\"}");
     },
     {"scenes/Hostile.json:1: unknown layer \"xxxx", "... (1048578 characters)"}},
    {"float_overflow_says_not_finite",
     [](const fs::path& c) { WriteScene(c, R"({"id": "a", "transform": {"position": [1e308, 0, 0]}})"); },
     {"got [1e+308,0,0] (1e+308 is not a finite float)"}},
    {"code_term_without_russian",
     [](const fs::path& c) {
         // Both terms must exist in the shipped file: indexing a missing key would insert a null,
         // and erasing from null throws.
         auto terms = nlohmann::json::parse(ReadText(c / "i18n/terms.json"));
         terms["#loading"].erase("ru");
         terms["#notification_text_7_day"].erase("ru");
         WriteText(c / "i18n/terms.json", terms.dump(1));
     },
     {"i18n/terms.json: -: used by the game: term \"#loading\" has no \"ru\" text",
      "i18n/terms.json: -: used by the game: term \"#notification_text_7_day\" has no \"ru\" text"}},
    {"missing_term_used_three_times_is_one_line",
     [](const fs::path& c) {
         // Three objects share one missing term, and the expected line names the first, `a`, and
         // counts all three.
         WriteScene(c, R"({"id": "a", "components": [{"type": "LocalizedText", "fields": {"Term": "#nope"}}]},
                        {"id": "b", "components": [{"type": "LocalizedText", "fields": {"Term": "#nope"}}]},
                        {"id": "c", "components": [{"type": "LocalizedText", "fields": {"Term": "#nope"}}]})");
     },
     {"scenes/Hostile.json: a: LocalizedText.Term: no term \"#nope\" in i18n/terms.json (3 places in all)"}},
    {"template_chain_3000_deep_is_one_short_line",
     [](const fs::path& c) {
         // T0 points to T1 and so on to T2999, which has no child, so the chain is long but not a
         // cycle. A start at Tk passes 64 levels when T(k+64) exists, so T0 to T2935 do: the 2936
         // places. The quoted path has 65 names: 2 shown, 60 skipped, 3 shown.
         for (int i = 0; i < 3000; ++i) {
             std::string text = "{\"id\": \"r\"";
             if (i + 1 < 3000)
                 text += ", \"children\": [{\"id\": \"n\", \"template\": \"Chain/T" + std::to_string(i + 1) +
                         "\"}]";
             WriteText(c / ("Resources/Chain/T" + std::to_string(i) + ".json"), text + "}");
         }
     },
     {"templates nest deeper than 64 levels: Chain/T0 -> Chain/T1 -> ... (60 more) -> Chain/T62 -> Chain/T63 "
      "-> Chain/T64 (2936 places in all)"}},
};

// Each case gets its own temporary directory, so damage from one never reaches another or the
// shipped content. A hang shows as this test not returning, since no time limit is set here.
TEST_P(HostileContent, TheCheckEndsWithAShortLineNamingTheReason) {
    const Hostile& c = GetParam();
    test::TempDir dir;
    const fs::path copy = dir.path() / "content";
    fs::copy(STILLHOUSE_CONTENT_DIR, copy, fs::copy_options::recursive);
    c.breakIt(copy);
    // The data directory sits beside the copy, not inside it, so it is not part of the content
    // being checked.
    fs::create_directories(dir.path() / "data");
    const auto problems = content::CheckContent(copy, dir.path() / "data");
    std::string lines;
    for (const auto& p : problems) {
        const std::string line = content::FormatProblem(p);
        // Checked for every problem line, not just the expected ones, so a value quoted in full
        // fails even when the right reason is present.
        EXPECT_LT(line.size(), 600u) << line.substr(0, 600);
        lines += line + "\n";
    }
    // Each wanted text is searched for in the joined output, so order doesn't matter and other
    // problems may appear too.
    for (const std::string& want : c.expected) {
        EXPECT_NE(lines.find(want), std::string::npos) << "wanted: " << want << "\ngot:\n"
                                                       << lines.substr(0, 4000);
    }
}

// The last argument names each test after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(Cases, HostileContent, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Hostile>& info) { return info.param.name; });

}  // namespace
