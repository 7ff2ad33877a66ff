// first-window-time PROGRAM [ARGS...]: starts PROGRAM (in the current folder) and prints
// the milliseconds from its exec to the X server mapping its first window, and the CPU
// time (user + system) the process had used by then:  "WALL_MS CPU_MS".
// The server is asked to report every window made on the screen; a window counts once
// it is mapped and names the started process as its owner (_NET_WM_PID, which Qt sets).
// With a window manager the map is the manager's, after it has framed the window: what
// the user sees. The program is ended after the measure. Exits 1 when it ends, or 20 s
// pass, without a window. Runs under the display in $DISPLAY.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

long WindowPid(Display* d, Window w)
{
    static const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

// User + system CPU of `pid` in milliseconds, from /proc.
long CpuMs(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return (utime + stime) * 1000 / sysconf(_SC_CLK_TCK);
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0; // a window gone before it was asked about
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const double start = NowMs();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    const auto found = [&] {
        const double ms = NowMs() - start;
        const long cpu = CpuMs(child);
        std::printf("%.0f %ld\n", ms, cpu);
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        return 0;
    };
    const int fd = ConnectionNumber(d);
    while (NowMs() - start < 20000) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
                // Its own map is reported to whoever selects on it, wherever it is framed.
                const Window w = e.xcreatewindow.window;
                XSelectInput(d, w, StructureNotifyMask);
                XWindowAttributes a{};
                if (XGetWindowAttributes(d, w, &a) && a.map_state != IsUnmapped && WindowPid(d, w) == child)
                    return found();
            } else if (e.type == MapNotify && WindowPid(d, e.xmap.window) == child) {
                return found();
            }
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "the program ended without a window\n");
            return 1;
        }
        fd_set in;
        FD_ZERO(&in);
        FD_SET(fd, &in);
        timeval tick{0, 2000};
        select(fd + 1, &in, nullptr, nullptr, &tick);
    }
    std::fprintf(stderr, "no window within 20 s\n");
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return 1;
}
