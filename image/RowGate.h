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

    // `rows` rows from the top are done and will not change again.
    void Publish(int rows)
    {
        m_rows.store(rows, std::memory_order_release);
        if (rows % kBatch == 0 || rows >= m_total || rows == kAbandoned)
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
