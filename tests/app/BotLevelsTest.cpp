/*
 * Checks the two helpers the level bot relies on: the parser that turns a level list into mission
 * and hunting entries, and the lookup of a bullet's speed in its template. Both return either a
 * value or an error text. The tests therefore assert success before reading a value, and failure
 * before reading an error.
 */
#include <gtest/gtest.h>

#include "app/LevelBot.h"
#include "engine/core/Template.h"
#include "game/bullet/AS_Bullet.h"

namespace app {
namespace {

TEST(BotLevels, ListsNameMissionAndHuntingLevels) {
    struct Case {
        const char* text;
        std::vector<BotLevel> levels;
    };
    // An "h" prefix marks a hunting level, the two kinds may be mixed, and the order of the text
    // is kept.
    const Case cases[] = {
        {"3", {{3, false}}},
        {"29,h0", {{29, false}, {0, true}}},
        {"h14,2", {{14, true}, {2, false}}},
    };
    for (const Case& c : cases) {
        auto parsed = ParseBotLevels(c.text);
        ASSERT_TRUE(parsed) << c.text << ": " << parsed.error();
        EXPECT_EQ(parsed.value(), c.levels) << c.text;
    }
    // The words stand for whole sets: "hunting" gives h0 to h14, 15 entries, and "all" gives 30.
    auto hunting = ParseBotLevels("hunting");
    ASSERT_TRUE(hunting);
    ASSERT_EQ(hunting.value().size(), 15u);
    EXPECT_EQ(hunting.value().front(), (BotLevel{0, true}));
    EXPECT_EQ(hunting.value().back(), (BotLevel{14, true}));
    auto all = ParseBotLevels("all");
    ASSERT_TRUE(all);
    ASSERT_EQ(all.value().size(), 30u);
    EXPECT_FALSE(all.value().back().hunting) << "all stays the 30 mission levels";
}

TEST(BotLevels, ABadEntryIsAnErrorThatQuotesIt) {
    // Covers numbers one past the end (h15, 30), a prefix without a number, stray letters, minus
    // signs, an empty entry between commas and an unknown word. Each error must name the valid
    // hunting range.
    for (const char* text : {"h15", "30", "h", "hx2", "-1", "3,,4", "mode3", "h-1"}) {
        auto parsed = ParseBotLevels(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_NE(parsed.error().find("h0..h14"), std::string::npos) << parsed.error();
    }
    // One bad entry fails the whole list, even after a good one, and the error quotes the entry at
    // fault.
    auto parsed = ParseBotLevels("2,h15");
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.error().find("\"h15\""), std::string::npos) << parsed.error();
}

TEST(BotLevels, LeadsMoversByTheSpeedTheBulletTemplateGives) {
    // Read from a fresh AS_Bullet rather than written as a number, so the test still holds when
    // the default changes.
    const float ownDefault = game::AS_Bullet().MuzzleVelocity;
    struct Case {
        const char* json;
        float speed;
    };
    // The first template sets the speed itself and must give 512; the second leaves it out and
    // must fall back to the component's default.
    const Case cases[] = {
        {R"({"name": "Bullet", "components": [{"type": "Rigidbody"}, {"type": "AS_Bullet", "MuzzleVelocity": 512}]})", 512},
        {R"({"name": "Bullet", "components": [{"type": "AS_Bullet", "Damage": 40}]})", ownDefault},
    };
    for (const Case& c : cases) {
        auto speed = MuzzleVelocityOf(*engine::Template::FromJson("Bullet", nlohmann::json::parse(c.json), "Bullet.json"));
        ASSERT_TRUE(speed) << c.json << ": " << speed.error();
        EXPECT_FLOAT_EQ(speed.value(), c.speed) << c.json;
    }

    // Without a bullet to read the bot says so instead of guessing a speed.
    auto noBullet = MuzzleVelocityOf(*engine::Template::FromJson(
        "Shell", nlohmann::json::parse(R"({"name": "Shell", "components": [{"type": "Rigidbody"}]})"), "Shell.json"));
    ASSERT_FALSE(noBullet);
    EXPECT_NE(noBullet.error().find("\"Shell\" has no AS_Bullet"), std::string::npos) << noBullet.error();
    // The builder throws if it is run, so this also shows that the lookup reports its error
    // without building the object.
    auto byCode = MuzzleVelocityOf(*engine::Template::FromBuilder("Coded", [](engine::World&) -> engine::GameObject& {
        throw std::logic_error("never built");
    }));
    ASSERT_FALSE(byCode);
    EXPECT_NE(byCode.error().find("\"Coded\" is built by code"), std::string::npos) << byCode.error();
}

} // namespace
} // namespace app
