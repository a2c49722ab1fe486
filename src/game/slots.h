#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kodrevina {

constexpr int slotCount = 12;

// The twelve hidden letters, one capital A-Z a slot.
using SlotLetters = std::array<char, slotCount>;

// Whether the slots can hold the text: every letter A-Z takes a slot of its own holding that
// letter, a full stop takes none, and any other character never fits.
bool fitsSlots(std::string_view text, const SlotLetters &letters);

// The text with the letters a-z made capitals, everything else as it is.
std::string upperCased(std::string_view text);

} // namespace kodrevina
