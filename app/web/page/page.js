// What the game asks of its page (index.html).
mergeInto(LibraryManager.library, {
  // The pixel density the game draws at: the screen's, capped by the page's render scale
  // (Module.renderScaleCap), so a phone with a very dense screen keeps its frame rate. SDL asks
  // this for the drawable size of its high-density window.
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var cap = Module['renderScaleCap'];
    return cap > 0 ? Math.min(ratio, cap) : ratio;
  },
  // The first frame is drawn: the loading cover goes.
  sniper_page_first_frame: function() {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },
  // The player left the game (its Exit button): a page cannot close itself, so it says so.
  sniper_page_ended: function() {
    if (Module['onGameEnded']) Module['onGameEnded']();
  },
  // The game cannot go on; the page says why.
  sniper_page_failed: function(text) {
    if (Module['onGameFailure']) Module['onGameFailure'](UTF8ToString(text));
  },
});
