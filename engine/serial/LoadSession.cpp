/*
 * Keeps the state of one content load as a stack of frames, whose innermost entry says which file,
 * line and field path an error belongs to and which build and id prefix object references use.
 * Field readers and the object builder call in while they work, opening and closing scopes in
 * strict nesting; a closed scope uncovers the place that was current before it. Assets and
 * templates are looked up in the world's cache first and are stored there only after they loaded
 * without error. A template is proven by building a throwaway copy, which runs the builder against
 * this same session, so nested loads share its limits and its failure state. The first error
 * sticks, and the Enter and Count calls refuse from then on.
 */
#include "engine/serial/LoadSession.h"

#include <filesystem>
#include <optional>

#include "engine/core/FileRead.h"
#include "engine/core/World.h"
#include "engine/serial/AssetRegistry.h"
#include "engine/serial/Assets.h"
#include "engine/serial/ContentPath.h"
#include "engine/serial/ObjectBuild.h"
#include "engine/serial/Template.h"

namespace engine {

namespace {
// A segment that starts with '[' is joined without a dot, so "points", "[2]", "x" becomes
// "points[2].x". The empty test must come before front(), which is undefined on an empty string.
std::string JoinPath(const std::vector<std::string>& path) {
    std::string out;
    for (auto& p : path) {
        if (!out.empty() && (p.empty() || p.front() != '[')) {
            out += '.';
        }
        out += p;
    }
    return out;
}
}  // namespace

// A frame that lives for one asset load or one document.
class LoadSession::FrameScope {
  public:
    // Pushing may reallocate the vector, so a Frame reference taken from _frames before a scope
    // opens must not be used after it.
    FrameScope(LoadSession& s, Frame f) : _s(s) { _s._frames.push_back(std::move(f)); }
    ~FrameScope() { _s._frames.pop_back(); }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

