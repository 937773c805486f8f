#pragma once
// Switches LC_NUMERIC to German, whose decimal mark is a comma, for one test, building the
// locale with localedef when the machine has none installed. Restores the old one on exit.

#include <clocale>
#include <cstdlib>
#include <string>

namespace rozo::test {

class CommaLocale {
  public:
    CommaLocale() {
        const char* old = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = old ? old : "C";
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return;
        const std::string dir = "/tmp/rozo-test-locales";
        const std::string build = "mkdir -p " + dir + " && (test -d " + dir +
                                  "/de_DE.UTF-8 || localedef -i de_DE -f UTF-8 " + dir +
                                  "/de_DE.UTF-8) >/dev/null 2>&1";
        if (std::system(build.c_str()) == 0) {
            ::setenv("LOCPATH", dir.c_str(), 1);
            std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        }
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Whether the comma locale is in force.
    bool active() const {
        const char* now = std::setlocale(LC_NUMERIC, nullptr);
        return now && std::string(now) == "de_DE.UTF-8";
    }

  private:
    std::string saved_;
};

} // namespace rozo::test
