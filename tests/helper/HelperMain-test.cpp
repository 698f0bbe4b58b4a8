#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// The real helper program, started with a pipe on its standard input as the application starts it.
namespace fendrel {
namespace {

using namespace std::chrono_literals;

constexpr const char* helperProgram = FENDREL_PROGRAM;

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    void closeRead() {
        if (read >= 0) ::close(read);
        read = -1;
    }
    void closeWrite() {
        if (write >= 0) ::close(write);
        write = -1;
    }
};

bool waitReadable(int fd, std::chrono::milliseconds timeout) {
    pollfd descriptor{fd, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int ready = poll(&descriptor, 1, int(std::max(left.count(), 0L)));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

// The helper has opened the descriptor of its parent process.
bool watchesAProcess(pid_t pid) {
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd/";
    for (int fd = 3; fd < 16; ++fd) {
        char target[64] = {};
        if (readlink((folder + std::to_string(fd)).c_str(), target, sizeof target - 1) > 0 &&
            std::string(target) == "anon_inode:[pidfd]")
            return true;
    }
    return false;
}

// No display: the helper runs as on a desktop where it can take nothing.
std::vector<char*> helperEnvironment(std::vector<std::string>& storage) {
    for (char** entry = environ; *entry; ++entry)
        if (std::string(*entry).rfind("DISPLAY=", 0) != 0) storage.emplace_back(*entry);
    std::vector<char*> environment;
    for (std::string& entry : storage)
        environment.push_back(entry.data());
    environment.push_back(nullptr);
    return environment;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void execHelper(int input, int output, char* const* environment) {
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    char* const arguments[] = {const_cast<char*>(helperProgram), nullptr};
    execve(helperProgram, arguments, environment);
    _exit(127);
}

// A helper started by this test process, with its input and its (unexpected) output on pipes.
class HelperProcess {
public:
    HelperProcess() {
        std::vector<std::string> storage;
        std::vector<char*> environment = helperEnvironment(storage);
        m_pid = fork();
        if (m_pid == 0) execHelper(m_input.read, m_output.write, environment.data());
        m_input.closeRead();
        m_output.closeWrite();
        m_pidfd = int(syscall(SYS_pidfd_open, m_pid, 0));
    }
    ~HelperProcess() {
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_pidfd >= 0) close(m_pidfd);
    }

    void write(const std::string& bytes) {
        ASSERT_EQ(::write(m_input.write, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void closeInput() { m_input.closeWrite(); }

    // The exit status, or nothing when it is still running after the timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout) {
        if (!waitReadable(m_pidfd, timeout)) return std::nullopt;
        int status = 0;
        if (waitpid(m_pid, &status, 0) != m_pid) return std::nullopt;
        m_reaped = true;
        return status;
    }

    // Everything the helper wrote; only once it has ended.
    std::string output() {
        std::string text;
        char buffer[512];
        ssize_t length;
        while ((length = read(m_output.read, buffer, sizeof buffer)) > 0)
            text.append(buffer, size_t(length));
        return text;
    }

private:
    Pipe m_input;
    Pipe m_output;
    pid_t m_pid = -1;
    int m_pidfd = -1;
    bool m_reaped = false;
};

TEST(HelperMainTest, end_of_input_ends_it_with_status_zero_and_no_output) {
    HelperProcess helper;
    helper.write("engage\nkeepAlive\n");
    helper.closeInput();
    const std::optional<int> status = helper.waitForExit(10s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(helper.output(), "");
}

TEST(HelperMainTest, bad_lines_are_ignored_without_a_word) {
    HelperProcess helper;
    helper.write("Engage\n\xFF\xFE\nengage\r\n\n");
    helper.write(std::string(20000, 'x'));
    helper.write("\nyield\nrelease\n   \t\n");
    helper.closeInput();
    const std::optional<int> status = helper.waitForExit(10s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(helper.output(), "");
}

TEST(HelperMainTest, the_death_of_its_parent_ends_it_within_a_second) {
    // The helper comes back to this process when its parent dies, so its status can be read.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    Pipe input, output, report;
    std::vector<std::string> storage;
    std::vector<char*> environment = helperEnvironment(storage);

    const pid_t parent = fork();
    if (parent == 0) {
        const pid_t helper = fork();
        if (helper == 0) execHelper(input.read, output.write, environment.data());
        (void)!::write(report.write, &helper, sizeof helper);
        for (;;)
            pause();
    }
    report.closeWrite();
    output.closeWrite();
    input.closeRead();
    pid_t helper = -1;
    ASSERT_TRUE(waitReadable(report.read, 10s));
    ASSERT_EQ(read(report.read, &helper, sizeof helper), ssize_t(sizeof helper));
    const int helperDescriptor = int(syscall(SYS_pidfd_open, helper, 0));
    ASSERT_GE(helperDescriptor, 0);
    // A parent that dies before the helper reads its id leaves it to this process: wait until it watches.
    ASSERT_TRUE(quayline::test::waitUntil([helper] { return watchesAProcess(helper); }, 10s));
    // The input stays open here: only the parent's end can stop it.
    ASSERT_EQ(::write(input.write, "engage\n", 7), 7);

    kill(parent, SIGKILL);
    waitpid(parent, nullptr, 0);
    const bool ended = waitReadable(helperDescriptor, 1000ms);
    close(helperDescriptor);
    int status = 0;
    if (!ended) kill(helper, SIGKILL);
    waitpid(helper, &status, 0);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace fendrel
