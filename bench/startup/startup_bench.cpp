// SPDX-License-Identifier: GPL-3.0-or-later
// Measures, for each program given, the time from starting its process to its
// first top-level window being mapped on the X display, and its resident
// memory (VmRSS) at that moment. The programs run in turn, several rounds,
// each run ended once measured; medians are printed side by side, with each
// program's ratio to the first one and to the one before it.
//
//   tovrel_startup_bench [--runs N] PROGRAM [PROGRAM...]
//
// Needs an X display (DISPLAY), for example under xvfb-run.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double milliseconds;
    double residentMiB;
};

struct Program {
    std::string path;
    std::vector<Sample> samples;
};

struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

double ResidentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;  // kB
    }
    return 0;
}

// The process that owns a window, by its _NET_WM_PID property.
std::optional<pid_t> WindowPid(xcb_connection_t* x, xcb_window_t window, xcb_atom_t pidAtom) {
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) return std::nullopt;
    return static_cast<pid_t>(*static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())));
}

std::optional<Sample> MeasureOnce(xcb_connection_t* x, xcb_atom_t pidAtom, const std::string& path) {
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    std::optional<Sample> sample;
    const Clock::time_point deadline = start + std::chrono::seconds(30);
    while (!sample && Clock::now() < deadline) {
        XcbReply<xcb_generic_event_t> event(xcb_poll_for_event(x));
        if (!event) {
            if (xcb_connection_has_error(x)) break;
            if (waitpid(pid, nullptr, WNOHANG) == pid) return std::nullopt;  // died before mapping
            usleep(200);
            continue;
        }
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
        const Clock::time_point mapped = Clock::now();
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        if (map->override_redirect || WindowPid(x, map->window, pidAtom) != pid) continue;
        sample = Sample{std::chrono::duration<double, std::milli>(mapped - start).count(), ResidentMiB(pid)};
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return sample;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    int runs = 11;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            programs.push_back({argv[i], {}});
        }
    }
    if (programs.empty()) {
        std::fprintf(stderr, "usage: %s [--runs N] PROGRAM [PROGRAM...]\n", argv[0]);
        return 2;
    }

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "cannot open the X display (is DISPLAY set?)\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    XcbReply<xcb_intern_atom_reply_t> pidAtom(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, 11, "_NET_WM_PID"), nullptr));
    xcb_flush(x);

    // One warm-up run each (page cache, font cache), not counted.
    for (Program& program : programs) MeasureOnce(x, pidAtom->atom, program.path);
    for (int round = 0; round < runs; ++round) {
        for (Program& program : programs) {
            const std::optional<Sample> sample = MeasureOnce(x, pidAtom->atom, program.path);
            if (!sample) {
                std::fprintf(stderr, "%s: no window was mapped\n", program.path.c_str());
                return 1;
            }
            program.samples.push_back(*sample);
        }
    }
    xcb_disconnect(x);

    // Each program against the first (the yardstick) and against the one
    // listed before it (so a second program can be set beside the first).
    std::printf("%-24s %5s %15s %8s %8s %12s %8s %8s\n", "program", "runs", "to mapped (ms)", "x first", "x prev",
                "VmRSS (MiB)", "x first", "x prev");
    double firstTime = 0, firstMemory = 0, previousTime = 0, previousMemory = 0;
    for (const Program& program : programs) {
        std::vector<double> times;
        std::vector<double> memory;
        for (const Sample& s : program.samples) {
            times.push_back(s.milliseconds);
            memory.push_back(s.residentMiB);
        }
        const double time = Median(times);
        const double rss = Median(memory);
        if (firstTime == 0) {
            firstTime = previousTime = time;
            firstMemory = previousMemory = rss;
        }
        const std::string name = program.path.substr(program.path.find_last_of('/') + 1);
        std::printf("%-24s %5zu %15.1f %8.3f %8.3f %12.1f %8.3f %8.3f\n", name.c_str(), program.samples.size(), time,
                    time / firstTime, time / previousTime, rss, rss / firstMemory, rss / previousMemory);
        previousTime = time;
        previousMemory = rss;
    }
    return 0;
}
