/*
 * Feeds text to the JSON reader and checks either the parsed value or the start of the error
 * message. Refused text gives a result that tests false and carries the message, whose length is
 * bounded even for huge input.
 */
#include "engine/core/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(JsonReader, ReadsPlainJson) {
    const auto json = JsonReader::Parse(R"({"a": [1, 2.5, "x", null, true], "b": {"c": {}}})", "f.json");
    ASSERT_TRUE(json) << json.error();
    EXPECT_EQ(json.value(), nlohmann::json::parse(R"({"a": [1, 2.5, "x", null, true], "b": {"c": {}}})"));
}

// What the limits refuse, and that each error names the file and the place.
TEST(JsonReader, RefusesWhatTheLimitsForbidAndSaysWhere) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string limit = std::string(JsonReader::kMaxDepth, '[') + std::string(JsonReader::kMaxDepth, ']');
    // Byte positions count from one: the limit text is 256 + 256 = 512 bytes, so the stray x is
    // byte 513. Array indices in the paths count from zero.
    const struct {
        std::string text;
        std::string error;  // start of the message
    } cases[] = {
        {R"({"hp": 1, "hp": 2})", "f.json: duplicate key \"hp\" at /hp"},
        {R"({"objects": [{"a": 1}, {"b": {"d": 1, "e": 2, "d": 3}}]})", "f.json: duplicate key \"d\" at /objects/1/b/d"},
        {R"({"objects": [{"components": [{"hp": 1e400}]}]})", "f.json: number 1e400 is out of range at /objects/0/components/0/hp"},
        {"[1, 2, -1e999]", "f.json: number -1e999 is out of range at /2"},
        {deep, "f.json: nested deeper than 256 levels at /0/0/0"},
        {limit + "x", "f.json: not valid JSON at byte 513"},
        {R"({"scene": )", "f.json: not valid JSON at byte 11"},
    };
    for (const auto& c : cases) {
        const auto json = JsonReader::Parse(c.text, "f.json");
        ASSERT_FALSE(json) << c.error;
        EXPECT_EQ(json.error().rfind(c.error, 0), 0u) << json.error().substr(0, 300);
        // A path of 256 "/0" steps would alone take 512 characters, so the deep case passes only
        // if its path is cut.
        EXPECT_LT(json.error().size(), 400u);
    }
    EXPECT_TRUE(JsonReader::Parse(limit, "f.json")) << "exactly the limit is fine";
}

TEST(JsonReader, AHugeTokenIsCutInTheMessage) {
    const std::string text = "{\"a\": \"" + std::string(50 << 20, 'x');  // 50 MB string, never closed
    const auto json = JsonReader::Parse(text, "big.json");
    ASSERT_FALSE(json);
    EXPECT_LT(json.error().size(), 400u);
    EXPECT_EQ(json.error().rfind("big.json: not valid JSON", 0), 0u);
}

TEST(Excerpt, CutsLongTextBetweenCharactersAndSaysItsLength) {
    EXPECT_EQ(Excerpt("short", 10), "short");
    EXPECT_EQ(Excerpt("abcdefghijkl", 4), "abcd... (12 bytes)");
    // The literal is split because c and d are hex digits and would be read into the \xBC escape.
    // A cut at 3 would split the character, so it falls back to 2.
    EXPECT_EQ(Excerpt("ab\xC3\xBC" "cd", 3), "ab... (6 bytes)");  // never half of the two-byte "u"
}

} // namespace
} // namespace engine
