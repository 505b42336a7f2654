#pragma once
// Rows of a picture made on one thread and taken on another as they come:
// the maker says how many rows are done, the taker waits (asleep) for the
// ones it needs next.
#include <atomic>

class RowGate {
public:
    // A picture of `total` rows. The taker is woken every kBatch rows and
    // at the last: waking it for every row costs more than coding one.
    explicit RowGate(int total) : m_total(total) {}

    // `rows` rows from the top are done and will not change again. Makers
    // on several threads may say so out of order: the most rows said stand.
    void Publish(int rows)
    {
        int now = m_rows.load(std::memory_order_relaxed);
        do {
            if (now == kAbandoned || (rows != kAbandoned && rows <= now))
                return;
        } while (!m_rows.compare_exchange_weak(now, rows, std::memory_order_release,
                                               std::memory_order_relaxed));
        if (rows / kBatch != now / kBatch || rows >= m_total || rows == kAbandoned)
            m_rows.notify_all();
    }
    // No more rows will come.
    void Abandon() { Publish(kAbandoned); }
    // Waits until `rows` rows are done (asleep until the batch that holds
    // them is); false when they never will be.
    bool WaitFor(int rows) const
    {
        for (;;) {
            const int done = m_rows.load(std::memory_order_acquire);
            if (done == kAbandoned)
                return false;
            if (done >= rows)
                return true;
            m_rows.wait(done, std::memory_order_acquire);
        }
    }

    static constexpr int kBatch = 16;

private:
    static constexpr int kAbandoned = -1;
    const int m_total;
    std::atomic<int> m_rows{0};
};
