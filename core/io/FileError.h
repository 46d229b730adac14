#pragma once

#include "core/io/FileProblem.h"

#include <stdexcept>
#include <string>

// A file that could not be read or written; the message says what failed in the system's words,
// the problem what the user can mend.
class FileError : public std::runtime_error {
public:
    FileError(FileProblem problem, const std::string& what) : std::runtime_error(what), m_problem(problem) {}

    FileProblem problem() const { return m_problem; }

private:
    FileProblem m_problem;
};
