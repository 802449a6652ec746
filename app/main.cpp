#include "platform/World.h"
int main() { Engine::World w; w.Step(1/60.f); return 0; }
