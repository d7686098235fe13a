// Runs one CTest entry's tests: when a test crashes or hangs, its process ends, so the entry's
// remaining tests run in a new one and the log shows every failure, not only the first crash.
// The entry fails if any of its processes failed. The test program tells what it ran through the
// journal file (TANDEM_TEST_JOURNAL): "S name" when a test starts, "E name" when it ends.
// A program of its own, small, so that each entry starts the large test program only once.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TEST_PROGRAM [--gtest_filter=FILTER] [ARGS...]\n", argv[0]);
        return 2;
    }
    std::string filter = "*";
    std::vector<std::string> args = {argv[1]};
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--gtest_filter=", 0) == 0) filter = arg.substr(15);
        else args.push_back(arg);
    }
    char journalPath[] = "/tmp/tandem-journal-XXXXXX";
    const int fd = ::mkstemp(journalPath);
    if (fd < 0) {
        std::perror("tandem_tests: journal file");
        return 2;
    }
    ::close(fd);
    std::vector<std::string> done;  // tests a process started: not run again
    int status = 0;
    for (;;) {
        std::string thisFilter = filter;
        for (size_t i = 0; i < done.size(); ++i)
            thisFilter += (i == 0 ? (filter.find('-') == std::string::npos ? "-" : ":") : ":") + done[i];
        std::vector<std::string> childArgs = args;
        childArgs.push_back("--gtest_filter=" + thisFilter);
        std::vector<char*> childArgv;
        for (std::string& a : childArgs) childArgv.push_back(a.data());
        childArgv.push_back(nullptr);
        if (::truncate(journalPath, 0) != 0) break;
        std::fflush(stdout);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("TANDEM_TEST_JOURNAL", journalPath, 1);
            ::execv(childArgv[0], childArgv.data());
            std::perror("tandem_test_supervisor: exec");
            std::_Exit(127);
        }
        int wstatus = 0;
        if (pid < 0 || ::waitpid(pid, &wstatus, 0) != pid) {
            status = 2;
            break;
        }
        if (!(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0)) status = 1;
        std::ifstream in(journalPath);
        std::vector<std::string> started;
        std::set<std::string> ended;
        for (std::string line; std::getline(in, line);) {
            if (line.size() < 3) continue;
            if (line[0] == 'S') started.push_back(line.substr(2));
            else ended.insert(line.substr(2));
        }
        std::string unfinished;
        for (const std::string& t : started)
            if (ended.count(t) == 0) unfinished = t;
        if (unfinished.empty()) break;  // the process ran to its end, passing or failing
        std::printf("\n[ RESUMING ] %s ended its process (%s %d); the entry's remaining tests run in a new one\n",
                    unfinished.c_str(), WIFSIGNALED(wstatus) ? "signal" : "exit code",
                    WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : WEXITSTATUS(wstatus));
        done.insert(done.end(), started.begin(), started.end());
    }
    ::unlink(journalPath);
    return status;
}
