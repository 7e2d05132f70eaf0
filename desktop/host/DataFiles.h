#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// Small file helpers of the desktop host's data directory. Every write is atomic (the old
// content survives a crash at any moment); every failure is one log line and a false/nullopt.
namespace desktop {

// Creates the directory and its parents; the last one, when made here, is private (0700): it holds
// identities. One already there is left as it is.
bool ensurePrivateDirectory(const std::string& path);
// A warning to give when others than its owner may write in the directory (or its owner is
// another user): they could replace what is kept there. "" when only the owner can.
std::string othersCanWriteWarning(const std::string& path);
// The host's files (save text, leaderboard, profile, identities, remote config) are a few
// kilobytes; anything past this is not one of ours and is refused unread.
constexpr size_t kMaxDataFileBytes = size_t{1} << 20;
std::optional<std::string> readTextFile(const std::string& path);
bool writeTextFile(const std::string& path, const std::string& text);
// The same for a secret: the file is readable by its owner only (0600), from before its first
// byte is written.
bool writePrivateTextFile(const std::string& path, const std::string& text);

// Hexadecimal text of `bytes` bytes from the system's random source.
std::string randomHex(size_t bytes);
// A random (version 4) UUID in its usual lower-case 8-4-4-4-12 form.
std::string makeUuid();
bool isUuid(const std::string& text);

// The value kept in `path` when it passes `isValid`; otherwise a fresh one from `make`, written
// there for the next run (a damaged file is replaced, and the reason logged).
std::string keepOrMake(const std::string& path, const std::function<bool(const std::string&)>& isValid,
                       const std::function<std::string()>& make);

std::string joinPath(const std::string& directory, const std::string& name);

}  // namespace desktop
