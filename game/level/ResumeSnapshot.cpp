/*
 * Takes a running level apart into plain values and puts them back into a freshly loaded one.
 * CaptureSnapshot reads the live objects, ToJson and FromJson carry the result through text, and
 * RestoreSnapshot applies it. Objects are known by their place in the hierarchy and their name, so
 * saving and restoring need the same scene layout. The restore replays quests and traps instead of
 * copying their inner state, and since this has side effects, its steps depend on their order.
 */
#include "game/level/ResumeSnapshot.h"

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/time/Time.h"
#include "game/enemies/AttackEnemyState.h"
#include "game/enemies/ChaseEnemyState.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyNavigation.h"
#include "game/enemies/FindCoverState.h"
#include "game/enemies/GoToPointEnemyState.h"
#include "game/enemies/IdleEnemyState.h"
#include "game/enemies/InspectRoomEnemyState.h"
#include "game/enemies/PatrolEnemyState.h"
#include "game/enemies/RageState.h"
#include "game/enemies/Room.h"
#include "game/hazards/Screamer.h"
#include "game/hazards/ScreamerController.h"
#include "game/hazards/Trap.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/SavePlace.h"
#include "game/level/LevelController.h"
#include "game/player/Character.h"
#include "game/quests/CompositeQuestObject.h"
#include "game/quests/QuestAggregator.h"

using nlohmann::json;
using namespace Assets::Scripts::Enemies;
using Assets::Scripts::LevelController::QuestObject::CompositeQuestObject;

