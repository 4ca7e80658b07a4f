// The commands between the collection and a collection file: import, export.

#include "collection_commands.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "atomic_file.h"
#include "cli.h"
#include "collection_text.h"
#include "store/collection_file.h"
#include "store/collection_store.h"
#include "store/store_error.h"

namespace clutchcast::cli {

// The file is read whole, as raw bytes, and turned into a collection before the store is touched,
// so a file that ReadCollectionFile refuses by throwing imports nothing.
int Import(const TCollectionContext& context)
{
    const std::string path(context.line.words[0]);
    std::ifstream file(path, std::ios::binary);
    std::string text;
    if (file) {
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // A file that did not open has the fail bit without end of file and lands here. An empty file
    // opens, so it goes on as empty text.
    if (!file && !file.eof()) {
        throw TCommandError{"cannot read " + Quoted(path) + ": " + std::generic_category().message(errno)};
    }
    const TCollection collection = ReadCollectionFile(text);
    const TImportIds ids = context.store.Import(collection);
    return Write(context.out, "imported " + std::to_string(ids.Animals.size()) + " animals and " +
                                  std::to_string(ids.Clutches.size()) + " clutches\n");
}

int Export(const TCollectionContext& context)
{
    const std::string text = WriteCollectionFile(context.store.Load());
    // Without a file name the text itself is the output. With one, nothing is printed on success.
    if (context.line.words.empty()) {
        return Write(context.out, text);
    }
    const std::string path(context.line.words[0]);
    const TFileWriteResult result = WriteFileWhole(path, text);
    if (!result.written) {
        // Thrown as a store error of kind Io, not as a TCommandError.
        throw TStoreError(TStoreErrorKind::Io, "cannot write " + Quoted(path) + ": " + result.error);
    }
    return kExitOk;
}

}  // namespace clutchcast::cli
