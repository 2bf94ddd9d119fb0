#pragma once
// Routes fingers to the interface (laid out on the world's Screen).
//
// Taps: the topmost graphic under a finger that is a raycast target (Graphic::raycastTarget,
// active and enabled, on an active canvas) takes it. Topmost: the canvas with the higher sort
// order, then (same canvas) the later graphic in hierarchy order (pre-order: a child after its
// parent, later siblings after earlier ones, later components after earlier ones). That graphic's
// nearest Selectable (on its object or an ancestor, within the canvas) gets the finger if it is
// interactable. A non-interactable control, or a graphic with no control, calls nothing AND blocks
// the widgets beneath it: the player never triggers something hidden under what they see. Either
// way the finger is claimed, so touch areas under the interface don't see it.
//
// Real fingers arrive through Input's pointer listener (added by the constructor, removed by the
// destructor); the scenario runner's tap uses TapObject/Tap, which go through the same
// PointerDown/PointerUp.
//
// Keys and pads: every frame start the arrow keys and a pad's d-pad move the focus to the
// nearest control in that direction, and Enter, Space or a pad's A press the focused control.
// Candidates are the controls a tap at their centre would reach (active, interactable, not
// covered) that are `navigable` (play controls such as a fire button are not); with none
// focused yet, or the focused one gone, the first candidate in draw order takes the focus, so a
// panel's only button (or its first) is what Enter presses.
//
// A renderer reads CanvasesInDrawOrder()/GraphicsInDrawOrder() (draw in that order, back to
// front; a LabelLayer among them stands for the labels drawn on it), focused() (a frame around
// it), and then the Labels on no layer on top.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

class UiSystem final : public WorldSystem {
public:
    /// Pointer id used by Tap and TapObject.
    static constexpr int kTapPointerId = -1000;

    explicit UiSystem(World& world);
    ~UiSystem() override;

    /// The world's UiSystem (installed by the host after Input: engine::InstallModules); throws
    /// naming the module if it is not.
    static UiSystem& Of(World& world);
    static UiSystem* Find(const World& world);

    // ---- Pointer routing (screen pixels, top-left origin, y down) -------------------------------
    /// Returns whether the interface took the finger (a raycast target was under it).
    bool PointerDown(int pointerId, const Vec2& position);
    void PointerMove(int pointerId, const Vec2& position);
    void PointerUp(int pointerId, const Vec2& position);
    void PointerCancel(int pointerId);
    /// A finger going down and up at once at `position`.
    void Tap(const Vec2& position);
    /// Taps the centre of the screen rectangle of the object at `path` (see World::Find).
    /// Returns the point tapped, or what was wrong ("no active object at \"Menu/Play\"",
    /// "object \"Menu/Play\" has no RectTransform").
    Result<Vec2> TapObject(std::string_view path);
    /// The centre of an object's screen rectangle, or nothing without a RectTransform.
    std::optional<Vec2> ScreenCentre(const GameObject& object) const;

    // ---- Queries ------------------------------------------------------------------------------
    /// The topmost raycast-target graphic under a point, or nullptr.
    Graphic* RaycastTarget(const Vec2& position) const;
    /// The control that a tap at this point reaches (nullptr if none, or if it is blocked or
    /// not interactable).
    Selectable* SelectableAt(const Vec2& position) const;
    /// Active and enabled root canvases, back to front. Kept from one call to the next while the
    /// scene's structure and the canvases' sort orders stay the same (the reference lasts until
    /// they change).
    const std::vector<Canvas*>& CanvasesInDrawOrder() const;
    /// Active and enabled graphics of those canvases, back to front (kept the same way).
    const std::vector<Graphic*>& GraphicsInDrawOrder() const;

    // ---- Focus (keys and pads) -----------------------------------------------------------------
    /// The controls the focus may go to, in draw order.
    std::vector<Selectable*> FocusCandidates() const;
    /// The focused control (a candidate), or nullptr when there is none.
    Selectable* focused() const;
    /// Moves the focus to the nearest candidate whose centre lies toward `direction` (screen
    /// pixels, y down); false when none does.
    bool MoveFocus(const Vec2& direction);
    /// Presses the focused control as a tap does; false when nothing was focused.
    bool SubmitFocus();
    /// Gives the focus to `control` (a panel opening on the choice a player most likely wants).
    /// It keeps it while it is a candidate; one that is not gives way as a lost focus does.
    void Focus(Selectable& control);

    void OnFrameStart() override;
    void OnSceneUnloading() override;

private:
    struct Press {
        int pointerId;
        Ref<Selectable> target;  // empty: the finger hit a blocker or nothing
        Vec2 pressPosition;
    };
    Press* FindPress(int pointerId);
    /// Navigable, interactable and the topmost control at its own centre.
    bool MayTakeFocus(Selectable& control) const;
    bool HandlePointer(const PointerEvent& event);

    /// The draw order, remade when the world's structure version or a sort order changes.
    struct DrawOrder {
        std::uint64_t version = 0;
        std::vector<Canvas*> sceneOrder;                 // root canvases, in scene order
        std::vector<std::vector<Graphic*>> graphics;     // of each, in scene order
        std::vector<std::size_t> order;                  // indices into sceneOrder, back to front
        std::vector<Canvas*> canvases;
        std::vector<Graphic*> allGraphics;
    };
    void RefreshDrawOrder() const;

    World* world_;
    mutable DrawOrder drawOrder_;
    std::vector<Press> presses_;
    mutable Ref<Selectable> focus_;
    int pointerListener_ = 0;  // Input's listener id, removed with this system
};

} // namespace engine
