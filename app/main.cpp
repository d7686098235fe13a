// The program: boots the engine and runs the game loop.
int main() { return 0; }
