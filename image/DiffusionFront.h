#pragma once
// Rows of an error diffusion walked by several threads at once, a pair of
// rows at a time: each walk claims the next pair, each pair's lower row
// tells how far it has got, and the pair below (on another walk) follows
// it a few columns behind.
//
// That needs the walks to run side by side. On a busy machine a walk that
// loses its processor holds up the one below it for a whole time slice,
// again and again; so the first wait that long leaves the rest of the
// picture to the walk that waited: the others finish the pair they hold
// and claim no more.
#include <atomic>
#include <chrono>
#include <memory>

class DiffusionFront {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kPatience = std::chrono::milliseconds(1);

    explicit DiffusionFront(int pairs, Clock::duration patience = kPatience)
        : m_done(std::make_unique<std::atomic<int>[]>(std::size_t(pairs))),
          m_pairs(pairs),
          m_patience(patience)
    {
        for (int p = 0; p < pairs; ++p)
            m_done[std::size_t(p)].store(0, std::memory_order_relaxed);
    }

    // The next pair for walk `walk` (numbered from 0), or -1 when there is
    // none left for it.
    int Claim(int walk)
    {
        const int keeper = m_keeper.load(std::memory_order_acquire);
        if (keeper >= 0 && keeper != walk)
            return -1;
        const int pair = m_next.fetch_add(1, std::memory_order_relaxed);
        return pair < m_pairs ? pair : -1;
    }

    // From now on only walk `walk` claims pairs (unless one was chosen before).
    void KeepOnly(int walk)
    {
        int none = -1;
        m_keeper.compare_exchange_strong(none, walk, std::memory_order_acq_rel);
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

    // Walk `walk` waits until pair `pair`'s lower row has taken `steps`
    // steps: a short spin (the other walk is usually just ahead), then
    // asleep. False when the walk was abandoned.
    bool WaitFor(int walk, int pair, int steps)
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
            if (again < steps && !m_abandoned.load(std::memory_order_seq_cst)) {
                const Clock::time_point start = Clock::now();
                done.wait(again, std::memory_order_acquire);
                if (Clock::now() - start >= m_patience)
                    KeepOnly(walk);
            }
            m_sleepers.fetch_sub(1, std::memory_order_relaxed);
        }
    }

    // A walk failed: every wait ends, false.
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
    const int m_pairs;
    const Clock::duration m_patience;
    std::atomic<int> m_next{0};
    std::atomic<int> m_keeper{-1};
    std::atomic<int> m_sleepers{0};
    std::atomic<bool> m_abandoned{false};
};
