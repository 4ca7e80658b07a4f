#pragma once
// The collection commands' run functions, one file per group of commands:
// records (add, edit, remove, list, show), clutches (clutch, clutches),
// planning (pair, plan, prove) and files (import, export). Each reads its
// command line and the store, writes its whole output and returns the exit
// status; a bad argument is a TCommandError, a question the records cannot
// answer a TNoAnswer.

#include <iosfwd>
#include <string>
#include <string_view>

#include "command_line.h"

namespace clutchcast {
class TCollectionStore;
}

namespace clutchcast::cli {

// The records cannot answer the question (a clash, a tangle): status 4.
struct TNoAnswer {
    std::string message;
};

struct TCollectionContext {
    const TCommandLine& line;
    TCollectionStore& store;
    std::ostream& out;
    std::string_view separator;
};

// record_commands.cpp
int Add(const TCollectionContext& context);
int Edit(const TCollectionContext& context);
int Remove(const TCollectionContext& context);
int List(const TCollectionContext& context);
int Show(const TCollectionContext& context);

// clutch_commands.cpp
int RecordClutch(const TCollectionContext& context);
int Clutches(const TCollectionContext& context);

// planning_commands.cpp
int Pair(const TCollectionContext& context);
int Plan(const TCollectionContext& context);
int Prove(const TCollectionContext& context);

// file_commands.cpp
int Import(const TCollectionContext& context);
int Export(const TCollectionContext& context);

// Opens the collection the line names and runs command on it; the store's
// refusals and the records' silence become their exit statuses.
int RunOnCollection(const TCommandLine& line, std::ostream& out, std::string_view separator,
                    int (*command)(const TCollectionContext&));

// The run function of a collection command in the table.
template <int (*Command)(const TCollectionContext&)>
int OnCollection(const TCommandLine& line, std::ostream& out, std::string_view separator)
{
    return RunOnCollection(line, out, separator, Command);
}

}  // namespace clutchcast::cli
