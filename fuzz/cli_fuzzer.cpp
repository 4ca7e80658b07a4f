// Fuzzes the command-line tool's only text input, its arguments. The input is
// split at NUL bytes into argument strings, as a shell would hand them over.
// Whatever the arguments, the tool must end normally with status 0 and a
// report (or the grid, the odds table or JSON, the usage text or the version)
// on stdout and nothing on stderr, or
// with status 2, nothing on stdout and one line on stderr.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli.h"
#include "collection_cli.h"

namespace {

void Fail(const char* what, const std::string& out, const std::string& err)
{
    std::fprintf(stderr, "cli_fuzzer: %s\n--- stdout (%zu bytes):\n%.400s\n--- stderr (%zu bytes):\n%.400s\n", what,
                 out.size(), out.c_str(), err.size(), err.c_str());
    std::abort();
}

// The odds table's first line: its columns are as wide as their contents.
bool OddsHeading(const std::string& out)
{
    const std::string first = out.substr(0, out.find('\n'));
    return first.find("%  Chance") != std::string::npos && first.find("Looks like") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): libFuzzer hands over bytes
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    if (!input.empty()) {
        std::size_t start = 0;
        while (true) {
            const std::size_t nul = input.find('\0', start);
            args.push_back(input.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
            if (nul == std::string_view::npos) {
                break;
            }
            start = nul + 1;
        }
    }

    // The collection commands read and write named files; the collection
    // file's own fuzzer feeds the store instead.
    if (clutchcast::cli::IsCollectionCommand(args)) {
        return 0;
    }
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = clutchcast::cli::Run(args, outStream, errStream, ".");
    const std::string out = outStream.str();
    const std::string err = errStream.str();

    if (status == clutchcast::cli::kExitUsage) {
        if (!out.empty()) {
            Fail("status 2 with output on stdout", out, err);
        }
        if (err.empty() || err.find('\n') != err.size() - 1) {
            Fail("status 2 without exactly one line on stderr", out, err);
        }
    } else if (status == clutchcast::cli::kExitOk) {
        if (!err.empty()) {
            Fail("status 0 with text on stderr", out, err);
        }
        // The report, the usage text, the version, the grid, whose corner cell
        // is empty, the odds table under its heading line, or JSON.
        if (!out.starts_with("Female is : ") && !out.starts_with("usage: ") && !out.starts_with("clutchcast-cli ") &&
            !out.starts_with('\t') && !OddsHeading(out) && !out.starts_with('{')) {
            Fail("status 0 without a report, grid, odds, usage text or version", out, err);
        }
    } else {
        Fail("status neither 0 nor 2", out, err);
    }
    return 0;
}
