#pragma once

#include <stdexcept>

// A content description that fails its consistency check; the message is the check's own.
class ContentCheckError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
