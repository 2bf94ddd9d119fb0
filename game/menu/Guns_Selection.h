#pragma once
// The gun shop's choice, carried into the gameplay scene. (The shop itself comes with the menus.)

namespace game {

struct Guns_Selection {
    /// Gun chosen in the shop (0 = the gun every player owns); survives scene loads.
    static inline int g_no = 0;
};

} // namespace game
