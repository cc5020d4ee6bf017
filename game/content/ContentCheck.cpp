/*
 * Loads a content folder into real engine worlds and gathers what is wrong with it as records of
 * file, object and problem. CheckContent registers the game's components and hands over to one
 * Checker, which loads the term table first, then opens scenes, templates and level data in a
 * fresh world apiece. Logged errors, missing texts, broken level goals and places that cannot be
 * walked to all end up in the same problem list. That list is sorted, stripped of repeats and
 * grouped before it is returned. RunContentCheck wraps this for the command line, with a scratch
 * data folder and an exit status.
 */
#include "game/content/ContentCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/boot/ContentSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/serial/Assets.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "engine/text/TermTable.h"
#include "game/GameSetup.h"
#include "game/enemies/EnemyPoints.h"
#include "game/enemies/Room.h"
#include "game/host/LocalizedText.h"
#include "game/host/Terms.h"
#include "game/interaction/SavePlace.h"
#include "game/level/LevelController.h"
#include "game/level/LevelDataUI.h"
#include "game/level/LevelSelector.h"
#include "game/player/Character.h"
#include "game/quests/LevelGoal.h"
#include "game/quests/QuestAggregator.h"
#include "game/quests/QuestObject.h"

namespace fs = std::filesystem;

namespace content {

namespace {

// The languages the game ships; a term missing in one shows its key to those players.
constexpr std::string_view kLanguages[] = {"en", "ru"};
// How far above the floor a place may stand (a key on a shelf) and still be walked to.
constexpr float kReachHeight = 2.f;

// Gives paths relative to `dir` with forward slashes, so `dir`/a/b.json comes back as "a/b.json".
// A folder that does not exist gives an empty list and is not a problem in itself.
std::vector<std::string> JsonFilesUnder(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        return names;
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            names.push_back(fs::relative(entry.path(), dir).generic_string());
        }
    }
    // Directory iteration has no set order; sorting makes the files load in the same order on each
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

// Climbs from the object to its root, then writes the names in reverse, root first. An unnamed
// object becomes "?", so a key under an unnamed child of House reads "House/?/Key".
std::string ObjectPath(const engine::GameObject& go) {
    std::vector<const engine::GameObject*> chain;
    for (const engine::Transform* t = &go.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) {
            path += '/';
        }
        path += (*it)->name().empty() ? "?" : (*it)->name();
    }
    return path;
}

std::string_view TypeName(QuestObjectType type) {
    const auto& names = engine::EnumNames<QuestObjectType>::names;
    // A negative value turns into a huge size_t here, so the single upper-bound test below catches
    // bad values on both sides.
    auto i = static_cast<size_t>(type);
    return i < names.size() ? names[i] : "?";
}

// Holds the state of one check: the term table, which is read-only once loaded, and the growing
// problem list. Use one instance for one Run, since Run moves the list out at the end.
class Checker {
  public:
    Checker(fs::path contentDir, fs::path dataDir)
        : _content(std::move(contentDir)), _data(std::move(dataDir)) {}

    std::vector<ContentProblem> Run() {
        // Has to come first: CheckTerm, which the later steps call, looks keys up in this table.
        LoadTerms();
        for (const std::string& scene : JsonFilesUnder(_content / "scenes")) {
            CheckScene(scene);
        }
        for (const std::string& t : JsonFilesUnder(_content / "Resources")) {
            CheckTemplate(t);
        }
        for (const std::string& asset : JsonFilesUnder(_content / "assets" / "levels")) {
            CheckLevelData(asset);
        }
        // Sorting puts equal records side by side, which std::unique needs, and makes the "first
        // place" that Grouped keeps the lowest by file, then by object.
        std::sort(_problems.begin(), _problems.end(), [](const ContentProblem& a, const ContentProblem& b) {
            return std::tie(a.file, a.object, a.problem) < std::tie(b.file, b.object, b.problem);
        });
        // The same record can be added twice, for instance when two goals in a scene share a
        // player start that is off the mesh. Dropping repeats before grouping keeps the count in
        // "places in all" a count of distinct places.
        _problems.erase(std::unique(_problems.begin(), _problems.end(),
                                    [](const ContentProblem& a, const ContentProblem& b) {
                                        return a.file == b.file && a.object == b.object &&
                                               a.problem == b.problem;
                                    }),
                        _problems.end());
        return Grouped(std::move(_problems));
    }

