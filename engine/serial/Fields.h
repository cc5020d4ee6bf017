#pragma once
// Serialized fields (FieldsFwd.h declares them for headers). A component (or a data asset, or a plain record)
// declares its fields once:
//
//   static void Describe(engine::Fields<Door>& f) {
//       f.Add("OpenClip", &Door::OpenClip).Add("_noizePower", &Door::_noizePower);
//   }
//
// The content loader reads each field from JSON by its code name; Instantiate copies them.
// JSON forms: bool / number / string as themselves; enum by name (or its number); vectors and
// colours as arrays ([x, y, z], [r, g, b, a] or "#rrggbb[aa]"); rotations as Euler degrees
// [x, y, z]; curves as [[time, value, inTangent, outTangent], ...]; references to objects and
// components by the object's id string (null for none); assets and templates by resource
// path; lists as arrays; records as objects.

#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

/// Names of an enumeration's values 0..N-1, in order:
///   template <> struct engine::EnumNames<SavePlaceType> {
///       static constexpr std::array<std::string_view, 4> names{"NotSavePlace", "Bed", "Cupboard", "Shadow"};
///   };
template <class E>
struct EnumNames;

class JsonLines;

/// A value as written, for messages: at most about 200 characters of it (a 10 MB text must
/// not make a 10 MB line).
std::string QuoteJson(const nlohmann::json& value);

/// What a field reader may ask of the loader. Errors name the field; the loader adds file:line.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    /// Reports a problem at the value being read; the content loader keeps only the first.
    virtual void Error(std::string message) = 0;
    /// Resolves an object id after every object of the file exists; `assign` gets null for null.
    virtual void ResolveObject(const nlohmann::json& id, std::function<void(GameObject*)> assign) = 0;
    /// Loads (once, shared) the asset of `type` at a resource path; null after an Error.
    virtual std::shared_ptr<const void> LoadAsset(std::type_index type, const nlohmann::json& path) = 0;

    /// Reading of a named field (or "[i]" list element) of `value` starts / ends; errors in
    /// between name it and point at its line.
    virtual void EnterField(std::string_view /*name*/, const nlohmann::json& /*value*/) {}
    virtual void LeaveField() {}
    /// A loader parsed `file` (absolute path); values of it are located through `lines`.
    virtual void BeginDocument(const std::string& /*file*/,
                               const std::shared_ptr<const JsonLines>& /*lines*/) {}
    /// A problem at a line of the document begun last (parse errors).
    virtual void ErrorAtLine(int /*line*/, std::string message) { Error(std::move(message)); }
    /// The line of a value of the current document, 0 when unknown (to read members in file order).
    virtual int LineOf(const nlohmann::json& /*value*/) const { return 0; }
};

/// The members of a JSON object in the order they stand in their file, as far as `ctx` knows.
std::vector<nlohmann::json::const_iterator> MembersInFileOrder(const nlohmann::json& object,
                                                               const LoadContext& ctx);

