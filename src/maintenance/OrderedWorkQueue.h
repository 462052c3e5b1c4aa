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
#include <memory>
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

// An OrderedWorkQueue that hands its workers jobs a batch at a time. A job
// per 16 KiB block costs a wake-up, a future and an allocation that weigh as
// much as inflating the block; a batch of them pays those once. Jobs still
// go in and come out one by one, in order.
template <typename Result, typename Context>
class BatchedWorkQueue {
public:
    BatchedWorkQueue(int threads, int batchSize) : m_queue(threads), m_batchSize(batchSize) {}

    void submit(std::function<Result(Context &)> job)
    {
        m_open.push_back(std::move(job));
        ++m_pending;
        if (int(m_open.size()) >= m_batchSize)
            flush();
    }

    // Jobs queued whose results have not been taken yet.
    int pending() const { return m_pending; }

    // The result of the oldest job; waits for it. A batch still being
    // filled is sent off when its first result is wanted.
    Result take()
    {
        if (m_next == m_ready.size()) {
            if (m_queue.pending() == 0)
                flush();
            m_ready = m_queue.take();
            m_next = 0;
        }
        --m_pending;
        return std::move(m_ready[m_next++]);
    }

private:
    using Batch = std::vector<std::function<Result(Context &)>>;

    void flush()
    {
        if (m_open.empty())
            return;
        m_queue.submit([jobs = std::make_shared<Batch>(std::move(m_open))](Context &context) {
            std::vector<Result> results;
            results.reserve(jobs->size());
            for (auto &job : *jobs)
                results.push_back(job(context));
            return results;
        });
        m_open.clear();
    }

    OrderedWorkQueue<std::vector<Result>, Context> m_queue;
    int m_batchSize;
    Batch m_open;
    std::vector<Result> m_ready;
    size_t m_next = 0;
    int m_pending = 0;
};

} // namespace Orb
