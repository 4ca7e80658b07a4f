#pragma once
// The catalogue of loci the companion reckons with: the built-in one, or a
// keeper's own file named by --genetics FILE; and the "genetics" command,
// which prints it as loaded.

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "command_line.h"
#include "engine/genetics/genetics_catalogue.h"

namespace clutchcast::cli {

inline constexpr TOptionSpec kGeneticsOption =
    Valued("--genetics", "  --genetics FILE  with --odds or --json: read the loci from FILE instead of the\n"
                         "               built-in catalogue\n");

// The catalogue of the line. A file that cannot be read or holds a bad
// entry is a TCommandFailure (status 2) with the catalogue's own line.
[[nodiscard]] std::shared_ptr<const TGeneticsCatalogue> LineCatalogue(const TCommandLine& line);

// The catalogue as text for people: loci with their alleles, modes and
// spellings, what two alleles show together, the combinations and the
// disputed entries.
[[nodiscard]] std::string GeneticsText(const TGeneticsCatalogue& catalogue);
// The same as JSON, in the shape of the catalogue's own file.
[[nodiscard]] std::string GeneticsJson(const TGeneticsCatalogue& catalogue);

int RunGenetics(const TCommandLine& line, std::ostream& out, std::string_view separator);

}  // namespace clutchcast::cli
