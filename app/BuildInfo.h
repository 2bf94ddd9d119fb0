#pragma once
// What this build of the program is (written at build time; see cmake/BuildInfo.cmake).

namespace app {

/// The release version ("0.1.0").
extern const char* const kVersion;
/// The commit it was built from ("3f2a9c1d0b7e", with "-dirty" for uncommitted changes), or
/// "unknown" outside a checkout.
extern const char* const kCommit;

} // namespace app
