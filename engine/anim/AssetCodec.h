#pragma once
// Asset fields that content may either name (an asset of World::assets(), e.g. from a shared
// animation file) or write out in place as a record:
//   "clips": ["Rifle_Idle", {"name": "Bolt", "length": 0.6, ...}]
// The asset type needs kAssetKind, static Fields and `std::string Problem() const`, which
// returns what is wrong with a record read in place (empty when it is sound).

#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/core/Fields.h"

namespace engine {

template <class T>
struct NamedOrInlineAssetCodec {
    static void Read(const Json& v, std::shared_ptr<const T>& out, LoadContext& c) {
        out = nullptr;
        if (v.is_null()) return;
        if (v.is_string()) {
            const std::string name = v.get<std::string>();
            if (c.assets()) out = c.assets()->template Find<T>(name);
            if (!out) throw FieldError(fmt::format("no {} named {}", T::kAssetKind, v.dump()));
            return;
        }
        if (!v.is_object()) ThrowExpected(fmt::format("{} name or description", T::kAssetKind), v);
        auto made = std::make_shared<T>();
        ReadFields(FieldsOf<T>(), made.get(), v, c, "");
        if (std::string problem = made->Problem(); !problem.empty()) throw FieldError(problem);
        out = std::move(made);
    }
    static Json Write(const std::shared_ptr<const T>& v) {
        return v ? WriteFields(FieldsOf<T>(), v.get()) : Json(nullptr);
    }
};

} // namespace engine
