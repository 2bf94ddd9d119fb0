// The settings panel (sound apart from the pause, the quality table, shadows, all kept in saved
// progress) and the gun close-up camera.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/CameraLookSc.h"
#include "game/menu/SettingPanel.h"
#include "game/state/LookSettings.h"
#include "tests/game/menu/MenuScene.h"

namespace game {
namespace {

using test::MenuGame;

struct Settings {
    MenuGame game;
    Settings() {
        // Saved values are applied before the menu opens, so the panel comes up on settings
        // already in force. The store is empty here, which makes this a first run.
        SettingPanel::ApplySaved(game.world, game.store);
        game.OpenMenu();
        // The scene describes the panel as inactive, so it has to be switched on before its labels
        // and sliders can be checked.
        game.Object("Settings").SetActive(true);
    }
    // Looks the component up again on each call, so no pointer is kept across a scene load that
    // replaces the objects.
    SettingPanel& panel() { return *game.Object("Settings").GetComponent<SettingPanel>(); }
    engine::AudioSystem& audio() { return engine::AudioSystem::Of(game.world); }
    std::string Text(const char* path) { return game.Object(path).GetComponent<engine::Text>()->text; }
};

TEST(SettingPanel, SoundOffStaysOffThroughPauseAndResumeAndTheButtonSaysWhatIsHeard) {
    Settings s;
    EXPECT_EQ(s.Text("Settings/SoundName"), "SOUND: ON");
    s.panel().Soundfun();
    EXPECT_EQ(s.audio().masterVolume(), 0);
    // The flag and the saved number stand for muted: after this first press issound is true, the
    // key holds 1 and the volume is 0.
    EXPECT_TRUE(SettingPanel::issound);
    // The fallback differs from the expected value, so a key that was never written fails the
    // check instead of passing by chance.
    EXPECT_EQ(s.game.store.GetInt(SettingPanel::kSoundKey, 0), 1);
    EXPECT_EQ(s.Text("Settings/SoundName"), "SOUND: OFF");

    s.audio().SetPaused(true);  // a level pauses, completes or starts
    s.audio().SetPaused(false);
    // Pausing and muting must stay independent: if resuming restored the volume, a muted game
    // would become loud after the first pause.
    EXPECT_EQ(s.audio().masterVolume(), 0);
    // The requested load needs a frame before the new scene can be looked up. Its panel is
    // inactive again and must take its label from the kept setting, not from the scene's text.
    s.game.world.LoadScene("MainMenu");
    s.game.Frames(1);
    s.game.Object("Settings").SetActive(true);
    EXPECT_EQ(s.Text("Settings/SoundName"), "SOUND: OFF");

    s.game.Object("Settings").GetComponent<SettingPanel>()->Soundfun();
    EXPECT_EQ(s.audio().masterVolume(), 1);
    EXPECT_FALSE(SettingPanel::issound);
    EXPECT_EQ(s.game.store.GetInt(SettingPanel::kSoundKey, -1), 0);
}

TEST(SettingPanel, TheSliderPicksARowOfTheQualityTableByTruncation) {
    Settings s;
    auto& slider = *s.game.Object("Settings/Quality").GetComponent<engine::Slider>();
    // Cast to int so that the row count compares with the int levels without mixing signs; valid
    // rows run from 0 to rows - 1.
    const int rows = static_cast<int>(engine::QualitySettings::Table().size());
    EXPECT_EQ(slider.maxValue(), rows - 1);
    EXPECT_EQ(slider.value(), engine::QualitySettings::kDefaultLevel);
    // The first pair names its type so that the bare braces after it are read as float and int
    // pairs too. 2.9 must give row 2, where rounding would give 3; -4 is held at row 0 and 99 at
    // the last row. The table therefore needs at least three rows.
    for (const auto& [value, level] : {std::pair{0.0f, 0}, {1.0f, 1}, {2.9f, 2}, {-4.0f, 0}, {99.0f, rows - 1}}) {
        s.panel().QualityFun(value);
        EXPECT_EQ(engine::QualitySettings::Of(s.game.world).level(), level) << value;
        EXPECT_EQ(s.game.store.GetInt(SettingPanel::kQualityKey, -1), level) << value;
        EXPECT_EQ(s.Text("Settings/QualityName"), engine::QualitySettings::Table()[level].name);
    }
    slider.SetValue(1);  // dragging the slider
    // Nothing calls QualityFun here, so the new level can only have arrived through the slider's
    // own change notice.
    EXPECT_EQ(engine::QualitySettings::Of(s.game.world).level(), 1);
}

TEST(SettingPanel, TheShadowsButtonSwitchesShadowsAndSaysSoWhateverTheQualityRow) {
    Settings s;
    engine::QualitySettings& quality = engine::QualitySettings::Of(s.game.world);
    EXPECT_TRUE(quality.shadows()) << "on in a first run";
    EXPECT_EQ(s.Text("Settings/ShadowsName"), "SHADOWS: ON");
    s.panel().Shadowsfun();
    EXPECT_FALSE(quality.shadows());
    // Shadows switched off show up as a map size of 0, whatever size the current quality row would
    // give.
    EXPECT_EQ(quality.shadowMapSize(), 0);
    EXPECT_EQ(s.game.store.GetInt(SettingPanel::kShadowsKey, -1), 0);
    EXPECT_EQ(s.Text("Settings/ShadowsName"), "SHADOWS: OFF");
    s.panel().QualityFun(2);
    EXPECT_EQ(quality.shadowMapSize(), 0) << "a better quality row keeps them off";
    s.panel().Shadowsfun();
    // Only a size above zero is checked, so the sizes in the table can change without breaking
    // this test.
    EXPECT_GT(quality.shadowMapSize(), 0);
    EXPECT_EQ(s.game.store.GetInt(SettingPanel::kShadowsKey, -1), 1);
    EXPECT_EQ(s.Text("Settings/ShadowsName"), "SHADOWS: ON");
}

TEST(SettingPanel, TheSensitivityRowStoresWholePercentHeldInRangeAndShowsTheSavedOne) {
    Settings s;
    auto& slider = *s.game.Object("Settings/Look").GetComponent<engine::Slider>();
    EXPECT_EQ(slider.value(), LookSettings::kDefaultPercent) << "a first run shows the default";
    EXPECT_EQ(s.Text("Settings/LookValue"), "100%");
    // This setting rounds to the nearest whole percent, unlike the quality slider: 149.6 is kept
    // as 150. 10 and 1000 lie outside the range and are held at its two ends.
    for (const auto& [percent, kept] : {std::pair{150.0f, 150}, {149.6f, 150}, {10.0f, LookSettings::kMinPercent},
                                        {1000.0f, LookSettings::kMaxPercent}}) {
        s.panel().LookFun(percent);
        EXPECT_EQ(s.game.store.GetInt(LookSettings::kSensitivityKey, -1), kept) << percent;
        EXPECT_EQ(s.Text("Settings/LookValue"), std::to_string(kept) + "%") << percent;
        // The slider is moved to the kept value as well, so its handle never disagrees with the
        // label or the store.
        EXPECT_EQ(slider.value(), kept) << percent;
    }
    slider.SetValue(60);  // dragging the slider
    EXPECT_EQ(s.game.store.GetInt(LookSettings::kSensitivityKey, -1), 60);
    // The multiplier is the percentage over a hundred: 60 gives 0.6.
    EXPECT_FLOAT_EQ(LookSettings::Multiplier(s.game.store), 0.6f);

    s.game.store.SetInt(LookSettings::kSensitivityKey, 9999);  // a damaged value shows what is used
    // Switching the panel off and on makes it read the store again. The stored 9999 must then
    // appear as the upper limit, 300.
    s.game.Object("Settings").SetActive(false);
    s.game.Object("Settings").SetActive(true);
    EXPECT_EQ(s.Text("Settings/LookValue"), "300%");
}

TEST(SettingPanel, SavedSettingsApplyWhenTheGameStarts) {
    // No menu is opened here: saved settings have to reach the sound and quality systems without a
    // panel in the world.
    test::TestGame game;
    game.store.SetInt(SettingPanel::kSoundKey, 1);
    game.store.SetInt(SettingPanel::kQualityKey, 0);
    game.store.SetInt(SettingPanel::kShadowsKey, 0);
    SettingPanel::ApplySaved(game.world, game.store);
    EXPECT_EQ(engine::AudioSystem::Of(game.world).masterVolume(), 0);
    EXPECT_EQ(engine::QualitySettings::Of(game.world).level(), 0);
    EXPECT_FALSE(engine::QualitySettings::Of(game.world).shadows());

    // The first game is still alive and muted, so this also shows that an empty store gives full
    // volume and is not affected by what an earlier game applied.
    test::TestGame fresh;  // a first run: sound on, the default quality
    SettingPanel::ApplySaved(fresh.world, fresh.store);
    EXPECT_EQ(engine::AudioSystem::Of(fresh.world).masterVolume(), 1);
    EXPECT_EQ(engine::QualitySettings::Of(fresh.world).level(), engine::QualitySettings::kDefaultLevel);
    EXPECT_TRUE(engine::QualitySettings::Of(fresh.world).shadows());
}

// ---- The gun close-up -------------------------------------------------------------------------

constexpr const char* kCloseUp = R"([
  {"name": "Camera", "position": [0, 0, -2], "components": [{"type": "CameraLookSc",
     "backBut": "/Gun/Butt", "backbuLook": "/Gun/ButtLook", "mag": "/Gun/Mag", "magLook": "/Gun/MagLook",
     "scope": "/Gun/Scope", "scopeLook": "/Gun/ScopeLook", "body": "/Gun/Body", "bodyLook": "/Gun/BodyLook",
     "muzzle": "/Gun/Muzzle", "muzzleLook": "/Gun/MuzzleLook", "allPos": "/Home", "allLook": "/HomeLook",
     "targetPos": "/Target", "targetLook": "/TargetLook", "gun": "/Gun"}]},
  {"name": "Home", "position": [0, 0, -2]}, {"name": "HomeLook", "position": [0, 0, 0]},
  {"name": "Target"}, {"name": "TargetLook"},
  {"name": "Gun", "children": [
    {"name": "Butt", "position": [-1, 0.2, -0.5]}, {"name": "ButtLook", "position": [0, 0, -0.4]},
    {"name": "Mag", "position": [-0.5, -0.5, 0]}, {"name": "MagLook", "position": [0, -0.1, 0]},
    {"name": "Scope", "position": [-0.3, 0.5, 0]}, {"name": "ScopeLook", "position": [0, 0.1, 0]},
    {"name": "Body", "position": [-1, 0, 0]}, {"name": "BodyLook", "position": [0, 0, 0]},
    {"name": "Muzzle", "position": [-0.5, 0, 1]}, {"name": "MuzzleLook", "position": [0, 0, 0.5]}]}
])";

