#pragma once

#include <stdexcept>
#include <string>

// A text that cannot be read as the value asked for; the message names the text.
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
