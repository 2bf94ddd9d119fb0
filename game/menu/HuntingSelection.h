#pragma once
// The hunting level choice of the main menu, opened by the hunting button: one button per
// hunting slot, open up to the hunting unlock key ("HuntingUnlocked"), the others locked and
// marked; the chosen slot goes into GlobalScripts::CurrLevelIndex (the same slot in either
// mode), and the start loads the hunting scene behind the menu's loading bar. Its reports name
// the hunting slot ("Select_Level_No" with "Hunting_3").

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Operations.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class HuntingSelection : public engine::Behaviour {
public:
    /// One button per hunting slot (index = slot); child 1 of each is its lock marker.
    std::vector<engine::Ref<engine::Button>> Levels;
    /// Visible only while the chosen slot is open.
    engine::Ref<engine::GameObject> Start_button;
    /// Names the chosen slot ("HUNT 3"); optional.
    engine::Ref<engine::Text> SelectedText;
    /// The main panel the back button returns to.
    engine::Ref<engine::GameObject> MainMenuPanel;

    static void Fields(engine::FieldSet<HuntingSelection>& f);
    static void Operations(engine::OperationSet<HuntingSelection>& o);

    /// Highest open hunting slot, read when the panel opened.
    int unlockedLevels() const { return unlocked_; }

    // Bound to the panel's buttons.
    void SelectLevel(int index);
    void Start_Hunt();
    void Back();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    int unlocked_ = 0;
};

} // namespace game
