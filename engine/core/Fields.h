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

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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
    void Defer(std::string location, std::function<void()> fixup) {
        fixups_.push_back({std::move(location), source, std::move(fixup)});
    }
    /// Runs the deferred fixups; throws FieldError prefixed with the failing field's `where`
    /// (failedSource() then names the file it was read from).
    void RunFixups();
    /// The file of the fixup that failed last; empty if none did.
    const std::string& failedSource() const { return failedSource_; }
    /// The field being read, for deferred errors ("/Level_03/Target_A: DamageManager.hp").
    std::string where;
    /// The file being read (a scene or one of its parts), for deferred errors.
    std::string source;

private:
    struct Fixup {
        std::string where;
        std::string source;
        std::function<void()> run;
    };
    const Assets* assets_;
    TemplateLookup templates_;
    std::vector<GameObject*> scope_;
    std::vector<Fixup> fixups_;
    std::string failedSource_;
};

std::string DescribeJson(const Json& value);  // "integer 3", "string \"x\"", ...
[[noreturn]] void ThrowExpected(std::string_view expected, const Json& got);

template <class T, class = void>
struct FieldCodec;  // Read(const Json&, T&, LoadContext&) and Write(const T&) -> Json

template <class C>
class FieldSet;

/// The values a numeric field accepts (every element of a list, every component of a vector),
/// and for lists how many items they hold. Declared beside the field, checked as it is read:
///   f("radius", &SphereCollider::radius_, FieldRange::Above(0))
///   f("ZoomFOVLists", &Gun::ZoomFOVLists, FieldRange::Inside(0, 180).Items(1))
/// Declare one wherever a value outside would crash, hang or break play.
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;
    bool maxExclusive = false;
    std::size_t minItems = 0;
    std::size_t maxItems = std::numeric_limits<std::size_t>::max();

    /// low <= value
    static constexpr FieldRange AtLeast(double low) {
        FieldRange r;
        r.min = low;
        return r;
    }
    /// low < value
    static constexpr FieldRange Above(double low) {
        FieldRange r = AtLeast(low);
        r.minExclusive = true;
        return r;
    }
    /// low <= value <= high
    static constexpr FieldRange Between(double low, double high) {
        FieldRange r = AtLeast(low);
        r.max = high;
        return r;
    }
    /// low < value < high
    static constexpr FieldRange Inside(double low, double high) {
        FieldRange r = Between(low, high);
        r.minExclusive = r.maxExclusive = true;
        return r;
    }
    /// The same low end, and value <= high: FieldRange::Above(0).UpTo(60)
    constexpr FieldRange UpTo(double high) const {
        FieldRange r = *this;
        r.max = high;
        r.maxExclusive = false;
        return r;
    }
    /// Any value; lists hold `least` to `most` items.
    static constexpr FieldRange Count(std::size_t least, std::size_t most = std::numeric_limits<std::size_t>::max()) {
        return FieldRange{}.Items(least, most);
    }
    /// The same values; lists hold `least` to `most` items.
    constexpr FieldRange Items(std::size_t least, std::size_t most = std::numeric_limits<std::size_t>::max()) const {
        FieldRange r = *this;
        r.minItems = least;
        r.maxItems = most;
        return r;
    }

    bool bounded() const { return min != -std::numeric_limits<double>::infinity() || max != std::numeric_limits<double>::infinity(); }
    bool Contains(double value) const {
        return (minExclusive ? value > min : value >= min) && (maxExclusive ? value < max : value <= max);
    }
    /// "more than 0", "0..180", "more than 0 and less than 180", "at least 1"
    std::string Describe() const;
    /// "at least 1 item", "1 to 8 items"
    std::string DescribeItems() const;
};