  private:
    LoadSession& _s;
};

// The base frame stays for the whole session, so _frames.back() is valid even when no scope is
// open.
LoadSession::LoadSession(World& world) : _world(world) {
    _frames.emplace_back();
}

const std::string& LoadSession::contentRoot() const {
    return _world.options().contentDir;
}

LoadSession::DocumentScope::DocumentScope(LoadSession& s, std::string file,
                                          std::shared_ptr<const JsonLines> lines, ObjectBuild* build,
                                          std::string prefix)
    : _s(s) {
    Frame f;
    f.file = std::move(file);
    f.lines = std::move(lines);
    f.line = 1;
    f.build = build;
    f.prefix = std::move(prefix);
    _s._frames.push_back(std::move(f));
}

LoadSession::DocumentScope::~DocumentScope() {
    _s._frames.pop_back();
}

// The frame has no line table, so At() cannot move it off the recorded line, and no build, so an
// object reference cannot be queued from inside it.
LoadSession::PlaceScope::PlaceScope(LoadSession& s, const LoadLocation& where) : _s(s) {
    Frame f;
    f.file = where.file;  // already as shown
    f.line = where.line;
    f.path = where.path;
    f.asset = where.note;
    _s._frames.push_back(std::move(f));
}

LoadSession::PlaceScope::~PlaceScope() {
    _s._frames.pop_back();
}

ObjectBuild* LoadSession::build() const {
    return _frames.back().build;
}
const std::string& LoadSession::prefix() const {
    return _frames.back().prefix;
}
const std::string& LoadSession::file() const {
    return _frames.back().file;
}
const std::shared_ptr<const JsonLines>& LoadSession::lines() const {
    return _frames.back().lines;
}

void LoadSession::At(const nlohmann::json& value) {
    Frame& f = _frames.back();
    if (!f.lines) {
        return;
    }
    if (int line = f.lines->LineOf(value); line > 0) {
        f.line = line;
    }
}

int LoadSession::LineOf(const nlohmann::json& value) const {
    const Frame& f = _frames.back();
    return f.lines ? f.lines->LineOf(value) : 0;
}

// The line is saved before At() moves it; LeaveField then puts back the line of the enclosing
// value, so an error after the field does not point into it.
void LoadSession::EnterField(std::string_view name, const nlohmann::json& value) {
    Frame& f = _frames.back();
    f.path.emplace_back(name);
    f.savedLines.push_back(f.line);
    At(value);
}

// BeginDocument empties both lists, so a field entered before it has nothing left to pop; the two
// checks allow for that.
void LoadSession::LeaveField() {
    Frame& f = _frames.back();
    if (!f.path.empty()) {
        f.path.pop_back();
    }
    if (!f.savedLines.empty()) {
        f.line = f.savedLines.back();
        f.savedLines.pop_back();
    }
}

// Rewrites the innermost frame instead of pushing one: build, prefix and asset name stay. Once the
// frame has a file, errors are reported in it and no longer at the place that named the asset.
void LoadSession::BeginDocument(const std::string& file, const std::shared_ptr<const JsonLines>& lines) {
    Frame& f = _frames.back();
    f.file = file;
    f.lines = lines;
    f.line = 1;
    f.path.clear();
    f.savedLines.clear();
}

LoadLocation LoadSession::location() const {
    // An asset that has no document of its own (or none yet) is reported where it was named.
    std::string assets;
    for (size_t i = _frames.size(); i-- > 0;) {
        const Frame& f = _frames[i];
        if (!f.file.empty() || i == 0) {
            return LoadLocation{f.file.empty() ? std::string() : DisplayPath(contentRoot(), f.file), f.line,
                                f.path, assets};
        }
        if (!f.asset.empty()) {
            assets = "asset '" + f.asset + "'" + (assets.empty() ? "" : ": " + assets);
        }
    }
    return {};
}

// Only the first error is kept, since those that follow are often its consequences. The parts come
// in the order file and line, field path, note, message, and empty ones drop out: "scene.json:12:
// transform.position: ...".
void LoadSession::ErrorAt(const LoadLocation& where, std::string message) {
    if (_failed) {
        return;
    }
    _failed = true;
    std::string path = JoinPath(where.path);
    std::string text =
        where.file.empty() ? std::string() : where.file + ":" + std::to_string(where.line) + ": ";
    if (!path.empty()) {
        text += path + ": ";
    }
    if (!where.note.empty()) {
        text += where.note + ": ";
    }
    _error = text + message;
}

void LoadSession::Error(std::string message) {
    ErrorAt(location(), std::move(message));
}

void LoadSession::ErrorAtLine(int line, std::string message) {
    _frames.back().line = line;
    Error(std::move(message));
}

// Nothing is looked up here, because the target may be built later than the reference is read. The
// id is queued under its full form (prefix "door1" and id "hinge" give "door1/hinge"), with the
// location taken now, as these frames are gone by the time the build resolves its references. The
// written id is kept for the message.
void LoadSession::ResolveObject(const nlohmann::json& id, std::function<void(GameObject*)> assign) {
    if (!id.is_string()) {
        Error("expected an object id, got " + QuoteJson(id));
        return;
    }
    ObjectBuild* b = build();
    if (!b) {
        Error("a data asset cannot refer to scene objects");
        return;
    }
    std::string written = id.get<std::string>();
    std::string full = prefix().empty() ? written : prefix() + "/" + written;
    b->AddReference(std::move(full), std::move(written), location(), std::move(assign));
}

bool LoadSession::ReadDocument(const std::string& file, nlohmann::json& out) {
    return AssetRegistry::ReadJsonFile(file, out, *this);
}

// Templates take their own route, with a separate cache and a list of those in progress. Other
// paths are checked before the cache is asked, so a malformed path gets its own message.
std::shared_ptr<const void> LoadSession::LoadAsset(std::type_index type, const nlohmann::json& path) {
    if (type == std::type_index(typeid(Template))) {
        return LoadTemplate(path);
    }
    if (!path.is_string()) {
        Error("expected a resource path, got " + QuoteJson(path));
        return nullptr;
    }
    std::string p = path.get<std::string>();
    std::string why;
    if (!CheckContentPath(p, why)) {
        Error("bad resource path '" + p + "': " + why);
        return nullptr;
    }
    Assets& assets = _world.Get<Assets>();
    if (auto cached = assets.Cached(type, p)) {
        return cached;
    }
    return LoadDataAsset(type, p);
}

std::shared_ptr<const void> LoadSession::LoadDataAsset(std::type_index type, const std::string& path) {
    const AssetLoader* loader = AssetRegistry::Instance().Find(type);
    if (!loader) {
        Error("no loader is registered for the asset '" + path + "'");
        return nullptr;
    }
    std::string why;
    std::string file = ResolveContentPath(contentRoot(), path, why);
    if (file.empty()) {
        Error("bad resource path '" + path + "': " + why);
        return nullptr;
    }
    // The type is part of the key: one path being loaded as two different types is not a cycle.
    auto key = std::make_pair(type, path);
    if (_loading.count(key)) {
        Error("the asset '" + path + "' refers to itself");
        return nullptr;
    }
    // Must happen before the loader runs, since the loader can come back through LoadAsset for the
    // same path.
    _loading.insert(key);
    std::shared_ptr<const void> asset;
    {
        // This frame has neither file nor build. Until the loader begins a document, errors point
        // at where the asset was named, and a reference to a scene object is refused.
        Frame f;
        f.asset = path;
        FrameScope scope(*this, std::move(f));
        asset = (*loader)(AssetSource{path, file, &_world}, *this);
    }
    _loading.erase(key);
    // Tested before the pointer: a loader may return an asset after reporting an error, and such
    // an asset must not reach the cache. A null without an error gets the general message below.
    if (_failed) {
        return nullptr;
    }
    if (!asset) {
        Error("the asset '" + path + "' could not be loaded");
        return nullptr;
    }
    _world.Get<Assets>().Store(type, path, asset);
    return asset;
}

// A finished template comes from the cache. One still being validated is handed out to a field,
// which only keeps the pointer, but refused to a placement, which would build it inside itself
// without end.
std::shared_ptr<const Template> LoadSession::LoadTemplate(const nlohmann::json& resourcePath, bool toPlace) {
    if (!resourcePath.is_string()) {
        Error("expected a template's resource path, got " + QuoteJson(resourcePath));
        return nullptr;
    }
    std::string p = resourcePath.get<std::string>();
    std::string why;
    if (!CheckContentPath(p, why)) {
        Error("bad resource path '" + p + "': " + why);
        return nullptr;
    }
    if (auto cached = _world.Get<Assets>().CachedTemplate(p)) {
        return cached;
    }
    for (auto& [path, inProgress] : _templatesInProgress) {
        if (path != p) {
            continue;
        }
        if (!toPlace) {
            return inProgress;
        }
        Error("the template '" + p + "' places itself");
        return nullptr;
    }
    // A placement has already opened its TemplateScope, so `toPlace` also tells ReadTemplate not
    // to enter the template a second time.
    auto t = ReadTemplate(p, toPlace);
    if (!t || _failed) {
        return nullptr;
    }
    _world.Get<Assets>().StoreTemplate(p, t);
    return t;
}

// After false nothing has been pushed, so LeaveTemplate must not be called; TemplateScope takes
// care of this.
bool LoadSession::EnterTemplate(const std::string& resourcePath) {
    if (_failed) {
        return false;
    }
    if (_building.size() >= MaxTemplateNesting) {
        // The ends of the chain are what a designer looks for; its middle would make a page.
        std::string chain;
        for (size_t i = 0; i < _building.size(); ++i) {
            if (i == 2 && _building.size() > 5) {
                chain += "... (" + std::to_string(_building.size() - 4) + " more) -> ";
                // The loop's own increment follows, so the listing goes on at size - 2. For 64
                // levels it shows entries 0 and 1, "60 more", then 62 and 63, and last the
                // template that was refused.
                i = _building.size() - 3;
                continue;
            }
            chain += _building[i].path + " -> ";
        }
        Error("templates nest deeper than " + std::to_string(MaxTemplateNesting) + " levels: " + chain +
              resourcePath);
        return false;
    }
    // The location is where the template was placed or named; the object cap errors use that of
    // the outermost entry.
    _building.push_back({resourcePath, location()});
    return true;
}

void LoadSession::LeaveTemplate() {
    _building.pop_back();
}

// Call it before the object is made. With a cap of 100 the hundredth call still succeeds and the
// next one fails. The count covers the whole session.
bool LoadSession::CountObject() {
    if (_failed) {
        return false;
    }
    const size_t cap = _world.options().maxObjectsPerLoad;
    if (++_objects <= cap) {
        return true;
    }
    const std::string limit = ObjectCapError();
    if (_building.empty()) {
        Error(limit);
    } else {
        // The outermost template is the one the file being loaded wrote; the innermost is only
        // where the count happened to run out.
        ErrorAt(_building.front().where, "the template '" + _building.front().path + "' makes " + limit);
    }
    return false;
}

std::string LoadSession::ObjectCapError() const {
    return "more than " + std::to_string(_world.options().maxObjectsPerLoad) + " objects in one load";
}

bool LoadSession::ReserveTemplateObjects(const nlohmann::json& resourcePath) {
    if (_failed || !resourcePath.is_string()) {
        return !_failed;  // a bad path is the placement's own error
    }
    const size_t cap = _world.options().maxObjectsPerLoad;
    // The expansion is at most cap + 1, so one huge template cannot make the sum wrap. With a cap
    // of 100 and 40 objects made, an expansion of 60 passes and 61 fails.
    if (_objects + ExpansionOf(resourcePath.get<std::string>(), 0) <= cap) {
        return true;
    }
    const std::string& outermost =
        _building.empty() ? resourcePath.get_ref<const std::string&>() : _building.front().path;
    const LoadLocation where = _building.empty() ? location() : _building.front().where;
    ErrorAt(where, "the template '" + outermost + "' makes " + ObjectCapError());
    return false;
}

// Counted from the files alone, saturating past the cap. Whatever is wrong with a file (missing,
// unreadable, a cycle, too deep) counts one object here: building it reports the real error.
size_t LoadSession::ExpansionOf(const std::string& path, size_t depth) {
    if (auto it = _expansions.find(path); it != _expansions.end()) {
        return it->second;
    }
    if (depth > MaxObjectNesting + MaxTemplateNesting) {
        return 1;
    }
    // A cached template saves reading the file. Otherwise the file is only parsed: it is neither
    // validated nor stored among the assets, and `t` keeps its document alive during the
    // recursion.
    std::shared_ptr<const Template> t = _world.Get<Assets>().CachedTemplate(path);
    if (!t) {
        std::string why, text;
        const std::string file = ResolveContentPath(contentRoot(), "Resources/" + path + ".json", why);
        auto parsed = std::make_shared<Template>(path, file);
        JsonParseError error;
        if (file.empty() || !ReadRegularFile(file, FileCaps::Json, text, why) ||
            !parsed->Parse(text, error)) {
            return 1;
        }
        t = parsed;
    }
    _expansions[path] = 1;  // a template that places itself stops here
    const size_t n = ExpansionOf(t->root(), depth + 1);
    _expansions[path] = n;
    return n;
}

// A placement makes no object of its own, since the template's root stands in for it, so the
// template's count replaces the initial 1. A template of 5 objects placed with two plain children
// gives 5 + 1 + 1 = 7. Past the cap the exact number no longer matters, and stopping at cap + 1
// keeps a wide fan from being walked to its end.
size_t LoadSession::ExpansionOf(const nlohmann::json& object, size_t depth) {
    const size_t cap = _world.options().maxObjectsPerLoad;
    if (!object.is_object() || depth > MaxObjectNesting + MaxTemplateNesting) {
        return 1;
    }
    size_t n = 1;
    if (auto t = object.find("template"); t != object.end() && t->is_string()) {
        n = ExpansionOf(t->get<std::string>(), depth + 1);
    }
    if (auto children = object.find("children"); children != object.end() && children->is_array()) {
        for (const auto& child : *children) {
            n += ExpansionOf(child, depth + 1);
            if (n > cap) {
                return cap + 1;
            }
        }
    }
    return std::min(n, cap + 1);
}

// Templates are built by recursion within one session, so their levels add up here. LeaveObject
// belongs only to a call that returned true.
bool LoadSession::EnterObject() {
    if (_failed) {
        return false;
    }
    if (_objectDepth >= MaxObjectNesting) {
        Error("objects nest deeper than " + std::to_string(MaxObjectNesting) + " levels, templates included");
        return false;
    }
    ++_objectDepth;
    return true;
}

std::shared_ptr<const Template> LoadSession::ReadTemplate(const std::string& path, bool entered) {
    // A placement has entered the template already; one named in a field is built here too.
    std::optional<TemplateScope> building;
    if (!entered) {
        building.emplace(*this, path);
        if (!building->entered()) {
            return nullptr;
        }
    }
    std::string why;
    std::string relative = "Resources/" + path + ".json";
    std::string file = ResolveContentPath(contentRoot(), relative, why);
    if (file.empty()) {
        Error("bad resource path '" + path + "': " + why);
        return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Error("no template '" + path + "' (" + relative + " does not exist)");
        return nullptr;
    }
    std::string text;
    if (!ReadRegularFile(file, FileCaps::Json, text, why)) {
        Error("cannot read the template '" + path + "' (" + relative + "): " + why);
        return nullptr;
    }
    auto t = std::make_shared<Template>(path, file);
    JsonParseError parseError;
    if (!t->Parse(text, parseError)) {
        // Parsing failed, so there is no line table; the frame supplies the file and the parser's
        // error supplies the line.
        DocumentScope scope(*this, file, nullptr, nullptr, {});
        ErrorAtLine(parseError.line, parseError.message);
        return nullptr;
    }
    // Validate once by building a throwaway copy: every later copy then builds without error.
    _templatesInProgress.emplace_back(path, t);
    Scene& scene = _scratch ? *_scratch : *_world.sceneManager().GetActiveScene();
    // The copy has a build of its own and an empty prefix, so the template's references must
    // resolve among its own ids and cannot reach objects of the file that uses it.
    ObjectBuild validation(*this, scene);
    {
        DocumentScope scope(*this, file, t->lines(), &validation, {});
        if (!t->root().is_object()) {
            ErrorAt(t->root(), "a template file holds one object");
        } else if (validation.BuildObject(t->root(), nullptr)) {
            validation.ResolveAll();
        }
    }
    // Runs after a failed build too, because objects made before the error are still in the scene.
    validation.DestroyCreated();
    // Templates loaded during validation have removed their own entries by now, so the last one is
    // this template's.
    _templatesInProgress.pop_back();
    if (_failed) {
        return nullptr;
    }
    return t;
}

}  // namespace engine
