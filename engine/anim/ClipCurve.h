#pragma once
// One animated part of a clip: keyframes of the local position and/or the local rotation of a
// child found by its path from the animated object.
//
//   {"path": "Rifle/Bolt", "smooth": false,
//    "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.3, "value": [0, 0, -0.08]}],
//    "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.3, "value": [0, 0, 60]}]}
//
// Imported clips (models, see engine/model) key rotations as quaternions instead:
//    "orientation": [{"time": 0, "value": [x, y, z, w]}, ...]
// blended along the shorter arc between keys; a curve has Euler or quaternion keys, not both.

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

struct Keyframe {
    /// Seconds from the start of the clip (0..length).
    float time = 0;
    /// Local position in parent units, or local rotation as Euler degrees.
    Vec3 value{0};

    static void Fields(FieldSet<Keyframe>& f) {
        f("time", &Keyframe::time, FieldFlags::Required)("value", &Keyframe::value, FieldFlags::Required);
    }
};

/// A rotation key as a unit quaternion.
struct OrientationKey {
    float time = 0;
    /// (x, y, z, w); normalised when sampled.
    Vec4 value{0, 0, 0, 1};

    static void Fields(FieldSet<OrientationKey>& f) {
        f("time", &OrientationKey::time, FieldFlags::Required)("value", &OrientationKey::value, FieldFlags::Required);
    }
};

/// The rotation of `keys` (in time order, at least one) at `time`: held before the first and
/// after the last key, and between two keys blended along the shorter arc (eased with `smooth`).
Quat SampleOrientation(const std::vector<OrientationKey>& keys, float time, bool smooth);

/// The value of `keys` (in time order, at least one) at `time`: the first value before the first
/// key, the last after the last, and between two keys a linear blend, or with `smooth` an
/// ease-in-ease-out blend (flat at every key, never overshooting). Two keys at the same time
/// make a step.
Vec3 SampleKeys(const std::vector<Keyframe>& keys, float time, bool smooth);

/// Where the last sample of one key list fell. A part is sampled once a frame, a little later
/// each time, so the next sample usually lies between the same two keys or the next two: the
/// cursor finds them without a search and keeps the two rotation keys normalised. Any time may
/// follow any other (a looping clip starts over); the answer is always the plain sample's.
/// A cursor follows one list (it starts over when handed another), whose keys stay as they are.
struct KeyCursor {
    const void* keys = nullptr;  // the list followed
    std::size_t next = 0;        // the last pair is keys[next - 1], keys[next]; 0 and keys.size(): a held end
    Quat from{1, 0, 0, 0}, to{1, 0, 0, 0};  // that pair of rotation keys (or the held key), normalised
};

/// SampleKeys and SampleOrientation, the same to the bit, with a cursor.
Vec3 SampleKeys(const std::vector<Keyframe>& keys, float time, bool smooth, KeyCursor& cursor);
Quat SampleOrientation(const std::vector<OrientationKey>& keys, float time, bool smooth, KeyCursor& cursor);

struct ClipCurve {
    /// Child path from the animated object ("Bolt", "Rifle/Bolt"); "" is the object itself.
    std::string path;
    /// Local position keys; empty: the position is not animated.
    std::vector<Keyframe> position;
    /// Local rotation keys as Euler degrees, blended angle by angle (so 0 to 360 is a full turn).
    std::vector<Keyframe> rotation;
    /// Local rotation keys as quaternions (instead of `rotation`).
    std::vector<OrientationKey> orientation;
    /// Ease in and out at each key instead of blending linearly.
    bool smooth = false;

    Vec3 SamplePosition(float time) const { return SampleKeys(position, time, smooth); }
    bool animatesRotation() const { return !rotation.empty() || !orientation.empty(); }
    Quat SampleRotation(float time) const {
        return orientation.empty() ? math::Euler(SampleKeys(rotation, time, smooth)) : SampleOrientation(orientation, time, smooth);
    }
    /// The same samples, each key list with a cursor of its own.
    Vec3 SamplePosition(float time, KeyCursor& cursor) const { return SampleKeys(position, time, smooth, cursor); }
    Quat SampleRotation(float time, KeyCursor& cursor) const {
        return orientation.empty() ? math::Euler(SampleKeys(rotation, time, smooth, cursor))
                                   : SampleOrientation(orientation, time, smooth, cursor);
    }

    /// What is wrong with the curve in a clip of `length` seconds; empty when it is sound.
    std::string Problem(float length) const;

    static void Fields(FieldSet<ClipCurve>& f) {
        f("path", &ClipCurve::path)("position", &ClipCurve::position)("rotation", &ClipCurve::rotation)(
            "orientation", &ClipCurve::orientation)("smooth", &ClipCurve::smooth);
    }
};

} // namespace engine
