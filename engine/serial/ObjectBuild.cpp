/*
 * Turns parsed content into live objects, recursing through children and placed templates. Each
 * object is registered under a full id made of its placement's prefix and its own id, and that id
 * links the build's shared maps. A placement records its values as layers under the ids of the
 * template's objects before those are built, and each object picks up its layers as it is made.
 * References to objects are queued while fields are read, so ResolveAll must wait until the whole
 * tree exists. A failed step reports to the session and returns null or false, leaving what was
 * already made for DestroyCreated.
 */
#include "engine/serial/ObjectBuild.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/Template.h"

namespace engine {

using json = nlohmann::json;

namespace {

// Null means that the key is absent; a key written as JSON null still gives a pointer. On a value
// that is not an object, find() yields end(), so this returns null too. The pointer is into the
// document and lives as long as it does.
const json* Member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// "Type" is the first component of that type on the object, "Type#n" the n-th (from 0).
bool ParseComponentKey(const std::string& key, std::string& type, int& index) {
    // "Light" gives index 0 and "Light#2" gives 2, while "#1", "Light#" and "Light#-1" are
    // refused.
    size_t hash = key.find('#');
    if (hash == std::string::npos) {
        type = key;
        index = 0;
        return !type.empty();
    }
    type = key.substr(0, hash);
    std::string n = key.substr(hash + 1);
    // At most six digits, all of them checked, so std::stoi below can neither throw nor overflow.
    if (type.empty() || n.empty() || n.size() > 6 || !std::all_of(n.begin(), n.end(), ::isdigit)) {
        return false;
    }
    index = std::stoi(n);
    return true;
}

}  // namespace

// Goes through the members in file order, so the key reported is the first unknown one a reader of
// the file meets. `what` ends the message.
bool ObjectBuild::CheckKeys(const json& object, std::initializer_list<const char*> allowed,
                            const char* what) {
    for (auto it : MembersInFileOrder(object, _s)) {
        bool known =
            std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
        if (!known) {
            _s.ErrorAt(it.value(), "unknown key \"" + it.key() + "\" in " + what);
            return false;
        }
    }
    return true;
}

// The split keeps the depth count balanced: BuildObjectHere has many early returns, and
// LeaveObject runs after all of them. The session is pointed at the object first so that a depth
// error names its line.
GameObject* ObjectBuild::BuildObject(const json& object, Transform* parent) {
    _s.At(object);
    if (!_s.EnterObject()) {
        return nullptr;
    }
    GameObject* go = BuildObjectHere(object, parent);
    _s.LeaveObject();
    return go;
}

GameObject* ObjectBuild::BuildObjectHere(const json& object, Transform* parent) {
    if (_s.failed()) {
        return nullptr;
    }
    if (!object.is_object()) {
        _s.ErrorAt(object, "expected an object, got " + QuoteJson(object));
        return nullptr;
    }
    _s.At(object);
    const json* id = Member(object, "id");
    if (!id) {
        _s.Error("object has no \"id\"");
        return nullptr;
    }
    // '/' is what joins a prefix to an id, so an id containing it could be mistaken for an object
    // inside a placement.
    if (!id->is_string() || id->get<std::string>().empty() ||
        id->get<std::string>().find('/') != std::string::npos) {
        _s.ErrorAt(*id, "an id is a non-empty text without '/', got " + QuoteJson(*id));
        return nullptr;
    }
    const std::string local = id->get<std::string>();
    const std::string full = _s.prefix().empty() ? local : _s.prefix() + "/" + local;
    // Ids must be unique within one prefix only: "left/hinge" and "right/hinge" come from two
    // placements of one template and do not clash.
    if (_ids.count(full)) {
        _s.ErrorAt(*id, "the id '" + local + "' is used twice");
        return nullptr;
    }
    // Branches off before the key check, as a placement allows other keys, and before the object
    // is counted, as the template's root is counted when it is built.
    if (Member(object, "template")) {
        return BuildPlacement(object, full, parent);
    }
    if (!CheckKeys(object, {"id", "name", "tag", "layer", "active", "transform", "components", "children"},
                   "an object")) {
        return nullptr;
    }

    if (!_s.CountObject()) {
        return nullptr;
    }
    // The id serves as the name until a "name" key, here or in a layer, replaces it.
    GameObject* go = _s.world().CreateGameObjectIn(_scene, local, /*constructing=*/true);
    _ids[full] = go;
    if (parent) {
        go->transform().SetParent(parent, false);
    } else {
        // Only objects without a parent are listed; DestroyCreated starts from these.
        _roots.push_back(go);
    }
    // Values of enclosing files (placements, overrides) win over the template's own.
    std::vector<Layer> layers;
    if (auto it = _overrides.find(full); it != _overrides.end()) {
        layers = it->second;
    }
    if (!ApplyBasics(*go, object)) {
        return nullptr;
    }
    // Layers are stored outermost first and applied in reverse, so the outermost file writes last
    // and wins. With "Door" in the template, "Front" in its placement and "Gate" in a file around
    // that, the name ends as "Gate". Each layer is read within its own document, so errors point
    // at the file that wrote it.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        LoadSession::DocumentScope scope(_s, it->file, it->lines, this, it->prefix);
        if (!ApplyBasics(*go, *it->value)) {
            return nullptr;
        }
    }