    /// One line per problem: the same problem in many places is its first place with a count.
    static std::string GroupKey(const ContentProblem& p) {
        // A chain too deep fails every template that starts it, each with its own chain.
        if (p.problem.find(kTooDeep) != std::string::npos) {
            return kTooDeep;
        }
        // File and object are left out of the key on purpose: the same text in ten files then
        // counts as one problem with ten places.
        return p.problem;
    }

    // Keeps the input order and the first record of each key. Three records with the same text in
    // files a, b and c become the one for a, ending in "(3 places in all)".
    static std::vector<ContentProblem> Grouped(std::vector<ContentProblem> problems) {
        std::vector<ContentProblem> out;
        std::unordered_map<std::string, std::pair<size_t, int>> seen;  // key -> index in out, count
        for (ContentProblem& p : problems) {
            // out.size() is the index the record will get if its key is new; for a known key
            // try_emplace leaves the stored index alone. Indices stay valid when `out`
            // reallocates, where pointers would not.
            auto [it, first] = seen.try_emplace(GroupKey(p), out.size(), 0);
            ++it->second.second;
            if (first) {
                out.push_back(std::move(p));
            }
        }
        // Totals are known only after the first pass, so the suffix is added here. The map's
        // random order does no harm, as each key changes its own entry of `out`.
        for (const auto& [key, at] : seen) {
            if (at.second > 1) {
                out[at.first].problem += " (" + std::to_string(at.second) + " places in all)";
            }
        }
        return out;
    }

    // Looked for inside logged text, so the message that reports the nesting limit has to contain
    // exactly these words for such records to be merged.
    static constexpr const char* kTooDeep = "templates nest deeper than";

  private:
    // An `object` of "-" marks a problem of the file as a whole rather than of one object in it.
    void Add(std::string file, std::string object, std::string problem) {
        _problems.push_back({std::move(file), std::move(object), std::move(problem)});
    }

    engine::WorldOptions Options() const { return {1, _content.string(), _data.string()}; }

    void LoadTerms() {
        std::string error;
        if (!_terms.LoadFile(_content / "i18n" / "terms.json", error)) {
            Add("i18n/terms.json", "-", error);
            // With no table to look in, every key would seem missing. Clearing the flag silences
            // CheckTerm and leaves this one problem to report.
            _termsLoaded = false;
            return;
        }
        for (std::string_view lang : kLanguages) {
            // Reported once here; CheckTerm passes over a language without an index, or each key
            // would repeat the complaint.
            if (_terms.LanguageIndex(lang) < 0) {
                Add("i18n/terms.json", "-", "no term has a text in \"" + std::string(lang) + "\"");
            }
        }
        // The keys the code looks up itself, from the same list the code reads them from.
        for (std::string_view key : Terms::All) {
            CheckTerm("i18n/terms.json", "-", "used by the game", std::string(key));
        }
        for (std::string_view key : Terms::Added) {
            CheckTerm("i18n/terms.json", "-", "used by the game", std::string(key));
        }
    }

    // Checks that `key` exists and has a text in each shipped language. An empty key means no text
    // is set and passes. `field` opens the message, so the same key missing from two different
    // fields stays two problems after grouping.
    void CheckTerm(const std::string& file, const std::string& object, std::string_view field,
                   const std::string& key) {
        if (key.empty() || !_termsLoaded) {
            return;
        }
        if (!_terms.Contains(key)) {
            Add(file, object, std::string(field) + ": no term \"" + key + "\" in i18n/terms.json");
            // A key that is not there at all is reported once, not once more for each language.
            return;
        }
        for (std::string_view lang : kLanguages) {
            int index = _terms.LanguageIndex(lang);
            if (index >= 0 && !_terms.Find(key, index)) {
                Add(file, object,
                    std::string(field) + ": term \"" + key + "\" has no \"" + std::string(lang) + "\" text");
            }
        }
    }

