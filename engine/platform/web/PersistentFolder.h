#pragma once
// A folder whose files outlive the page: an in-memory folder backed by the browser's IndexedDB.
// Its files are read in once when it is mounted; changes reach IndexedDB when Sync is called (after
// each durable write), and when the page is hidden or left (a phone may end a page in the
// background at any moment without warning).

#include <string>

namespace engine {

/// Mounts the folder at `path` and reads its saved files; calls `ready` with "" once they are
/// there, or with the browser's reason when they could not be read (the folder is then empty, and
/// writes still try to reach IndexedDB).
void MountPersistentFolder(const std::string& path, void (*ready)(const char* error));

/// Starts copying the folder's changes to IndexedDB. Calls while a copy runs start one more copy
/// after it, so the last write always gets there.
void SyncPersistentFolder();

} // namespace engine
