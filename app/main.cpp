// The brushwix executable; see app/Runner.h for its command line.
#include "app/Runner.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return BrushwixApp::Main(args);
}
