#pragma once

#include <stdexcept>
#include <string>

// A settings file that could not be written; the message names the file.
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
