#include "engine/io/QuitSignals.h"

#include <atomic>
#include <csignal>

#include "engine/io/Application.h"

namespace engine {

namespace {

volatile std::sig_atomic_t gReceived = 0;
struct sigaction gEarlierInt {}, gEarlierTerm {};
bool gInstalled = false;

// Runs inside the signal: it only stores (Quit is one lock-free atomic store).
void OnQuitSignal(int signal) {
    gReceived = signal;
    Application::Quit();
}

}  // namespace

void QuitSignals::Install() {
    static_assert(std::atomic<bool>::is_always_lock_free, "Quit stores to an atomic bool from the handler");
    if (gInstalled) return;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the second signal finds the default action
    sigaction(SIGINT, &action, &gEarlierInt);
    sigaction(SIGTERM, &action, &gEarlierTerm);
    gInstalled = true;
}

int QuitSignals::Received() { return gReceived; }

void QuitSignals::Restore() {
    if (gInstalled) {
        sigaction(SIGINT, &gEarlierInt, nullptr);
        sigaction(SIGTERM, &gEarlierTerm, nullptr);
        gInstalled = false;
    }
    gReceived = 0;
}

}  // namespace engine
