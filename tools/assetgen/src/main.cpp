// assetgen OUTPUT_DIR: draws and synthesises every picture, sprite sheet and sound of the game.

#include "Generator.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: assetgen OUTPUT_DIR\n";
        return 2;
    }
    return assetgen::generateAll(argv[1], std::cout, std::cerr) ? 0 : 1;
}
