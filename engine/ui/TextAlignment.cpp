#include "engine/ui/TextAlignment.h"

namespace engine {
namespace {

// Scene files store the number; one out of range reads as UpperLeft.
int Index(TextAlignment alignment) {
    const int i = static_cast<int>(alignment);
    return i >= 0 && i <= 8 ? i : 0;
}

} // namespace

float HorizontalFraction(TextAlignment alignment) { return static_cast<float>(Index(alignment) % 3) * 0.5f; }

float VerticalFraction(TextAlignment alignment) { return static_cast<float>(Index(alignment) / 3) * 0.5f; }

} // namespace engine
