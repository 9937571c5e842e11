/*
 * Measures how long a scope runs and prints the milliseconds to stderr when it ends, if the
 * environment variable TT is set.
 */
#pragma once
#include <chrono>
#include <cstdio>
#include <cstdlib>
namespace soothe_tmp {
inline double nowMs() { static auto t0 = std::chrono::steady_clock::now(); return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(); }
struct Scope { const char* n; double t; Scope(const char* n_) : n(n_), t(nowMs()) {} ~Scope() { if (std::getenv("TT")) std::fprintf(stderr, "TT %-28s %8.1f ms (at %.1f)\n", n, nowMs() - t, nowMs()); } };
}
