#pragma once
// 16-bit and 32-bit-float PCM WAV files as mono clips. A clip whose samples
// take more than a given size (music) is not read: only its header is, and
// the samples are decoded a chunk at a time as they play.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/Assets.h"

namespace soothe {

// Reads the whole clip into memory; empty with `error` set on failure.
std::optional<AudioClip> readWav(const std::filesystem::path& file, std::string& error);
// As readWav, but samples of more than `streamAboveBytes` stay in the file.
std::optional<AudioClip> openWav(const std::filesystem::path& file, std::string& error, uintmax_t streamAboveBytes);

}  // namespace soothe
