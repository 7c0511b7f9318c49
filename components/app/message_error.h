#pragma once

#include <memory>
#include <stdexcept>
#include <string>

// An error whose message may hold any byte, a NUL included, as a pasted text
// quoted in it can: what() ends at the first NUL, message() does not, and the
// error report shows message(). Shared, so that copying the error cannot throw.
// Ex: MessageError(std::string("1\0" "2", 3)).what() -> "1";  .message() -> all 3 bytes
class MessageError : public std::runtime_error {
public:
    explicit MessageError(const std::string &message)
        : std::runtime_error(message), message_(std::make_shared<const std::string>(message)) {}
    const std::string &message() const { return *message_; }

private:
    std::shared_ptr<const std::string> message_;
};
