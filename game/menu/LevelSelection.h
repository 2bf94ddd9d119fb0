#pragma once
// The level panel between the mode panel and the shop: one button per level slot of the chosen
// mode (open slots up to the mode's unlock key, the others locked and marked), the level
// pictures of the mode, the environment choice and the start of the chosen level.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Operations.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class LevelSelection : public engine::Behaviour {
public:
    /// Key of the environment chosen on the environment panel: 0 the level's own look, 1 snow.
    static constexpr const char* kEnvironmentKey = "Environment";

    /// Gun shop panel (carries Guns_Selection).
    engine::Ref<engine::GameObject> GunSelectionPanel;
    /// Root of the 3D gun models shown beside the shop.
    engine::Ref<engine::GameObject> GunsModels;
    /// Environment choice panel.
    engine::Ref<engine::GameObject> EnvirponmentPanel;
    /// One level button per slot (index = slot); child 1 of each is its lock marker.
    std::vector<engine::Ref<engine::Button>> Levels;
    /// The pictures on the level buttons.
    std::vector<engine::Ref<engine::Image>> sourceImages;
    /// Pictures of mode 1 and mode 2, indexed like sourceImages.
    std::vector<std::shared_ptr<engine::Texture>> mode1Images;
    std::vector<std::shared_ptr<engine::Texture>> mode2Images;
    engine::Ref<engine::GameObject> BackMain;
    /// Visible only while the chosen slot is open.
    engine::Ref<engine::GameObject> Start_button;
    /// Names the chosen slot ("MISSION 3"); optional.
    engine::Ref<engine::Text> SelectedText;

    static void Fields(engine::FieldSet<LevelSelection>& f);
    static void Operations(engine::OperationSet<LevelSelection>& o);

    /// Highest open slot of the mode, read when the panel opened.
    int unlockedLevels() const { return UnlockedLevels; }

    // Bound to buttons of the level, environment and gun panels.
    void SelectLevel(int index);
    void Select_Env();
    void LevelSelected();
    /// 0 the level's own look, 1 snow: stored under "Environment".
    void Environmen_Sel(int Snow);
    void backtoLevel();
    void Backtomain();
    void Start_Game();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    int UnlockedLevels = 0;
};

} // namespace game
