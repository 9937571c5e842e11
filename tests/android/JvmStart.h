#pragma once
// Starts the one JVM a process may have, with the given class path and the
// player class's natives bound, as a host's JVM has them after it loaded the
// game's library. For the JVM tests and benchmarks.

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace soothe::test {

using VmPrint = jint(JNICALL*)(FILE* stream, const char* format, va_list args);

// Null when the VM did not start or the natives could not be bound.
// `checkJni`: the VM checks every JNI call the game makes; `print`, when
// set, sees the VM's messages.
JavaVM* startJvm(const std::string& classPath, bool checkJni, VmPrint print = nullptr);

}  // namespace soothe::test
