#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <windows.h>

// A folder of the test's own in its working folder, removed with everything in it. One at a
// time in a test program.
class TestFolder
{
public:
    TestFolder() { std::filesystem::create_directories(m_path); }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    ~TestFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path =
        std::filesystem::current_path() / ("test-" + std::to_string(GetCurrentProcessId()));
};
