#include "collection_cli.h"

#include <ostream>
#include <stdexcept>

#include "cli.h"
#include "collection_commands.h"
#include "command_table.h"
#include "store/collection_store.h"
#include "store/store_error.h"

namespace clutchcast::cli {

int RunOnCollection(const TCommandLine& line, std::ostream& out, std::string_view separator,
                    int (*command)(const TCollectionContext&))
{
    try {
        TCollectionStore store(line.file.value_or(DefaultCollectionPath()));
        return command(TCollectionContext{line, store, out, separator});
    } catch (const TNoAnswer& error) {
        // The error stream is the caller's: the message travels up as the
        // one line it prints, with this status.
        throw TCommandFailure{error.message, kExitNoAnswer};
    } catch (const TStoreError& error) {
        switch (error.Kind()) {
        case TStoreErrorKind::Refused:
        case TStoreErrorKind::NotFound:
            throw TCommandFailure{error.what(), kExitUsage};
        case TStoreErrorKind::Io:
            throw TCommandFailure{error.what(), kExitFailure};
        default:
            throw TCommandFailure{error.what(), kExitCollection};
        }
    } catch (const std::invalid_argument& error) {
        // The family reckoning refuses records it cannot read; the store
        // keeps them out, so this is a collection file edited by hand.
        throw TCommandFailure{error.what(), kExitCollection};
    }
}

}  // namespace clutchcast::cli
