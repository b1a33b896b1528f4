#include "engine/core/Engine.h"
int main() { eng::Engine e; e.runFrames(1, 1.f/60); return 0; }
