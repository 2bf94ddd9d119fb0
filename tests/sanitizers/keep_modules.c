/* Preloaded into sanitizer test runs: shared objects stay loaded until the process ends. Mesa's
 * driver unloads its modules at exit, and LeakSanitizer can then no longer name the frames of
 * what they still held, so lsan.supp could not tell Mesa's own allocations from ours. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
