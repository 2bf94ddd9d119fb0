/*
 * Checks how an animal is swapped for its aggressive template when the hunter is near, and how one
 * lacking its AI is taken out of the level. Hunt builds the world with the hunter at the origin,
 * so an animal's z is its distance from him. Tests that check GlobalScripts::totalEnemy set it by
 * hand after placing their animals and before stepping frames, because it is static and outlives
 * each world.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "game/actors/ChangeAi.h"
#include "game/damage/DamageManager.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "tests/game/services/TestGame.h"

namespace game {
namespace {

// A screen controller, the hunter, and an animal's charging version to turn into.
struct Hunt {
    Hunt() {
        // Registered before any animal exists, under the name that Animal() puts in
        // AggrasiveModel.
        game.world.AddTemplate("Charger", engine::Template::FromJson("Charger", R"({"name": "Charger", "tag": "Enemy",
            "components": [{"type": "DamageManager", "hp": 100}, {"type": "AnimalAI", "aggressive": true}]})"_json, "Charger.json"));
        game.Build(R"([
          {"name": "Screen", "tag": "GameController", "components": [{"type": "GamePlay_UI_Handler", "successPanel": "/Success"}]},
          {"name": "Success", "active": false},
          {"name": "Hunter", "tag": "Player", "position": [0, 0, 0]}
        ])");
    }
    engine::GameObject& Animal(const char* name, const engine::Vec3& at, bool withAi, int hp = 100) {
        nlohmann::json d = {{"name", name}, {"tag", "Enemy"}, {"position", {at.x, at.y, at.z}},
                            {"components", {{{"type", "DamageManager"}, {"hp", hp}},
                                            {{"type", "ChangeAi"}, {"AggrasiveModel", "Charger"}}, {{"type", "CheckAIWorking"}}}}};
        // Leaving this out is what makes an animal broken for CheckAIWorking.
        if (withAi) d["components"].push_back({{"type", "AnimalAI"}});
        engine::SceneLoader::Build(game.world, nlohmann::json::array({d}));
        return game.Object(name);
    }
    // Inactive objects are searched too, so false means destroyed, not just switched off.
    bool Exists(const char* name) { return game.world.FindIncludingInactive(name) != nullptr; }

    test::TestGame game;
};

TEST(AnimalAggression, ACalmAnimalTurnsIntoItsChargerOnceTheHunterIsCloseKeepingItsWoundsAndTheCount) {
    Hunt hunt;
    // 60 differs from the template's 100, so the later hp check passes only if the swap carries
    // the wounds over.
    engine::GameObject& boar = hunt.Animal("Boar", {0, 0, 30}, true, 60);
    GlobalScripts::totalEnemy = 1;
    hunt.game.Frames(3);
    EXPECT_TRUE(hunt.Exists("Boar")) << "30 m: not yet";
    boar.transform().SetPosition({0, 0, 24});
    hunt.game.Frames(2);
    EXPECT_FALSE(hunt.Exists("Boar"));
    engine::GameObject* charger = hunt.game.world.Find("Charger");
    ASSERT_NE(charger, nullptr);
    EXPECT_LT(engine::math::Distance(charger->transform().position(), {0, 0, 24}), 1e-4f);
    EXPECT_EQ(charger->GetComponent<DamageManager>()->hp, 60) << "a wounded animal stays wounded";
    EXPECT_EQ(GlobalScripts::totalEnemy, 1);
    EXPECT_EQ(hunt.game.world.FindObjectsWithTag("Enemy").size(), 1u) << "one swap, one charger";
}

TEST(AnimalAggression, ADeadAnimalNeverTurns) {
    Hunt hunt;
    engine::GameObject& boar = hunt.Animal("Boar", {0, 0, 40}, true);
    hunt.game.Frames(1);
    boar.GetComponent<DamageManager>()->killed = true;
    // Called directly, so the null result comes from the killed flag and not from the 40 m
    // distance.
    EXPECT_EQ(boar.GetComponent<ChangeAi>()->InstiateAggrasiveAnimal(), nullptr);
    EXPECT_EQ(hunt.game.world.Find("Charger"), nullptr);
}

TEST(AnimalAggression, AnAnimalWithoutItsAiIsRemovedAndTakenOffTheCountSoTheLevelCanStillBeWon) {
    Hunt hunt;
    hunt.Animal("Deer", {0, 0, 200}, true);
    hunt.Animal("Broken", {0, 0, 220}, false);
    GlobalScripts::totalEnemy = 2;
    hunt.game.Frames(2);
    EXPECT_FALSE(hunt.Exists("Broken"));
    EXPECT_TRUE(hunt.Exists("Deer"));
    // Measures from the first match to the end: 1 means the message was logged once, as the last
    // entry; 0 would mean never.
    EXPECT_EQ(hunt.game.log.end() - std::find(hunt.game.log.begin(), hunt.game.log.end(), "Destroy ForceFully"), 1);
    EXPECT_EQ(GlobalScripts::totalEnemy, 1);
    EXPECT_FALSE(hunt.game.Active("Success"));

    // The last target left is such an animal: its removal completes the level.
    hunt.game.world.Destroy(hunt.game.Object("Deer"));
    // Makes the count stand for Broken2 alone, whatever destroying Deer did to it.
    GlobalScripts::totalEnemy = 1;
    hunt.Animal("Broken2", {0, 0, 240}, false);
    hunt.game.Frames(200);
    EXPECT_EQ(GlobalScripts::totalEnemy, 0);
    EXPECT_TRUE(hunt.game.Active("Success"));
}

} // namespace
} // namespace game
