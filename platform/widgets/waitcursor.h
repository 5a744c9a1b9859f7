#pragma once
// Hourglass for the length of a scope: every long operation of the windows declares one on
// the stack. Built on the application's override-cursor stack, so nested guards unwind in
// reverse order and an exception leaving the scope restores the cursor as well.

class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};
