#pragma once
// The game's UTF-8 texts to and from Java strings. JNI's own UTF calls use
// modified UTF-8, which differs for characters beyond the BMP and for NUL,
// so texts cross as UTF-16 instead; invalid UTF-8 becomes U+FFFD.

#include <jni.h>

#include <string>
#include <string_view>

namespace soothe::android {

std::u16string utf16FromUtf8(std::string_view utf8);
std::string utf8FromUtf16(std::u16string_view utf16);

// Null (with an exception pending) only when Java is out of memory.
jstring toJava(JNIEnv* env, std::string_view utf8);
// A null string reads as "".
std::string fromJava(JNIEnv* env, jstring text);

}  // namespace soothe::android
