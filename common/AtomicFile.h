#pragma once
// A file replaced all or nothing. The bytes go to a new file beside the target; Commit makes
// them durable and renames that file over the target in one step. Until Commit succeeds the
// target is untouched, and a file that is destroyed without a successful Commit removes its
// temporary file. A symbolic link as target has the file it points to replaced; a replaced
// file's permission bits are kept, a new file gets the usual ones (0666 less the umask).
//
// Failures raise RunError naming the target, numbered after the system error (ErrorFromErrno).

#include <cstddef>
#include <string>
#include <string_view>

namespace rozo {

class AtomicFile {
  public:
    // Creates the temporary file in the target's folder.
    explicit AtomicFile(std::string target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Writes `bytes` at the end of the temporary file, unbuffered: callers batch their bytes.
    void Write(std::string_view bytes);

    // Flushes the bytes to the disk and renames the temporary file over the target.
    void Commit();

  private:
    [[noreturn]] void fail(int err, const std::string& what);
    void discard() noexcept;

    std::string target_;   // as given, for messages
    std::string resolved_; // the file actually replaced
    std::string temp_;
    int fd_ = -1;
};

} // namespace rozo
