/*
 * Turns an argument list into a CommandLine. The first argument picks help, the version or a
 * command. For a command, Arguments walks the rest, separating files from options and splitting
 * "--name=value". Each option is accepted only for its own command. After the walk, each command's
 * file and option requirements are checked. Every error throws UsageError, which also carries the
 * command name once one is known.
 */
#include "CommandLine.h"

#include <charconv>

namespace rozo::cli {
namespace {

// Digits only, no sign, no blanks; leading zeros are fine.
std::optional<long> WholeNumber(std::string_view text, long most) {
    // Leading zeros count toward the 12 characters, so "0000000000001" is rejected although its
    // value is 1.
    if (text.empty() || text.size() > 12) return std::nullopt;
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a leading minus for long, so "-0" would parse as 0; the first-character
    // test rejects it. A trailing character, as in "5x", leaves end short of the text and is
    // rejected.
    if (error != std::errc() || end != text.data() + text.size() || text[0] == '-' || value > most)
        return std::nullopt;
    return value;
}

std::optional<Command> CommandNamed(std::string_view name) {
    if (name == "info") return Command::Info;
    if (name == "map") return Command::Map;
    if (name == "set") return Command::Set;
    return std::nullopt;
}

// Walks the arguments of one command. Options may come before, between or after the files;
// "--" ends the options. "--name=value" and "--name value" are the same.
class Arguments {
  public:
    Arguments(const std::vector<std::string>& args, std::size_t from, std::string command)
        : args_(args), at_(from), command_(std::move(command)) {}

    // A lone "-" is not an option and stays a file, which map takes as standard output. Only "--"
    // options are split at '=', so "-s=3" stays whole as the option name.
    bool next() {
        if (at_ >= args_.size()) return false;
        arg_ = args_[at_++];
        value_.reset();
        option_ = false;
        if (!optionsEnded_ && arg_ == "--") {
            optionsEnded_ = true;
            return next();
        }
        if (!optionsEnded_ && arg_.size() > 1 && arg_[0] == '-') {
            option_ = true;
            if (const auto eq = arg_.find('='); arg_.starts_with("--") && eq != std::string::npos) {
                value_ = arg_.substr(eq + 1);
                arg_.resize(eq);
            }
        }
        return true;
    }
    bool isOption() const { return option_; }
    const std::string& arg() const { return arg_; }

    // The following argument is taken even if it starts with '-': "--scale -3" takes "-3", which
    // ParseScale then rejects.
    std::string value() {
        if (value_) return *value_;
        if (at_ >= args_.size()) fail("option " + arg_ + " needs a value");
        return args_[at_++];
    }
    // Only a "=value" is refused; a following separate argument stays a file.
    void noValue() const {
        if (value_) fail("option " + arg_ + " takes no value");
    }
    [[noreturn]] void fail(const std::string& message) const {
        throw UsageError(message, command_);
    }

  private:
    const std::vector<std::string>& args_;
    std::size_t at_;
    std::string command_;
    std::string arg_;
    std::optional<std::string> value_;
    bool option_ = false;
    bool optionsEnded_ = false;
};

} // namespace

// The numeric range stops one below kUnlimited, so only the word "unlimited" yields it.
std::optional<std::int32_t> ParseCount(std::string_view text) {
    if (text == "unlimited") return kUnlimited;
    const auto value = WholeNumber(text, kUnlimited - 1);
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<int> ParseScale(std::string_view text) {
    const auto value = WholeNumber(text, kMaxScale);
    if (!value || *value < kMinScale) return std::nullopt;
    return static_cast<int>(*value);
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    // No command is known yet, so the error carries none.
    if (args.empty()) throw UsageError("no command given");
    const std::string& first = args[0];
    if (first == "--help" || first == "-h" || first == "help") {
        line.command = Command::Help;
        // "help set" asks for help on that command; arguments after the second are ignored.
        if (first == "help" && args.size() > 1) {
            if (!CommandNamed(args[1])) throw UsageError("unknown command '" + args[1] + "'");
            line.helpFor = args[1];
        }
        return line;
    }
    if (first == "--version") {
        line.command = Command::Version;
        return line;
    }
    const auto command = CommandNamed(first);
    if (!command) {
        if (first.starts_with("-")) throw UsageError("unknown option '" + first + "'");
        throw UsageError("unknown command '" + first + "'");
    }
    line.command = *command;

    // The command's own name goes to every error that Arguments raises.
    Arguments a(args, 1, first);
    while (a.next()) {
        if (!a.isOption()) {
            line.files.push_back(a.arg());
            continue;
        }
        const std::string& option = a.arg();
        // This returns at once, before the file checks, so "map --help" needs no files; an unknown
        // option before it still throws first.
        if (option == "--help" || option == "-h") {
            a.noValue();
            line.helpFor = first;
            line.command = Command::Help;
            return line;
        }
        if (*command == Command::Info && option == "--json") {
            a.noValue();
            line.json = true;
        } else if (*command == Command::Map && option == "--scale") {
            const std::string value = a.value();
            const auto scale = ParseScale(value);
            if (!scale)
                a.fail("--scale must be a whole number of pixels per sector from 1 to 40, not '" +
                       value + "'");
            line.scale = *scale;
        } else if (*command == Command::Map && option == "--legend") {
            a.noValue();
            line.legend = true;
        } else if (*command == Command::Set &&
                   (option == "--small" || option == "--large" || option == "--flares")) {
            // A repeated option overwrites the earlier value, so the last one wins.
            const std::string value = a.value();
            const auto count = ParseCount(value);
            if (!count)
                a.fail(option + " must be a whole number from 0 to 65534 or 'unlimited', not '" +
                       value + "'");
            (option == "--small"   ? line.small
             : option == "--large" ? line.large
                                   : line.flares) = *count;
        } else if (*command == Command::Set && option == "--dry-run") {
            a.noValue();
            line.dryRun = true;
        } else if (*command == Command::Set && option == "--force") {
            a.noValue();
            line.force = true;
        } else {
            a.fail("unknown option '" + option + "' for " + first);
        }
    }

    // These checks run only after every argument is read, so options may follow the files.
    switch (*command) {
    case Command::Info:
        if (line.files.empty()) a.fail("info needs at least one file");
        break;
    case Command::Map:
        if (line.files.size() != 2)
            a.fail("map needs a level file and the picture to write (or - for standard output)");
        break;
    case Command::Set:
        if (line.files.empty()) a.fail("set needs at least one savegame");
        if (!line.small && !line.large && !line.flares)
            a.fail("set needs at least one of --small, --large and --flares");
        break;
    default:
        break;
    }
    return line;
}

} // namespace rozo::cli
