/*
 * Drives DamageCharacter and Change_Health_Bar through small scenes and reads the results from the
 * health values, the bar's fill, the blood image, the recorded sounds, the events and the log.
 * Damage arrives in three ways: through a damageGiver trigger moved onto the player, through
 * messages sent up from a child object, and through direct calls. The player tests share one
 * fixture scene, while the other tests build their own. Frames must run after building so that
 * components start, and after moving the jaws so that contacts are noticed.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynthesizer.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Template.h"
#include "engine/nav/AnimalAI.h"
#include "engine/ui/Image.h"
#include "game/damage/Change_Health_Bar.h"
#include "game/damage/DamageCharacter.h"
#include "game/damage/damageGiver.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "tests/game/services/TestGame.h"

namespace game {
namespace {

// The gameplay screen with its failed panel and blood image, the player with a health bar, and
// a guard's jaws (a damageGiver trigger) that can be moved onto the player and off again.
class PlayerHealth : public ::testing::Test {
protected:
    PlayerHealth() {
        // The level index is static and ends up in the name of the failure event, so it is fixed
        // at 0 for level_started_GP_Fail_0.
        GlobalScripts::CurrLevelIndex = 0;
        // The clips have to be in the assets before Build, since the scene names "hit" and "bark"
        // as the player's sounds.
        engine::ClipSynthesizer::AddAll(game.world.assets());
        // Failed, Blood and Bar start inactive, so finding one active later proves that the code
        // showed it. The jaws have a radius of 0.5 and wait 6 units from the player, well out of
        // contact.
        game.Build(R"([
          {"name": "Screen", "tag": "GameController", "components": [
            {"type": "GamePlay_UI_Handler", "failedPanel": "/Failed", "BloodImage": "/Blood",
             "kills": [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]}]},
          {"name": "Failed", "active": false},
          {"name": "Blood", "active": false},
          {"name": "Bar", "active": false, "children": [
            {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": 1}]}]},
          {"name": "Player", "tag": "Player", "position": [0, 1, 0], "components": [
            {"type": "CharacterController"},
            {"type": "AudioSource", "playOnAwake": false},
            {"type": "DamageCharacter", "HealthBar": "/Bar/Fill", "hitsound": "hit", "deadSound": "bark",
             "audioSource": "/Player"}]},
          {"name": "Jaws", "position": [6, 1, 0], "components": [
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.5}, {"type": "damageGiver"}]}
        ])");
        game.Frames(2);
        // Set after the start-up frames, so the tests begin at full speed whatever the screen did
        // to the time scale.
        game.world.time().SetTimeScale(1);
    }

    DamageCharacter& player() { return *game.Object("Player").GetComponent<DamageCharacter>(); }
    float fill() { return game.Object("Bar/Fill").GetComponent<engine::Image>()->fillAmount(); }
    /// The jaws close on the player for a few frames, then let go.
    void Bite() {
        // Moving the jaws away again matters as much as moving them in: damage is dealt once per
        // contact, so without the gap the next bite would not count. Three frames each way give
        // the physics time to notice both changes.
        game.Object("Jaws").transform().SetPosition({0, 1, 0});
        game.Frames(3);
        game.Object("Jaws").transform().SetPosition({6, 1, 0});
        game.Frames(3);
    }
    // Returns clip names in the order they were played, so back() is the latest sound.
    std::vector<std::string> Played() {
        std::vector<std::string> clips;
        auto& audio = dynamic_cast<engine::NullAudio&>(engine::AudioSystem::Of(game.world).backend());
        for (const auto& record : audio.played()) clips.push_back(record.clip);
        return clips;
    }

    test::TestGame game;
};

TEST_F(PlayerHealth, EachBiteTakesItsDamageAndFlashesTheBloodForASecond) {
    EXPECT_FALSE(game.Active("Bar"));
    EXPECT_FLOAT_EQ(fill(), 1);
    // The jaws are moved by hand and not with Bite, because this test needs them to stay on the
    // player.
    game.Object("Jaws").transform().SetPosition({0, 1, 0});
    game.Frames(2);
    // A bite costs 10 of the 100 health, which puts the fill at 90 / 100 = 0.9.
    EXPECT_FLOAT_EQ(player().currentHealth, 90);
    EXPECT_FLOAT_EQ(fill(), 0.9f);
    EXPECT_TRUE(game.Active("Bar"));
    EXPECT_TRUE(game.Active("Blood"));
    EXPECT_EQ(Played(), std::vector<std::string>{"hit"});
    game.Frames(30);  // staying inside is one contact, not one per frame
    EXPECT_FLOAT_EQ(player().currentHealth, 90);
    EXPECT_TRUE(game.Active("Blood"));
    // After 2 + 30 frames, about half a second, the blood was still showing; 32 more make 64
    // frames, just past the full second.
    game.Frames(32);
    EXPECT_FALSE(game.Active("Blood"));
}

TEST_F(PlayerHealth, TheTenthBiteKillsAndTheLevelFailsOnceWhateverFollows) {
    // Nine bites leave 100 - 90 = 10, the last state in which the player is alive and the level
    // has not failed.
    for (int bite = 1; bite <= 9; ++bite) Bite();
    EXPECT_FLOAT_EQ(player().currentHealth, 10);
    EXPECT_FALSE(game.Active("Failed"));
    Bite();
    EXPECT_TRUE(player().PlayerDied);
    EXPECT_TRUE(player().dead());
    EXPECT_TRUE(game.Active("Failed"));
    EXPECT_FALSE(game.Active("Bar"));
    // The bar is emptied as well as hidden, so no old value is left in it.
    EXPECT_FLOAT_EQ(fill(), 0);
    EXPECT_EQ(game.CountEvent("level_started_GP_Fail_0"), 1u);
    // The death sound has to be the last one played, after the hit sounds of the earlier bites.
    EXPECT_EQ(Played().back(), "bark");
    // The failed level runs on at a ten-thousandth of its speed: give the contacts real time.
    game.world.time().SetTimeScale(1);
    for (int bite = 0; bite < 3; ++bite) Bite();
    // Further contacts leave a dead player's health at exactly 0, and the failure event is still
    // counted once.
    EXPECT_FLOAT_EQ(player().currentHealth, 0);
    EXPECT_EQ(game.CountEvent("level_started_GP_Fail_0"), 1u);
    EXPECT_FALSE(game.Active("Bar"));
}

TEST_F(PlayerHealth, OnlyThePlayerIsHurtByContacts) {
    // The object keeps its DamageCharacter and its collider; only the tag changes, so the tag
    // alone decides whether the jaws hurt it.
    game.Object("Player").SetTag("Untagged");
    Bite();
    EXPECT_FLOAT_EQ(player().currentHealth, 100);
    EXPECT_FALSE(game.Active("Blood"));
}

TEST_F(PlayerHealth, ABulletsDamageMessageReachesTheCharacterFromAHitZoneBelowIt) {
    // The zone has no health of its own, so the message must climb to the parent to have an
    // effect.
    engine::GameObject& zone = game.world.CreateObject("Head", &game.Object("Player").transform());
    zone.SendMessageUpwards(DamageCharacter::kApplyDamageMessage, 25.0f);
    EXPECT_FLOAT_EQ(player().currentHealth, 75);
    // This message carries an int where the first carried a float, and both must be understood:
    // 100 - 25 = 75, then 75 - 5 = 70. No frame runs in between, so the damage is applied at once.
    zone.SendMessageUpwards(DamageCharacter::kDamageMessage, 5);
    EXPECT_FLOAT_EQ(player().currentHealth, 70);
    EXPECT_TRUE(game.Logged("DamageCalled"));
}

// Characters other than the player: which sounds play, which animations start, what death does.
struct CharacterCase {
    const char* name;
    const char* tag;
    bool throughDamage;  // Damage rather than ApplyDamage
    bool withSound;
    // Without a bar the HealthBar link stays unset, and the damage must still be taken.
    bool withBar;
    std::vector<std::string> soundsOnHit;
    // Whether the animator's Hit trigger must be set afterwards.
    bool hitTrigger;
};

TEST(CharacterDamage, SoundsAndAnimationsDependOnTheRoadNameAndTag) {
    // Read in pairs, the rows show the rule: Damage plays the hit sound for the lion and the
    // guard, while ApplyDamage plays it only for the player. Only the lion going through Damage
    // starts the Hit animation, with or without a sound clip.
    const CharacterCase cases[] = {
        {"Lion", "Untagged", true, true, true, {"hit"}, true},
        {"Lion", "Untagged", false, true, true, {}, false},
        {"Guard", "Enemy", true, true, true, {"hit"}, false},
        {"Guard", "Enemy", false, true, false, {}, false},
        {"Player", "Player", false, true, true, {"hit"}, false},
        {"Player", "Player", false, false, false, {}, false},  // no clip, no bar: skipped
        {"Lion", "Untagged", true, false, false, {}, true},
    };
    for (const CharacterCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.throughDamage ? " Damage" : " ApplyDamage"));
        // A fresh game for each row keeps sounds played and bars shown by one case out of the
        // next.
        test::TestGame game;
        engine::ClipSynthesizer::AddAll(game.world.assets());
        game.Build(R"([{"name": "Bar", "active": false, "children": [
                         {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}])");
        // Holds back the waking of the new object until EndBuilding, so playOnAwake, the
        // controller and the links assigned below are in place when the components start.
        game.world.BeginBuilding();
        engine::GameObject& object = game.world.CreateObject(c.name);
        object.SetTag(c.tag);
        auto& source = object.AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        auto controller = std::make_shared<engine::AnimatorController>();
        // The state machine has no transition that would use up the trigger, and no frame runs
        // between the damage and the check, so GetBool still sees it set.
        controller->parameters.push_back({"Hit", engine::AnimatorParameterType::Trigger, {}});
        controller->states.push_back({"Idle", "Idle", 1});
        auto idle = std::make_shared<engine::AnimationClip>();
        idle->name = "Idle";
        auto& animator = object.AddComponent<engine::Animator>();
        animator.clips.push_back(idle);
        animator.controller = controller;
        auto& health = object.AddComponent<DamageCharacter>();
        health.audioSource = &source;
        if (c.withSound) health.hitsound = game.world.assets().Find<engine::AudioClip>("hit");
        if (c.withBar) health.HealthBar = game.Object("Bar/Fill").GetComponent<engine::Image>();
        game.world.EndBuilding({&object});
        game.Frames(1);
        if (c.throughDamage) {
            health.Damage(30);
        } else {
            health.ApplyDamage(30);
        }
        EXPECT_FLOAT_EQ(health.currentHealth, 70);
        std::vector<std::string> played;
        for (const auto& r : dynamic_cast<engine::NullAudio&>(engine::AudioSystem::Of(game.world).backend()).played())
            played.push_back(r.clip);
        EXPECT_EQ(played, c.soundsOnHit);
        EXPECT_EQ(animator.GetBool("Hit"), c.hitTrigger);
        EXPECT_EQ(game.Active("Bar"), c.withBar);
        if (c.withBar) {
            // 30 damage from 100 leaves 70, so the fill is 0.7.
            EXPECT_FLOAT_EQ(game.Object("Bar/Fill").GetComponent<engine::Image>()->fillAmount(), 0.7f);
        }
    }
}

TEST(CharacterDamage, ACharacterDiesOnceAndItsDeathObjectTakesItsPlace) {
    test::TestGame game;
    auto corpse = engine::Template::FromBuilder("DeadDog", [](engine::World& w) -> engine::GameObject& {
        return w.CreateObject("DeadDog");
    });
    engine::GameObject& dog = game.world.CreateObject("Dog");
    dog.transform().SetPosition({3, 0, 4});
    auto& health = dog.AddComponent<DamageCharacter>();
    // Must be set before the first frame, when currentHealth takes its starting value from
    // TotalHealth.
    health.TotalHealth = 20;
    health.DeathObject = corpse;
    game.Frames(1);
    health.ApplyDamage(15);
    EXPECT_FALSE(health.dead());
    health.ApplyDamage(15);
    EXPECT_TRUE(health.dead());
    health.ApplyDamage(15);  // the same frame: the dog is not removed yet, and dies no second time
    // 20 - 15 - 15 = -10: health is not held at zero, and the third call changes nothing because
    // the dog is already dead. A third subtraction would give -25.
    EXPECT_FLOAT_EQ(health.currentHealth, -10);
    // Removal waits for the frame, after which the dog is gone and the corpse stands where it
    // stood.
    game.Frames(1);
    EXPECT_EQ(game.world.Find("Dog"), nullptr);
    ASSERT_NE(game.world.Find("DeadDog"), nullptr);
    EXPECT_EQ(game.world.Find("DeadDog")->transform().position(), engine::Vec3(3, 0, 4));
    EXPECT_EQ(game.world.FindObjectsOfType<DamageCharacter>().size(), 0u);
}

TEST(CharacterDamage, TheHealthBarOfAnotherComponentsHealthFillsAndHidesAtZero) {
    test::TestGame game;
    // The animal keeps its health in AnimalAI and the stone has none, so the same bar component is
    // tried with and without a source.
    game.Build(R"([
      {"name": "Bar", "active": false, "children": [
        {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": 1}]}]},
      {"name": "Animal", "components": [
        {"type": "AnimalAI", "startingHealth": 80},
        {"type": "Change_Health_Bar", "Healthbar": "/Bar/Fill"}]},
      {"name": "Stone", "components": [{"type": "Change_Health_Bar", "Healthbar": "/Bar/Fill"}]}
    ])");
    game.Frames(1);
    auto& bar = *game.Object("Animal").GetComponent<Change_Health_Bar>();
    auto& health = *game.Object("Animal").GetComponent<engine::AnimalAI>();
    const auto& fill = *game.Object("Bar/Fill").GetComponent<engine::Image>();
    // At full health the call still opens the bar, and it takes 80 from the animal as the total
    // that later fills are divided by.
    bar.ChangeHealthBar();
    EXPECT_TRUE(game.Active("Bar"));
    EXPECT_FLOAT_EQ(fill.fillAmount(), 1);
    EXPECT_FLOAT_EQ(bar.TotalHealth, 80);
    health.ApplyDamage(60);
    bar.ChangeHealthBar();
    // 80 - 60 = 20 left, and 20 / 80 = 0.25.
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.25f);
    EXPECT_TRUE(game.Active("Bar"));
    health.ApplyDamage(20);
    EXPECT_TRUE(health.isDead());
    bar.ChangeHealthBar();
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0);
    EXPECT_FALSE(game.Active("Bar"));
    // Nothing keeps a health on the stone: said once, nothing shown.
    auto& stone = *game.Object("Stone").GetComponent<Change_Health_Bar>();
    stone.ChangeHealthBar();
    stone.ChangeHealthBar();
    EXPECT_EQ(std::count(game.log.begin(), game.log.end(), "/Stone: Change_Health_Bar finds no health on its object"), 1);
    // The animal's death had already hidden the bar, so this shows that the stone's two calls did
    // not open it again.
    EXPECT_FALSE(game.Active("Bar"));
}

} // namespace
} // namespace game
