#pragma once
// Counts the program's heap allocations (operator new), to show what a frame allocates; with
// tracing on, also where they come from. Include it in exactly one file of a benchmark program:
// it replaces the global operator new and delete.
//
//   allocations::Count([&] { frame(); }, 100)      heap allocations per call, over 100 calls
//   allocations::Trace([&] { frame(); }, 100, 12)  the same, and prints the 12 commonest call stacks

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace allocations {

inline std::size_t g_count = 0;

// Tracing keeps its records in fixed arrays: nothing it does may allocate.
constexpr int kDepth = 14;
constexpr int kSkip = 2;  // operator new and Record itself
struct Stack {
    void* frames[kDepth];
    int depth;
    std::size_t hits;
};
constexpr std::size_t kStacks = 512;
inline Stack g_stacks[kStacks];
inline std::size_t g_stackCount = 0;
inline std::size_t g_untraced = 0;  // stacks that did not fit
inline bool g_tracing = false;

[[gnu::noinline]] inline void Record() {
    g_tracing = false;  // backtrace() may allocate the first time it runs
    void* frames[kDepth + kSkip];
    const int depth = backtrace(frames, kDepth + kSkip) - kSkip;
    g_tracing = true;
    if (depth <= 0) return;
    for (std::size_t i = 0; i < g_stackCount; ++i) {
        Stack& s = g_stacks[i];
        if (s.depth == depth && std::memcmp(s.frames, frames + kSkip, sizeof(void*) * static_cast<std::size_t>(depth)) == 0) {
            ++s.hits;
            return;
        }
    }
    if (g_stackCount == kStacks) {
        ++g_untraced;
        return;
    }
    Stack& s = g_stacks[g_stackCount++];
    std::memcpy(s.frames, frames + kSkip, sizeof(void*) * static_cast<std::size_t>(depth));
    s.depth = depth;
    s.hits = 1;
}

template <class Step>
double Count(Step&& step, int calls = 100) {
    for (int i = 0; i < 10; ++i) step();  // warm-up: buffers reach their working size
    const std::size_t before = g_count;
    for (int i = 0; i < calls; ++i) step();
    return static_cast<double>(g_count - before) / calls;
}

/// One frame of a stack as "function at file:line", through addr2line.
inline std::string Describe(void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return "?";
    // Return addresses point after the call; one byte back lands inside it.
    const auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
    char command[1024];
    std::snprintf(command, sizeof command, "addr2line -f -C -e '%s' 0x%lx 2>/dev/null", info.dli_fname,
                  static_cast<unsigned long>(offset));
    std::string text;
    if (FILE* pipe = popen(command, "r")) {
        char line[512];
        std::string function, where;
        if (std::fgets(line, sizeof line, pipe)) function = line;
        if (std::fgets(line, sizeof line, pipe)) where = line;
        pclose(pipe);
        auto trim = [](std::string& s) {
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        };
        trim(function);
        trim(where);
        if (function.size() > 110) function = function.substr(0, 107) + "...";
        if (const auto slash = where.rfind('/'); slash != std::string::npos) where = where.substr(slash + 1);
        text = function + "  " + where;
    }
    return text.empty() ? "?" : text;
}

template <class Step>
double Trace(Step&& step, int calls, int stacksToPrint) {
    for (int i = 0; i < 10; ++i) step();
    g_stackCount = 0;
    g_untraced = 0;
    const std::size_t before = g_count;
    g_tracing = true;
    for (int i = 0; i < calls; ++i) step();
    g_tracing = false;
    const double perCall = static_cast<double>(g_count - before) / calls;
    std::sort(g_stacks, g_stacks + g_stackCount, [](const Stack& a, const Stack& b) { return a.hits > b.hits; });
    std::printf("heap allocations per call: %.2f, from %zu call stacks%s\n", perCall, g_stackCount,
                g_untraced ? " (and more that did not fit)" : "");
    for (std::size_t i = 0; i < g_stackCount && static_cast<int>(i) < stacksToPrint; ++i) {
        std::printf("  %.2f per call:\n", static_cast<double>(g_stacks[i].hits) / calls);
        for (int f = 0; f < g_stacks[i].depth; ++f) std::printf("    %s\n", Describe(g_stacks[i].frames[f]).c_str());
    }
    return perCall;
}

} // namespace allocations

// g++ takes the free() of a replaced operator new's memory for a mismatch; it is the pair it
// was made for.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++allocations::g_count;
    if (allocations::g_tracing) allocations::Record();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
