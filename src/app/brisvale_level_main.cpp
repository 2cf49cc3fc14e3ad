// brisvale-level: the level validator.
#include <iostream>
#include <string>
#include <vector>

#include "level/board_level_checks.h"
#include "level/level_validator.h"

// Registers the board checks first, then hands the arguments without the program name to the
// validator, whose result becomes the exit status.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Brisvale::Scripts::Level::BoardLevelChecks::Register();
    return Brisvale::Scripts::Level::LevelValidator::Run(args, std::cout, std::cerr);
}