/// Enter/Leave of one field, for codecs that walk into nested values.
class FieldScope {
  public:
    FieldScope(LoadContext& ctx, std::string_view name, const nlohmann::json& value) : _ctx(ctx) {
        _ctx.EnterField(name, value);
    }
    ~FieldScope() { _ctx.LeaveField(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

  private:
    LoadContext& _ctx;
};

/// What a field copier may ask of Instantiate: links into the copied subtree point at the copies.
class CopyContext {
  public:
    virtual ~CopyContext() = default;
    virtual GameObject* Remap(GameObject* original) = 0;
    virtual Component* Remap(Component* original) = 0;
};

struct FieldInfo {
    std::string name;
    std::function<bool(void* owner, const nlohmann::json& value, LoadContext& ctx)> read;
    std::function<void(const void* src, void* dst, CopyContext& ctx)> copy;
};

template <class M>
struct FieldCodec;  // static bool Read(M&, const json&, LoadContext&); static void Copy(const M&, M&,
                    // CopyContext&)

template <class T>
class Fields {
  public:
    template <class M>
    Fields& Add(std::string_view name, M T::*member) {
        FieldInfo info;
        info.name = std::string(name);
        info.read = [member](void* owner, const nlohmann::json& v, LoadContext& ctx) {
            return FieldCodec<M>::Read(static_cast<T*>(owner)->*member, v, ctx);
        };
        info.copy = [member](const void* src, void* dst, CopyContext& ctx) {
            FieldCodec<M>::Copy(static_cast<const T*>(src)->*member, static_cast<T*>(dst)->*member, ctx);
        };
        _table.push_back(std::move(info));
        return *this;
    }
    std::vector<FieldInfo>& table() { return _table; }

  private:
    std::vector<FieldInfo> _table;
};

/// The field table of a type with `static void Describe(Fields<T>&)`, built once.
template <class T>
const std::vector<FieldInfo>& FieldTableOf() {
    static const std::vector<FieldInfo> table = [] {
        Fields<T> f;
        if constexpr (requires(Fields<T> & x) { T::Describe(x); }) {
            T::Describe(f);
        }
        return std::move(f.table());
    }();
    return table;
}

/// The field called `name`, or null.
const FieldInfo* FindField(const std::vector<FieldInfo>& table, std::string_view name);

/// Reads every field named in `object` into `owner`; unknown names are errors.
bool ReadFields(const std::vector<FieldInfo>& table, void* owner, const nlohmann::json& object,
                LoadContext& ctx);

// ---- codecs ----

namespace detail {
template <class M>
struct ValueCopy {
    static void Copy(const M& s, M& d, CopyContext&) { d = s; }
};
bool ReadFloats(const nlohmann::json& v, float* out, int n, LoadContext& ctx, const char* what);
}  // namespace detail

template <>
struct FieldCodec<bool> : detail::ValueCopy<bool> {
    static bool Read(bool& m, const nlohmann::json& v, LoadContext& ctx);
};
template <>
struct FieldCodec<int> : detail::ValueCopy<int> {
    static bool Read(int& m, const nlohmann::json& v, LoadContext& ctx);
};
template <>
struct FieldCodec<float> : detail::ValueCopy<float> {
    static bool Read(float& m, const nlohmann::json& v, LoadContext& ctx);
};
template <>
struct FieldCodec<double> : detail::ValueCopy<double> {
    static bool Read(double& m, const nlohmann::json& v, LoadContext& ctx);
};
template <>
struct FieldCodec<std::string> : detail::ValueCopy<std::string> {
    static bool Read(std::string& m, const nlohmann::json& v, LoadContext& ctx);
};
template <>
struct FieldCodec<Vector2> : detail::ValueCopy<Vector2> {
    static bool Read(Vector2& m, const nlohmann::json& v, LoadContext& ctx) {
        return detail::ReadFloats(v, &m.x, 2, ctx, "a vector [x, y]");
    }
};
template <>
struct FieldCodec<Vector3> : detail::ValueCopy<Vector3> {
    static bool Read(Vector3& m, const nlohmann::json& v, LoadContext& ctx) {
        return detail::ReadFloats(v, &m.x, 3, ctx, "a vector [x, y, z]");
    }
};
template <>
struct FieldCodec<Vector4> : detail::ValueCopy<Vector4> {
    static bool Read(Vector4& m, const nlohmann::json& v, LoadContext& ctx) {
        return detail::ReadFloats(v, &m.x, 4, ctx, "a vector [x, y, z, w]");
    }
};
template <>
struct FieldCodec<Quaternion> : detail::ValueCopy<Quaternion> {
    static bool Read(Quaternion& m, const nlohmann::json& v, LoadContext& ctx);
};
template <>
struct FieldCodec<Color> : detail::ValueCopy<Color> {
    static bool Read(Color& m, const nlohmann::json& v, LoadContext& ctx);
};
template <>
struct FieldCodec<AnimationCurve> : detail::ValueCopy<AnimationCurve> {
    static bool Read(AnimationCurve& m, const nlohmann::json& v, LoadContext& ctx);
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> : detail::ValueCopy<E> {
    static bool Read(E& m, const nlohmann::json& v, LoadContext& ctx) {
        const auto& names = EnumNames<E>::names;
        if (v.is_number_integer()) {
            auto i = v.get<long long>();
            if (i >= 0 && i < static_cast<long long>(names.size())) {
                m = static_cast<E>(i);
                return true;
            }
        } else if (v.is_string()) {
            auto s = v.get<std::string>();
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] == s) {
                    m = static_cast<E>(i);
                    return true;
                }
            }
        }
        std::string known;
        for (auto n : names) known += (known.empty() ? "" : ", ") + std::string(n);
        ctx.Error("expected one of " + known + "; got " + v.dump());
        return false;
    }
};

