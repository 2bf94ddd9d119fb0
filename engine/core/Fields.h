#pragma once
// Editor fields: each component type (and each plain data record) declares its fields once, by
// name and member, and scene files fill them:
//
//   struct DamageManager : engine::Behaviour {
//       int hp = 100;
//       engine::Ref<engine::GameObject> deadbody;
//       static void Fields(engine::FieldSet<DamageManager>& f) {
//           f("hp", &DamageManager::hp)("deadbody", &DamageManager::deadbody);
//       }
//   };
//   registry.Add<DamageManager>("DamageManager");
//
// Field types: bool, integers, float, double, std::string, enums (as integers), Vec2/3/4,
// Quat (Euler degrees), Color ([r,g,b(,a)] or "#rrggbb(aa)"), std::vector of any field type,
// records with their own static Fields, Ref<GameObject>, Ref<Transform>, Ref<component> (paths),
// std::shared_ptr<const Template> (template names) and std::shared_ptr<T> for asset types T
// (types with `static constexpr const char* kAssetKind`), looked up by name.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace engine {

using Json = nlohmann::json;

/// A content error: what was wrong with one value ("expected integer, got \"x\"").
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where references in the data being loaded resolve. References are paths of object names:
/// "/Level_03/Target_A" starts at a root of the scene (or at the template's own root).
class LoadContext {
public:
    using TemplateLookup = std::function<std::shared_ptr<const Template>(std::string_view)>;

    LoadContext(const Assets* assets, TemplateLookup templates) : assets_(assets), templates_(std::move(templates)) {}

    /// The objects a path's first name is matched against.
    void SetScope(std::vector<GameObject*> roots) { scope_ = std::move(roots); }
    /// The object at `path`, or nullptr.
    GameObject* Resolve(std::string_view path) const;
    std::shared_ptr<const Template> FindTemplate(std::string_view name) const {
        return templates_ ? templates_(name) : nullptr;
    }
    const Assets* assets() const { return assets_; }

    /// References are filled once every object exists; `where` names the field for errors.
    void Defer(std::string location, std::function<void()> fixup) { fixups_.push_back({std::move(location), std::move(fixup)}); }
    /// Runs the deferred fixups; throws FieldError prefixed with the failing field's `where`.
    void RunFixups();
    /// The field being read, for deferred errors ("/Level_03/Target_A: DamageManager.hp").
    std::string where;

private:
    struct Fixup {
        std::string where;
        std::function<void()> run;
    };
    const Assets* assets_;
    TemplateLookup templates_;
    std::vector<GameObject*> scope_;
    std::vector<Fixup> fixups_;
};

std::string DescribeJson(const Json& value);  // "integer 3", "string \"x\"", ...
[[noreturn]] void ThrowExpected(std::string_view expected, const Json& got);

template <class T, class = void>
struct FieldCodec;  // Read(const Json&, T&, LoadContext&) and Write(const T&) -> Json

template <class C>
class FieldSet;

/// One declared field of a type, type-erased.
struct FieldInfo {
    std::string name;
    bool required = false;
    std::function<void(void* object, const Json& value, LoadContext& context)> read;
    std::function<Json(const void* object)> write;
};

enum class FieldFlags { None, Required };

template <class C>
class FieldSet {
public:
    explicit FieldSet(std::vector<FieldInfo>& out) : out_(&out) {}

    template <class T, class Base>
    FieldSet& operator()(const char* name, T Base::*member, FieldFlags flags = FieldFlags::None) {
        static_assert(std::is_base_of_v<Base, C>);
        FieldInfo info;
        info.name = name;
        info.required = flags == FieldFlags::Required;
        info.read = [member](void* object, const Json& value, LoadContext& context) {
            FieldCodec<T>::Read(value, static_cast<C*>(object)->*member, context);
        };
        info.write = [member](const void* object) { return FieldCodec<T>::Write(static_cast<const C*>(object)->*member); };
        out_->push_back(std::move(info));
        return *this;
    }

private:
    std::vector<FieldInfo>* out_;
};

template <class T>
concept HasFields = requires(FieldSet<T>& f) { T::Fields(f); };

template <class T>
const std::vector<FieldInfo>& FieldsOf() {
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> out;
        if constexpr (HasFields<T>) {
            FieldSet<T> set(out);
            T::Fields(set);
        }
        return out;
    }();
    return fields;
}

const FieldInfo* FindField(const std::vector<FieldInfo>& fields, std::string_view name);

/// Reads every key of `value` (an object) into the fields of `object`; unknown keys are errors.
/// `skip` lists keys handled by the caller (e.g. "type", "enabled"). `requireAll`: a required
/// field missing from `value` is an error (off when changing an object whose fields are set).
void ReadFields(const std::vector<FieldInfo>& fields, void* object, const Json& value, LoadContext& context,
                std::string_view typeName, std::initializer_list<std::string_view> skip = {}, bool requireAll = true);
Json WriteFields(const std::vector<FieldInfo>& fields, const void* object);

// ---- Codecs -----------------------------------------------------------------------------------

