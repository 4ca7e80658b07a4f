#include <iostream>
#include <string_view>
#include <vector>

#include "cli.h"

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return clutchcast::cli::Run(args, std::cout, std::cerr, clutchcast::cli::LocaleDecimalSeparator());
}