namespace {

json Vec(const engine::Vector3& v) {
    return json::array({v.x, v.y, v.z});
}
// Throws unless there are exactly three finite numbers, so a damaged position rejects the whole
// file instead of sending something out of the world.
engine::Vector3 Vec(const json& j) {
    if (!j.is_array() || j.size() != 3) {
        throw std::runtime_error("a vector of three numbers is wanted");
    }
    engine::Vector3 v{j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
        throw std::runtime_error("a vector is not finite");
    }
    return v;
}
json Obj(const SnapshotObject& o) {
    // An empty reference becomes null, and the reader below turns null back into an empty one, so
    // "hidden nowhere" survives the round trip.
    return o.empty() ? json(nullptr) : json{{"path", o.path}, {"name", o.name}};
}
SnapshotObject Obj(const json& j) {
    if (j.is_null()) {
        return {};
    }
    return {j.at("path").get<std::string>(), j.at("name").get<std::string>()};
}

// These names are part of the file format, and RestoreMonster compares against the same texts, so
// the two must change together. A null or unlisted state gives an empty text, which matches no
// branch there: the monster is then moved but gets no new state.
const char* StateName(const EnemyState* s) {
    if (!s) {
        return "";
    }
    if (dynamic_cast<const IdleEnemyState*>(s)) {
        return "Idle";
    }
    if (dynamic_cast<const PatrolEnemyState*>(s)) {
        return "Patrol";
    }
    if (dynamic_cast<const GoToPointEnemyState*>(s)) {
        return "GoToPoint";
    }
    if (dynamic_cast<const InspectRoomEnemyState*>(s)) {
        return "InspectRoom";
    }
    if (dynamic_cast<const FindCoverState*>(s)) {
        return "FindCover";
    }
    if (dynamic_cast<const ChaseEnemyState*>(s)) {
        return "Chase";
    }
    if (dynamic_cast<const AttackEnemyState*>(s)) {
        return "Attack";
    }
    if (dynamic_cast<const RageState*>(s)) {
        return "Rage";
    }
    return "";
}

// The player's scene stands for the level, since other scenes may be loaded beside it. Null while
// there is no character.
engine::Scene* LevelScene() {
    Character* character = Character::Instance.get();
    return character ? &character->gameObject().scene() : nullptr;
}

std::vector<QuestObject*> LevelQuests(LevelController& level) {
    LevelGoal* goal = level.GetCurrentLevelGoal();
    // The argument true asks for inactive children too, so quests that are not yet switched on are
    // saved as well.
    return goal ? goal->gameObject().GetComponentsInChildren<QuestObject>(true) : std::vector<QuestObject*>{};
}

std::vector<Enemy*> LevelMonsters() {
    std::vector<Enemy*> out;
    if (EnemyController* enemies = EnemyController::Instance.get()) {
        for (const auto& e : enemies->Enemies) {
            // Other levels' monsters sleep under their inactive goals.
            if (e && e->gameObject().activeInHierarchy() && e->IsActiveMonster()) {
                out.push_back(e.get());
            }
        }
    }
    return out;
}

// Gathers from two sources, the Screamer objects and the shadows listed by each controller.
// Inactive ones are included, because whether each is active is the very thing that gets saved. An
// object found both ways is listed twice with the same value, which does not change the result of
// a restore.
std::vector<engine::GameObject*> ScareObjects(engine::World& world, engine::Scene& scene) {
    std::vector<engine::GameObject*> out;
    for (Screamer* s : world.FindObjectsOfType<Screamer>(true)) {
        if (&s->gameObject().scene() == &scene) {
            out.push_back(&s->gameObject());
        }
    }
    for (ScreamerController* c : world.FindObjectsOfType<ScreamerController>(true)) {
        for (const auto& shadow : c->Shadows) {
            // Tests the scene of the shadow itself, not that of the controller listing it.
            if (shadow && &shadow->scene() == &scene) {
                out.push_back(shadow.get());
            }
        }
    }
    return out;
}

std::vector<Trap*> LevelTraps(engine::World& world, engine::Scene& scene) {
    std::vector<Trap*> out;
    // Inactive traps are wanted too, so that a trap switched off can be recorded as gone.
    for (Trap* t : world.FindObjectsOfType<Trap>(true)) {
        if (&t->gameObject().scene() == &scene) {
            out.push_back(t);
        }
    }
    return out;
}

// Heading in degrees, from -180 to 180. With x as the first argument, a forward of +z gives 0 and
// one of +x gives 90, which fits an Euler angle around the y axis.
float Yaw(const engine::Transform& t) {
    const engine::Vector3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Items the level can hand out, by name, for putting stacks back.
std::map<std::string, std::shared_ptr<const InventoryItem>> LevelItems(
    const std::vector<QuestObject*>& quests) {
    std::map<std::string, std::shared_ptr<const InventoryItem>> items;
    auto note = [&](const AmountOfItem& a) {
        if (a.Item) {
            // The first item noted under a name stays; emplace ignores later ones with the same
            // name.
            items.emplace(a.Item->Name, a.Item);
        }
    };
    for (QuestObject* q : quests) {
        // What quests give and what they take together make up the known items. A saved stack of
        // anything else cannot be rebuilt, and RestoreInventory leaves it out with a warning.
        note(q->ItemToAdd);
        for (const AmountOfItem& a : q->ItemsToRemove) {
            note(a);
        }
    }
    return items;
}

}  // namespace

// Climbs from the object to its root, collecting sibling indices, and writes them in reverse. The
// second child of the first child of the fourth root gets the path "3/0/1". The object's name is
// kept beside the path as a check for FindNamed.
SnapshotObject NameOf(const engine::GameObject& object) {
    std::vector<int> indices;
    const engine::Transform* t = &object.transform();
    while (t->parent()) {
        indices.push_back(t->GetSiblingIndex());
        t = t->parent();
    }
    const auto roots = object.scene().GetRootGameObjects();
    const auto root = std::find(roots.begin(), roots.end(), &t->gameObject());
    indices.push_back(static_cast<int>(root - roots.begin()));
    std::string path;
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        if (!path.empty()) {
            path += '/';
        }
        path += std::to_string(*it);
    }
    return {path, object.name()};
}

