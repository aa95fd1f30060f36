// The program's error hierarchy. Every failure is one of these; the application object shows
// whatever escapes a handler. Messages are UTF-8 and converted to UTF-16 only at the API.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace ocutwin {

class Exception : public std::exception {
  public:
    explicit Exception(std::string message, int helpContext = 0)
        : message_(std::move(message)), helpContext_(helpContext) {}
    const std::string& message() const noexcept { return message_; }
    int helpContext() const noexcept { return helpContext_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
    int helpContext_;
};

// Automation errors.
class EOleError : public Exception {
  public:
    using Exception::Exception;
};

// An automation call that returned a failing HRESULT.
class EOleSysError : public EOleError {
  public:
    EOleSysError(std::string message, std::int32_t errorCode, int helpContext = 0)
        : EOleError(std::move(message), helpContext), errorCode_(errorCode) {}
    std::int32_t errorCode() const noexcept { return errorCode_; }

  private:
    std::int32_t errorCode_;
};

// Text that is not a number where one is needed.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

// A variant value that cannot become the type asked for. Not automation errors.
class EVariantError : public Exception {
  public:
    using Exception::Exception;
};
class EVariantTypeCastError : public EVariantError {
  public:
    using EVariantError::EVariantError;
};
class EVariantOverflowError : public EVariantError {
  public:
    using EVariantError::EVariantError;
};

// A resource the executable should carry is not there.
class EResNotFound : public Exception {
  public:
    using Exception::Exception;
};

}  // namespace ocutwin
