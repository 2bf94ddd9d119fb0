/*
 * Converts parsed JSON into C++ members and back, driven by lists of type-erased FieldInfo
 * entries. ReadFields matches each key to its entry, whose read function converts the value and
 * may report a FieldError; each level puts its own field name in front as the error passes.
 * References that cannot be resolved yet are queued in the LoadContext and filled by RunFixups,
 * which has to run after reading.
 */
#include "engine/core/Fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

std::string DescribeJson(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    // dump() keeps the quotes, so the string "3" stays distinguishable from the number 3 in a
    // message.
    case Json::value_t::string: return Excerpt(value.dump(), 80);
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return value.dump();
    case Json::value_t::array: return "an array of " + std::to_string(value.size());
    case Json::value_t::object: return "an object";
    default: return value.dump();
    }
}

void ThrowExpected(std::string_view expected, const Json& got) {
    throw FieldError(fmt::format("expected {}, got {}", expected, DescribeJson(got)));
}

// Matches only the first name against the scope and leaves the remainder to Transform::Find.
// "/A/B/C" splits into head "A" and rest "B/C"; a plain "A" leaves rest empty and yields the root
// itself.
GameObject* LoadContext::Resolve(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::string_view head = path, rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (GameObject* root : scope_) {
        if (root->name() != head) continue;
        if (rest.empty()) return root;
        // A miss here does not end the search: another root may share the name and contain the
        // rest of the path.
        if (Transform* found = root->transform().Find(rest)) return &found->gameObject();
    }
    return nullptr;
}

void LoadContext::RunFixups() {
    // Index-based: a fixup never adds fixups, but keep it safe anyway.
    for (std::size_t i = 0; i < fixups_.size(); ++i) {
        try {
            fixups_[i].run();
        } catch (const FieldError& e) {
            // Stored before throwing because the exception carries only text, and the caller may
            // need the file as well.
            failedSource_ = fixups_[i].source;
            throw FieldError(fmt::format("{}: {}", fixups_[i].where, e.what()));
        }
    }
    fixups_.clear();
}

