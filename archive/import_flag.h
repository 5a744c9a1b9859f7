#pragma once
// The archive's import flag: 1 while the older archive is imported or a registration is
// pasted from the transfer buffer. While it is set the archive refuses to close, to add or
// save a patient and to store a recording.

// Sets the flag for its lifetime and clears it however the work ends.
class ImportFlagGuard {
public:
    explicit ImportFlagGuard(int& flag) : flag_(flag) { flag_ = 1; }
    ~ImportFlagGuard() { flag_ = 0; }
    ImportFlagGuard(const ImportFlagGuard&) = delete;
    ImportFlagGuard& operator=(const ImportFlagGuard&) = delete;

private:
    int& flag_;
};
