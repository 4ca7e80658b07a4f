// Prints the collection file of a generated breeding program, for trying the
// companion and the window on a realistic collection and for measuring them:
//   clutchcast-breeding-program [SEED] [small] > program.json
//   clutchcast-cli --collection program.sqlite import program.json

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "breeding_program.h"
#include "store/collection_file.h"

int main(int argc, char** argv)
{
    std::uint32_t seed = 7;
    bool small = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "small") {
            small = true;
        } else if (const auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), seed);
                   error != std::errc() || end != arg.data() + arg.size()) {
            std::cerr << "clutchcast-breeding-program: usage: clutchcast-breeding-program [SEED] [small]\n";
            return 2;
        }
    }
    const clutchcast::TBreedingOptions options = small ? clutchcast::SmallProgram() : clutchcast::LargeProgram();
    std::cout << clutchcast::WriteCollectionFile(clutchcast::MakeBreedingProgram(seed, options));
    std::cout.flush();
    return std::cout ? 0 : 1;
}
