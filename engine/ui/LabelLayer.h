#pragma once
// The place of immediate-mode labels among a canvas's widgets. Labels drawn on a layer
// (Labels::Draw with the layer) show where the layer stands in the interface's draw order: above
// the widgets before it and beneath those after it, so a read-out can sit over the play view and
// the scope's surround yet under the panels that open over play. While the layer's object is
// inactive, or the layer disabled, its labels are not shown. Labels on no layer go on top of
// every canvas.
//
// It draws nothing itself and never takes a tap. Put it in a canvas without a RectTransform of
// its own if you like: only its place in the hierarchy counts.
//
//   {"name": "ScoreLayer", "components": [{"type": "LabelLayer"}]}

#include "engine/ui/Graphic.h"

namespace engine {

class LabelLayer : public Graphic {
public:
    LabelLayer() { raycastTarget = false; }
};

} // namespace engine