// Follows the path one index at a time: "3/0/1" is root 3, its child 0, then that object's child
// 1. A part that is not a number or is out of range ends the search with null.
engine::GameObject* FindNamed(engine::Scene& scene, const SnapshotObject& ref) {
    if (ref.empty()) {
        return nullptr;
    }
    engine::GameObject* at = nullptr;
    size_t start = 0;
    // The comparison is <= so that the empty part after a trailing slash, as in "3/", is still
    // looked at; stoi throws on it and the path is refused.
    while (start <= ref.path.size()) {
        const size_t slash = ref.path.find('/', start);
        const std::string part =
            ref.path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        int index = -1;
        try {
            index = std::stoi(part);
        } catch (const std::exception&) {
            return nullptr;
        }
        if (!at) {
            const auto roots = scene.GetRootGameObjects();
            if (index < 0 || index >= static_cast<int>(roots.size())) {
                return nullptr;
            }
            at = roots[static_cast<size_t>(index)];
        } else {
            const auto& children = at->transform().children();
            if (index < 0 || index >= static_cast<int>(children.size())) {
                return nullptr;
            }
            at = &children[static_cast<size_t>(index)]->gameObject();
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    // A path can be valid and still lead to another object, as after siblings were added or
    // reordered; the name check catches this unless the names are equal too.
    return at && at->name() == ref.name ? at : nullptr;
}

// FromJson requires every key written here, so adding or renaming one makes files written before
// the change unreadable.
json ResumeSnapshot::ToJson() const {
    // The local arrays hide the members of the same names, hence the this-> in the loops.
    json quests = json::array();
    for (const Quest& q : this->quests) {
        quests.push_back({{"object", Obj(q.object)}, {"state", q.state}, {"installed", q.installed}});
    }
    json completed = json::array();
    for (const SnapshotObject& o : this->completed) {
        completed.push_back(Obj(o));
    }
    json inventory = json::array();
    for (const Stack& s : this->inventory) {
        inventory.push_back({{"item", s.item}, {"amount", s.amount}});
    }
    json monsters = json::array();
    for (const Monster& m : this->monsters) {
        monsters.push_back({{"object", Obj(m.object)},
                            {"state", m.state},
                            {"position", Vec(m.position)},
                            {"forward", Vec(m.forward)},
                            {"destination", Vec(m.destination)},
                            {"target", Obj(m.target)}});
    }
    json traps = json::array();
    for (const Trap& t : this->traps) {
        traps.push_back({{"object", Obj(t.object)}, {"state", t.state}, {"position", Vec(t.position)}});
    }
    json scares = json::array();
    for (const Scare& s : this->scares) {
        scares.push_back({{"object", Obj(s.object)}, {"active", s.active}});
    }
    return {{"version", version},
            {"scene", scene},
            {"level", level},
            {"levelClock", levelClock},
            {"player",
             {{"position", Vec(player.position)},
              {"yaw", player.yaw},
              {"pitch", player.pitch},
              {"health", player.health},
              {"hiddenIn", Obj(player.hiddenIn)},
              {"hiddenFrom", Vec(player.hiddenFrom)},
              {"caughtBy", Obj(player.caughtBy)}}},
            {"inventory", inventory},
            {"selected", selected},
            {"quests", quests},
            {"completed", completed},
            {"monsters", monsters},
            {"timers", {{"hintCooldown", hintCooldown}}},
            {"traps", traps},
            {"scares", scares}};
}

// Throws on a missing key, a wrong type or a value out of range, so the caller gets either a
// complete snapshot or none. Offer calls it inside ReadState, where the exception marks the file
// as bad.
ResumeSnapshot ResumeSnapshot::FromJson(const json& doc) {
    ResumeSnapshot s;
    if (!doc.is_object()) {
        throw std::runtime_error("not a snapshot");
    }
    // Checked before the other keys, so a file of another format is reported by its version and
    // not by whichever key it happens to lack.
    s.version = doc.at("version").get<int>();
    if (s.version != FormatVersion) {
        throw std::runtime_error("format " + std::to_string(s.version) + " of another version of the game");
    }
    s.scene = doc.at("scene").get<std::string>();
    s.level = doc.at("level").get<int>();
    s.levelClock = doc.at("levelClock").get<double>();
    // Written as !(x >= 0) because that also rejects a clock that is not a number, while x < 0
    // would let it through.
    if (s.level < 0 || !(s.levelClock >= 0)) {
        throw std::runtime_error("level or clock out of range");
    }
    const json& p = doc.at("player");
    s.player.position = Vec(p.at("position"));
    s.player.yaw = p.at("yaw").get<float>();
    s.player.pitch = p.at("pitch").get<float>();
    s.player.health = p.at("health").get<int>();
    s.player.hiddenIn = Obj(p.at("hiddenIn"));
    s.player.hiddenFrom = Vec(p.at("hiddenFrom"));
    s.player.caughtBy = Obj(p.at("caughtBy"));
    for (const json& st : doc.at("inventory")) {
        s.inventory.push_back({st.at("item").get<std::string>(), st.at("amount").get<int>()});
    }
    s.selected = doc.at("selected").get<std::string>();
    // Object paths, state numbers and state names are taken as they stand. Whether they fit the
    // level shows only in the restore, which skips what it cannot find.
    for (const json& q : doc.at("quests")) {
        s.quests.push_back({Obj(q.at("object")), q.at("state").get<int>(),
                            q.at("installed").get<std::vector<std::string>>()});
    }
    for (const json& o : doc.at("completed")) {
        s.completed.push_back(Obj(o));
    }
    for (const json& m : doc.at("monsters")) {
        s.monsters.push_back({Obj(m.at("object")), m.at("state").get<std::string>(), Vec(m.at("position")),
                              Vec(m.at("forward")), Vec(m.at("destination")), Obj(m.at("target"))});
    }
    s.hintCooldown = doc.at("timers").at("hintCooldown").get<float>();
    for (const json& t : doc.at("traps")) {
        s.traps.push_back({Obj(t.at("object")), t.at("state").get<std::string>(), Vec(t.at("position"))});
    }
    for (const json& sc : doc.at("scares")) {
        s.scares.push_back({Obj(sc.at("object")), sc.at("active").get<bool>()});
    }
    return s;
}

// Works on a local snapshot and moves it to out at the very end, so out is untouched when the
// result is false. It refuses without a level, goal or character, and also after a death or a
// finished level, when there is nothing left to continue.
bool CaptureSnapshot(engine::World& world, const std::vector<SnapshotObject>& completed,
                     ResumeSnapshot& out) {
    LevelController* level = LevelController::Instance.get();
    Character* character = Character::Instance.get();
    engine::Scene* scene = LevelScene();
    if (!level || !character || !scene || !level->GetCurrentLevelGoal() || character->isDead() ||
        level->isLevelCompleted()) {
        return false;
    }
    ResumeSnapshot s;
    s.scene = scene->name();
    s.level = level->CurrentLevel();
    s.levelClock = level->ElapsedTime().TotalSeconds();

    s.player.position = character->transform().position();
    s.player.yaw = Yaw(character->transform());
    if (engine::Camera* camera = character->camera()) {
        float pitch = camera->transform().localEulerAngles().x;
        // Angles above 180 become negative: 350 is stored as -10, while 20 stays 20. This keeps
        // the pitch a small signed number around level.
        s.player.pitch = pitch > 180 ? pitch - 360 : pitch;
    }
    s.player.health = character->healthPoint();
    if (::SavePlace* place = character->SavePlace()) {
        s.player.hiddenIn = NameOf(place->gameObject());
        // The spot the player stood on before hiding; the restore enters the hiding place from
        // there again.
        s.player.hiddenFrom = place->lastPosition();
    }
    for (Trap* trap : LevelTraps(world, *scene)) {
        // A snapped trap whose object is on is "caught". One that is switched off, or neither
        // active nor snapped, is "gone", and the rest are "armed". A snapped trap with its object
        // off therefore counts as gone.
        const bool gone = !trap->gameObject().activeSelf() || (!trap->isActive() && !trap->isTrapped());
        const char* state = trap->isTrapped() && trap->gameObject().activeSelf() ? "caught"
                            : gone                                               ? "gone"
                                                                                 : "armed";
        s.traps.push_back({NameOf(trap->gameObject()), state, trap->transform().position()});
        if (std::string(state) == "caught") {
            // There is room for one trap only; if several are caught, the last one visited is
            // kept.
            s.player.caughtBy = NameOf(trap->gameObject());
        }
    }

    if (Inventory* inventory = Inventory::Instance.get()) {
        for (const auto& stack : inventory->InventoryObjects()) {
            s.inventory.push_back({stack->Name(), stack->Amount});
        }
        if (const AmountOfItem* selected = inventory->CurrentActive()) {
            s.selected = selected->Name();
        }
    }
    for (QuestObject* q : LevelQuests(*level)) {
        // The state is saved as the number behind the enum, so reordering QuestObjectState would
        // change the meaning of kept files.
        ResumeSnapshot::Quest quest{NameOf(q->gameObject()), static_cast<int>(q->State()), {}};
        if (auto* composite = dynamic_cast<CompositeQuestObject*>(q)) {
            // The names of finished parts are saved because their items have already been handed
            // over; RestoreQuests uses them to shorten the list of needs.
            for (const auto& part : composite->_parts) {
                if (part.Complete) {
                    quest.installed.push_back(part.Name);
                }
            }
        }
        s.quests.push_back(std::move(quest));
    }
    s.completed = completed;

    for (Enemy* e : LevelMonsters()) {
        // The destination starts out as the monster's own position, so one without a path is later
        // sent to where it already stands.
        ResumeSnapshot::Monster m{NameOf(e->gameObject()),   StateName(e->CurrentState()),
                                  e->transform().position(), e->transform().forward(),
                                  e->transform().position(), {}};
        if (engine::NavMeshAgent* agent = e->navMeshAgent(); agent && agent->hasPath()) {
            m.destination = agent->destination();
        }
        // A target is filled in for two states only: the room being inspected here, and the hiding
        // place being searched just below. In other states it stays empty and is saved as null.
        if (auto* inspect = dynamic_cast<InspectRoomEnemyState*>(e->CurrentState());
            inspect && inspect->room()) {
            m.target = NameOf(inspect->room()->gameObject());
        }
        if (auto* cover = dynamic_cast<FindCoverState*>(e->CurrentState()); cover && cover->CoverPlace) {
            m.target = NameOf(cover->CoverPlace->gameObject());
        }
        s.monsters.push_back(std::move(m));
    }
    if (QuestHint* hint = level->_questHint.get()) {
        s.hintCooldown = hint->cooldownLeft();
    }
    for (engine::GameObject* scare : ScareObjects(world, *scene)) {
        s.scares.push_back({NameOf(*scare), scare->activeSelf()});
    }
    // Reached only with everything collected, so the caller never sees a partly filled snapshot.
    out = std::move(s);
    return true;
}

namespace {

// Looks up saved objects in one scene and counts those it cannot find, so the restore can carry on
// past a missing part and report the number at the end.
class Restorer {
  public:
    Restorer(engine::World& world, engine::Scene& scene) : _world(world), _scene(scene) {}

    engine::GameObject* Find(const SnapshotObject& ref) {
        // An empty reference is not a miss: it means that nothing was saved there, such as a
        // player who was not hiding.
        if (ref.empty()) {
            return nullptr;
        }
        engine::GameObject* go = FindNamed(_scene, ref);
        if (!go) {
            ++_misses;
            engine::log::Warn("resume: no '{}' at {} in {}; that part of the snapshot is skipped", ref.name,
                              ref.path, _scene.name());
        }
        return go;
    }
    template <class T>
    T* FindComponent(const SnapshotObject& ref) {
        engine::GameObject* go = Find(ref);
        // Null has two causes here: the object was not found, which Find has counted, or it lacks
        // the component, which is not counted.
        return go ? go->GetComponent<T>() : nullptr;
    }
    int misses() const { return _misses; }

  private:
    engine::World& _world;
    engine::Scene& _scene;
    int _misses = 0;
};

// Works in three passes: installed parts, then completions in their recorded order, then quests
// saved as complete that are still open. IsComplete is asked again each time, because completing
// one quest may already have completed others.
void RestoreQuests(Restorer& r, const ResumeSnapshot& s, const std::vector<QuestObject*>& quests) {
    // Parts first: an installed part took its item already, so the chain must not ask for it again.
    for (const ResumeSnapshot::Quest& q : s.quests) {
        if (q.installed.empty()) {
            continue;
        }
        auto* composite = r.FindComponent<CompositeQuestObject>(q.object);
        if (!composite) {
            continue;
        }
        auto& needs = composite->ItemsToRemove;
        // Drops the needs whose names are among the installed parts: with needs A, B and C and B
        // installed, A and C remain.
        needs.erase(std::remove_if(needs.begin(), needs.end(),
                                   [&](const AmountOfItem& a) {
                                       return std::find(q.installed.begin(), q.installed.end(), a.Name()) !=
                                              q.installed.end();
                                   }),
                    needs.end());
        composite->ManageObjects();
    }
    // Walking the chain again in order runs every completion's own effects: the goal moves on,
    // props open, picked-up things vanish, items change hands. Groups complete by their members.
    for (const SnapshotObject& ref : s.completed) {
        QuestObject* q = r.FindComponent<QuestObject>(ref);
        // Groups are skipped even when they are in the list, so that their members bring them to
        // completion and not the other way round.
        if (q && !dynamic_cast<QuestAggregator*>(q) && !q->IsComplete()) {
            q->Complete();
        }
    }
    // Catches what the ordered list did not bring about, groups included; quests completed by the
    // passes above are left alone.
    for (const ResumeSnapshot::Quest& q : s.quests) {
        QuestObject* quest = r.FindComponent<QuestObject>(q.object);
        if (quest && q.state == static_cast<int>(QuestObjectState::Complete) && !quest->IsComplete()) {
            quest->Complete();
        }
    }
    (void)quests;
}

// The replayed quests have already handed items out and taken them back, so the stacks are
// corrected by the difference to the saved amounts instead of being filled from nothing.
void RestoreInventory(const ResumeSnapshot& s, const std::vector<QuestObject*>& quests,
                      const std::map<std::string, std::shared_ptr<const InventoryItem>>& items) {
    Inventory* inventory = Inventory::Instance.get();
    if (!inventory) {
        return;
    }
    (void)quests;
    auto held = [&](const std::string& name) {
        for (const auto& stack : inventory->InventoryObjects()) {
            if (stack->Name() == name) {
                return stack->Amount;
            }
        }
        return 0;
    };
    // Collected first and removed in a second loop, because removing while walking the inventory
    // could change the list under the iteration.
    std::vector<std::pair<std::string, int>> extra;
    for (const auto& stack : inventory->InventoryObjects()) {
        const bool kept =
            std::any_of(s.inventory.begin(), s.inventory.end(),
                        [&](const ResumeSnapshot::Stack& k) { return k.item == stack->Name(); });
        if (!kept) {
            extra.emplace_back(stack->Name(), stack->Amount);
        }
    }
    for (const auto& [name, amount] : extra) {
        // A stack whose name is not among the level's items stays, as there is no item object to
        // remove it with.
        if (auto it = items.find(name); it != items.end()) {
            inventory->RemoveObject(AmountOfItem{it->second, amount});
        }
    }
    for (const ResumeSnapshot::Stack& stack : s.inventory) {
        auto it = items.find(stack.item);
        if (it == items.end()) {
            engine::log::Warn("resume: no item '{}' in this level; the stack is left out", stack.item);
            continue;
        }
        // Saved 3 and held 1 adds 2; saved 1 and held 3 removes 2; equal amounts change nothing.
        const int diff = stack.amount - held(stack.item);
        if (diff > 0) {
            inventory->AddObject(AmountOfItem{it->second, diff});
        }
        if (diff < 0) {
            inventory->RemoveObject(AmountOfItem{it->second, -diff});
        }
    }
    // Looked up after all additions and removals, since a pointer taken earlier might refer to a
    // stack that is gone. With no match it stays null, and that is what gets selected.
    const AmountOfItem* selected = nullptr;
    for (const auto& stack : inventory->InventoryObjects()) {
        if (stack->Name() == s.selected) {
            selected = stack.get();
        }
    }
    inventory->SelectItem(selected);
}

// Warp takes a transform, so a temporary object carries the spot and is destroyed afterwards. The
// body gets the yaw and the camera the pitch, just as CaptureSnapshot read them. The character is
// used without a test, so the caller must have made sure that it exists.
void PlacePlayer(engine::World& world, const engine::Vector3& at, float yaw, float pitch) {
    Character* character = Character::Instance.get();
    engine::GameObject* mark = world.CreateGameObject("Resume Spot");
    mark->transform().SetPosition(at);
    mark->transform().SetEulerAngles({0, yaw, 0});
    if (engine::Camera* camera = character->camera()) {
        camera->transform().SetLocalEulerAngles({pitch, 0, 0});
    }
    character->Warp(mark->transform());
    world.Destroy(mark);
}

// Moves the monster to its saved spot and then builds a new state from the saved name. Progress
// inside a state is not kept, so an idle monster waits its full duration again.
void RestoreMonster(engine::World& world, Restorer& r, const ResumeSnapshot::Monster& m) {
    Enemy* e = r.FindComponent<Enemy>(m.object);
    // A monster that is not active in this level is left as it is, even if the snapshot names it.
    if (!e || !e->IsActiveMonster()) {
        return;
    }
    engine::GameObject* mark = world.CreateGameObject("Resume Monster Spot");
    mark->transform().SetPosition(m.position);
    mark->transform().SetForward(m.forward);
    e->Warp(mark->transform());
    world.Destroy(mark);
    // Without a data asset the idle time falls back to 3.
    const float idle = e->Data ? e->Data->IdleDuration : 3;
    if (m.state == "Idle") {
        e->SetState(std::make_unique<IdleEnemyState>(*e, idle));
    } else if (m.state == "Patrol") {
        e->SetState(std::make_unique<PatrolEnemyState>(*e));
        // Set after the state, so the saved destination is the one that counts even if the new
        // state picked a path of its own on entry.
        e->Navigation().CreatePath(m.destination);
    } else if (m.state == "GoToPoint") {
        e->SetState(std::make_unique<GoToPointEnemyState>(*e, m.destination));
    } else if (m.state == "InspectRoom") {
        Room* room = r.FindComponent<Room>(m.target);
        // The room can be null, since a monster may be saved without one; the state then starts
        // with no room and the saved destination is not used.
        e->SetState(std::make_unique<InspectRoomEnemyState>(*e, room));
        if (room) {
            e->Navigation().CreatePath(m.destination);
        }
    } else if (m.state == "FindCover") {
        // If the hiding place is not found, the monster keeps whatever state it has after the
        // warp.
        if (auto* place = r.FindComponent<::SavePlace>(m.target)) {
            e->SetState(std::make_unique<FindCoverState>(*e, place));
        }
    } else if (m.state == "Chase" || m.state == "Attack") {
        // A blow half swung is not worth replaying: the chase brings it back within reach.
        e->SetState(std::make_unique<ChaseEnemyState>(*e));
        e->Navigation().CreatePath(m.destination);
    } else if (m.state == "Rage") {
        e->SetState(std::make_unique<RageState>(*e));
    }
}

}  // namespace

// Returns how many saved objects were not found, or 1 when there is no level, character or scene
// to restore into. PutBack calls it only after the level has run for a few frames, so that the
// level's own setup does not overwrite what is placed here.
int RestoreSnapshot(engine::World& world, const ResumeSnapshot& s) {
    LevelController* level = LevelController::Instance.get();
    Character* character = Character::Instance.get();
    engine::Scene* scene = LevelScene();
    if (!level || !character || !scene) {
        return 1;
    }
    Restorer r(world, *scene);

    // Done before the quests, so a completion that switches one of these objects has the last
    // word.
    for (const ResumeSnapshot::Scare& scare : s.scares) {
        if (engine::GameObject* go = r.Find(scare.object)) {
            go->SetActive(scare.active);
        }
    }
    const std::vector<QuestObject*> quests = LevelQuests(*level);
    // Gathered before RestoreQuests, which erases the needs of installed parts; taken afterwards,
    // the map could lack those items and their stacks could not be corrected.
    const auto items = LevelItems(quests);
    RestoreQuests(r, s, quests);
    RestoreInventory(s, quests, items);

    for (const ResumeSnapshot::Trap& t : s.traps) {
        Trap* trap = r.FindComponent<Trap>(t.object);
        if (!trap) {
            continue;
        }
        // All saved traps get their position back, but only "gone" needs more here. An armed trap
        // is already in its starting state, and a caught one is handled through caughtBy below.
        trap->transform().SetPosition(t.position);
        if (t.state == "gone") {
            trap->gameObject().SetActive(false);
        }
    }
    character->RestoreHealth(s.player.health);
    // Not hidden and hiding place not found both end in the else branch, which uses the saved
    // position directly.
    if (auto* place = r.FindComponent<::SavePlace>(s.player.hiddenIn)) {
        // Entering from where the player stood keeps the way back out.
        PlacePlayer(world, s.player.hiddenFrom, s.player.yaw, 0);
        place->Interact();
    } else {
        PlacePlayer(world, s.player.position, s.player.yaw, s.player.pitch);
        // Being caught is brought about again, not copied: with the player back in place the trap
        // is made to snap once more, provided it is still active.
        if (Trap* trap = r.FindComponent<Trap>(s.player.caughtBy); trap && trap->isActive()) {
            trap->OnColliderEnter();
        }
    }
    // Last: the trap's snap above is a noise every monster hears.
    for (const ResumeSnapshot::Monster& m : s.monsters) {
        RestoreMonster(world, r, m);
    }
    // A cooldown of 0 means that the hint was ready, which needs no call.
    if (QuestHint* hint = level->_questHint.get(); hint && s.hintCooldown > 0) {
        hint->ResumeCooldown(s.hintCooldown);
    }
    // Set after the other steps, so the level counts on from the saved time whatever the replay
    // did before.
    level->ResumeClock(s.levelClock);
    return r.misses();
}
