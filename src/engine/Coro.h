// emscripten's libc++ 13 only ships the coroutine TS header; g++ 12 ships the standard one.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif
