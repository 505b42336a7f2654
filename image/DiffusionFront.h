#pragma once
// Rows of an error diffusion walked by several threads at once, a pair of
// rows each in turn: each pair's lower row tells how far it has got, and
// the pair below (on another thread) follows it, a few columns behind.
#include <atomic>
#include <memory>

class DiffusionFront {
public:
    explicit DiffusionFront(int pairs)
        : m_done(std::make_unique<std::atomic<int>[]>(std::size_t(pairs)))
    {
        for (int p = 0; p < pairs; ++p)
            m_done[std::size_t(p)].store(0, std::memory_order_relaxed);
        m_pairs = pairs;
    }

    // Pair `pair`'s lower row has taken `steps` steps (its last counts one
    // more, for the column it finishes).
    void Publish(int pair, int steps)
    {
        std::atomic<int>& done = m_done[std::size_t(pair)];
        done.store(steps, std::memory_order_seq_cst);
        if (m_sleepers.load(std::memory_order_seq_cst) > 0)
            done.notify_all();
    }

    // Waits until pair `pair`'s lower row has taken `steps` steps: a short
    // spin (the other thread is usually just ahead), then asleep. False
    // when the walk was abandoned.
    bool WaitFor(int pair, int steps)
    {
        std::atomic<int>& done = m_done[std::size_t(pair)];
        for (int spin = 0;; ++spin) {
            const int now = done.load(std::memory_order_seq_cst);
            if (m_abandoned.load(std::memory_order_seq_cst))  // after the load: its wake-up seen
                return false;
            if (now >= steps)
                return true;
            if (spin < kSpins) {
                Pause();
                continue;
            }
            m_sleepers.fetch_add(1, std::memory_order_seq_cst);
            const int again = done.load(std::memory_order_seq_cst);
            if (again < steps && !m_abandoned.load(std::memory_order_seq_cst))
                done.wait(again, std::memory_order_acquire);
            m_sleepers.fetch_sub(1, std::memory_order_relaxed);
        }
    }

    // A thread failed: every wait ends, false.
    void Abandon()
    {
        m_abandoned.store(true, std::memory_order_seq_cst);
        for (int p = 0; p < m_pairs; ++p) {  // a new value wakes a sleeper to see it
            m_done[std::size_t(p)].fetch_or(kWake, std::memory_order_seq_cst);
            m_done[std::size_t(p)].notify_all();
        }
    }

private:
    static void Pause()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    static constexpr int kWake = 1 << 30;
    static constexpr int kSpins = 256;
    std::unique_ptr<std::atomic<int>[]> m_done;
    int m_pairs = 0;
    std::atomic<int> m_sleepers{0};
    std::atomic<bool> m_abandoned{false};
};
