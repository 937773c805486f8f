#include "FailureMessage.h"

#include "RunError.h"

#include <cctype>

namespace rozo {
namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// "No such file or directory" reads as part of a sentence after a colon.
std::string asClause(std::string reason) {
    if (reason.size() > 1 && std::isupper(static_cast<unsigned char>(reason[0])) &&
        std::islower(static_cast<unsigned char>(reason[1])))
        reason[0] = char(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

} // namespace

std::string FailureMessage(const RunError& error, const std::string& fallbackFile,
                           const std::string& outcome) {
    const std::string file = error.file().empty() ? fallbackFile : error.file();
    std::string head = error.what();
    std::string reason;
    if (const auto colon = head.find(": "); colon != std::string::npos) {
        reason = asClause(head.substr(colon + 2));
        head.erase(colon);
    }
    // The file goes where a reader looks for it: right after what could not be done to it.
    if (!file.empty() && head.find(file) == std::string::npos &&
        reason.find(file) == std::string::npos) {
        if (endsWith(head, "the file") || endsWith(head, "the folder"))
            head += " " + file;
        else
            head = file + ": " + head;
    }
    std::string text = head;
    if (!reason.empty()) text += ": " + reason;
    if (error.offset()) text += " (at byte " + std::to_string(*error.offset()) + ")";
    if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?')
        text += '.';
    if (!outcome.empty()) text += "\n" + outcome;
    text += "\n\n(Error " + std::to_string(error.number()) + ")";
    return text;
}

std::string FailureLine(const RunError& error) {
    // Without its file, so that the name is not told twice.
    const RunError unnamed(error.number(), error.what(), {}, error.offset());
    std::string line;
    for (const char c : FailureMessage(unnamed)) {
        if (c != '\n')
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    return line;
}

} // namespace rozo
