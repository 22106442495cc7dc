/*
 * Queues images under a mutex and lets one worker thread write them as PNG files in the order they
 * came.
 */
#include "engine/render/ScreenshotWriter.h"

#include "engine/log/Log.h"

namespace Engine
{

// mThread is declared last in the class, so the mutex, conditions and queue exist before Run()
// uses them.
ScreenshotWriter::ScreenshotWriter() : mThread([this] { Run(); }) {}

ScreenshotWriter::~ScreenshotWriter()
{
    {
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mWake.notify_all();
    mThread.join();
}

void ScreenshotWriter::Enqueue(std::string path, Image image)
{
    {
        std::lock_guard lock(mMutex);
        mQueue.emplace_back(std::move(path), std::move(image));
    }
    mWake.notify_one();
}

void ScreenshotWriter::WaitIdle()
{
    std::unique_lock lock(mMutex);
    // The queue is already empty while its last file is being written, so mBusy has to be checked
    // too.
    mIdle.wait(lock, [this] { return mQueue.empty() && !mBusy; });
}

int ScreenshotWriter::WrittenCount() const
{
    std::lock_guard lock(mMutex);
    return mWritten;
}

int ScreenshotWriter::FailedCount() const
{
    std::lock_guard lock(mMutex);
    return mFailed;
}

void ScreenshotWriter::Run()
{
    std::unique_lock lock(mMutex);
    while (true)
    {
        mWake.wait(lock, [this] { return mStop || !mQueue.empty(); });
        if (mQueue.empty())
            return; // stopping with nothing left
        auto job = std::move(mQueue.front());
        mQueue.pop_front();
        mBusy = true;
        // Encoding runs without the lock, so Enqueue() and the counters do not wait for it.
        lock.unlock();
        const bool ok = job.second.WritePng(job.first);
        if (ok)
            Log::Forced(Log::ELevel::Info, fmt::format("Screenshot written to '{}'", job.first));
        lock.lock();
        mBusy = false;
        ++(ok ? mWritten : mFailed);
        if (mQueue.empty())
            mIdle.notify_all();
    }
}

} // namespace Engine
