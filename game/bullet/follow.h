#pragma once
// The bullet-camera flag shared by the rifle, the bullet and the ray detectors: a target is in the
// bullet's or the aim's path, so the rifle may run its follow shot. The `follow` preset's own
// reactions (raising the flag on detections) come with the bullet-follow presets.

namespace game {

class follow {
public:
    /// Set by every shot (true when the aim dot was green); cleared when the bullet is removed,
    /// and by the detectors when they give up the bullet camera.
    static inline bool followChk = false;
};

} // namespace game
