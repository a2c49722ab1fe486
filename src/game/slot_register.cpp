/*
 * Lays the characters of a text on distinct slots, noting taken slots as indexes between colons in
 * a string. buildRegister passes over a character without a free slot, while fitsSlots refuses the
 * whole text.
 */
#include "slot_register.h"

namespace kodrevina {

namespace {

// The colon on each side keeps slot 1 from being found inside ":11:".
std::string marker(int slot) { return ':' + std::to_string(slot) + ':'; }

// Index of the first free slot holding ch, or -1.
int firstFreeSlot(char ch, const SlotLetters &slotLetters, std::string_view usedSlots)
{
    for (int j = 0; j < slotCount; ++j) {
        if (slotLetters[j].size() == 1 && slotLetters[j][0] == ch && !isSlotUsed(usedSlots, j))
            return j;
    }
    return -1;
}

} // namespace

bool isSlotUsed(std::string_view usedSlots, int slot)
{
    return usedSlots.find(marker(slot)) != std::string_view::npos;
}

std::string buildRegister(std::string_view text, const SlotLetters &slotLetters)
{
    std::string usedSlots = ":";
    for (const char ch : text) {
        const int j = firstFreeSlot(ch, slotLetters, usedSlots);
        if (j >= 0)
            usedSlots += std::to_string(j) + ':';
    }
    return usedSlots;
}

bool fitsSlots(std::string_view text, const SlotLetters &slotLetters)
{
    std::string usedSlots = ":";
    for (const char ch : text) {
        if (ch == '.')
            continue;
        if (ch < 'A' || ch > 'Z')
            return false;
        // Taking the first match is enough, since a slot holding one letter serves no other: with
        // A in slots 0 and 5, "AA" gives ":0:5:" and a third A fails.
        const int j = firstFreeSlot(ch, slotLetters, usedSlots);
        if (j < 0)
            return false;
        usedSlots += std::to_string(j) + ':';
    }
    return true;
}

} // namespace kodrevina
