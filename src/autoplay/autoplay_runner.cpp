// Runs every playthrough asked for, in worker processes, and merges their results in run order.
#include "autoplay/autoplay_runner.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <new>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "autoplay/playthrough.h"
#include "autoplay/run_json.h"

namespace Brisvale::Autoplay {

namespace {

// The in-process loop and the workers both play through here, so a run gets the same policy and
// check whichever path plays it.
RunResult PlayOne(const RunPlan& run, const AutoplayOptions& options) {
    return PlayRun(run.level, run.seed, options.policy, options.check);
}

// A pipe may accept only part of the text, so the loop goes on from the first unsent byte. An
// interrupted write is retried; any other failure gives false.
bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += size_t(n);
    }
    return true;
}

// The next run of the plan that no worker has taken, shared by the worker processes: runs differ a lot
// in length, so a worker takes the next one when it is free rather than a fixed share.
class SharedCursor {
public:
    // The mapping is shared so that it stays one counter after fork. In private memory each worker
    // would count from 0 by itself and play the whole plan. If mmap fails, next stays null and
    // PlayPlan plays in its own process.
    SharedCursor() {
        void* memory = mmap(nullptr, sizeof(std::atomic<size_t>), PROT_READ | PROT_WRITE,
                            MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory != MAP_FAILED) next = new (memory) std::atomic<size_t>(0);
    }
    ~SharedCursor() {
        if (next) munmap(next, sizeof(std::atomic<size_t>));
    }
    SharedCursor(const SharedCursor&) = delete;
    SharedCursor& operator=(const SharedCursor&) = delete;

    bool Shared() const { return next != nullptr; }
    // The addition is atomic and returns the old value, so no two workers get the same index. Past
    // the end of the plan it keeps growing, which is why callers compare with the plan's size.
    // Needs Shared() to be true.
    size_t Take() { return next->fetch_add(1); }

private:
    std::atomic<size_t>* next = nullptr;
};

// A worker plays the runs it takes and hands back "index json" lines.
[[noreturn]] void Work(const std::vector<RunPlan>& plan, const AutoplayOptions& options, SharedCursor& cursor,
                       int fd) {
    for (size_t i = cursor.Take(); i < plan.size(); i = cursor.Take()) {
        // dump() without an indent writes no line breaks and escapes those inside strings, so the
        // newline added here is the only one and marks the end of the result.
        const std::string line =
            std::to_string(i) + " " + FullRunJson(PlayOne(plan[i], options)).dump() + "\n";
        if (!WriteAll(fd, line)) _exit(1);
    }
    close(fd);
    // _exit skips the destructors and exit handlers copied from the parent, which still owns what
    // they would clean up.
    _exit(0);
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    // Bytes received after the last newline; a read can end in the middle of a line.
    std::string pending;
};

// Takes the complete lines a worker has sent; a line that does not parse leaves its run unreported.
void TakeLines(Worker& worker, std::vector<RunResult>& results, std::vector<bool>& done, size_t& count) {
    size_t end;
    while ((end = worker.pending.find('\n')) != std::string::npos) {
        const std::string line = worker.pending.substr(0, end);
        worker.pending.erase(0, end + 1);
        const size_t space = line.find(' ');
        // from_chars leaves the index alone when there is no number, so it starts out of range and
        // the check below drops such a line.
        size_t index = results.size();
        std::from_chars(line.data(), line.data() + std::min(space, line.size()), index);
        if (space == std::string::npos) continue;
        // With exceptions turned off, bad JSON comes back as a discarded value instead of
        // throwing.
        const auto json = nlohmann::json::parse(line.substr(space + 1), nullptr, false);
        if (index >= results.size() || json.is_discarded() || done[index]) continue;
        results[index] = RunFromJson(json);
        done[index] = true;
        ++count;
    }
}

}  // namespace

std::vector<RunPlan> PlanRuns(const AutoplayOptions& options) {
    std::vector<RunPlan> plan;
    // Levels 3 and 5 with 2 runs and seed 10 give (3, 10), (3, 11), (5, 10), (5, 11).
    for (const int level : options.levels)
        for (int i = 0; i < options.runs; ++i) plan.push_back({level, options.seed + i});
    return plan;
}

std::vector<RunResult> PlayPlan(const std::vector<RunPlan>& plan, const AutoplayOptions& options, int jobs,
                                const std::function<void(size_t done)>& progress) {
    std::vector<RunResult> results(plan.size());
    // At least one worker and no more than there are runs: 8 jobs for 3 runs make 3 workers, 0
    // jobs make 1. An empty plan also gives 1 and returns at once from the loop below.
    const size_t workerCount = std::min(size_t(std::max(jobs, 1)), std::max<size_t>(plan.size(), 1));
    SharedCursor cursor;
    if (workerCount == 1 || !cursor.Shared()) {
        for (size_t i = 0; i < plan.size(); ++i) {
            results[i] = PlayOne(plan[i], options);
            progress(i + 1);
        }
        return results;
    }
    // Output still buffered at the fork would be copied into each child and could be printed again
    // from there.
    std::fflush(nullptr);
    std::vector<Worker> workers(workerCount);
    for (size_t w = 0; w < workerCount; ++w) {
        int fds[2];
        // If a pipe or a fork fails, the workers already started still take every run from the
        // cursor. Entries not filled in keep -1 and are passed over by the loops below.
        if (pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // The child inherits the read ends of the earlier workers' pipes. Left open, they
            // would keep those pipes with a reader even after the parent had gone.
            for (size_t other = 0; other < w; ++other) close(workers[other].fd);
            Work(plan, options, cursor, fds[1]);
        }
        // The parent must drop its write end, or read would never report the end of the data once
        // the worker exits.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            break;
        }
        workers[w] = {pid, fds[0], {}};
    }
    std::vector<bool> done(plan.size(), false);
    size_t count = 0;
    std::vector<pollfd> polls;
    while (true) {
        polls.clear();
        for (const Worker& worker : workers)
            if (worker.fd >= 0) polls.push_back({worker.fd, POLLIN, 0});
        if (polls.empty()) break;
        // After an interrupted poll the entries still have revents 0, so no pipe is read and the
        // loop polls again.
        if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
        for (Worker& worker : workers) {
            if (worker.fd < 0) continue;
            const auto at =
                std::find_if(polls.begin(), polls.end(), [&](const pollfd& p) { return p.fd == worker.fd; });
            if (at == polls.end() || !(at->revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            const ssize_t n = read(worker.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // Zero means the worker has closed its end and all it sent has been read. A hang-up
            // alone does not close the pipe here, as data may still be waiting in it.
            if (n <= 0) {
                close(worker.fd);
                worker.fd = -1;
                continue;
            }
            worker.pending.append(buffer, size_t(n));
            const size_t before = count;
            TakeLines(worker, results, done, count);
            // One read can complete several lines, so the reported count may jump by more than
            // one.
            if (count != before) progress(count);
        }
    }
    // Reaped only after the pipes are drained: a worker blocked on a full pipe would never exit,
    // and waiting for it first would hang.
    for (const Worker& worker : workers)
        if (worker.pid > 0) waitpid(worker.pid, nullptr, 0);
    // Runs no worker reported (a crash, a pipe that failed) are counted as stuck, never lost.
    for (size_t i = 0; i < plan.size(); ++i) {
        if (done[i]) continue;
        results[i].level = plan[i].level;
        results[i].seed = plan[i].seed;
        results[i].stuck = true;
        results[i].stuckReason = "its worker process ended without a result";
    }
    return results;
}

}  // namespace Brisvale::Autoplay
