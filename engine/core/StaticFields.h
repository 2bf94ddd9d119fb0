#pragma once
// The process-wide fields of the program (flags and counters that outlive scenes, access points),
// by name, so tools can read and set them the way scene files fill component fields. A class
// lists its statics next to their definitions, like its editor fields:
//
//   class DamageManager : public engine::Behaviour {
//   public:
//       static inline bool isDead = false;
//       static inline int KilledAnimal = 0;
//       static void Statics(engine::StaticSet<DamageManager>& s) { s("isDead", &isDead)("KilledAnimal", &KilledAnimal); }
//   };
//
// A component type registered with ComponentRegistry::Add brings its statics along under its
// registered name ("DamageManager.isDead"); a derived class does not inherit its base's list (the
// set is typed by the class), so each static has one name. Any other class is added by the registration
// function of its folder: StaticFields::Global().Add<GlobalScripts>("GlobalScripts").
//
// Values go through the same codecs (and errors) as scene fields: bools, integers, floats,
// strings, enums, vectors, Ref<T> (object paths) and so on.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

/// One registered static: "Class.field", read and written through its type's field codec.
struct StaticField {
    std::string name;
    /// Reads `value` into the static; throws FieldError naming what was expected. References
    /// resolve when the context's fixups run.
    std::function<void(const Json& value, LoadContext& context)> read;
    /// The value as JSON.
    std::function<Json()> write;
    /// Reads `value` into a scratch copy: the same errors as `read`, the static untouched.
    std::function<void(const Json& value, LoadContext& context)> check;
};

/// Collects the statics of class C (see the example above).
template <class C>
class StaticSet {
public:
    explicit StaticSet(std::vector<StaticField>& out) : out_(&out) {}

    template <class T>
    StaticSet& operator()(const char* name, T* variable) {
        StaticField field;
        field.name = name;
        field.read = [variable](const Json& value, LoadContext& context) { FieldCodec<T>::Read(value, *variable, context); };
        field.write = [variable] { return FieldCodec<T>::Write(*variable); };
        field.check = [](const Json& value, LoadContext& context) {
            T scratch{};
            FieldCodec<T>::Read(value, scratch, context);
        };
        out_->push_back(std::move(field));
        return *this;
    }

private:
    std::vector<StaticField>* out_;
};

template <class T>
concept HasStatics = requires(StaticSet<T>& s) { T::Statics(s); };

class StaticFields {
public:
    /// The table of the process (statics are facts of the program, like component types).
    static StaticFields& Global();

    /// Adds every static T lists in its Statics, as "className.field".
    template <HasStatics T>
    void Add(std::string_view className) {
        std::vector<StaticField> fields;
        StaticSet<T> set(fields);
        T::Statics(set);
        for (StaticField& f : fields) {
            f.name = std::string(className) + "." + f.name;
            Add(std::move(f));
        }
    }
    /// Adds (or replaces) one static under its full name.
    void Add(StaticField field);

    /// "Class.field" exactly, else the one static whose field part is `name` ("isDead"); nullptr
    /// when there is none or (for a bare field name) more than one.
    const StaticField* Find(std::string_view name) const;
    /// Full names that end in ".name" (more than one: a bare name is ambiguous).
    std::vector<std::string> Matching(std::string_view fieldName) const;
    /// Every full name, sorted.
    std::vector<std::string> Names() const;

private:
    std::vector<StaticField> fields_;
};

} // namespace engine
