/*
 * Builds copies of templates and of live object trees. A template is built afresh from its parsed
 * document by an ObjectBuild inside a LoadSession. A live tree is copied in two passes, first
 * objects and components, then component fields, and a SubtreeCopy carries the map from originals
 * to copies from one pass to the next. On both paths the root gets any requested pose before
 * World::FinishConstruction is called on it, so a new step that sets up the copy belongs ahead of
 * that call.
 */
#include "engine/serial/Instantiate.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/LoadSession.h"
#include "engine/serial/ObjectBuild.h"
#include "engine/serial/Template.h"

namespace engine {

namespace {

World& WorldFor(Transform* parent) {
    return parent ? parent->world() : World::Current();
}

// A parent decides the scene; without one the world must have an active scene, because the pointer
// is dereferenced at once.
Scene& SceneFor(World& world, Transform* parent) {
    return parent ? parent->gameObject().scene() : *world.sceneManager().GetActiveScene();
}

// Maps the originals of a copied tree to their copies.
class SubtreeCopy final : public CopyContext {
  public:
    // An original that isn't in the map comes back unchanged, which keeps links out of the tree on
    // their targets. The same holds for a component that CopyNode skipped as unregistered: links
    // to it still point at the original.
    GameObject* Remap(GameObject* original) override {
        auto it = objects.find(original);
        return it == objects.end() ? original : it->second;
    }
    Component* Remap(Component* original) override {
        auto it = components.find(original);
        return it == components.end() ? original : it->second;
    }

    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    struct Pair {
        const Component* from;
        Component* to;
        const ComponentType* type;
    };
    // In creation order, a parent's components ahead of its children's. Transforms are absent,
    // since CopyNode writes their pose directly.
    std::vector<Pair> pairs;
};

// Copies one object, then its children by recursion. Fields are not touched here; each component
// made is only queued in `pairs` for CopyTree.
GameObject* CopyNode(const GameObject& src, World& world, Scene& scene, Transform* parent,
                     SubtreeCopy& copy) {
    GameObject* go = world.CreateGameObjectIn(scene, src.name(), /*constructing=*/true);
    go->SetTag(src.tag());
    go->SetLayer(src.layer());
    if (parent) {
        // Parented before the local pose is written, so the values below count relative to the new
        // parent.
        go->transform().SetParent(parent, false);
    }
    go->transform().SetLocalPosition(src.transform().localPosition());
    go->transform().SetLocalRotation(src.transform().localRotation());
    go->transform().SetLocalScale(src.transform().localScale());
    if (!src.activeSelf()) {
        go->SetActive(false);
    }
    copy.objects[&src] = go;
    // The loop below skips the transform, which the new object already has, so it is mapped by
    // hand; otherwise links to transforms inside the tree would stay on the originals.
    copy.components[&src.transform()] = &go->transform();
    for (auto& c : src.components()) {
        if (c.get() == &src.transform() || c->IsDestroyed()) {
            continue;
        }
        // The key is the component's dynamic type, not the static type Component.
        const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*c)));
        if (!type) {
            log::Warn("Instantiate: the component {} of '{}' is not registered; the copy has none",
                      c->typeName(), src.name());
            continue;
        }
        Component* made = type->add(*go);
        copy.components[c.get()] = made;
        copy.pairs.push_back({c.get(), made, type});
    }
    for (Transform* child : src.transform().children()) {
        // A destroyed child is left out together with everything beneath it.
        if (!child->gameObject().IsDestroyed()) {
            CopyNode(child->gameObject(), world, scene, &go->transform(), copy);
        }
    }
    return go;
}

// The copy is made in the original's world; `parent` selects only the scene and the place in the
// hierarchy.
GameObject* CopyTree(const GameObject& original, Transform* parent, SubtreeCopy& copy) {
    World& world = original.world();
    GameObject* root = CopyNode(original, world, SceneFor(world, parent), parent, copy);
    // Every copy exists before any field is copied, so links inside the tree find their copies.
    for (auto& p : copy.pairs) {
        // The field functions cast their void* back to the concrete type. With several base
        // classes that address can differ from the Component pointer, so self must convert it
        // first.
        void* to = p.type->self(p.to);
        const void* from = p.type->self(const_cast<Component*>(p.from));
        for (auto& f : *p.type->fields) {
            f.copy(from, to, copy);
        }
        p.to->SetEnabled(p.from->enabled());
    }
    return root;
}

