#pragma once

#include "KeyImage.h"

#include <string>

// A key image in a file of its own in the temporary folder, for a program started with
// TESMARIN_KEY_IMAGE naming it. The program opens the file afresh for each read, so writing a
// new image between reads is attaching another key.
class KeyImageFile
{
public:
    KeyImageFile();
    explicit KeyImageFile(const KeyImage& image);
    KeyImageFile(const KeyImageFile&) = delete;
    KeyImageFile& operator=(const KeyImageFile&) = delete;
    ~KeyImageFile();

    const std::wstring& path() const { return m_path; }
    void write(const KeyImage& image) const;

private:
    std::wstring m_path;
};
