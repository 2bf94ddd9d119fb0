/*
 * Turns pointer events into calls on Selectables and keeps one focused control for keys and pads.
 * A finger going down is matched to a graphic by RaycastTarget and to a control by ControlOf; the
 * resulting Press is kept by pointer id, so later moves, ups and cancels reach that same control
 * wherever the finger is. Hit testing and focus both read one cached draw order, which
 * RefreshDrawOrder checks on every query. Focus is validated when asked for, not when set, so
 * focused() may replace it.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The walk starts at the parent, so a canvas does not count as its own ancestor. Nested canvases
// are left out because CollectGraphics already gathers their graphics while descending from the
// root canvas.
bool IsRootCanvas(const Canvas& canvas) {
    for (const Transform* t = canvas.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

// Appends in pre-order, which is the back-to-front order within one canvas. An inactive object
// cuts off its whole subtree, while a disabled graphic drops only itself and its children are
// still visited.
void CollectGraphics(const GameObject& object, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy()) return;
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (const Transform* child : object.transform().children()) CollectGraphics(child->gameObject(), out);
}

// The control a graphic belongs to: the nearest enabled Selectable on its object or an ancestor,
// not above its canvas.
Selectable* ControlOf(const Graphic& graphic) {
    const RectTransform* rect = graphic.rectTransform();
    const Canvas* canvas = rect ? rect->canvas() : nullptr;
    for (const Transform* t = &graphic.transform(); t; t = t->parent()) {
        // A disabled Selectable is passed over and the search goes on upwards. One that is enabled
        // but not interactable is returned, so that callers can treat it as blocking.
        if (Selectable* s = t->gameObject().FindComponent<Selectable>([](Selectable& c) { return c.isActiveAndEnabled(); }))
            return s;
        // Tested after the lookup, so a Selectable on the canvas's own object still counts.
        // Without a canvas the walk runs to the top of the hierarchy.
        if (canvas && &canvas->gameObject() == &t->gameObject()) break;
    }
    return nullptr;
}

} // namespace

UiSystem::UiSystem(World& world) : world_(&world) {
    // The lambda captures this, so the listener must not outlive the system; the destructor
    // removes it by the id kept here.
    pointerListener_ = Input::Of(world).AddPointerListener([this](const PointerEvent& event) { return HandlePointer(event); });
}

UiSystem::~UiSystem() {
    // The world removes its modules in the reverse order of installation: Input is still there.
    if (Input* input = Input::Find(*world_)) input->RemovePointerListener(pointerListener_);
}

UiSystem& UiSystem::Of(World& world) {
    if (UiSystem* ui = world.GetSystem<UiSystem>()) return *ui;
    World::ModuleNotInstalled("interface");
}

UiSystem* UiSystem::Find(const World& world) { return world.GetSystem<UiSystem>(); }

// ---- Routing ----------------------------------------------------------------------------------

bool UiSystem::HandlePointer(const PointerEvent& event) {
    // Only a Down can claim the finger. The other kinds report false even when a control received
    // them.
    switch (event.kind) {
    case PointerEvent::Kind::Down: return PointerDown(event.pointerId, event.position);
    case PointerEvent::Kind::Move: PointerMove(event.pointerId, event.position); break;
    case PointerEvent::Kind::Up: PointerUp(event.pointerId, event.position); break;
    case PointerEvent::Kind::Cancel: PointerCancel(event.pointerId); break;
    }
    return false;
}

UiSystem::Press* UiSystem::FindPress(int pointerId) {
    for (Press& p : presses_)
        if (p.pointerId == pointerId) return &p;
    return nullptr;
}

bool UiSystem::PointerDown(int pointerId, const Vec2& position) {
    if (FindPress(pointerId)) PointerCancel(pointerId);  // a lost up: forget the old press
    Graphic* hit = RaycastTarget(position);
    if (!hit) return false;
    Selectable* control = ControlOf(*hit);
    // The press is still recorded, with an empty target, and the finger is still claimed; its
    // later moves and its up then call nothing.
    if (control && !control->IsInteractable()) control = nullptr;
    // Recorded before the control is called, so anything its handler does to this pointer already
    // finds the press.
    presses_.push_back({pointerId, control, position});
    // A pressed control takes the keys' focus, so the frame shows what the finger or mouse last
    // worked and Enter does that again; a panel its click opens may still give the focus on.
    if (control && control->navigable) focus_ = control;
    if (control) control->OnPointerDown({pointerId, position, position});
    return true;
}

void UiSystem::PointerMove(int pointerId, const Vec2& position) {
    Press* press = FindPress(pointerId);
    if (!press) return;
    // No hit test here: a drag goes on reaching the pressed control after the finger has left it.
    if (Selectable* control = press->target.get()) control->OnPointerDrag({pointerId, position, press->pressPosition});
}

void UiSystem::PointerUp(int pointerId, const Vec2& position) {
    Press* found = FindPress(pointerId);
    if (!found) return;
    // Taken out before the control runs: its listeners may start new presses.
    const Press press = *found;
    // Erasing shifts the vector's elements, so `found` must not be used after this; the copy is
    // what the rest of the method reads.
    std::erase_if(presses_, [pointerId](const Press& p) { return p.pointerId == pointerId; });
    Selectable* control = press.target.get();
    if (!control) return;
    // Hit tested afresh at the release point. Sliding off the control, or something now covering
    // it there, makes `over` false, yet the control still hears of the up.
    const Graphic* under = RaycastTarget(position);
    const bool over = under && ControlOf(*under) == control;
    control->OnPointerUp({pointerId, position, press.pressPosition}, over);
}

void UiSystem::PointerCancel(int pointerId) {
    Press* found = FindPress(pointerId);
    if (!found) return;
    const Press press = *found;
    std::erase_if(presses_, [pointerId](const Press& p) { return p.pointerId == pointerId; });
    // A cancel carries no position of its own, so the press position stands in for the current
    // one.
    if (Selectable* control = press.target.get()) control->OnPointerCancel({pointerId, press.pressPosition, press.pressPosition});
}

// When nothing is under the point no press is recorded, and the up then returns at once. The up
// does its own hit test, so it sees whatever the control's down handler changed.
void UiSystem::Tap(const Vec2& position) {
    PointerDown(kTapPointerId, position);
    PointerUp(kTapPointerId, position);
}

// Success means that the centre was tapped, not that this object's control received it: a graphic
// covering the centre takes the tap instead.
Result<Vec2> UiSystem::TapObject(std::string_view path) {
    const GameObject* object = world_->Find(path);
    if (!object) return Result<Vec2>::Failure(fmt::format("no active object at \"{}\"", path));
    const std::optional<Vec2> centre = ScreenCentre(*object);
    if (!centre) return Result<Vec2>::Failure(fmt::format("object \"{}\" has no RectTransform", path));
    Tap(*centre);
    return *centre;
}

std::optional<Vec2> UiSystem::ScreenCentre(const GameObject& object) const {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    return rect->ScreenRect(world_->screen().size()).center();
}

// ---- Queries ----------------------------------------------------------------------------------

void UiSystem::RefreshDrawOrder() const {
    // Two levels of cache: sceneOrder and graphics follow the structure version, while order,
    // canvases and allGraphics also follow the sort orders.
    DrawOrder& d = drawOrder_;
    bool changed = false;
    if (d.version != world_->structureVersion()) {
        d.version = world_->structureVersion();
        d.sceneOrder.clear();
        for (Canvas* c : world_->FindObjectsOfType<Canvas>())
            if (c->isActiveAndEnabled() && IsRootCanvas(*c)) d.sceneOrder.push_back(c);
        d.graphics.resize(d.sceneOrder.size());
        for (std::size_t i = 0; i < d.sceneOrder.size(); ++i) {
            d.graphics[i].clear();
            CollectGraphics(d.sceneOrder[i]->gameObject(), d.graphics[i]);
        }
        changed = true;
    }
    // Sort orders are plain fields that may change at any time: checked on every call.
    const std::size_t count = d.sceneOrder.size();
    // Checks that the kept order still ascends by sort order, then by scene index. For example,
    // sort orders 5, 0, 5 give order 1, 0, 2; if the middle canvas changes to 7, the first pair
    // compares 7 with 5, fails, and the order is remade as 0, 2, 1.
    bool sorted = d.order.size() == count;
    for (std::size_t i = 1; sorted && i < count; ++i)
        sorted = d.sceneOrder[d.order[i - 1]]->sortOrder < d.sceneOrder[d.order[i]]->sortOrder ||
                 (d.sceneOrder[d.order[i - 1]]->sortOrder == d.sceneOrder[d.order[i]]->sortOrder && d.order[i - 1] < d.order[i]);
    // A structure change forces the rebuild even when the indices still look sorted, because the
    // flattened lists hold pointers from the previous collection.
    if (!changed && sorted) return;
    d.order.resize(count);
    for (std::size_t i = 0; i < count; ++i) d.order[i] = i;
    // Starting from ascending indices, the stable sort leaves canvases of equal sort order in
    // scene order, the same tie rule as the check above.
    std::stable_sort(d.order.begin(), d.order.end(),
                     [&](std::size_t a, std::size_t b) { return d.sceneOrder[a]->sortOrder < d.sceneOrder[b]->sortOrder; });
    d.canvases.clear();
    d.allGraphics.clear();
    for (std::size_t i : d.order) {
        d.canvases.push_back(d.sceneOrder[i]);
        d.allGraphics.insert(d.allGraphics.end(), d.graphics[i].begin(), d.graphics[i].end());
    }
}

const std::vector<Canvas*>& UiSystem::CanvasesInDrawOrder() const {
    RefreshDrawOrder();
    return drawOrder_.canvases;
}

const std::vector<Graphic*>& UiSystem::GraphicsInDrawOrder() const {
    RefreshDrawOrder();
    return drawOrder_.allGraphics;
}

Graphic* UiSystem::RaycastTarget(const Vec2& position) const {
    const std::vector<Graphic*>& graphics = GraphicsInDrawOrder();
    // Walks from front to back, so the first match is the topmost. Graphics that are not raycast
    // targets, or have no RectTransform, let the point through to what lies behind.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        const RectTransform* rect = g->raycastTarget ? g->rectTransform() : nullptr;
        if (rect && rect->ScreenRect(world_->screen().size()).Contains(position)) return g;
    }
    return nullptr;
}

Selectable* UiSystem::SelectableAt(const Vec2& position) const {
    const Graphic* hit = RaycastTarget(position);
    Selectable* control = hit ? ControlOf(*hit) : nullptr;
    return control && control->IsInteractable() ? control : nullptr;
}

// ---- Focus ------------------------------------------------------------------------------------

bool UiSystem::MayTakeFocus(Selectable& control) const {
    if (!control.navigable || !control.IsInteractable()) return false;
    const std::optional<Vec2> centre = ScreenCentre(control.gameObject());
    // Comparing controls rather than graphics lets a button's own label lie over its centre, since
    // ControlOf leads from the label to the button.
    return centre && SelectableAt(*centre) == &control;
}

std::vector<Selectable*> UiSystem::FocusCandidates() const {
    std::vector<Selectable*> candidates;
    for (Graphic* g : GraphicsInDrawOrder()) {
        Selectable* control = ControlOf(*g);
        // Several graphics can lead to one control; it is listed once, at the place of its
        // rearmost graphic.
        if (!control || std::find(candidates.begin(), candidates.end(), control) != candidates.end()) continue;
        if (MayTakeFocus(*control)) candidates.push_back(control);
    }
    return candidates;
}

Selectable* UiSystem::focused() const {
    // Asked on every drawn frame, so answered without building the candidate list: the kept
    // focus while it is a candidate, else the first candidate in draw order.
    const auto& graphics = GraphicsInDrawOrder();
    if (Selectable* kept = focus_.get()) {
        const bool shown = std::any_of(graphics.begin(), graphics.end(), [&](Graphic* g) { return ControlOf(*g) == kept; });
        if (shown && MayTakeFocus(*kept)) return kept;
    }
    for (Graphic* g : graphics)
        if (Selectable* control = ControlOf(*g); control && MayTakeFocus(*control)) {
            // The choice is stored even though this is a const query, so later calls keep it while
            // it stays a candidate.
            focus_ = control;
            return control;
        }
    // focus_ is left alone here, so a control that is covered for a while can regain the focus
    // once it is a candidate again.
    return nullptr;
}

bool UiSystem::MoveFocus(const Vec2& direction) {
    Selectable* from = focused();
    if (!from || (direction.x == 0 && direction.y == 0)) return false;
    // Dereferenced without a check because focused() and FocusCandidates() return only controls
    // that passed MayTakeFocus, which requires a centre.
    const Vec2 start = *ScreenCentre(from->gameObject());
    const Vec2 way = direction / std::sqrt(direction.x * direction.x + direction.y * direction.y);
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* candidate : FocusCandidates()) {
        if (candidate == from) continue;
        const Vec2 offset = *ScreenCentre(candidate->gameObject()) - start;
        const float along = offset.x * way.x + offset.y * way.y;
        if (along <= 0) continue;
        // Prefer what lies straight ahead: sideways distance counts double.
        const float across = std::abs(offset.x * way.y - offset.y * way.x);
        // Moving right, an offset of (100, 10) scores 100 + 2 * 10 = 120 and beats (60, 40) at 60
        // + 2 * 40 = 140, although the second is nearer in a straight line.
        const float score = along + 2 * across;
        // The strict comparison gives a tie to the earlier candidate in draw order.
        if (!best || score < bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    if (best) focus_ = best;
    return best != nullptr;
}

// Nothing is checked here; focused() decides at the next query whether the control may keep it.
void UiSystem::Focus(Selectable& control) { focus_ = &control; }

bool UiSystem::SubmitFocus() {
    Selectable* control = focused();
    if (!control) return false;
    control->Submit();
    return true;
}

void UiSystem::OnFrameStart() {
    const Input* input = Input::Find(*world_);
    if (!input) return;
    const auto pressed = [input](Key key, PadButton pad) { return input->GetKeyDown(key) || input->GetPadButtonDown(pad); };
    const auto push = [this](const Vec2& direction) {
        Selectable* control = focused();
        // The focused control is offered the direction first, and the focus moves only if Step
        // returns false.
        if (!control || !control->Step(direction)) MoveFocus(direction);
    };
    if (pressed(Key::UpArrow, PadButton::DPadUp)) push({0, -1});
    if (pressed(Key::DownArrow, PadButton::DPadDown)) push({0, 1});
    if (pressed(Key::LeftArrow, PadButton::DPadLeft)) push({-1, 0});
    if (pressed(Key::RightArrow, PadButton::DPadRight)) push({1, 0});
    // Runs after the arrows, so a direction and a submit in the same frame press the newly focused
    // control. The joined test submits once even if several of these keys go down together.
    if (input->GetKeyDown(Key::Return) || input->GetKeyDown(Key::Space) || input->GetPadButtonDown(PadButton::A))
        SubmitFocus();
}

void UiSystem::OnSceneUnloading() {
    // The presses are dropped without calling OnPointerCancel; later events from those fingers
    // find no press and do nothing.
    presses_.clear();
    focus_ = nullptr;
}

} // namespace engine
