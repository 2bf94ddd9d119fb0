#include "engine/core/JsonReader.h"

#include <string>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Builds the value through the library's own tree builder, keeping track of where it is so it
// can refuse what the limits forbid and say where.
class LimitedBuilder {
public:
    explicit LimitedBuilder(Json& root) : dom_(root, false) {}

    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const std::string& s) { return Value() && dom_.number_float(v, s); }
    bool string(std::string& v) { return Value() && dom_.string(v); }
    bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }

    bool start_object(std::size_t n) { return Enter(true) && dom_.start_object(n); }
    bool end_object() {
        levels_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Enter(false) && dom_.start_array(n); }
    bool end_array() {
        levels_.pop_back();
        return dom_.end_array();
    }
    bool key(std::string& k) {
        Level& level = levels_.back();
        level.key = k;
        if (!level.keys.insert(k).second) return Fail(fmt::format("duplicate key \"{}\"", Excerpt(k)), Where(false));
        return dom_.key(k);
    }

    bool parse_error(std::size_t byte, const std::string& token, const nlohmann::detail::exception& e) {
        if (e.id == 406) {  // a number too large for a double
            error_ = fmt::format("number {} is out of range at {} (byte {})", Excerpt(token, 40), Where(true), byte);
        } else {
            // The library's message quotes the last token read, which may be megabytes long.
            error_ = fmt::format("not valid JSON at byte {}: {}", byte, Excerpt(e.what(), 200));
        }
        return false;
    }

    const std::string& error() const { return error_; }

private:
    struct Level {
        bool object;
        std::size_t count = 0;  // arrays: elements begun so far
        std::string key;        // objects: the key being read
        std::unordered_set<std::string> keys;
    };

    bool Value() {
        if (!levels_.empty() && !levels_.back().object) ++levels_.back().count;
        return true;
    }
    bool Enter(bool object) {
        Value();
        if (levels_.size() >= JsonReader::kMaxDepth)
            return Fail(fmt::format("nested deeper than {} levels", JsonReader::kMaxDepth), Where(false));
        levels_.push_back(Level{object, 0, {}, {}});
        return true;
    }
    bool Fail(std::string what, const std::string& where) {
        error_ = fmt::format("{} at {}", what, where);
        return false;
    }
    // The JSON pointer of the value being read; `pending` when it has not begun yet (its array
    // index is the next one).
    std::string Where(bool pending) const {
        std::string path;
        for (const Level& level : levels_) {
            path += '/';
            if (level.object) {
                for (char c : level.key) path += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
            } else {
                path += std::to_string(pending && &level == &levels_.back() ? level.count : level.count - 1);
            }
        }
        return path.empty() ? "the top" : Excerpt(path, 160);
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::vector<Level> levels_;
    std::string error_;
};

} // namespace

Result<Json> JsonReader::Parse(std::string_view text, std::string_view source) {
    Json root;
    LimitedBuilder builder(root);
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    if (!parsed) {
        const std::string what = builder.error().empty() ? std::string("not valid JSON") : builder.error();
        return Result<Json>::Failure(fmt::format("{}: {}", source, what));
    }
    return root;
}

} // namespace engine