struct CloseUp {
    test::TestGame game;
    CloseUp() {
        // The objects go straight into the world without a registered scene, and one frame runs
        // before a test takes its first measurement.
        game.Build(kCloseUp);
        game.Frames(1);
    }
    CameraLookSc& look() { return *game.Object("Camera").GetComponent<CameraLookSc>(); }
    engine::Transform& camera() { return game.Object("Camera").transform(); }
    /// The gun's turn about its vertical axis, degrees (wrapped to -180..180).
    float GunYaw() { return engine::math::EulerAngles(game.Object("Gun").transform().rotation()).y; }
    void Drag(float axis) { engine::Input::Of(game.world).SetAxisValue("Mouse X", axis); }
    /// Degrees the gun turns in one second (ten frames of 0.1 s) with the axis held at `axis`.
    float TurnPerSecond(float axis) {
        // The axis is not put back to zero after the measurement, so each call sets the value it
        // needs.
        Drag(axis);
        const float before = GunYaw();
        game.Frames(10, 0.1);
        float turned = GunYaw() - before;
        // Yaw jumps at the half turn: going from -175 by -10 degrees reads 175, a difference of
        // 350, and taking off 360 gives -10 again. This works while the real turn stays under 180
        // degrees; the largest one here is 30.
        if (turned > 180) turned -= 360;
        if (turned < -180) turned += 360;
        return turned;
    }
};

