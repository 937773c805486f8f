#include "CommaLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace rozo::test {
namespace {

constexpr const char* kName = "de_DE.UTF-8";
namespace fs = std::filesystem;

// Builds the locale into `folder`/de_DE.UTF-8 unless it is there. Parallel test processes may
// do this at once, so each builds into a folder of its own and renames the result into place;
// a loser of that race finds the winner's.
std::string buildLocale(const fs::path& folder) {
    const fs::path done = folder / kName;
    std::error_code ec;
    if (fs::exists(done / "LC_NUMERIC", ec)) return {};
    fs::create_directories(folder, ec);
    std::string work = (folder / ".build-XXXXXX").string();
    if (!::mkdtemp(work.data())) return "cannot create a folder in " + folder.string();
    const std::string built = work + "/" + kName;
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + built + "' >'" + work + "/log' 2>&1";
    const int status = std::system(command.c_str());
    if (status == 0) fs::rename(built, done, ec);
    std::string why;
    if (!fs::exists(done / "LC_NUMERIC", ec))
        why = "localedef could not build " + std::string(kName) +
              " (is the locales package installed?), exit status " + std::to_string(status);
    fs::remove_all(work, ec);
    return why;
}

} // namespace

CommaLocale::CommaLocale() {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    saved_ = old ? old : "C";
    if (std::setlocale(LC_NUMERIC, kName)) return;
    const fs::path folder =
        fs::temp_directory_path() / ("rozo-test-locales-" + std::to_string(::geteuid()));
    why_ = buildLocale(folder);
    if (!why_.empty()) return;
    ::setenv("LOCPATH", folder.c_str(), 1);
    setLocPath_ = true;
    if (!std::setlocale(LC_NUMERIC, kName))
        why_ = "the locale built in " + folder.string() + " cannot be used";
}

CommaLocale::~CommaLocale() {
    if (setLocPath_) ::unsetenv("LOCPATH");
    std::setlocale(LC_NUMERIC, saved_.c_str());
}

bool CommaLocale::active() const {
    const char* now = std::setlocale(LC_NUMERIC, nullptr);
    return now && std::string(now) == kName;
}

} // namespace rozo::test
