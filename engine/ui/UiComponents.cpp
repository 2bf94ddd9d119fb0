/*
 * Maps the type names that scene files use to the interface component classes, through one
 * RegisterComponents call.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LabelLayer.h"
#include "engine/ui/ScopeMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"

namespace engine::ui {

// A name passed to Add is the text a scene file must use, so renaming one here breaks the scenes
// that still name it.
void RegisterComponents(ComponentRegistry& registry) {
    registry.Add<Canvas>("Canvas");
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Image>("Image");
    registry.Add<ScopeMask>("ScopeMask");
    registry.Add<Reticle>("Reticle");
    registry.Add<Text>("Text");
    registry.Add<LabelLayer>("LabelLayer");
    registry.Add<Button>("Button");
    registry.Add<Slider>("Slider");
    registry.Add<TouchArea>("TouchArea");
}

} // namespace engine::ui