const FieldInfo* FindField(const std::vector<FieldInfo>& fields, std::string_view name) {
    for (const FieldInfo& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

void ReadFields(const std::vector<FieldInfo>& fields, void* object, const Json& value, LoadContext& context,
                std::string_view typeName, std::initializer_list<std::string_view> skip, bool requireAll) {
    // Nested records call ReadFields again with the same context, so the location on entry is
    // saved here and put back on both ways out.
    const std::string outer = context.where;
    auto fieldName = [&](std::string_view field) {
        return typeName.empty() ? std::string(field) : fmt::format("{}.{}", typeName, field);
    };
    for (const auto& [key, item] : value.items()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        const FieldInfo* field = FindField(fields, key);
        if (!field) {
            throw FieldError(typeName.empty() ? fmt::format("unknown field \"{}\"", Excerpt(key))
                                              : fmt::format("{}: unknown field \"{}\"", typeName, Excerpt(key)));
        }
        if (field->required && item.is_null())
            throw FieldError(fmt::format("{}: required, got null", fieldName(key)));
        // Must be set before read runs, because a deferred reference copies it for later errors.
        // With outer "A: items", a nested field "target" becomes "A: items: target".
        context.where = outer.empty() ? fieldName(key) : fmt::format("{}: {}", outer, fieldName(key));
        try {
            field->read(object, item, context);
        } catch (const FieldError& e) {
            context.where = outer;
            // Only the local name is added, since enclosing calls add theirs; using context.where
            // would repeat the outer part.
            throw FieldError(fmt::format("{}: {}", fieldName(key), e.what()));
        }
    }
    context.where = outer;
    if (!requireAll) return;
    // Checks presence only; a required key holding null was already rejected in the loop above.
    for (const FieldInfo& f : fields)
        if (f.required && !value.contains(f.name)) throw FieldError(fmt::format("{}: required, but missing", fieldName(f.name)));
}

Json WriteFields(const std::vector<FieldInfo>& fields, const void* object) {
    Json out = Json::object();
    for (const FieldInfo& f : fields) out[f.name] = f.write(object);
    return out;
}

std::string FieldRange::Describe() const {
    const auto number = [](double x) { return fmt::format("{}", x); };
    const bool low = min != -std::numeric_limits<double>::infinity();
    const bool high = max != std::numeric_limits<double>::infinity();
    // The short form implies that both ends are allowed, so an exclusive or missing end needs the
    // worded form: above 0 and up to 60 gives "more than 0 and at most 60".
    if (low && high && !minExclusive && !maxExclusive) return fmt::format("{}..{}", number(min), number(max));
    std::string text;
    if (low) text = (minExclusive ? "more than " : "at least ") + number(min);
    if (high) text += (low ? " and " : "") + std::string(maxExclusive ? "less than " : "at most ") + number(max);
    return text.empty() ? "any number" : text;
}

std::string FieldRange::DescribeItems() const {
    if (maxItems == std::numeric_limits<std::size_t>::max())
        return fmt::format("at least {} item{}", minItems, minItems == 1 ? "" : "s");
    if (minItems == maxItems) return fmt::format("{} item{}", minItems, minItems == 1 ? "" : "s");
    return fmt::format("{} to {} items", minItems, maxItems);
}

float ReadFloat(const Json& v, std::string_view expected) {
    if (!v.is_number()) ThrowExpected(expected, v);
    const double d = v.get<double>();
    // The negated comparison also rejects NaN, which compares false with everything. A value such
    // as 1e39 fits a double but is stopped here, before the narrowing cast.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        throw FieldError(fmt::format("expected {} within a float's range (about 3.4e38), got {}", expected, DescribeJson(v)));
    return static_cast<float>(d);
}

void ReadFloats(const Json& v, float* out, int count, std::string_view expected) {
    if (!v.is_array() || static_cast<int>(v.size()) != count) ThrowExpected(expected, v);
    for (int i = 0; i < count; ++i) {
        if (!v[static_cast<std::size_t>(i)].is_number()) ThrowExpected(expected, v);
        out[i] = ReadFloat(v[static_cast<std::size_t>(i)], expected);
    }
}

void FieldCodec<Quat>::Read(const Json& v, Quat& out, LoadContext&) {
    // Read into a local first, so a malformed array leaves out unchanged.
    Vec3 euler;
    ReadFloats(v, &euler[0], 3, "Euler angles [x, y, z]");
    out = math::Euler(euler);
}

Json FieldCodec<Quat>::Write(const Quat& v) {
    // Different angle triples can describe the same rotation, so the angles written may differ
    // from those that were read.
    Vec3 e = math::EulerAngles(v);
    return Json::array({e.x, e.y, e.z});
}

static bool ParseHexColor(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    unsigned channels[4] = {0, 0, 0, 255};
    // Pair i occupies characters 2i+1 and 2i+2, after the '#'. "#ff8000" has 7 characters, so i
    // runs from 0 to 2, giving 255, 128 and 0, and alpha keeps its preset 255.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        for (int k = 1; k <= 2; ++k) {
            char ch = text[i * 2 + static_cast<std::size_t>(k)];
            value *= 16;
            if (ch >= '0' && ch <= '9') value += static_cast<unsigned>(ch - '0');
            else if (ch >= 'a' && ch <= 'f') value += static_cast<unsigned>(ch - 'a' + 10);
            else if (ch >= 'A' && ch <= 'F') value += static_cast<unsigned>(ch - 'A' + 10);
            else return false;
        }
        channels[i] = value;
    }
    out = {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
    return true;
}

void FieldCodec<Color>::Read(const Json& v, Color& out, LoadContext&) {
    constexpr std::string_view expected = "colour [r, g, b(, a)] or \"#rrggbb(aa)\"";
    if (v.is_string()) {
        if (!ParseHexColor(v.get<std::string>(), out)) ThrowExpected(expected, v);
        return;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) ThrowExpected(expected, v);
    // Alpha stays 1 when only three numbers are given. Unlike hex channels, array numbers are
    // stored as they are, neither divided by 255 nor clamped.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) ThrowExpected(expected, v);
        c[i] = ReadFloat(v[i], expected);
    }
    out = {c[0], c[1], c[2], c[3]};
}

Json FieldCodec<Color>::Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }

void FieldCodec<std::shared_ptr<const Template>>::Read(const Json& v, std::shared_ptr<const Template>& out,
                                                       LoadContext& c) {
    // Cleared at once, so null means no template and an old value does not linger until the fixup
    // runs.
    out = nullptr;
    if (v.is_null()) return;
    if (!v.is_string()) ThrowExpected("template name", v);
    // Templates may name each other in any order: look up once everything is registered.
    std::string name = v.get<std::string>();
    // The fixup outlives this call, so it holds its own copy of the name but only raw pointers to
    // the slot and context. Both must stay at the same address until RunFixups has finished.
    auto* slot = &out;
    LoadContext* context = &c;
    c.Defer(c.where, [slot, name, context] {
        *slot = context->FindTemplate(name);
        if (!*slot) throw FieldError(fmt::format("no template named \"{}\"", Excerpt(name)));
    });
}

std::string PathOf(const GameObject& object) {
    std::string path;
    // Walks from the object to its root, prepending each name: B under A builds "/B", then "/A/B",
    // the form Resolve accepts.
    for (const Transform* t = &object.transform(); t; t = t->parent()) path = "/" + t->gameObject().name() + path;
    return path;
}

} // namespace engine
