#include "cli.h"

#include <ostream>

#include "collection_cli.h"
#include "command_line.h"

namespace clutchcast::cli {

int Run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
        std::string_view decimalSeparator)
{
    try {
        const TCommandLine line = ParseCommandLine(args);
        return line.command->run(line, out, decimalSeparator);
    } catch (const TCommandError& error) {
        // The cross's usage is --help; the collection's, before its command
        // is known too, is "help".
        err << "clutchcast-cli: " << error.message
            << (IsCollectionCommand(args) ? " (see clutchcast-cli help)\n" : " (see --help)\n");
        return kExitUsage;
    } catch (const TCommandFailure& failure) {
        err << "clutchcast-cli: " << failure.message << "\n";
        return failure.status;
    }
}

}  // namespace clutchcast::cli
