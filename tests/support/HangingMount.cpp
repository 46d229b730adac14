// Mounts over a folder a file system that never answers, as a network folder does whose server
// has stopped: every look into the folder waits, until this program ends and the folder shows
// again. It ends on SIGTERM or SIGINT, and when the process that started it ends.
//   hanging-mount <folder>
// Prints "mounted" once the mount stands; exits with 77 where no mount may be made here.
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: hanging-mount <folder>\n", stderr);
        return 2;
    }
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The kernel's end of the file system is this descriptor, never read: no request is answered.
    const int device = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (device < 0)
        return 77;
    const std::string options = "fd=" + std::to_string(device) + ",rootmode=40000,user_id=" + std::to_string(getuid()) +
        ",group_id=" + std::to_string(getgid());
    if (mount("hanging", argv[1], "fuse.hanging", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        return 77;
    std::puts("mounted");
    std::fflush(stdout);
    int signal = 0;
    sigwait(&ending, &signal);
    umount2(argv[1], MNT_DETACH);
    // Closing it ends the looks still waiting, with an error.
    close(device);
    return 0;
}
