#pragma once
// A file replaced all or nothing. The bytes go to a new file beside the target; Commit makes
// them durable, renames that file over the target in one step and syncs the folder. Until Commit
// succeeds the target is untouched, and a file that fails or is destroyed without a successful
// Commit removes its temporary file.
//
// A save that is killed cannot remove its temporary file. Each save holds a lock on its own
// temporary file while it runs; the first save into a folder in a run removes from it those of
// our temporary files whose lock it can take: no running save holds them.
//
// A symbolic link as target keeps being a link: the file at the end of its chain is replaced
// (created when the link dangles). A replaced file keeps its permission bits, and its owner and
// group where the system lets us set them; a new file gets the usual mode (0666 less the umask).
// An existing target that is not a regular file, or that the caller may not write, is refused
// before anything is written, as is a folder that cannot take the temporary file.
//
// Failures raise RunError naming the target, numbered after the system error (ErrorFromErrno),
// with a message that says what could not be done and why.

#include <cstddef>
#include <string>
#include <string_view>

namespace rozo {

class AtomicFile {
  public:
    // Checks the target and creates the temporary file in its folder.
    explicit AtomicFile(std::string target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Writes `bytes` at the end of the temporary file, unbuffered: callers batch their bytes.
    void Write(std::string_view bytes);

    // Flushes the bytes to the disk and renames the temporary file over the target, then syncs
    // the folder so that the rename itself lasts. With `syncFolder` false that last step is left
    // to the caller (SyncFolder of folder()), so that a run replacing many files in one folder
    // syncs it once at its end; the file is all or nothing either way.
    void Commit(bool syncFolder = true);

    // The folder that holds the replaced file.
    const std::string& folder() const { return folder_; }

    // The file that Commit replaces: the target, or the end of its symbolic link chain.
    const std::string& replacedFile() const { return resolved_; }

  private:
    [[noreturn]] void fail(int err, const std::string& what);
    void discard() noexcept;

    std::string target_;   // as given, for messages
    std::string resolved_; // the file actually replaced
    std::string folder_;   // resolved_'s folder, where the temporary file lives
    std::string temp_;
    int fd_ = -1;
    int lockHolder_ = -1; // keeps the temporary file's lock from Commit's close to the rename
};

// Makes the renames into `folder` durable. A folder that cannot be synced (some file systems
// refuse) is no failure: the files in it are complete and in place whatever this gives.
void SyncFolder(const std::string& folder);

} // namespace rozo
