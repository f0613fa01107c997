#pragma once
// The seeds of the settings, saved-game, hand-over, script, touch and font targets, written by
// brivanta_fuzz_seeds next to the others.

#include <filesystem>

// Writes every seed into seeds/<corpus>/ (settings, saved_game, hand_over, script, touch, font),
// whose folders exist; false when one cannot be written.
bool WriteGameSeeds(const std::filesystem::path& seeds);
