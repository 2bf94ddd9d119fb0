#pragma once
// The browser runs the frames: it calls the frame function once per display refresh
// (requestAnimationFrame), and the page never blocks or sleeps between them. Frames stop when the
// function returns false.

#include <functional>

namespace engine {

/// Hands `frame` to the browser's frame loop and returns at once; the caller's objects must live
/// on (the page keeps running after main returns).
void RunInBrowser(std::function<bool()> frame);

} // namespace engine