    void CheckLevelInfo(const std::string& file, const std::string& object, const LevelDataUI& data) {
        for (size_t i = 0; i < data.LevelInfo.size(); ++i) {
            const LevelInformation& info = data.LevelInfo[i];
            // Indices count from zero: a bad name in the third entry is reported as
            // "LevelInfo[2].LevelName".
            std::string prefix = "LevelInfo[" + std::to_string(i) + "].";
            CheckTerm(file, object, prefix + "LevelName", info.LevelName);
            CheckTerm(file, object, prefix + "Difficulty", info.Difficulty);
            CheckTerm(file, object, prefix + "Description", info.Description);
        }
    }

    /// Errors logged while content loads or runs are problems of that file, and so are warnings
    /// where the content stands in its real setting (a scene, not a template alone).
    void AddLogged(const std::string& file, const engine::log::CaptureSink& sink, bool warnings = true) {
        // The sink holds only what was logged while it was capturing, so callers create it before
        // loading and call this after the last step they want covered. Levels other than error and
        // warning are ignored.
        for (const auto& line : sink.lines()) {
            if (line.level == engine::log::Level::Error ||
                (warnings && line.level == engine::log::Level::Warn)) {
                Add(file, "-", line.text);
            }
        }
    }

    // Runs after the world has been stepped, so it sees the objects as they stand after two
    // frames, including changes made by their start-up code.
    void CheckObjects(const std::string& file, engine::World& world) {
        for (engine::Scene* scene : world.loadedScenes()) {
            for (const auto& go : scene->objects()) {
                // A destroyed object can still be in the scene's list; its texts will not be
                // shown, so they are not checked.
                if (go->IsDestroyed()) {
                    continue;
                }
                const std::string path = ObjectPath(*go);
                for (auto* text : go->GetComponents<LocalizedText>()) {
                    CheckTerm(file, path, "LocalizedText.Term", text->Term);
                }
                for (auto* quest : go->GetComponents<QuestObject>()) {
                    CheckTerm(file, path, "Description", quest->Description);
                }
                for (auto* selector : go->GetComponents<LevelSelector>()) {
                    // A selector without level data is passed over without a report.
                    if (selector->LevelData) {
                        CheckLevelInfo(file, path, *selector->LevelData);
                    }
                }
                for (auto* controller : go->GetComponents<LevelController>()) {
                    if (controller->LevelData) {
                        CheckLevelInfo(file, path, *controller->LevelData);
                    }
                    CheckLevels(file, path, *controller);
                }
            }
        }
    }

    // Reports empty slots by index. A list with no entries at all gives no problem.
    void CheckLevels(const std::string& file, const std::string& path, const LevelController& controller) {
        for (size_t i = 0; i < controller.Levels.size(); ++i) {
            if (!controller.Levels[i]) {
                Add(file, path, "Levels[" + std::to_string(i) + "] is missing");
            }
        }
    }

    // Compares the quest's own type with the role the goal gives it, and names both in the message
    // so it is clear which of the two to change.
    void ExpectType(const std::string& file, const QuestObject& quest, QuestObjectType wanted,
                    std::string_view role) {
        if (quest.Type != wanted) {
            Add(file, ObjectPath(quest.gameObject()),
                std::string(role) + " has type " + std::string(TypeName(quest.Type)) +
                    ", the level goal expects " + std::string(TypeName(wanted)));
        }
    }