// Returns a root whose construction is not yet finished, so the caller can still pose it, or null
// after logging and destroying what was created.
GameObject* BuildTemplate(World& world, Scene& scene, const Template& t, Transform* parent) {
    LoadSession session(world);
    session.SetScratchScene(&scene);
    ObjectBuild build(session, scene);
    GameObject* root = nullptr;
    {
        // Both scopes cover only the building of the objects; they close before ResolveAll runs.
        LoadSession::TemplateScope building(session, t.resourcePath());
        LoadSession::DocumentScope scope(session, t.file(), t.lines(), &build, {});
        root = build.BuildObject(t.root(), parent);
    }
    // References are resolved only if there is a root. Either failure destroys the created
    // objects, so no half-built tree remains.
    if (!root || !build.ResolveAll()) {
        log::Error("Template '{}' couldn't be copied: {}", t.resourcePath(), session.error());
        build.DestroyCreated();
        return nullptr;
    }
    return root;
}

}  // namespace

GameObject* InstantiateIn(World& world, Scene& scene, const Template& t, Transform* parent) {
    GameObject* root = BuildTemplate(world, scene, t, parent);
    if (root) {
        world.FinishConstruction(*root);
    }
    return root;
}

GameObject* Instantiate(const Template& t, Transform* parent) {
    World& world = WorldFor(parent);
    return InstantiateIn(world, SceneFor(world, parent), t, parent);
}

GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    World& world = WorldFor(parent);
    // Doesn't go through InstantiateIn, which would finish construction before the pose below is
    // set.
    GameObject* root = BuildTemplate(world, SceneFor(world, parent), t, parent);
    if (!root) {
        return nullptr;
    }
    root->transform().SetPositionAndRotation(position, rotation);
    world.FinishConstruction(*root);
    return root;
}

GameObject* Instantiate(const std::shared_ptr<const Template>& t, Transform* parent) {
    if (!t) {
        log::Error("Instantiate: no template (it failed to load)");
        return nullptr;
    }
    return Instantiate(*t, parent);
}

GameObject* Instantiate(const std::shared_ptr<const Template>& t, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    if (!t) {
        log::Error("Instantiate: no template (it failed to load)");
        return nullptr;
    }
    return Instantiate(*t, position, rotation, parent);
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    SubtreeCopy copy;
    GameObject* root = CopyTree(original, parent, copy);
    // Otherwise the local pose set by CopyNode stands. For an original at local (1, 0, 0) under an
    // unrotated, unscaled parent at (5, 0, 0), a copy without a parent is moved to (6, 0, 0).
    // Scale stays the copied local scale in both cases.
    if (!parent || worldPositionStays) {
        root->transform().SetPositionAndRotation(original.transform().position(),
                                                 original.transform().rotation());
    }
    original.world().FinishConstruction(*root);
    return root;
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    SubtreeCopy copy;
    GameObject* root = CopyTree(original, parent, copy);
    root->transform().SetPositionAndRotation(position, rotation);
    original.world().FinishConstruction(*root);
    return root;
}

// Copies the component's whole object with its subtree, then looks up the counterpart in the map.
// The result is null if the component itself was not copied, for instance because its type isn't
// registered, though the new tree exists all the same.
Component* detail::InstantiateComponent(const Component& original, Transform* parent) {
    SubtreeCopy copy;
    const GameObject& go = original.gameObject();
    GameObject* root = CopyTree(go, parent, copy);
    if (!parent) {
        root->transform().SetPositionAndRotation(go.transform().position(), go.transform().rotation());
    }
    go.world().FinishConstruction(*root);
    auto it = copy.components.find(&original);
    return it == copy.components.end() ? nullptr : it->second;
}

}  // namespace engine
