/*
 * Formats a RunError as its message, the byte offset when it has one, a full stop, the caller's
 * separator, then the error number.
 */
#include "FailureText.h"

#include "RunError.h"

namespace rozo {

std::string FailureDetail(const RunError& error, std::string_view beforeNumber) {
    std::string text = error.what();
    if (error.offset()) text += " (at byte " + std::to_string(*error.offset()) + ")";
    text += ".";
    text += beforeNumber;
    text += "Error " + std::to_string(error.number());
    return text;
}

} // namespace rozo
