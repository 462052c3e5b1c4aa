#pragma once
// Runs jobs on a few worker threads and hands the results back in the order
// the jobs were queued. The caller bounds the memory by queueing only a few
// jobs ahead (see pending()). With no worker threads every job runs in take().
// Each worker owns one Context (say, a compressor) that its jobs reuse; the
// jobs run inline share one more.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace Orb {

template <typename Result, typename Context>
class OrderedWorkQueue {
public:
    explicit OrderedWorkQueue(int threads)
    {
        for (int i = 0; i < threads; ++i)
            m_workers.emplace_back([this] { work(); });
    }

    ~OrderedWorkQueue()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread &worker : m_workers)
            worker.join();
    }

    OrderedWorkQueue(const OrderedWorkQueue &) = delete;
    OrderedWorkQueue &operator=(const OrderedWorkQueue &) = delete;

    void submit(std::function<Result(Context &)> job)
    {
        std::packaged_task<Result(Context &)> task(std::move(job));
        m_results.push_back(task.get_future());
        if (m_workers.empty()) {
            m_inline.push_back(std::move(task));
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(task));
        }
        m_wake.notify_one();
    }

    // Jobs queued whose results have not been taken yet.
    int pending() const { return static_cast<int>(m_results.size()); }

    // The result of the oldest job; waits for it.
    Result take()
    {
        if (!m_inline.empty()) {
            m_inline.front()(m_inlineContext);
            m_inline.pop_front();
        }
        Result result = m_results.front().get();
        m_results.pop_front();
        return result;
    }

private:
    void work()
    {
        Context context;
        for (;;) {
            std::packaged_task<Result(Context &)> task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                if (m_jobs.empty())
                    return;
                task = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            task(context);
        }
    }

    std::vector<std::thread> m_workers;
    std::deque<std::packaged_task<Result(Context &)>> m_jobs;
    std::deque<std::packaged_task<Result(Context &)>> m_inline;
    Context m_inlineContext;
    std::deque<std::future<Result>> m_results;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
};

} // namespace Orb
