/*
 * Edits one line of text through a cursor and an anchor, equal when nothing is selected. Typing
 * and both deletions remove a selection first and leave the two equal. Positions passed in are
 * clamped, which keeps later erases and inserts within the text.
 */
#include "text_box.h"

#include <algorithm>

namespace kodrevina {

int TextBox::clamp(int position) const
{
    return std::clamp(position, 0, static_cast<int>(text_.size()));
}

std::optional<std::string> TextBox::textAfterTyping(char ch) const
{
    std::string after = text_;
    after.replace(static_cast<std::size_t>(selectionStart()),
                  static_cast<std::size_t>(selectionLength()), 1, ch);
    // Measured after the replacement, so a full box of 5 with 2 selected still takes a character,
    // ending at 4.
    if (static_cast<int>(after.size()) > maxLength_)
        return std::nullopt;
    return after;
}

void TextBox::removeSelection()
{
    const int start = selectionStart();
    text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(selectionLength()));
    cursor_ = anchor_ = start;
}

bool TextBox::type(char ch)
{
    // Tested before anything is removed, so a refused character leaves text and selection as they
    // were.
    if (!textAfterTyping(ch))
        return false;
    removeSelection();
    text_.insert(static_cast<std::size_t>(cursor_), 1, ch);
    cursor_ = anchor_ = cursor_ + 1;
    return true;
}

bool TextBox::backspace()
{
    if (hasSelection()) {
        removeSelection();
        return true;
    }
    if (cursor_ == 0)
        return false;
    text_.erase(static_cast<std::size_t>(cursor_ - 1), 1);
    cursor_ = anchor_ = cursor_ - 1;
    return true;
}

bool TextBox::deleteForward()
{
    if (hasSelection()) {
        removeSelection();
        return true;
    }
    if (cursor_ == static_cast<int>(text_.size()))
        return false;
    // The cursor stays put, as the next character moves up to it.
    text_.erase(static_cast<std::size_t>(cursor_), 1);
    return true;
}

void TextBox::setText(std::string text)
{
    text_ = std::move(text);
    cursor_ = anchor_ = static_cast<int>(text_.size());
}

void TextBox::moveCursor(int position, bool keepAnchor)
{
    cursor_ = clamp(position);
    if (!keepAnchor)
        anchor_ = cursor_;
}

void TextBox::select(int anchor, int cursor)
{
    anchor_ = clamp(anchor);
    cursor_ = clamp(cursor);
}

} // namespace kodrevina
