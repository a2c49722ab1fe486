#include "slots.h"

namespace kodrevina {

bool fitsSlots(std::string_view text, const SlotLetters &letters)
{
    // How often each letter stands in the slots, less what the text has taken so far.
    std::array<int, 26> free{};
    for (const char letter : letters) {
        if (letter >= 'A' && letter <= 'Z')
            ++free[static_cast<std::size_t>(letter - 'A')];
    }
    for (const char ch : text) {
        if (ch == '.')
            continue;
        if (ch < 'A' || ch > 'Z' || free[static_cast<std::size_t>(ch - 'A')]-- == 0)
            return false;
    }
    return true;
}

std::string upperCased(std::string_view text)
{
    std::string upper(text);
    for (char &ch : upper) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    }
    return upper;
}

} // namespace kodrevina
