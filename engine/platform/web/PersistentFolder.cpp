/*
 * Thin C++ wrappers that pass mounting and syncing on to JavaScript functions, which take a C
 * string and a plain function pointer.
 */
#include "engine/platform/web/PersistentFolder.h"

// In persistent_folder.js.
extern "C" {
void sniper_mount_persistent_folder(const char* path, void (*ready)(const char* error));
void sniper_sync_persistent_folder();
}

namespace engine {

void MountPersistentFolder(const std::string& path, void (*ready)(const char* error)) {
    sniper_mount_persistent_folder(path.c_str(), ready);
}

void SyncPersistentFolder() { sniper_sync_persistent_folder(); }

} // namespace engine
