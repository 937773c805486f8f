#pragma once
// Switches LC_NUMERIC to German, whose decimal mark is a comma, for one test, and restores the
// old one on exit. A machine without that locale installed gets it built with localedef (from
// the `locales` package's sources) into a private folder, once per user.

#include <string>

namespace rozo::test {

class CommaLocale {
  public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Whether the comma locale is in force; `why()` says what went wrong when it is not.
    bool active() const;
    const std::string& why() const { return why_; }

  private:
    std::string saved_;
    std::string why_;
    bool setLocPath_ = false;
};

} // namespace rozo::test