    // Tests each reference of the goal separately, so one missing part does not hide the others.
    // This covers links and types; whether the places can be walked to is left to CheckReach.
    void CheckGoal(const std::string& file, const LevelGoal& goal) {
        const std::string path = ObjectPath(goal.gameObject());
        if (!goal.MainSequence) {
            Add(file, path, "LevelGoal has no MainSequence");
        } else {
            // Only direct children are steps of the sequence. A child without a QuestObject is
            // skipped, and quests nested deeper are not held to the Sequence type.
            for (engine::Transform* child : goal.MainSequence->transform().children()) {
                if (auto* quest = child->gameObject().GetComponent<QuestObject>()) {
                    ExpectType(file, *quest, QuestObjectType::Sequence, "a main-sequence step");
                }
            }
        }
        if (!goal.GenetatorParts) {
            Add(file, path, "LevelGoal has no GenetatorParts");
        } else {
            ExpectType(file, *goal.GenetatorParts, QuestObjectType::GeneratorParts, "the generator parts");
        }
        if (!goal.Generator) {
            Add(file, path, "LevelGoal has no Generator");
        } else {
            ExpectType(file, *goal.Generator, QuestObjectType::Generator, "the generator");
        }
        if (!goal.Secrets) {
            Add(file, path, "LevelGoal has no Secrets");
        } else {
            ExpectType(file, *goal.Secrets, QuestObjectType::Secret, "the secrets");
        }
        if (!goal.StartTransform) {
            Add(file, path, "LevelGoal has no StartTransform");
        }
    }

    // A spot to walk to, with the words that open its problem message. The pointer is not owned
    // and is good only while the world that holds the object lives.
    struct Place {
        const engine::GameObject* object;
        std::string what;
    };

    // Accepts a null root, so callers can pass an unset reference directly. Quests are gathered
    // from the whole subtree, not just its first level.
    static void AddQuestPlaces(const engine::GameObject* root, std::vector<Place>& places) {
        if (!root) {
            return;
        }
        for (auto* quest : root->GetComponentsInChildren<QuestObject>(true)) {
            // A group stands wherever its author left it; its steps are the places.
            if (!dynamic_cast<QuestAggregator*>(quest)) {
                places.push_back({&quest->gameObject(), "quest object"});
            }
        }
    }

    // Snaps the start and each place to the navigation mesh within kReachHeight, then asks for a
    // path between the two snapped points. With the limit at 2, a key 1.5 above the floor still
    // finds it, while one 3 above with no mesh nearer is reported as off the mesh.
    void CheckReach(const std::string& file, engine::World& world, const engine::Vector3& start,
                    const std::string& startName, const std::vector<Place>& places) {
        auto& nav = world.Get<engine::NavMeshSystem>();
        engine::NavMeshHit hit;
        if (!nav.SamplePosition(start, hit, kReachHeight, engine::NavMesh::AllAreas)) {
            Add(file, startName,
                nav.hasMesh() ? "the player start is off the navigation mesh"
                              : "the scene has no navigation mesh");
            // Without a start point no path can be tried, so this stands as one problem instead of
            // one for each place.
            return;
        }
        // Copied because `hit` is overwritten for each place below.
        const engine::Vector3 from = hit.position;
        engine::NavMeshPath path;
        for (const Place& place : places) {
            const std::string name = ObjectPath(*place.object);
            if (!nav.SamplePosition(place.object->transform().position(), hit, kReachHeight,
                                    engine::NavMesh::AllAreas)) {
                Add(file, name, place.what + " is off the navigation mesh");
                continue;
            }
            // A found path may stop short of its target, for example at a gap in the mesh, so a
            // true result is not enough: the status must be complete.
            if (!nav.CalculatePath(from, hit.position, engine::NavMesh::AllAreas, path) ||
                path.status != engine::NavMeshPathStatus::PathComplete) {
                // The start's name is part of the text, so places cut off from the same start are
                // grouped: five hiding places show as the first one with "(5 places in all)",
                // while another start gets its own line.
                Add(file, name, place.what + " cannot be reached from the player start (" + startName + ")");
            }
        }
    }