    // How many components of each type this object has so far. It numbers them for the "Type#n"
    // keys and later shows which overrides had a target.
    std::unordered_map<std::string, int> counts;
    if (const json* components = Member(object, "components")) {
        if (!components->is_array()) {
            _s.ErrorAt(*components, "\"components\" is a list, got " + QuoteJson(*components));
            return nullptr;
        }
        for (auto& entry : *components) {
            if (!BuildComponent(*go, entry, layers, counts)) {
                return nullptr;
            }
        }
    }
    // Has to follow the loop above, since the counts are complete only then.
    if (!CheckOverrideComponents(layers, counts)) {
        return nullptr;
    }

    if (!BuildChildren(object, go->transform())) {
        return nullptr;
    }
    return go;
}

GameObject* ObjectBuild::BuildPlacement(const json& object, const std::string& full, Transform* parent) {
    if (!CheckKeys(object,
                   {"id", "template", "name", "tag", "layer", "active", "transform", "overrides", "children"},
                   "a placed template")) {
        return nullptr;
    }
    const json& path = object["template"];
    _s.At(path);
    // Each nested template costs stack in the builder: a long chain must stop with a message.
    LoadSession::TemplateScope building(_s, path.is_string() ? path.get<std::string>() : QuoteJson(path));
    if (!building.entered()) {
        return nullptr;
    }
    // Comes before LoadTemplate, which may already build a whole copy to validate the template.
    if (!_s.ReserveTemplateObjects(path)) {
        return nullptr;
    }
    auto t = _s.LoadTemplate(path, /*toPlace=*/true);
    if (!t) {
        return nullptr;
    }
    // The root is known to have a text id, because LoadTemplate returns a template for placing
    // only after a copy of it was built.
    const std::string rootFull = full + "/" + t->root()["id"].get<std::string>();

    // The placement's own name, transform... apply to the template's root, after whatever an
    // enclosing file wrote for this placement (a template whose root places another template).
    const Layer here{&object, _s.file(), _s.lines(), _s.prefix()};
    // Layers written for this placement move on to the template's root, ahead of the placement's
    // own. If a scene places "a", whose template's root "r" places another template with root "q",
    // the scene's values recorded under "a/r" are carried to "a/r/q" and stay the strongest there.
    if (auto outer = _overrides.find(full); outer != _overrides.end()) {
        // Copied before the map is indexed for another key, which may insert an entry; `outer` is
        // not used after that.
        std::vector<Layer> inherited = outer->second;
        auto& rootLayers = _overrides[rootFull];
        rootLayers.insert(rootLayers.end(), inherited.begin(), inherited.end());
    }
    _overrides[rootFull].push_back(here);
    std::vector<std::pair<std::string, const json*>> targets;
    if (const json* overrides = Member(object, "overrides")) {
        if (!overrides->is_object()) {
            _s.ErrorAt(*overrides, "\"overrides\" maps ids of the template's objects to values, got " +
                                       QuoteJson(*overrides));
            return nullptr;
        }
        for (auto it = overrides->begin(); it != overrides->end(); ++it) {
            const json& v = it.value();
            if (!v.is_object()) {
                _s.ErrorAt(v, "an override is an object, got " + QuoteJson(v));
                return nullptr;
            }
            if (!CheckKeys(v, {"name", "tag", "layer", "active", "transform", "components"}, "an override")) {
                return nullptr;
            }
            Layer layer = here;
            layer.value = &v;
            // Appending keeps the list outermost first, because an enclosing placement records its
            // layers before the templates inside it are built. An override that names the
            // template's root lands behind `here`, so the placement's own keys win over it. A key
            // such as "frame/hinge" reaches into a nested placement.
            _overrides[full + "/" + it.key()].push_back(layer);
            targets.emplace_back(it.key(), &v);
        }
    }

    GameObject* root = nullptr;
    {
        // Inside this scope ids get the placement's full id as prefix and errors point into the
        // template's file. It closes before the placement's own children are built.
        LoadSession::DocumentScope scope(_s, t->file(), t->lines(), this, full);
        root = BuildObject(t->root(), parent);
    }
    if (!root) {
        return nullptr;
    }
    // The placement's id becomes a second name for the root: "a" and "a/r" find the same object,
    // so a reference in the placing file needs no knowledge of the template's root id.
    _ids[full] = root;
    for (auto& [id, v] : targets) {
        // Checked only now, since the template's ids, nested ones included, are registered while
        // it is built. Without the check a mistyped id would be dropped silently.
        if (!_ids.count(full + "/" + id)) {
            _s.ErrorAt(*v, "the template '" + t->resourcePath() + "' has no object with id '" + id + "'");
            return nullptr;
        }
    }
    // These children belong to the placing file, so their ids take its prefix: a child "lamp"
    // written under placement "a" of a scene is "lamp", not "a/lamp".
    if (!BuildChildren(object, root->transform())) {
        return nullptr;
    }
    return root;
}

