/*
 * Builds the menu scene as one JSON string and wraps it in a headless game for tests. Loops first
 * write the repeated objects and the lists of paths that point at them, then a long literal sets
 * these between hand-written objects. Components refer to other objects by absolute path, so
 * names, nesting and path lists must change together. The fixture adds the named assets, then
 * registers the scenes; the JSON is parsed into objects only when a scene is loaded, which a test
 * starts with OpenMenu.
 */
#pragma once
// A small main-menu scene for the menu's tests: the menu with its panels, the mode and level
// panels (15 level buttons, each with a caption and a lock marker), the season panel, the shop
// with ten rifles, the settings panel and the loading screen. Registered as "MainMenu"; a bare
// "Game_Play" scene stands in for the level.

#include <memory>
#include <string>

#include "engine/audio/ClipSynthesizer.h"
#include "engine/render/Texture.h"
#include "tests/game/services/TestGame.h"

namespace game::test {

inline std::string MenuSceneJson() {
    // Each string gathers the elements of one JSON array without its brackets; the brackets stand
    // in the literal at the end.
    std::string levels, levelPaths, pictures1, pictures2, models, cards, buttons, profiles;
    for (int i = 0; i < 15; ++i) {
        const std::string n = std::to_string(i);
        // The comma goes before each element except the first, because JSON allows none after the
        // last. For i = 3 this writes object "L3", whose click calls SelectLevel with 3; the
        // argument has no quotes, so it parses as a number. The button starts out not
        // interactable, and a test sees it clickable only once something enables it.
        levels += std::string(i ? "," : "") + R"({"name": "L)" + n + R"(", "components": [{"type": "Image"},
            {"type": "Button", "interactable": false, "onClick": [{"target": "/Levels", "call": "LevelSelection.SelectLevel", "argument": )" + n + R"(}]}],
            "children": [{"name": "Caption"}, {"name": "Lock"}]})";
        // The path repeats the nesting in the literal below (Levels, then Grid, then L3), so
        // moving or renaming the grid means changing this line too.
        levelPaths += std::string(i ? "," : "") + "\"/Levels/Grid/L" + n + "\"";
        // These names, Day0 to Day14 and Night0 to Night14, must equal the texture names MenuGame
        // puts in the asset store.
        pictures1 += std::string(i ? "," : "") + "\"Day" + n + "\"";
        pictures2 += std::string(i ? "," : "") + "\"Night" + n + "\"";
    }
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        const char* sep = i ? "," : "";
        // The std::string around the literal is needed: two character pointers cannot be joined
        // with +.
        models += sep + std::string(R"({"name": "Rifle)") + n + R"(", "active": false})";
        cards += sep + std::string(R"({"name": "Card)") + n + R"(", "active": false})";
        // Gun buttons leave out the "active" flag that the rifles, cards and frames set to false,
        // and each carries a Lock child.
        buttons += sep + std::string(R"({"name": "Gun)") + n + R"(", "children": [{"name": "Lock"}]})";
        profiles += sep + std::string(R"({"name": "Frame)") + n + R"(", "active": false})";
    }
    // Writes quoted, numbered paths for the shop's lists: list("/Rifles/Rifle", 2) gives
    // "/Rifles/Rifle0","/Rifles/Rifle1". The count passed in must match the ten objects made by
    // the loop above.
    auto list = [](const char* prefix, int count) {
        std::string out;
        for (int i = 0; i < count; ++i) out += std::string(i ? "," : "") + "\"" + prefix + std::to_string(i) + "\"";
        return out;
    };
    // Each raw string ends at the first closing parenthesis followed by a quote, so the JSON
    // itself must not contain that pair. The level paths are used twice, as "Levels" and as
    // "sourceImages", because one level object carries both the Button and the Image.
    return R"([
  {"name": "Menu", "components": [{"type": "MainMenuScript",
     "loadingText": "/Loading/Percent", "loadingBar": "/Loading/Bar", "loading": "/Loading",
     "ExitPanel": "/Exit", "MainMenuPanel": "/Main", "LevelSelection": "/Levels", "MODE_SELECTION": "/Modes",
     "PrivacySubPanel": "/Privacy", "Playbtn": "/Main/Play", "RateBtn": "/Main/Rate", "Morebtn": "/Main/More",
     "ExitBtn": "/Main/ExitButton", "PrivacyBtn": "/Main/PrivacyButton", "ButtonClickSound": "/Menu/Click",
     "SettingsPanel": "/Settings", "HuntingBtn": "/Main/Hunting", "LoadErrorPanel": "/LoadError", "CashText": "/Cash"}],
   "children": [{"name": "Click", "components": [{"type": "AudioSource", "clip": "click", "playOnAwake": false}]}]},
  {"name": "Cash", "components": [{"type": "Text"}]},
  {"name": "Main", "children": [{"name": "Play"}, {"name": "Rate"}, {"name": "More"}, {"name": "ExitButton"},
                                {"name": "PrivacyButton"}, {"name": "Hunting"}]},
  {"name": "Exit", "active": false}, {"name": "Privacy", "active": false},
  {"name": "Modes", "active": false, "components": [{"type": "ModeSelection", "mode2Bt": "/Modes/Mode2", "mode2Lock": "/Modes/Mode2/Lock"}],
   "children": [{"name": "Mode2", "components": [{"type": "Button"}], "children": [{"name": "Lock"}]}]},
  {"name": "Levels", "active": false, "components": [{"type": "LevelSelection",
     "GunSelectionPanel": "/Shop", "GunsModels": "/Rifles", "EnvirponmentPanel": "/Season",
     "Levels": [)" + levelPaths + R"(], "sourceImages": [)" + levelPaths + R"(],
     "mode1Images": [)" + pictures1 + R"(], "mode2Images": [)" + pictures2 + R"(],
     "BackMain": "/Levels/Back", "Start_button": "/Levels/Start", "SelectedText": "/Levels/Selected"}],
   "children": [{"name": "Grid", "children": [)" + levels + R"(]}, {"name": "Back", "active": false},
                {"name": "Start", "active": false}, {"name": "Selected", "components": [{"type": "Text"}]}]},
  {"name": "Season", "active": false},
  {"name": "Rifles", "active": false, "children": [)" + models + R"(]},
  {"name": "Shop", "active": false, "components": [{"type": "Guns_Selection",
     "GunsPrefebs": "/Rifles", "GunsBuy": "/Shop/Buy", "Gun_Model": [)" + list("/Rifles/Rifle", 10) + R"(],
     "Gun_Specification": [)" + list("/Shop/Cards/Card", 10) + R"(], "GUN_BUTTON": [)" + list("/Shop/Row/Gun", 10) + R"(],
     "GUN_PROFILE": [)" + list("/Shop/Frames/Frame", 10) + R"(], "Selectbtn": "/Shop/Select",
     "PurchasedText": "/Shop/Purchased", "LowCashText": "/Shop/LowCash", "LockImage": "/Shop/LockImage",
     "cash": "/Cash", "CashRequired": "/Shop/Price"}],
   "children": [{"name": "Cards", "children": [)" + cards + R"(]}, {"name": "Row", "children": [)" + buttons + R"(]},
                {"name": "Frames", "children": [)" + profiles + R"(]}, {"name": "Buy"}, {"name": "Select"},
                {"name": "Purchased", "active": false}, {"name": "LowCash", "active": false}, {"name": "LockImage"},
                {"name": "Price", "components": [{"type": "Text"}]}]},
  {"name": "Settings", "active": false, "components": [{"type": "SettingPanel", "MySLider": "/Settings/Quality",
     "QualityLabel": "/Settings/QualityName", "SoundLabel": "/Settings/SoundName", "LookSlider": "/Settings/Look",
     "LookLabel": "/Settings/LookValue", "ShadowsLabel": "/Settings/ShadowsName"}],
   "children": [{"name": "Quality", "components": [{"type": "Slider"}]}, {"name": "QualityName", "components": [{"type": "Text"}]},
                {"name": "SoundName", "components": [{"type": "Text"}]}, {"name": "ShadowsName", "components": [{"type": "Text"}]},
                {"name": "Look", "components": [{"type": "Slider"}]},
                {"name": "LookValue", "components": [{"type": "Text"}]}]},
  {"name": "Loading", "active": false, "children": [
     {"name": "Bar", "components": [{"type": "Image", "imageType": 1, "fillAmount": 0}]},
     {"name": "Percent", "components": [{"type": "Text"}]}]},
  {"name": "LoadError", "active": false}
])";
}

