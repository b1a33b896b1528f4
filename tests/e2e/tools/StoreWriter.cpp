// A test helper: adds coins to a progress store in a loop, the way the game does (one transaction on the
// stored balance), and prints each value once the store says it is on disk ("ack N") or that it is not
// ("unsaved N"). Crash and two-process tests kill or race it.
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/level/StoreKeys.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s STORE COUNT [AMOUNT]\n", argv[0]);
        return 2;
    }
    const int count = std::atoi(argv[2]);
    const int amount = argc > 3 ? std::atoi(argv[3]) : 1;
    eng::Log::setEcho(false);
    game::keys::declareKeys();
    eng::PreferenceStore::open(argv[1]);
    for (int i = 0; i < count; ++i) {
        const int balance = game::keys::addCoins(amount);
        std::printf("%s %d\n", eng::PreferenceStore::saved() ? "ack" : "unsaved", balance);
        std::fflush(stdout);
    }
    eng::PreferenceStore::close();
    std::printf("done\n");
    return 0;
}
