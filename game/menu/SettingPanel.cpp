/*
 * Connects the settings controls to the audio system, the quality settings and saved progress. A
 * handler applies or stores its change first and then calls ShowSettings, which redraws the whole
 * panel from the current state. ApplySaved needs no panel instance, so saved choices can take
 * effect before the panel is ever opened.
 */
#include "game/menu/SettingPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"
#include "engine/store/KeyValueStore.h"
#include "game/menu/MainMenuScript.h"
#include "game/services/Services.h"
#include "game/state/LookSettings.h"

namespace game {

void SettingPanel::ApplySaved(engine::World& world, engine::KeyValueStore& store) {
    // Only a stored 1 mutes; a missing key reads 0, so a fresh game starts at full volume.
    issound = store.GetInt(kSoundKey, 0) == 1;
    engine::AudioSystem::Of(world).SetMasterVolume(issound ? 0.0f : 1.0f);
    engine::QualitySettings::Of(world).SetLevel(store.GetInt(kQualityKey, engine::QualitySettings::kDefaultLevel));
    engine::QualitySettings::Of(world).SetShadows(store.GetInt(kShadowsKey, 1) != 0);
}

void SettingPanel::Awake() {
    if (MySLider) {
        MySLider->SetWholeNumbers(true);
        MySLider->SetMinValue(0);
        // The slider's value is a row index, so its top is one less than the row count: four rows
        // give 0 to 3.
        MySLider->SetMaxValue(static_cast<float>(engine::QualitySettings::Table().size() - 1));
        MySLider->onValueChanged.AddListener([this](float value) { QualityFun(value); });
    }
    if (LookSlider) {
        LookSlider->SetWholeNumbers(true);
        LookSlider->SetMinValue(static_cast<float>(LookSettings::kMinPercent));
        LookSlider->SetMaxValue(static_cast<float>(LookSettings::kMaxPercent));
        LookSlider->onValueChanged.AddListener([this](float value) { LookFun(value); });
    }
}

void SettingPanel::OnEnable() { ShowSettings(); }

void SettingPanel::ShowSettings() {
    engine::World& w = world();
    const engine::QualitySettings& quality = engine::QualitySettings::Of(w);
    // Set without notifying: a notifying set would call QualityFun, which stores the level and
    // calls ShowSettings again.
    if (MySLider) MySLider->SetValueWithoutNotify(static_cast<float>(quality.level()));
    if (QualityLabel) QualityLabel->text = quality.current().name;
    // Mute is read back from the live volume, not the saved key, so the label matches what is
    // heard.
    issound = engine::AudioSystem::Of(w).masterVolume() == 0;
    if (SoundLabel) SoundLabel->text = issound ? "SOUND: OFF" : "SOUND: ON";
    if (ShadowsLabel) ShadowsLabel->text = quality.shadows() ? "SHADOWS: ON" : "SHADOWS: OFF";
    const int look = LookSettings::Percent(Services::store().GetInt(LookSettings::kSensitivityKey, 0));
    if (LookSlider) LookSlider->SetValueWithoutNotify(static_cast<float>(look));
    if (LookLabel) LookLabel->text = std::to_string(look) + "%";
}

void SettingPanel::LookFun(float percent) {
    // Rounds to the nearest whole percent, where a plain cast would turn 99.6 into 99.
    // ShowSettings then reads the stored value back.
    LookSettings::Store(Services::store(), static_cast<int>(std::lround(percent)));
    ShowSettings();
}

void SettingPanel::QualityFun(float value) {
    const int rows = static_cast<int>(engine::QualitySettings::Table().size());
    // With four rows, 2.9 gives row 2, 9 gives row 3 and -1 gives row 0. The table must have at
    // least one row for the clamp to be valid.
    const int level = std::clamp(static_cast<int>(value), 0, rows - 1);  // the cast truncates toward zero
    engine::QualitySettings::Of(world()).SetLevel(level);
    Services::store().SetInt(kQualityKey, level);
    ShowSettings();
}

void SettingPanel::Soundfun() {
    engine::AudioSystem& audio = engine::AudioSystem::Of(world());
    const bool mute = audio.masterVolume() > 0;
    audio.SetMasterVolume(mute ? 0.0f : 1.0f);
    Services::store().SetInt(kSoundKey, mute ? 1 : 0);
    // Played after the volume change, so the tap that mutes is silent and the tap that brings the
    // sound back is heard.
    MainMenuScript::PlayClickSound();
    ShowSettings();
}

void SettingPanel::Shadowsfun() {
    engine::QualitySettings& quality = engine::QualitySettings::Of(world());
    quality.SetShadows(!quality.shadows());
    Services::store().SetInt(kShadowsKey, quality.shadows() ? 1 : 0);
    MainMenuScript::PlayClickSound();
    ShowSettings();
}

void SettingPanel::Musicfun() { ismusic = !ismusic; }

} // namespace game