/// A TestGame whose world has the menu scene ("MainMenu"), a stand-in gameplay scene
/// ("Game_Play", build index 5) and the level pictures the level panel names.
class MenuGame : public TestGame {
public:
    /// `withLevel` false leaves the gameplay scene out (its load never finishes).
    explicit MenuGame(bool withLevel = true) {
        // Assets are added before the scenes are registered, since the scene refers to its click
        // sound and level pictures by name alone.
        engine::ClipSynthesizer::AddAll(world.assets());
        for (int i = 0; i < 15; ++i)
            for (const char* kind : {"Day", "Night"}) {
                // The tests need the pictures only by name, so 2 x 2 pixels are enough. Each name
                // gets a texture of its own, 30 in all, so two levels or two modes can be told
                // apart.
                auto picture = std::make_shared<engine::Texture>(2, 2);
                picture->name = kind + std::to_string(i);
                world.assets().Add<engine::Texture>(picture->name, picture);
            }
        RegisterScene("MainMenu", 0, MenuSceneJson());
        if (withLevel) AddLevelScene();
    }
    // Kept apart from the constructor so that a test started with `withLevel` false can still add
    // the level later, for example after checking the unfinished load.
    void AddLevelScene() { RegisterScene("Game_Play", 5, R"([{"name": "Level"}])"); }
    /// Opens the menu now, as a host opens its first scene.
    void OpenMenu() {
        // The load happens at once instead of waiting for a tick; the frame after it means that a
        // test starts from a menu that has been ticked once.
        world.LoadSceneNow("MainMenu");
        Frames(1);
    }
};

} // namespace game::test
