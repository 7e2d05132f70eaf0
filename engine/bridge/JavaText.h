#pragma once

// Texts between the game (UTF-8) and Java (UTF-16). JNI's own "UTF" functions speak a modified
// UTF-8 that differs from real UTF-8 for every character outside the Basic Multilingual Plane
// (emoji, rarer CJK) and for NUL, so texts cross as UTF-16 units instead.
#if defined(OVIVOLLEY_WITH_JNI)

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A new local reference to a Java string of `utf8` (malformed bytes become U+FFFD); null, with
// no exception left pending, when the JVM cannot make it.
jstring newJavaString(JNIEnv* env, std::string_view utf8);
// The UTF-8 text of a Java string (unpaired surrogates become U+FFFD); nullopt for null. The
// caller keeps its reference to `text`.
std::optional<std::string> javaStringToUtf8(JNIEnv* env, jstring text);

}  // namespace engine

#endif
