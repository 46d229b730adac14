#pragma once

#include "core/io/FileError.h"

// A settings file that could not be written; the message names the file, the problem says why.
class FileWriteError : public FileError {
public:
    using FileError::FileError;
};
