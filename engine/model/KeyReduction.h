#pragma once
// Key reduction of imported clips. The exporter writes one key a frame; a key that the blend
// between its neighbours gives anyway is dropped, and a constant curve comes down to one key.
// A key goes when every key from the last one kept up to it lies on the blend from that kept key
// to the key after it: positions within 1e-4 of the straight line, rotations whose quaternion is
// within 1e-7 of the blended one (|dot| of the two units).

#include <vector>

#include "engine/anim/ClipCurve.h"

namespace engine::model {

void ReduceKeys(std::vector<Keyframe>& keys);
void ReduceKeys(std::vector<OrientationKey>& keys);

namespace detail {
/// The same, checking one key at a time: what builds without four-lane arithmetic (the browser's)
/// run; ReduceKeys checks four keys at a time where it can, with the same answers.
void ReduceKeysOneByOne(std::vector<Keyframe>& keys);
void ReduceKeysOneByOne(std::vector<OrientationKey>& keys);
} // namespace detail

} // namespace engine::model
