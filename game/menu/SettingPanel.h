#pragma once
// The settings panel: a sound on/off button, a graphics-quality slider over the engine's
// quality table, a shadows on/off button and a look-sensitivity slider. All four are kept in
// saved progress ("SoundOff", "Quality", "Shadows", "LookSensitivity"); sound, quality and
// shadows are applied again when the game starts (ApplySaved), the sensitivity is read by the
// look controls of every level. Shadows off saves their cost on slow phones whatever the
// quality row; the cheapest row draws none either way.
//
// Sound off is the master volume at 0, apart from the global audio pause that levels set and
// clear: pausing and resuming a level never brings the sound back, and the button always says
// what is heard. Each setting is one row of the panel (a label and its control); a new row adds
// its own field and handler here and its row object in the scene.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Operations.h"
#include "engine/core/StaticFields.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
class KeyValueStore;
class World;
} // namespace engine

namespace game {

class SettingPanel : public engine::Behaviour {
public:
    /// 1 while the game is muted.
    static constexpr const char* kSoundKey = "SoundOff";
    /// The quality level in use (row of the engine's quality table).
    static constexpr const char* kQualityKey = "Quality";
    /// 0 while the player has switched shadows off (on when missing).
    static constexpr const char* kShadowsKey = "Shadows";

    /// True while the sound button has muted the game.
    static inline bool issound = false;
    /// Flipped by the music button (the game has no music of its own yet).
    static inline bool ismusic = false;
    static void Statics(engine::StaticSet<SettingPanel>& s) { s("issound", &issound)("ismusic", &ismusic); }

    /// Quality slider; its value is a row of the quality table.
    engine::Ref<engine::Slider> MySLider;
    /// The quality row's name beside the slider; optional.
    engine::Ref<engine::Text> QualityLabel;
    /// The sound button's label: "SOUND: ON" or "SOUND: OFF"; optional.
    engine::Ref<engine::Text> SoundLabel;
    /// The shadows button's label: "SHADOWS: ON" or "SHADOWS: OFF"; optional.
    engine::Ref<engine::Text> ShadowsLabel;
    /// Look-sensitivity slider, in whole percent of the default; optional.
    engine::Ref<engine::Slider> LookSlider;
    /// The sensitivity beside its slider ("100%"); optional.
    engine::Ref<engine::Text> LookLabel;

    static void Fields(engine::FieldSet<SettingPanel>& f) {
        f("MySLider", &SettingPanel::MySLider, engine::FieldFlags::Required)("QualityLabel", &SettingPanel::QualityLabel)(
            "SoundLabel", &SettingPanel::SoundLabel)("ShadowsLabel", &SettingPanel::ShadowsLabel)(
            "LookSlider", &SettingPanel::LookSlider)(
            "LookLabel", &SettingPanel::LookLabel);
    }
    static void Operations(engine::OperationSet<SettingPanel>& o) {
        o("Soundfun", &SettingPanel::Soundfun)("Shadowsfun", &SettingPanel::Shadowsfun)("Musicfun", &SettingPanel::Musicfun);
    }

    /// Applies the saved sound, quality and shadows to a starting game.
    static void ApplySaved(engine::World& world, engine::KeyValueStore& store);

    /// The slider's value, truncated toward zero and held to the quality table.
    void QualityFun(float value);
    /// Mutes the game, or brings the sound back.
    void Soundfun();
    /// Switches the sun's shadows off, or back on.
    void Shadowsfun();
    /// Stores the look sensitivity (percent, held to the accepted range) and shows it.
    void LookFun(float percent);
    void Musicfun();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ShowSettings();
};

} // namespace game