bool ObjectBuild::BuildChildren(const json& object, Transform& parent) {
    if (const json* children = Member(object, "children")) {
        if (!children->is_array()) {
            return _s.ErrorAt(*children, "\"children\" is a list, got " + QuoteJson(*children)), false;
        }
        for (auto& child : *children) {
            if (!BuildObject(child, &parent)) {
                return false;
            }
        }
    }
    return true;
}

// Runs once for the object's own values and once per layer. A key that is absent leaves the
// earlier value in place, so a layer changes just what it names.
bool ObjectBuild::ApplyBasics(GameObject& go, const json& values) {
    if (const json* v = Member(values, "name")) {
        if (!v->is_string()) {
            return _s.ErrorAt(*v, "\"name\" is a text, got " + QuoteJson(*v)), false;
        }
        go.SetName(v->get<std::string>());
    }
    if (const json* v = Member(values, "tag")) {
        if (!v->is_string() || v->get<std::string>().empty()) {
            return _s.ErrorAt(*v, "\"tag\" is a non-empty text, got " + QuoteJson(*v)), false;
        }
        go.SetTag(v->get<std::string>());
    }
    if (const json* v = Member(values, "layer")) {
        int layer = -1;
        if (v->is_string()) {
            layer = _s.world().layers().NameToLayer(v->get<std::string>());
            if (layer < 0) {
                return _s.ErrorAt(*v, "unknown layer " + QuoteJson(*v)), false;
            }
        } else if (v->is_number_integer() && v->get<long long>() >= 0 &&
                   v->get<long long>() < Layers::Count) {
            layer = v->get<int>();
        } else {
            return _s.ErrorAt(*v, "\"layer\" is a layer name, got " + QuoteJson(*v)), false;
        }
        go.SetLayer(layer);
    }
    if (const json* v = Member(values, "active")) {
        if (!v->is_boolean()) {
            return _s.ErrorAt(*v, "\"active\" is true or false, got " + QuoteJson(*v)), false;
        }
        go.SetActive(v->get<bool>());
    }
    if (const json* t = Member(values, "transform")) {
        if (!t->is_object()) {
            return _s.ErrorAt(*t, "\"transform\" is an object, got " + QuoteJson(*t)), false;
        }
        if (!CheckKeys(*t, {"position", "rotation", "scale"}, "a transform")) {
            return false;
        }
        Transform& tr = go.transform();
        // Nested with the scopes below, this makes an error's path read "transform.position".
        FieldScope transformScope(_s, "transform", *t);
        if (const json* p = Member(*t, "position")) {
            FieldScope scope(_s, "position", *p);
            // Reading starts from the current value, and the transform is set only after the read
            // succeeded.
            Vector3 v3 = tr.localPosition();
            if (!FieldCodec<Vector3>::Read(v3, *p, _s)) {
                return false;
            }
            tr.SetLocalPosition(v3);
        }
        if (const json* r = Member(*t, "rotation")) {
            FieldScope scope(_s, "rotation", *r);
            Quaternion q = tr.localRotation();
            if (!FieldCodec<Quaternion>::Read(q, *r, _s)) {
                return false;
            }
            tr.SetLocalRotation(q);
        }
        if (const json* s = Member(*t, "scale")) {
            FieldScope scope(_s, "scale", *s);
            Vector3 v3 = tr.localScale();
            if (!FieldCodec<Vector3>::Read(v3, *s, _s)) {
                return false;
            }
            tr.SetLocalScale(v3);
        }
    }
    return true;
}

