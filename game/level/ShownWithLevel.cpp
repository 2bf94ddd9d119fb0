/*
 * Decides once, at Start; an unset level also hides the object.
 */
#include "game/level/ShownWithLevel.h"

#include "engine/core/GameObject.h"

namespace game {

void ShownWithLevel::Start() { gameObject().SetActive(level && level->activeInHierarchy()); }

} // namespace game
