#pragma once
// The standard coroutine types. A standard library without <coroutine> (the browser build's) keeps
// them in <experimental/coroutine>; they are brought into std under the standard names.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