bool ObjectBuild::BuildComponent(GameObject& go, const json& entry, const std::vector<Layer>& layers,
                                 std::unordered_map<std::string, int>& counts) {
    if (!entry.is_object()) {
        _s.ErrorAt(entry,
                   "a component is an object {\"type\": ..., \"fields\": {...}}, got " + QuoteJson(entry));
        return false;
    }
    _s.At(entry);
    if (!CheckKeys(entry, {"type", "enabled", "fields"}, "a component")) {
        return false;
    }
    const json* typeName = Member(entry, "type");
    if (!typeName || !typeName->is_string()) {
        _s.Error("a component needs its \"type\"");
        return false;
    }
    const std::string name = typeName->get<std::string>();
    if (name == "Transform") {
        _s.ErrorAt(*typeName, "the transform is written as the object's \"transform\", not as a component");
        return false;
    }
    const ComponentType* type = ComponentRegistry::Instance().Find(name);
    if (!type) {
        _s.ErrorAt(*typeName, "unknown component type '" + name + "'");
        return false;
    }
    Component* c = type->add(go);
    // The index is the count before this component: the first Light gets 0 and the key "Light",
    // the second gets 1 and "Light#1". The order of the list thus decides which component an
    // override reaches.
    const int index = counts[name]++;
    if (const json* enabled = Member(entry, "enabled")) {
        if (!enabled->is_boolean()) {
            _s.ErrorAt(*enabled, "\"enabled\" is true or false, got " + QuoteJson(*enabled));
            return false;
        }
        // Set from the component's own entry alone; in an override a component's key maps straight
        // to fields.
        c->SetEnabled(enabled->get<bool>());
    }
    const json* fields = Member(entry, "fields");
    if (fields && !fields->is_object()) {
        _s.ErrorAt(*fields, "\"fields\" is an object, got " + QuoteJson(*fields));
        return false;
    }
    const std::string key = index == 0 ? name : name + "#" + std::to_string(index);
    return ReadComponentFields(type->self(c), *type, key, fields, layers);
}

