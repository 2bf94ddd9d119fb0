// The sniper executable. The host wiring (window, headless runs, scenarios) is built up in app/.
#include <cstdio>

int main() {
    std::puts("sniper: nothing to run yet");
    return 0;
}
