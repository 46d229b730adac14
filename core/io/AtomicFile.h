#pragma once

#include <filesystem>
#include <string_view>

// Replaces a file's whole contents in one step: the new contents go to a new file in the same
// folder, which is flushed and then renamed over the old one. A crash or a full disk leaves either
// the old file or the new one, never a mix, and a failure leaves no new file behind.
// A symbolic link is followed: the file it points to is replaced, in that file's folder, and the
// link stays. Never creates a folder, and never replaces a read-only file.
// Where `gate` is given, the file is replaced only if the gate lets the save in just before, so
// that a save given up while its folder did not answer leaves the file as it was.
// Throws FileError on any failure, that of finding the file included.
class CommitGate;

namespace atomicfile {

void replace(const std::filesystem::path& path, std::string_view contents, CommitGate* gate = nullptr);

} // namespace atomicfile
