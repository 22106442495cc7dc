#pragma once

#include "engine/render/Image.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace Engine
{

// Encodes PNG files on a worker thread: encoding a 540x960 frame takes
// 50-230 ms here, far more than a frame. The frame is copied in; the caller
// keeps nothing. Failures are logged with the path.
class ScreenshotWriter
{
public:
    ScreenshotWriter();
    ~ScreenshotWriter(); // writes what is queued, then stops
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    void Enqueue(std::string path, Image image);
    // Blocks until every queued file is written.
    void WaitIdle();
    int WrittenCount() const;
    int FailedCount() const;

private:
    void Run();

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<std::pair<std::string, Image>> mQueue;
    bool mBusy = false;
    bool mStop = false;
    int mWritten = 0;
    int mFailed = 0;
    std::thread mThread;
};

} // namespace Engine
