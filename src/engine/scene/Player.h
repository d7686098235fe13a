#pragma once
// The player: owns the loaded scenes and runs frames. The program steps it from its loop;
// tests create one, build objects and step it with a fixed delta time.
namespace engine {

class Player {
public:
    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The player now running, or null.
    static Player* Current() { return current_; }

    // Runs one frame of `dt` seconds of real time.
    void Step(float dt);
    // Runs `frames` frames of `dt` each.
    void Run(int frames, float dt);
    // Delivers OnApplicationQuit and tears everything down; the destructor does it too.
    void Quit();
    void SetPaused(bool paused);   // OnApplicationPause
    void SetFocused(bool focused); // OnApplicationFocus

private:
    static inline Player* current_ = nullptr;
    bool quit_ = false;
};

}  // namespace engine
