#pragma once
// Makes a named pipe and keeps a test that opens it from hanging: if the test has not finished
// with it within a few seconds, the watchdog opens the pipe's other end and closes it again,
// which lets a blocked open or read return, and records that it had to.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rozo::test {

class FifoWatchdog {
  public:
    explicit FifoWatchdog(std::string path, std::chrono::seconds limit = std::chrono::seconds(5))
        : path_(std::move(path)) {
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
        thread_ = std::thread([this, limit] {
            std::unique_lock lock(mutex_);
            if (done_.wait_for(lock, limit, [this] { return finished_; })) return;
            hung_ = true;
            // Until the test lets go, keep offering it an end of the pipe that closes at once.
            while (!finished_) {
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
                done_.wait_for(lock, std::chrono::milliseconds(50), [this] { return finished_; });
            }
        });
    }
    ~FifoWatchdog() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    bool made() const { return made_; }
    // The test had hung on the pipe.
    bool hung() const { return hung_; }

  private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> hung_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

} // namespace rozo::test