namespace field_range {
template <class T>
struct IsVec : std::false_type {};
template <int N>
struct IsVec<glm::vec<N, float, glm::defaultp>> : std::true_type {};
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

template <class T>
constexpr bool kValues = (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T> || IsVec<T>::value;
template <class T>
constexpr bool kApplies = kValues<T> || IsList<T>::value;

/// Throws FieldError when `value` lies outside `range`.
template <class T>
void Check(const T& value, const FieldRange& range) {
    if constexpr (IsList<T>::value) {
        if (value.size() < range.minItems || value.size() > range.maxItems)
            throw FieldError(fmt::format("expected {}, got {}", range.DescribeItems(), value.size()));
        if constexpr (kValues<typename T::value_type>) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                try {
                    Check(value[i], range);
                } catch (const FieldError& e) {
                    throw FieldError(fmt::format("[{}]: {}", i, e.what()));
                }
            }
        }
    } else if constexpr (std::is_enum_v<T>) {
        Check(static_cast<std::underlying_type_t<T>>(value), range);
    } else if constexpr (IsVec<T>::value) {
        for (int i = 0; i < T::length(); ++i) {
            if (!range.Contains(value[i]))
                throw FieldError(fmt::format("expected each of {} {}, got {} at [{}]", T::length(), range.Describe(), value[i], i));
        }
    } else {
        if (!range.Contains(static_cast<double>(value))) throw FieldError(fmt::format("expected {}, got {}", range.Describe(), value));
    }
}
} // namespace field_range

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

    /// A field whose values must lie in `range` (see FieldRange).
    template <class T, class Base>
    FieldSet& operator()(const char* name, T Base::*member, FieldRange range, FieldFlags flags = FieldFlags::None) {
        static_assert(field_range::kApplies<T>, "a range applies to numbers, enums, vectors and lists");
        if constexpr (field_range::IsList<T>::value) {
            if (range.bounded() && !field_range::kValues<typename T::value_type>)
                throw std::logic_error(fmt::format("field \"{}\": a list of records takes an item count, not a range of values", name));
        }
        operator()(name, member, flags);
        FieldInfo& info = out_->back();
        info.read = [member, range](void* object, const Json& value, LoadContext& context) {
            T& field = static_cast<C*>(object)->*member;
            FieldCodec<T>::Read(value, field, context);
            field_range::Check(field, range);
        };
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

/// Integers are read only when they fit the field's type: 2147483648 in an int field, or 1e18,
/// is an error, never a wrapped or undefined value. Whole floats (3.0) are accepted.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& v, T& out, LoadContext&) {
        using Limits = std::numeric_limits<T>;
        if (!v.is_number()) ThrowExpected("integer", v);
        bool fits = false;
        if (v.is_number_unsigned()) {
            fits = std::in_range<T>(v.get<std::uint64_t>());
            if (fits) out = static_cast<T>(v.get<std::uint64_t>());
        } else if (v.is_number_integer()) {
            fits = std::in_range<T>(v.get<std::int64_t>());
            if (fits) out = static_cast<T>(v.get<std::int64_t>());
        } else {
            const double d = v.get<double>();
            if (d != std::trunc(d)) ThrowExpected("integer", v);
            // [min, 2^digits): both ends are exact doubles, so the cast below is defined.
            fits = d >= static_cast<double>(Limits::min()) && d < std::ldexp(1.0, Limits::digits);
            if (fits) out = static_cast<T>(d);
        }
        if (!fits) ThrowExpected(fmt::format("integer {}..{}", +Limits::min(), +Limits::max()), v);
    }
    static Json Write(T v) { return v; }
};

/// The number as a float; one beyond a float's range is an error, not infinity.
float ReadFloat(const Json& v, std::string_view expected);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& v, T& out, LoadContext&) {
        if constexpr (std::is_same_v<T, float>) {
            out = ReadFloat(v, "number");
        } else {
            if (!v.is_number()) ThrowExpected("number", v);
            out = v.get<T>();
        }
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
            if (!object) throw FieldError(fmt::format("no object at \"{}\"", Excerpt(path)));
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = object;
            } else if constexpr (std::is_same_v<T, Transform>) {
                *slot = &object->transform();
            } else {
                T* component = object->GetComponent<T>();
                if (!component)
                    throw FieldError(fmt::format("object \"{}\" has no {}", Excerpt(path), ComponentTypeName(typeid(T))));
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
        if (!out) throw FieldError(fmt::format("no {} named \"{}\"", T::kAssetKind, Excerpt(name)));
    }
    static Json Write(const std::shared_ptr<T>& v) { return v ? Json(v->name) : Json(nullptr); }
};

} // namespace engine