template <>
struct FieldCodec<bool> {
    static void Read(const Json& v, bool& out, LoadContext&) {
        if (!v.is_boolean()) ThrowExpected("boolean", v);
        out = v.get<bool>();
    }
    static Json Write(bool v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& v, T& out, LoadContext&) {
        if (v.is_number_integer()) {
            out = v.get<T>();
            return;
        }
        if (v.is_number_float()) {
            double d = v.get<double>();
            if (d == static_cast<double>(static_cast<long long>(d))) {
                out = static_cast<T>(d);
                return;
            }
        }
        ThrowExpected("integer", v);
    }
    static Json Write(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& v, T& out, LoadContext&) {
        if (!v.is_number()) ThrowExpected("number", v);
        out = v.get<T>();
    }
    static Json Write(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const Json& v, T& out, LoadContext& c) {
        std::underlying_type_t<T> raw{};
        FieldCodec<std::underlying_type_t<T>>::Read(v, raw, c);
        out = static_cast<T>(raw);
    }
    static Json Write(T v) { return static_cast<std::underlying_type_t<T>>(v); }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& v, std::string& out, LoadContext&) {
        if (!v.is_string()) ThrowExpected("string", v);
        out = v.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};

void ReadFloats(const Json& v, float* out, int count, std::string_view expected);

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Read(const Json& v, V& out, LoadContext&) {
        ReadFloats(v, &out[0], N, N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[x, y, z, w]");
    }
    static Json Write(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

template <>
struct FieldCodec<Quat> {
    static void Read(const Json& v, Quat& out, LoadContext&);
    static Json Write(const Quat& v);
};

template <>
struct FieldCodec<Color> {
    static void Read(const Json& v, Color& out, LoadContext&);
    static Json Write(const Color& v);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& v, std::vector<T>& out, LoadContext& c) {
        if (!v.is_array()) ThrowExpected("array", v);
        // Sized first: deferred references point into the elements.
        out.assign(v.size(), T{});
        for (std::size_t i = 0; i < v.size(); ++i) {
            try {
                FieldCodec<T>::Read(v[i], out[i], c);
            } catch (const FieldError& e) {
                throw FieldError(fmt::format("[{}]: {}", i, e.what()));
            }
        }
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const T& item : v) a.push_back(FieldCodec<T>::Write(item));
        return a;
    }
};

/// Plain data records with their own static Fields (e.g. an objective, a level entry).
template <class T>
struct FieldCodec<T, std::enable_if_t<HasFields<T> && !std::is_base_of_v<Object, T>>> {
    static void Read(const Json& v, T& out, LoadContext& c) {
        if (!v.is_object()) ThrowExpected("object", v);
        ReadFields(FieldsOf<T>(), &out, v, c, "");
    }
    static Json Write(const T& v) { return WriteFields(FieldsOf<T>(), &v); }
};

std::string PathOf(const GameObject& object);
/// The registered name of a component type (see ComponentRegistry), or its C++ name.
std::string ComponentTypeName(const std::type_info& type);

/// References by path. The target is looked up once every object of the file exists.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& v, Ref<T>& out, LoadContext& c) {
        out = nullptr;
        if (v.is_null()) return;
        if (!v.is_string()) ThrowExpected("object path", v);
        std::string path = v.get<std::string>();
        Ref<T>* slot = &out;
        LoadContext* context = &c;
        c.Defer(c.where, [slot, path, context] {
            GameObject* object = context->Resolve(path);
            if (!object) throw FieldError(fmt::format("no object at \"{}\"", path));
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = object;
            } else if constexpr (std::is_same_v<T, Transform>) {
                *slot = &object->transform();
            } else {
                T* component = object->GetComponent<T>();
                if (!component)
                    throw FieldError(fmt::format("object \"{}\" has no {}", path, ComponentTypeName(typeid(T))));
                *slot = component;
            }
        });
    }
    static Json Write(const Ref<T>& v) {
        if (!v) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return PathOf(*v);
        else
            return PathOf(v->gameObject());
    }
};

template <>
struct FieldCodec<std::shared_ptr<const Template>> {
    static void Read(const Json& v, std::shared_ptr<const Template>& out, LoadContext& c);
    static Json Write(const std::shared_ptr<const Template>& v) { return v ? Json(v->name()) : Json(nullptr); }
};

template <class T>
concept AssetType = requires { T::kAssetKind; };

template <AssetType T>
struct FieldCodec<std::shared_ptr<T>> {
    static void Read(const Json& v, std::shared_ptr<T>& out, LoadContext& c) {
        out = nullptr;
        if (v.is_null()) return;
        if (!v.is_string()) ThrowExpected(fmt::format("{} name", T::kAssetKind), v);
        std::string name = v.get<std::string>();
        if (c.assets()) out = c.assets()->template Find<T>(name);
        if (!out) throw FieldError(fmt::format("no {} named \"{}\"", T::kAssetKind, name));
    }
    static Json Write(const std::shared_ptr<T>& v) { return v ? Json(v->name) : Json(nullptr); }
};

} // namespace engine