TEST(CameraLookSc, TheGunTurnsTenDegreesASecondAndADragTurnsItFurtherAndSetsTheWay) {
    // The four measurements share one gun and must keep their order, since the last one relies on
    // the direction left by the drag before it.
    CloseUp c;
    EXPECT_NEAR(c.TurnPerSecond(0), -10, 0.01);  // no drag: the starting direction
    EXPECT_NEAR(c.TurnPerSecond(0.7f), -10, 0.01);  // below one unit: neither faster nor turned round
    EXPECT_NEAR(c.TurnPerSecond(-2), 10 + 20, 0.01);  // to the left: the other way, 20 degrees more
    // The direction's sign is opposite to the yaw's: it is -1 while the yaw grows.
    EXPECT_EQ(c.look().direction(), -1);
    EXPECT_NEAR(c.TurnPerSecond(0), 10, 0.01);  // the last drag's direction stays
}

TEST(CameraLookSc, APartViewStopsTheTurnAndOneLookTurnsTheCameraThereAndBackReturnsHome) {
    CloseUp c;
    c.look().scopeFun();
    EXPECT_FALSE(c.look().turning());
    // Read after the part was chosen, so any turning that went on would show as a difference after
    // the two seconds.
    const float yaw = c.GunYaw();
    // Each frame closes 2 x 0.05, a tenth, of the remaining gap. After 40 frames about 0.015 of it
    // is left, roughly 0.03 of the starting 2.08, well inside the tenth allowed below.
    c.game.Frames(40, 0.05);  // 2 s
    EXPECT_NEAR(c.GunYaw(), yaw, 1e-4);
    const engine::Vec3 scope{-0.3f, 0.5f, 0}, scopeLook{0, 0.1f, 0};
    // 2 s at 2 x frame time per frame: most of the way, never past it.
    EXPECT_LT(engine::math::Distance(c.camera().position(), scope), 0.1f * engine::math::Distance({0, 0, -2}, scope));
    // Half a second more takes the total to 2.5 s, safely past the end of the 2 s tween despite
    // rounding in the summed frame times.
    c.game.Frames(10, 0.05);
    EXPECT_FALSE(c.game.world.tweens().IsTweening(c.camera()));  // the one look tween ran its 2 s
    // Measured from where the camera really is, because it is still slightly short of the scope
    // marker.
    const engine::Vec3 toLook = engine::math::Normalized(scopeLook - c.camera().position());
    // For unit vectors, a dot product above the cosine of one degree means that they are less than
    // one degree apart.
    EXPECT_GT(glm::dot(c.camera().forward(), toLook), std::cos(1 * engine::math::kDeg2Rad));

    c.look().MagFun();  // another part: the markers move, the camera follows
    c.game.Frames(100, 0.05);
    EXPECT_LT(engine::math::Distance(c.camera().position(), {-0.5f, -0.5f, 0}), 0.01f);

    c.look().Back();
    EXPECT_TRUE(c.look().turning());
    // 41 frames make 2.05 s, one frame more than 2 s. Closing a tenth of the gap per frame would
    // still leave about 0.03 here, so the tight limit below requires a return that really arrives.
    c.game.Frames(41, 0.05);
    EXPECT_LT(engine::math::Distance(c.camera().position(), {0, 0, -2}), 1e-4f);
    EXPECT_GT(glm::dot(c.camera().forward(), engine::Vec3{0, 0, 1}), 0.9999f);
}

} // namespace
} // namespace game