    // Works in two passes. The first collects goals, the player and the shared places from all
    // loaded scenes, since a goal may come before the player in the list; the second tests the
    // routes. A scene with no goals and no shared places yields nothing here, even without a mesh.
    void CheckNavigation(const std::string& file, engine::World& world) {
        std::vector<const LevelGoal*> goals;
        std::vector<Place> shared;  // used by every level: hiding places, patrol and room points
        const engine::GameObject* character = nullptr;
        for (engine::Scene* scene : world.loadedScenes()) {
            for (const auto& go : scene->objects()) {
                if (go->IsDestroyed()) {
                    continue;
                }
                for (auto* goal : go->GetComponents<LevelGoal>()) {
                    goals.push_back(goal);
                }
                // The first character met is kept and later ones are ignored.
                if (!character && go->GetComponent<Character>()) {
                    character = go.get();
                }
                for (auto* hide : go->GetComponents<SavePlace>()) {
                    shared.push_back({&hide->gameObject(), "hiding place"});
                }
                for (auto* points : go->GetComponents<EnemyPoints>()) {
                    for (const auto& p : points->_points) {
                        // Unset slots in the list are skipped, not reported.
                        if (p) {
                            shared.push_back({&p->gameObject(), "patrol point"});
                        }
                    }
                }
                for (auto* room : go->GetComponents<Room>()) {
                    for (const auto& p : room->KeyPoints) {
                        if (p) {
                            shared.push_back({&p->gameObject(), "room key point"});
                        }
                    }
                }
            }
        }
        for (const LevelGoal* goal : goals) {
            CheckGoal(file, *goal);
            // The goal's own start wins; the character's position stands in when the goal has
            // none.
            const engine::GameObject* start =
                goal->StartTransform ? &goal->StartTransform->gameObject() : character;
            // CheckGoal has already reported the missing StartTransform, so skipping the routes
            // does not hide the cause.
            if (!start) {
                continue;
            }
            std::vector<Place> places;
            AddQuestPlaces(goal->MainSequence.get(), places);
            if (goal->GenetatorParts) {
                AddQuestPlaces(&goal->GenetatorParts->gameObject(), places);
            }
            if (goal->Generator) {
                AddQuestPlaces(&goal->Generator->gameObject(), places);
            }
            if (goal->Secrets) {
                AddQuestPlaces(&goal->Secrets->gameObject(), places);
            }
            // Optional: a goal without a monster start is not a problem. When there is one, it
            // must be connected to the player's start, or the two could not meet on foot.
            if (goal->EnemyStartTransform) {
                places.push_back({&goal->EnemyStartTransform->gameObject(), "monster start"});
            }
            CheckReach(file, world, start->transform().position(), ObjectPath(*start), places);
        }
        // Shared places are tested once, from the first goal's start, rather than again for every
        // goal. If that goal has no start the character is used, even when a later goal has one.
        const engine::GameObject* start = character;
        if (!goals.empty() && goals.front()->StartTransform) {
            start = &goals.front()->StartTransform->gameObject();
        }
        if (!shared.empty()) {
            if (!start) {
                Add(file, "-", "hiding places or patrol points but no player start to walk from");
            } else {
                CheckReach(file, world, start->transform().position(), ObjectPath(*start), shared);
            }
        }
    }

    // Loads the scene, runs two frames while capturing the log, then inspects the live objects.
    // The report uses the name with its extension, the loader the one without: "a/b.json" is
    // loaded as "a/b".
    void CheckScene(const std::string& relative) {
        const std::string file = "scenes/" + relative;
        const std::string scene = fs::path(relative).replace_extension().generic_string();
        engine::World world(Options());
        {
            // The inner block limits the capture to loading and stepping; the checks further down
            // write to the problem list themselves.
            engine::log::CaptureSink sink;
            std::string error;
            if (!engine::PrepareWorldAndLoad(world, scene, error)) {
                // The check runs with the log off: the logged reason is the problem to show.
                const size_t before = _problems.size();
                AddLogged(file, sink, false);
                // If nothing was added, no error was logged, and the loader's own message is used
                // so the failure still shows.
                if (_problems.size() == before) {
                    Add(file, "-", error);
                }
                return;
            }
            world.Step(1.f / 60.f);
            world.Step(1.f / 60.f);  // what the first frame made starts in the second
            AddLogged(file, sink);
        }
        CheckObjects(file, world);
        CheckNavigation(file, world);
    }

