// Packs a folder into a zip that unpacks right in Windows' own compressed folders on a Chinese
// Windows: those read each name in the system's code page and take no notice of the zip's UTF-8
// flag. So a name that is not plain ASCII is stored in code page 936 without that flag, as
// Chinese zip tools store it, and also in UTF-8 in Info-ZIP's Unicode Path field (0x7075), for
// the tools that read that field.
//   zip-folder ZIP FOLDER      the zip holds FOLDER, under its own name, and all in it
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
    std::uint32_t size = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t offset = 0;
};

void put16(std::string& bytes, std::uint32_t value)
{
    bytes += static_cast<char>(value & 0xff);
    bytes += static_cast<char>(value >> 8 & 0xff);
}

void put32(std::string& bytes, std::uint32_t value)
{
    put16(bytes, value & 0xffff);
    put16(bytes, value >> 16);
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
    put16(field, static_cast<std::uint32_t>(data.size()));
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
    put32(bytes, entry.compressedSize);
    put32(bytes, entry.size);
    put16(bytes, static_cast<std::uint32_t>(entry.name.size()));
    put16(bytes, static_cast<std::uint32_t>(entry.extra.size()));
    if (central) {
        put16(bytes, 0);                            // comment
        put16(bytes, 0);                            // disk
        put16(bytes, 0);                            // internal attributes
        put32(bytes, entry.isFolder ? 0x10 : 0x20); // MS-DOS attributes: folder, or archive
        put32(bytes, entry.offset);
    }
    return bytes + entry.name + entry.extra;
}

std::string contentsOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zip-folder ZIP FOLDER\n");
        return 2;
    }
    const fs::path folder = fs::path(argv[2]).lexically_normal();
    const fs::path base = folder.parent_path();
    std::vector<fs::path> paths{folder};
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder))
        paths.push_back(item.path());
    std::sort(paths.begin(), paths.end());

    std::ofstream zip(argv[1], std::ios::binary | std::ios::trunc);
    std::vector<Entry> entries;
    std::uint32_t written = 0;
    for (const fs::path& path : paths) {
        Entry entry;
        entry.isFolder = fs::is_directory(path);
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
            entry.size = static_cast<std::uint32_t>(contents.size());
            entry.compressedSize = static_cast<std::uint32_t>(data.size());
        }
        entry.offset = written;
        const std::string local = header(0x04034b50, entry, false) + data;
        zip << local;
        written += static_cast<std::uint32_t>(local.size());
        entries.push_back(entry);
    }
    std::string directory;
    for (const Entry& entry : entries)
        directory += header(0x02014b50, entry, true);
    std::string end;
    put32(end, 0x06054b50);
    put16(end, 0);
    put16(end, 0);
    put16(end, static_cast<std::uint32_t>(entries.size()));
    put16(end, static_cast<std::uint32_t>(entries.size()));
    put32(end, static_cast<std::uint32_t>(directory.size()));
    put32(end, written);
    put16(end, 0);
    zip << directory << end;
    if (!zip.flush()) {
        std::fprintf(stderr, "zip-folder: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