// Each field is read once, from the strongest source that has it. With {speed: 5} in the outer
// layer, {speed: 3, size: 2} in the inner and {speed: 1, size: 1, color: ...} on the object, speed
// is 5, size is 2 and color is the object's. A value that loses is not read at all, so it neither
// loads an asset nor queues a reference.
bool ObjectBuild::ReadComponentFields(void* owner, const ComponentType& type, const std::string& key,
                                      const json* base, const std::vector<Layer>& layers) {
    // Sources, strongest first: the outermost override ... the innermost, then the object's own.
    struct Source {
        const json* fields;
        const Layer* layer;  // null: the current document
    };
    std::vector<Source> sources;
    for (auto& layer : layers) {
        const json* components = Member(*layer.value, "components");
        if (!components) {
            continue;
        }
        // If "components" is not an object, Member gives null and the layer is passed over here;
        // CheckOverrideComponents reports it afterwards.
        const json* f = Member(*components, key.c_str());
        // "Type#0" is another spelling for the first component, tried only when the layer lacks
        // the plain name.
        if (!f && key.find('#') == std::string::npos) {
            f = Member(*components, (key + "#0").c_str());
        }
        if (f) {
            sources.push_back({f, &layer});
        }
    }
    if (base) {
        sources.push_back({base, nullptr});
    }

    for (size_t i = 0; i < sources.size(); ++i) {
        const Source& src = sources[i];
        std::unique_ptr<LoadSession::DocumentScope> scope;
        // A layer needs its own file and prefix, while the object's own fields belong to the
        // document that is already current. The pointer lets the scope be opened conditionally and
        // still last for the whole pass.
        if (src.layer) {
            scope = std::make_unique<LoadSession::DocumentScope>(_s, src.layer->file, src.layer->lines, this,
                                                                 src.layer->prefix);
        }
        if (!src.fields->is_object()) {
            _s.ErrorAt(*src.fields, "the fields of " + key + " are an object, got " + QuoteJson(*src.fields));
            return false;
        }
        FieldScope componentScope(_s, type.name, *src.fields);
        for (auto it : MembersInFileOrder(*src.fields, _s)) {
            FieldScope fieldScope(_s, it.key(), it.value());
            // Looked up before the test for stronger sources, so an unknown field is an error even
            // in a source whose value would have lost.
            const FieldInfo* field = FindField(*type.fields, it.key());
            if (!field) {
                _s.Error("unknown field");
                return false;
            }
            bool overridden = false;
            for (size_t j = 0; j < i && !overridden; ++j) {
                // Sources before i have passed the object check in earlier rounds of the outer
                // loop.
                overridden = sources[j].fields->contains(it.key());
            }
            if (overridden) {
                continue;
            }
            if (!field->read(owner, it.value(), _s)) {
                // A reader that explained its failure has already set the session's error; the
                // general message is for one that returned false without a word.
                if (!_s.failed()) {
                    _s.Error("cannot read this value");
                }
                return false;
            }
        }
    }
    return true;
}

// Catches override keys that ReadComponentFields would silently pass over because it looks up only
// the components that exist.
bool ObjectBuild::CheckOverrideComponents(const std::vector<Layer>& layers,
                                          const std::unordered_map<std::string, int>& counts) {
    for (auto& layer : layers) {
        const json* components = Member(*layer.value, "components");
        if (!components) {
            continue;
        }
        LoadSession::DocumentScope scope(_s, layer.file, layer.lines, this, layer.prefix);
        if (!components->is_object()) {
            _s.ErrorAt(*components, "\"components\" of an override maps component types to fields, got " +
                                        QuoteJson(*components));
            return false;
        }
        for (auto it = components->begin(); it != components->end(); ++it) {
            std::string type;
            int index = 0;
            if (!ParseComponentKey(it.key(), type, index)) {
                _s.ErrorAt(it.value(), "\"" + it.key() + "\" is not a component type or \"Type#n\"");
                return false;
            }
            auto n = counts.find(type);
            // Indices start at 0, so with two components of a type "#0" and "#1" are accepted and
            // "#2" is an error.
            if (n == counts.end() || n->second <= index) {
                _s.ErrorAt(it.value(), "the object has no component " + it.key() + " to override");
                return false;
            }
        }
    }
    return true;
}

void ObjectBuild::AddReference(std::string fullId, std::string writtenId, LoadLocation where,
                               std::function<void(GameObject*)> assign) {
    _references.push_back({std::move(fullId), std::move(writtenId), std::move(where), std::move(assign)});
}

// Call it once the whole tree is built: only then does an id that is missing from the map mean
// that no such object exists. It stops at the first failure, and the queue is emptied only after
// every assignment succeeded.
bool ObjectBuild::ResolveAll() {
    if (_s.failed()) {
        return false;
    }
    for (auto& r : _references) {
        auto it = _ids.find(r.fullId);
        if (it == _ids.end()) {
            _s.ErrorAt(r.where, "no object with id '" + r.writtenId + "'");
            return false;
        }
        // The assignment may itself complain (no component of the field's type there).
        LoadSession::PlaceScope place(_s, r.where);
        r.assign(it->second);
        if (_s.failed()) {
            return false;
        }
    }
    _references.clear();
    return true;
}

// Forgetting the roots afterwards makes a second call do nothing.
void ObjectBuild::DestroyCreated() {
    for (GameObject* go : _roots) {
        _s.world().Destroy(go);
    }
    _roots.clear();
}

}  // namespace engine
