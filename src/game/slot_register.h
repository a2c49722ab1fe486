#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kodrevina {

constexpr int slotCount = 12;
using SlotLetters = std::array<std::string, slotCount>;

// The used-slot register: ":" followed by "<index>:" for every used slot, in the order the
// slots were taken, e.g. ":3:11:0:".
bool isSlotUsed(std::string_view usedSlots, int slot);

// Lays the text on the slots character by character: each character takes the first free
// slot holding it. Characters that find no free slot (a full stop) add nothing.
std::string buildRegister(std::string_view text, const SlotLetters &slotLetters);

// Whether every letter A-Z of the text finds a slot of its own; full stops need none and
// anything else never fits.
bool fitsSlots(std::string_view text, const SlotLetters &slotLetters);

} // namespace kodrevina
