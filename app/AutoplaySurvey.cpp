/*
 * Plays each chosen level once per seed in forked worker processes and sums the results up in one
 * table per survey. The parent lays out the full list of runs, keeps a limited number of workers
 * busy, and collects them oldest first. A worker sends one text line through its pipe and exits;
 * the parent reads it, reaps the process, deletes its temporary store and files the result under
 * the run's index. The table is built after the last run is in, then printed and written to the
 * output file.
 */
#include "app/AutoplaySurvey.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "autoplay/LevelTrial.h"

namespace app {

namespace {

// One game to play: level index and seed go in, and the parent fills in the trial when the worker
// has reported or could not be started.
struct Run {
    int level = 0;
    std::uint64_t seed = 0;
    autoplay::TrialResult trial;
};

// The parent's hold on one child. A pid of -1 means that nothing was started; otherwise Collect
// must be called once to close fd, reap the process and delete the data directory. The run is kept
// as an index into the list of runs.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    size_t run = 0;
    std::string data;
};

// One line back from a worker: result code, game seconds, hides.
std::string Encode(const autoplay::TrialResult& t) {
    // The result crosses the pipe as a plain number; parent and worker are the same program, so
    // the enum values agree. Decode reads the fields in this order.
    return fmt::format("{} {:.3f} {}\n", static_cast<int>(t.result), t.gameSeconds, t.hides);
}
bool Decode(const std::string& text, autoplay::TrialResult& t) {
    int result = 0;
    // All three fields must be there, so a cut-off or empty line is refused. The two fields
    // scanned straight into t may have changed by then.
    if (std::sscanf(text.c_str(), "%d %lf %d", &result, &t.gameSeconds, &t.hides) != 3) {
        return false;
    }
    t.result = static_cast<autoplay::AutoplayResult>(result);
    return true;
}

// Creates the pipe and the store directory before the fork, so that both processes know them. The
// child gets options and run through its copy of the parent's memory and never returns from here.
// If a step fails, what was made so far is released and the worker goes back with pid -1.
Worker Start(const SurveyOptions& options, const Run& run, size_t index) {
    Worker w;
    w.run = index;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return w;
    }
    // mkdtemp overwrites the six X characters in place, so tmpl holds the real directory name
    // afterwards.
    std::string tmpl = (std::filesystem::temp_directory_path() / "stillhouse-survey-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return w;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        const autoplay::TrialResult t =
            autoplay::PlayLevelOnce(options.contentDir, tmpl, run.level, run.seed, options.timeout);
        const std::string line = Encode(t);
        const ssize_t written = ::write(pipeFds[1], line.data(), line.size());
        // _Exit ends the child without flushing the stdio buffers or running the static
        // destructors it inherited from the parent. A line that was not written whole gives exit
        // code 1, which Collect takes as a failure.
        std::_Exit(written == static_cast<ssize_t>(line.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        std::filesystem::remove_all(tmpl);
        return w;
    }
    w.pid = pid;
    w.fd = pipeFds[0];
    w.data = tmpl;
    return w;
}

// Waits for the worker, then reads what it sent; a worker that crashed counts as failed.
autoplay::TrialResult Collect(Worker& w) {
    std::string text;
    char buffer[256];
    // Read until end of file before waiting for the process. The parent closed its own write end
    // in Start, before the next fork, so the end of file comes when this worker exits. A read
    // interrupted by a signal is tried again.
    for (;;) {
        const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(w.fd);
    int status = 0;
    ::waitpid(w.pid, &status, 0);
    // With an error code remove_all does not throw on a file system error, so a directory that
    // cannot be deleted does not cost the run its result.
    std::error_code ec;
    std::filesystem::remove_all(w.data, ec);
    autoplay::TrialResult t;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !Decode(text, t)) {
        // Start again from an empty result, since Decode may have filled in some fields before it
        // gave up.
        t = {};
        t.result = autoplay::AutoplayResult::Failed;
    }
    return t;
}

// Takes the list by value because it sorts it. With 5 values, p 0.5 gives ceil(2.5) = 3, the third
// smallest, and p 0.9 gives ceil(4.5) = 5, the largest. An even count gives the lower middle
// value: 4 values at 0.5 give the second.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    // Nearest rank: the smallest value with at least p of the runs at or below it.
    const size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

std::string Table(const SurveyOptions& options, const std::vector<Run>& runs) {
    std::string out = fmt::format(
        "Autoplay survey: seeds {}-{}, monster awake, {:.0f} game s per run; game times and hides are of the "
        "completed runs\n\n",
        options.firstSeed, options.lastSeed, options.timeout);
    out +=
        "| level | runs | completed | died | timed out | failed | median game s | p90 game s | median hides "
        "|\n";
    out += "|---|---|---|---|---|---|---|---|---|\n";
    for (int level : options.levels) {
        int n = 0, completed = 0, died = 0, timedOut = 0, failed = 0;
        std::vector<double> times, hides;
        // Runs are matched by level rather than by position, so the table does not depend on the
        // order of the list.
        for (const Run& r : runs) {
            if (r.level != level) {
                continue;
            }
            ++n;
            switch (r.trial.result) {
                case autoplay::AutoplayResult::Completed:
                    ++completed;
                    times.push_back(r.trial.gameSeconds);
                    hides.push_back(r.trial.hides);
                    break;
                case autoplay::AutoplayResult::Died:
                    ++died;
                    break;
                case autoplay::AutoplayResult::TimedOut:
                    ++timedOut;
                    break;
                default:
                    ++failed;
                    break;
            }
        }
        // A level without a completed run shows 0 for its times and hides, as Percentile returns 0
        // for an empty list.
        out += fmt::format("| {} | {} | {} ({:.0f} %) | {} | {} | {} | {:.0f} | {:.0f} | {:g} |\n", level + 1,
                           n, completed, n > 0 ? 100.0 * completed / n : 0.0, died, timedOut, failed,
                           Percentile(times, 0.5), Percentile(times, 0.9), Percentile(hides, 0.5));
    }
    return out;
}

}  // namespace

bool ParseSeedRange(const std::string& text, std::uint64_t& first, std::uint64_t& last, std::string& error) {
    auto number = [](const std::string& s, std::uint64_t& v) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return !s.empty() && ec == std::errc() && end == s.data() + s.size();
    };
    // Without a dash both ends are the same text, so "5" means seeds 5 to 5. "-5" leaves the first
    // part empty and "1-2-3" leaves "2-3" as the second; number() refuses both.
    const size_t dash = text.find('-');
    const std::string a = text.substr(0, dash);
    const std::string b = dash == std::string::npos ? a : text.substr(dash + 1);
    if (!number(a, first) || !number(b, last) || first > last) {
        error = "a seed range A-B (or one seed A) with A no greater than B is wanted, not '" + text + "'";
        return false;
    }
    // The difference is one less than the number of seeds: 1-100000 gives 99999 and passes,
    // 1-100001 is refused. It cannot wrap, because first > last was ruled out above.
    if (last - first >= 100000) {
        error = "at most 100000 seeds at a time, not '" + text + "'";
        return false;
    }
    return true;
}

