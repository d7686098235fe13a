#pragma once
// SIGINT (Ctrl+C) and SIGTERM as a quit request: the program's loop stops after the frame, as
// for Application::Quit, so it still ends through its quit path (OnApplicationQuit, the last
// save). A second of them ends the program at once, for a quit path that hangs.
namespace engine {

class QuitSignals {
public:
    // Installs the handlers (once); the earlier ones are kept for Restore.
    static void Install();
    // The signal that asked to quit; 0 while none did.
    static int Received();
    // Puts the earlier handlers back and forgets the received signal.
    static void Restore();
};

}  // namespace engine
