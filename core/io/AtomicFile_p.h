#pragma once

#include "core/io/CommitGate.h"
#include "core/io/FileProblem.h"

#include <filesystem>
#include <string>
#include <string_view>

// What a save does that differs between systems (AtomicFile_unix.cpp, AtomicFile_win.cpp), and
// what those share with the rest (AtomicFile.cpp).
namespace atomicfile::internal {

[[noreturn]] void fail(FileProblem problem, const std::string& what);
// Fails with the system's last error, read before anything else can change it.
[[noreturn]] void failWithSystemError(const std::string& what);

// The name of a new file for `target`: the target's own, a mark, the saving process and a count.
std::filesystem::path newFileName(const std::filesystem::path& target, unsigned long process);

unsigned long currentProcess();
bool isRunning(unsigned long process);

// Removes a leftover new file unless some process still has it open for writing.
void removeIfAbandoned(const std::filesystem::path& path);

// Fails unless `gate` (where there is one) lets the save in: the new file is then discarded.
void enterGate(CommitGate* gate);

// Writes `contents` to a new file beside `target`, flushes it and renames it over `target`.
void writeOver(const std::filesystem::path& target, std::string_view contents, CommitGate* gate);

} // namespace atomicfile::internal