/// References to objects and components: by the object's id; a component (or interface)
/// reference takes the first component of that type on the object.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(Ref<T>& m, const nlohmann::json& v, LoadContext& ctx) {
        if (v.is_null()) {
            m.reset();
            return true;
        }
        if (!v.is_string()) {
            ctx.Error("expected an object id or null, got " + v.dump());
            return false;
        }
        ctx.ResolveObject(v, [&m, &ctx, id = v.get<std::string>()](GameObject* go) {
            m.reset();
            if (!go) {
                return;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                m = Ref<T>(go);
            } else if constexpr (std::is_same_v<T, Transform>) {
                m = Ref<T>(&go->transform());
            } else {
                for (auto& c : go->components()) {
                    if (T* t = dynamic_cast<T*>(c.get())) {
                        if constexpr (std::is_base_of_v<Object, T>) {
                            m = Ref<T>(t);
                        } else {
                            m = Ref<T>(t, c.get());
                        }
                        return;
                    }
                }
                ctx.Error("object '" + id + "' has no component of the field's type");
            }
        });
        return true;
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, CopyContext& ctx) {
        T* p = s.get();
        if (!p) {
            d.reset();
            return;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            d = Ref<T>(ctx.Remap(p));
        } else if constexpr (std::is_base_of_v<Component, T>) {
            d = Ref<T>(static_cast<T*>(ctx.Remap(static_cast<Component*>(p))));
        } else {
            // An interface: find the component behind it and point at its copy's interface.
            auto* c = dynamic_cast<Component*>(p);
            Component* mapped = c ? ctx.Remap(c) : nullptr;
            T* t = mapped ? dynamic_cast<T*>(mapped) : nullptr;
            d = t ? Ref<T>(t, mapped) : s;
        }
    }
};

/// Shared, read-only assets (data assets, sprites, audio clips, templates) by resource path.
template <class T>
struct FieldCodec<std::shared_ptr<const T>> : detail::ValueCopy<std::shared_ptr<const T>> {
    static bool Read(std::shared_ptr<const T>& m, const nlohmann::json& v, LoadContext& ctx) {
        if (v.is_null()) {
            m.reset();
            return true;
        }
        auto p = ctx.LoadAsset(std::type_index(typeid(T)), v);
        if (!p) {
            return false;
        }
        m = std::static_pointer_cast<const T>(p);
        return true;
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static bool Read(std::vector<E>& m, const nlohmann::json& v, LoadContext& ctx) {
        if (!v.is_array()) {
            ctx.Error("expected a list, got " + v.dump());
            return false;
        }
        // Elements may be resolved later (references): size first so addresses stay put.
        m.clear();
        m.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            FieldScope scope(ctx, "[" + std::to_string(i) + "]", v[i]);
            if (!FieldCodec<E>::Read(m[i], v[i], ctx)) {
                return false;
            }
        }
        return true;
    }
    static void Copy(const std::vector<E>& s, std::vector<E>& d, CopyContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            FieldCodec<E>::Copy(s[i], d[i], ctx);
        }
    }
};

/// Plain records with their own Describe nest as JSON objects.
template <class R>
requires(std::is_class_v<R>&& requires(Fields<R>& f) { R::Describe(f); }) struct FieldCodec<R> {
    static bool Read(R& m, const nlohmann::json& v, LoadContext& ctx) {
        if (!v.is_object()) {
            ctx.Error("expected an object, got " + v.dump());
            return false;
        }
        return ReadFields(FieldTableOf<R>(), &m, v, ctx);
    }
    static void Copy(const R& s, R& d, CopyContext& ctx) {
        for (auto& f : FieldTableOf<R>()) {
            f.copy(&s, &d, ctx);
        }
    }
};

}  // namespace engine