    // Places one template alone in an empty prepared world and runs it for two frames. Only its
    // texts and level lists are checked afterwards; goals and walking routes need a scene around
    // them.
    void CheckTemplate(const std::string& relative) {
        const std::string file = "Resources/" + relative;
        const std::string resource = fs::path(relative).replace_extension().generic_string();
        engine::World world(Options());
        {
            engine::log::CaptureSink sink;
            std::string error;
            if (!engine::PrepareWorld(world, error)) {
                Add(file, "-", error);
                return;
            }
            auto t = engine::Resources::Load(world, resource);
            if (!t || !engine::Instantiate(t)) {
                AddLogged(file, sink, false);
                if (sink.lines().empty()) {
                    Add(file, "-", "the template cannot be placed");
                }
                return;
            }
            world.Step(1.f / 60.f);
            world.Step(1.f / 60.f);
            AddLogged(file, sink, false);
        }
        CheckObjects(file, world);
    }

    // Level data is a plain asset, so it is loaded and read without stepping the world.
    void CheckLevelData(const std::string& relative) {
        const std::string file = "assets/levels/" + relative;
        engine::World world(Options());
        engine::log::CaptureSink sink;
        std::string error;
        if (!engine::PrepareWorld(world, error)) {
            Add(file, "-", error);
            return;
        }
        // Here the same string serves as asset path and report name, so it keeps its extension,
        // unlike scene and template names.
        auto data = world.Get<engine::Assets>().Load<LevelDataUI>(file);
        AddLogged(file, sink);
        if (data) {
            CheckLevelInfo(file, "-", *data);
        }
    }

    fs::path _content;
    fs::path _data;
    engine::TermTable _terms;
    // Stays true unless LoadTerms fails; CheckTerm does nothing while it is false.
    bool _termsLoaded = true;
    // Raw records in the order found, repeats included, until Run tidies them.
    std::vector<ContentProblem> _problems;
};

}  // namespace

// Gives one line such as "scenes/House.json: House/Key: quest object is off the navigation mesh".
std::string FormatProblem(const ContentProblem& p) {
    return p.file + ": " + p.object + ": " + p.problem;
}

std::vector<ContentProblem> CheckContent(const fs::path& contentDir, const fs::path& dataDir) {
    // Done before the Checker builds its first world, so the registry knows the game's component
    // types when content is loaded.
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    return Checker(contentDir, dataDir).Run();
}

// Prints the problems to standard output and returns 0 only when there are none. A scratch folder
// that cannot be made also returns 1, with its message on standard error.
int RunContentCheck(const fs::path& contentDir) {
    // A scratch data folder: loading a scene may save settings, and a player's must stay as it is.
    std::string tmpl = (fs::temp_directory_path() / "stillhouse-check-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's writable buffer,
    // and `tmpl` holds the real folder name afterwards.
    if (!::mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "stillhouse: cannot make a scratch folder for the check\n");
        return 1;
    }
    const fs::path data = tmpl;
    const auto problems = CheckContent(contentDir, data);
    std::error_code ec;
    // The worlds are gone once CheckContent has returned, so the folder is no longer in use. With
    // the error code a failed clean-up does not throw, and the results are still printed.
    fs::remove_all(data, ec);
    for (const ContentProblem& p : problems) {
        std::printf("%s\n", FormatProblem(p).c_str());
    }
    if (problems.empty()) {
        std::printf("stillhouse: content check passed\n");
    }
    return problems.empty() ? 0 : 1;
}

}  // namespace content
