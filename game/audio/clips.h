#pragma once
// Every sound of the game, synthesised at start-up: the effects the sound-effect player
// plays and the music loop the music object carries. Each clip is made by a recipe in
// code, so the same build always makes the same samples.
//
// Clip names: "tap", "buy", "error", "coin", "glass_crack", "bottle_clink",
// "balloon_pop", "rubber_stretch", "whoosh", "thud", "star1", "star2", "star3",
// "level_clear", "level_fail", "out_of_balls", "lock", "explosion" and "music".
// Effects are short, faded at both ends and peak below full scale; "music" is a
// 13.7 s loop that repeats without a seam when played looping.
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/synth.h"

namespace game {

using PcmBuffer = engine::PcmBuffer;

inline constexpr std::string_view kMusicClip = "music";

// Every clip name, the effects first and "music" last.
std::span<const std::string_view> clipNames();
bool isClipName(std::string_view name);

// Synthesises one clip. An unknown name throws std::invalid_argument naming it and
// the names there are.
PcmBuffer makeClip(std::string_view name);

// All clips keyed by name, for loading once at start-up; synthesised as jobs side by side
// (engine/core/jobs.h), the same samples either way.
std::map<std::string, PcmBuffer, std::less<>> makeAllClips();

// How long a clip lasts, in seconds, without synthesising it (each recipe states its
// length in sample frames; clips_test holds every statement to what the recipe makes).
// An unknown name throws as makeClip does.
float clipSeconds(std::string_view name);
// The same length in sample frames: what makeClip(name) makes, kSynthRate frames a second,
// two channels.
size_t clipFrames(std::string_view name);

}  // namespace game