int RunAutoplaySurvey(const SurveyOptions& options) {
    std::vector<Run> runs;
    for (int level : options.levels) {
        // The end is tested after the push, not in the loop header: with the largest 64-bit value
        // as last seed, a "seed <= last" condition would hold forever.
        for (std::uint64_t seed = options.firstSeed;; ++seed) {
            runs.push_back({level, seed, {}});
            if (seed == options.lastSeed) {
                break;
            }
        }
    }
    std::fflush(stdout);  // the workers are forks: nothing buffered may print twice
    std::vector<Worker> busy;
    size_t next = 0, done = 0;
    bool ok = true;
    while (done < runs.size()) {
        // At least one worker is allowed even if jobs is 0 or less; otherwise nothing would start
        // and the outer loop would never end.
        while (next < runs.size() && static_cast<int>(busy.size()) < std::max(1, options.jobs)) {
            Worker w = Start(options, runs[next], next);
            if (w.pid < 0) {
                runs[next].trial.result = autoplay::AutoplayResult::Failed;
                ++done;
            } else {
                busy.push_back(w);
            }
            ++next;
        }
        // Nothing is busy here only when no run is left to start and the last ones failed to
        // start; done has then reached the total and the outer loop ends.
        if (busy.empty()) {
            continue;
        }
        // The oldest first: results come back in order, a worker's wait is short anyway.
        Worker w = busy.front();
        busy.erase(busy.begin());
        Run& r = runs[w.run];
        r.trial = Collect(w);
        ++done;
        // A death or a timeout is a measurement like any other and leaves the exit code alone.
        if (r.trial.result == autoplay::AutoplayResult::Failed) {
            ok = false;
        }
        std::fprintf(stderr, "survey: level %d seed %llu: %s in %.1f game s, %d hides (%zu of %zu)\n",
                     r.level + 1, static_cast<unsigned long long>(r.seed),
                     r.trial.result == autoplay::AutoplayResult::Completed  ? "completed"
                     : r.trial.result == autoplay::AutoplayResult::Died     ? "died"
                     : r.trial.result == autoplay::AutoplayResult::TimedOut ? "timed out"
                                                                            : "failed",
                     r.trial.gameSeconds, r.trial.hides, done, runs.size());
    }
    // The table goes to stdout before the file is opened, so it can still be seen when the file
    // cannot be written.
    const std::string table = Table(options, runs);
    std::fputs(table.c_str(), stdout);
    std::ofstream file(options.out);
    file << table;
    if (!file) {
        std::fprintf(stderr, "stillhouse: the survey table could not be written to %s\n",
                     options.out.c_str());
        return 1;
    }
    std::printf("survey table written to %s\n", options.out.c_str());
    return ok ? 0 : 1;
}

}  // namespace app
