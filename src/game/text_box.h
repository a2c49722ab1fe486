#pragma once

#include <optional>
#include <string>

namespace kodrevina {

// A one-line text box as the player edits it: the text, a cursor, and a selection between
// an anchor and the cursor. Typing replaces the selection; the box holds at most
// maxLength characters and refuses a character that would make it longer.
class TextBox {
public:
    explicit TextBox(int maxLength) : maxLength_(maxLength) {}

    const std::string &text() const { return text_; }
    int cursor() const { return cursor_; }
    int anchor() const { return anchor_; }
    int selectionStart() const { return cursor_ < anchor_ ? cursor_ : anchor_; }
    int selectionLength() const { return cursor_ < anchor_ ? anchor_ - cursor_ : cursor_ - anchor_; }
    bool hasSelection() const { return cursor_ != anchor_; }
    int maxLength() const { return maxLength_; }

    bool enabled = false;

    // The text as typing ch would leave it, or nothing when the box is full.
    std::optional<std::string> textAfterTyping(char ch) const;

    // Each returns whether the text changed.
    bool type(char ch);
    bool backspace();
    bool deleteForward();

    // Text set by the program: the cursor goes to the end, no selection.
    void setText(std::string text);

    // Moves the cursor; with keepAnchor the selection stretches from the anchor to it.
    void moveCursor(int position, bool keepAnchor);
    void select(int anchor, int cursor);

private:
    int clamp(int position) const;
    void removeSelection();

    std::string text_;
    int cursor_ = 0;
    int anchor_ = 0;
    int maxLength_;
};

} // namespace kodrevina
