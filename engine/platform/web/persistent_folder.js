// The browser's side of PersistentFolder: an IndexedDB-backed folder (emscripten's IDBFS),
// read in once, written back on request and whenever the page is hidden or left.
mergeInto(LibraryManager.library, {
  sniper_mount_persistent_folder__deps: ['$FS', '$IDBFS'],
  sniper_mount_persistent_folder: function(pathPointer, ready) {
    var path = UTF8ToString(pathPointer);
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    var folder = Module['persistentFolder'] = { syncing: false, again: false, syncs: 0, lastError: '' };
    folder.sync = function() {
      if (folder.syncing) { folder.again = true; return; }
      folder.syncing = true;
      FS.syncfs(false, function(error) {
        folder.syncing = false;
        folder.syncs++;
        folder.lastError = error ? String(error) : '';
        if (error) err('Saving to the browser\'s storage failed: ' + error);
        if (folder.again) { folder.again = false; folder.sync(); }
      });
    };
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'hidden') folder.sync();
    });
    window.addEventListener('pagehide', folder.sync);
    FS.syncfs(true, function(error) {
      var text = error ? String(error) : '';
      var size = lengthBytesUTF8(text) + 1;
      var buffer = _malloc(size);
      stringToUTF8(text, buffer, size);
      wasmTable.get(ready)(buffer);
      _free(buffer);
    });
  },
  sniper_sync_persistent_folder: function() {
    if (Module['persistentFolder']) Module['persistentFolder'].sync();
  },
});
