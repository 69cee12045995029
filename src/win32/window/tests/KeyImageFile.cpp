/*
 * Each object owns one temporary file: construction creates it, write replaces its whole content,
 * and destruction deletes it.
 */
#include "KeyImageFile.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <windows.h>

KeyImageFile::KeyImageFile()
{
    wchar_t folder[MAX_PATH];
    wchar_t file[MAX_PATH];
    if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, L"key", 0, file) == 0)
        throw std::runtime_error("cannot make a temporary key image");
    m_path = file;
}

// Once the delegated constructor returns, the object counts as constructed, so a throwing write
// still runs the destructor and removes the file.
KeyImageFile::KeyImageFile(const KeyImage& image) : KeyImageFile()
{
    write(image);
}

KeyImageFile::~KeyImageFile()
{
    DeleteFileW(m_path.c_str());
}

void KeyImageFile::write(const KeyImage& image) const
{
    std::ofstream out(std::filesystem::path(m_path), std::ios::binary | std::ios::trunc);
    out.write(image.bytes().data(), static_cast<std::streamsize>(image.bytes().size()));
    if (!out)
        throw std::runtime_error("cannot write the key image");
}
