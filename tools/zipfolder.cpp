// Packs a folder into a zip that unpacks right in Windows' own compressed folders on a Chinese
// Windows: those read each name in the system's code page and take no notice of the zip's UTF-8
// flag. So a name that is not plain ASCII is stored in code page 936 without that flag, as
// Chinese zip tools store it, and also in UTF-8 in Info-ZIP's Unicode Path field (0x7075), for
// the tools that read that field.
//   zip-folder ZIP FOLDER      the zip holds FOLDER, under its own name, and all in it
// It refuses, with a message and no zip left behind, what it cannot pack whole: a file it cannot
// read, anything that is neither a file nor a folder, and sizes past the 32-bit fields of a zip
// without Zip64.
#include "core/text/Codepage936.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::uint16_t unicodePathTag = 0x7075;
constexpr std::uint16_t deflated = 8;
constexpr std::uint16_t stored = 0;
// Made by and for MS-DOS and its successors, zip 2.0 (deflate): Windows' own reading.
constexpr std::uint16_t zipVersion = 20;

struct Entry {
    std::string name; // as stored: code page 936
    std::string extra;
    bool isFolder = false;
    std::uint16_t method = stored;
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::uint32_t crc = 0;
    std::uintmax_t size = 0;
    std::uintmax_t compressedSize = 0;
    std::uintmax_t offset = 0;
};

// `value` as a field of `bytes` bytes, where it fits.
std::uint32_t fitted(std::uintmax_t value, std::uintmax_t limit, const char* what)
{
    if (value > limit)
        throw std::runtime_error(std::string(what) + " is too large for a zip without Zip64");
    return static_cast<std::uint32_t>(value);
}

void put16(std::string& bytes, std::uintmax_t value, const char* what = "a field")
{
    const std::uint32_t field = fitted(value, 0xffff, what);
    bytes += static_cast<char>(field & 0xff);
    bytes += static_cast<char>(field >> 8 & 0xff);
}

void put32(std::string& bytes, std::uintmax_t value, const char* what = "a field")
{
    const std::uint32_t field = fitted(value, 0xffffffff, what);
    put16(bytes, field & 0xffff);
    put16(bytes, field >> 16);
}

std::uint32_t crcOf(const std::string& bytes)
{
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

bool isAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string unicodePathField(const std::string& storedName, const std::string& utf8Name)
{
    std::string data(1, '\1');
    put32(data, crcOf(storedName));
    data += utf8Name;
    std::string field;
    put16(field, unicodePathTag);
    put16(field, data.size(), "a name");
    return field + data;
}

std::string deflate(const std::string& bytes)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib refused to start");
    std::string packed(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const int result = ::deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("zlib did not finish");
    return packed;
}

// The file's time of change in MS-DOS's form, local time, two seconds apart.
void setTime(Entry& entry, const fs::path& path)
{
    const auto changed = std::chrono::file_clock::to_sys(fs::last_write_time(path));
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(changed));
    std::tm local{};
    localtime_r(&seconds, &local);
    entry.time = static_cast<std::uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    entry.date = static_cast<std::uint16_t>(std::max(local.tm_year - 80, 0) << 9 | (local.tm_mon + 1) << 5 |
                                            local.tm_mday);
}

std::string header(std::uint32_t signature, const Entry& entry, bool central)
{
    std::string bytes;
    put32(bytes, signature);
    if (central)
        put16(bytes, zipVersion);
    put16(bytes, zipVersion);
    put16(bytes, 0); // no flags: in particular not bit 11, "the name is UTF-8"
    put16(bytes, entry.method);
    put16(bytes, entry.time);
    put16(bytes, entry.date);
    put32(bytes, entry.crc);
    put32(bytes, entry.compressedSize, "a file");
    put32(bytes, entry.size, "a file");
    put16(bytes, entry.name.size(), "a name");
    put16(bytes, entry.extra.size(), "a name");
    if (central) {
        put16(bytes, 0);                            // comment
        put16(bytes, 0);                            // disk
        put16(bytes, 0);                            // internal attributes
        put32(bytes, entry.isFolder ? 0x10 : 0x20); // MS-DOS attributes: folder, or archive
        put32(bytes, entry.offset, "the zip");
    }
    return bytes + entry.name + entry.extra;
}

std::string contentsOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string contents{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!file.is_open() || file.bad())
        throw std::runtime_error("cannot read " + path.string());
    return contents;
}

void pack(const fs::path& zipPath, const fs::path& given)
{
    const fs::path folder = given.lexically_normal();
    const fs::path base = folder.parent_path();
    std::vector<fs::path> paths{folder};
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder))
        paths.push_back(item.path());
    std::sort(paths.begin(), paths.end());

    std::ofstream zip(zipPath, std::ios::binary | std::ios::trunc);
    std::vector<Entry> entries;
    std::uintmax_t written = 0;
    for (const fs::path& path : paths) {
        Entry entry;
        entry.isFolder = fs::is_directory(path);
        // A pipe or a device would be read for ever, a dangling link not at all.
        if (!entry.isFolder && !fs::is_regular_file(path))
            throw std::runtime_error(path.string() + " is neither a file nor a folder");
        const std::string utf8Name = fs::relative(path, base).generic_string() + (entry.isFolder ? "/" : "");
        entry.name = codepage936::fromUtf8(utf8Name);
        if (!isAscii(utf8Name))
            entry.extra = unicodePathField(entry.name, utf8Name);
        setTime(entry, path);
        std::string data;
        if (!entry.isFolder) {
            const std::string contents = contentsOf(path);
            data = deflate(contents);
            entry.method = deflated;
            entry.crc = crcOf(contents);
            entry.size = contents.size();
            entry.compressedSize = data.size();
        }
        entry.offset = written;
        const std::string local = header(0x04034b50, entry, false) + data;
        zip << local;
        written += local.size();
        entries.push_back(entry);
    }
    std::string directory;
    for (const Entry& entry : entries)
        directory += header(0x02014b50, entry, true);
    std::string end;
    put32(end, 0x06054b50);
    put16(end, 0);
    put16(end, 0);
    put16(end, entries.size(), "the number of files");
    put16(end, entries.size(), "the number of files");
    put32(end, directory.size(), "the zip");
    put32(end, written, "the zip");
    put16(end, 0);
    zip << directory << end;
    if (!zip.flush())
        throw std::runtime_error("cannot write " + zipPath.string());
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zip-folder ZIP FOLDER\n");
        return 2;
    }
    try {
        pack(argv[1], argv[2]);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zip-folder: %s\n", error.what());
    }
    std::error_code ignored;
    fs::remove(argv[1], ignored);
    return 1;
}
