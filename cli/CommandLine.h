#pragma once
// The command line of rozo: which command, its files and options. A command line that makes no
// sense raises UsageError before any file is touched.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rozo::cli {

class UsageError : public std::runtime_error {
  public:
    UsageError(const std::string& message, std::string command = {})
        : std::runtime_error(message), command_(std::move(command)) {}
    // The command whose usage was wrong, empty when none was recognised.
    const std::string& command() const { return command_; }

  private:
    std::string command_;
};

enum class Command { Help, Version, Info, Map, Set };

constexpr int kDefaultScale = 10, kMinScale = 1, kMaxScale = 40;
constexpr std::int32_t kUnlimited = 65535;

struct CommandLine {
    Command command = Command::Help;
    std::string helpFor; // with Command::Help: the command asked about, empty for all
    std::vector<std::string> files;
    // info
    bool json = false;
    // map: files[0] is the level, files[1] the picture
    int scale = kDefaultScale;
    bool legend = false;
    // set: the counts to store, kUnlimited for unlimited
    std::optional<std::int32_t> small, large, flares;
    bool dryRun = false;
    bool force = false;
};

// `args` without the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// A count as typed: a whole number from 0 to 65,534, or "unlimited" (65,535).
std::optional<std::int32_t> ParseCount(std::string_view text);

// Pixels per sector as typed: a whole number from 1 to 40.
std::optional<int> ParseScale(std::string_view text);

} // namespace rozo::cli
