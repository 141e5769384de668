#pragma once
// Ends the test program with a message when a block of a test has not ended in time: a hang
// (a deadlock under test) then fails its test instead of stopping the whole suite until CTest's
// timeout. The ceiling is far above what the block takes; it is no measure of speed.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class Watchdog
{
public:
    /// Watches from now until the destructor; `what` names the block in the message.
    explicit Watchdog(std::string what, std::chrono::seconds ceiling = std::chrono::seconds(60))
        : _what(std::move(what)), _thread([this, ceiling] {
              std::unique_lock<std::mutex> lock(_mutex);
              if (!_ended.wait_for(lock, ceiling, [this] { return _done; }))
              {
                  // On both streams: a test may be capturing stderr.
                  for (std::FILE* stream : {stdout, stderr})
                  {
                      std::fprintf(stream, "watchdog: \"%s\" has not ended after %lld s: it hangs\n",
                                   _what.c_str(), static_cast<long long>(ceiling.count()));
                      std::fflush(stream);
                  }
                  std::_Exit(EXIT_FAILURE);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _done = true;
        }
        _ended.notify_all();
        _thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::string _what;
    std::mutex _mutex;
    std::condition_variable _ended;
    bool _done = false;
    std::thread _thread;
};
