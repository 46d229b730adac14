/*
 * Gives a test a scratch folder that lasts as long as its TemporaryFolder object, with helpers
 * that write and read a file's exact bytes. A test joins a name to the folder with the slash
 * operator and hands the result to the helpers. A random number in the folder's name keeps runs
 * apart. Copying is deleted because two owners would both remove the same folder.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

// A new empty folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::random_device random;
        folder = std::filesystem::temp_directory_path() / ("ombrik-test-" + std::to_string(random()));
        std::filesystem::create_directories(folder);
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        // The owner's rights come back first, since a folder a test has locked could not be
        // emptied. Errors go to `ignored` so that the destructor does not throw.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(folder, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }
    std::filesystem::path operator/(std::string_view name) const { return folder / name; }

    std::size_t entryCount() const
    {
        // Counts direct entries, so a subfolder is one entry whatever it holds.
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
    }

private:
    std::filesystem::path folder;
};

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
