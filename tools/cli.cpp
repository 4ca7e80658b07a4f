#include "cli.h"

#include <clocale>
#include <optional>
#include <ostream>
#include <sstream>

#include "engine/cross.h"
#include "engine/trait_boxes.h"

namespace clutchcast::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: clutchcast-cli [--female WORDS] [--male WORDS] [--perc] [--combos] [--phenotype] [--grid]\n"
    "  WORDS: comma-separated trait words, e.g. \"Amel, het Caramel\"; \"het \" before a word\n"
    "         means the het box. Names: Amel/Amelanistic, Anery A/Anerytristic A, Charcoal,\n"
    "         Stripe, Motley, Caramel, Hypo, Lavender, Bloodred, Butter, Opal, Amber, Snow,\n"
    "         Blizzard, Pewter, Ghost.\n"
    "  --perc       percentages instead of ratios\n"
    "  --combos     fold component genes into combination morphs\n"
    "  --phenotype  collapse the report to what the offspring look like\n"
    "  --grid       print the Punnett square instead (tab-separated, row 0 first)\n";

// A word as it may be shown on one line of a terminal: control bytes are
// written as \xNN, so a newline or an escape sequence cannot split or
// restyle the error line.
std::string Printable(std::string_view word)
{
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::string text;
    text.reserve(word.size());
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20U || byte == 0x7FU) {
            text += "\\x";
            text += kHex[byte >> 4U];
            text += kHex[byte & 0xFU];
        } else {
            text += c;
        }
    }
    return text;
}

struct UsageError {
    std::string message;
};

struct Request {
    std::optional<std::string_view> female;
    std::optional<std::string_view> male;
    TReportOptions options;
    bool grid = false;
    bool help = false;
};

Request Parse(const std::vector<std::string_view>& args)
{
    Request request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inlineValue;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        if (arg == "--female" || arg == "--male") {
            std::optional<std::string_view>& target = arg == "--female" ? request.female : request.male;
            if (target) {
                throw UsageError{"option given twice: " + Printable(arg)};
            }
            if (inlineValue) {
                target = *inlineValue;
            } else if (i + 1 < args.size()) {
                target = args[++i];
            } else {
                throw UsageError{"missing value after " + Printable(arg)};
            }
            continue;
        }
        if (inlineValue) {
            throw UsageError{"option takes no value: " + Printable(args[i])};
        }
        if (arg == "--perc") {
            request.options.ResultForm = TResultForm::Percentage;
        } else if (arg == "--combos") {
            request.options.Combos = true;
        } else if (arg == "--phenotype") {
            request.options.Phenotype = true;
        } else if (arg == "--grid") {
            request.grid = true;
        } else if (arg == "--help" || arg == "-h") {
            request.help = true;
        } else {
            throw UsageError{"unknown option: " + Printable(arg)};
        }
    }
    return request;
}

// Ticks the boxes of one parent's words in order, as a keeper would.
void Tick(TTraitBoxes& boxes, std::string_view words, TParent parent, std::string_view option)
{
    if (words.find_first_not_of(" \t") == std::string_view::npos) {
        return;  // an empty list ticks nothing
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = words.find(',', start);
        const std::string_view word =
            words.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const std::optional<TBoxId> box = ParseTraitWord(word, parent);
        if (!box) {
            const std::size_t from = word.find_first_not_of(" \t");
            const std::size_t to = word.find_last_not_of(" \t");
            const std::string_view bare =
                from == std::string_view::npos ? std::string_view() : word.substr(from, to - from + 1);
            throw UsageError{"unknown trait word in " + std::string(option) + ": \"" + Printable(bare) + "\""};
        }
        boxes.SetChecked(*box, true);
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
}

}  // namespace

int Run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
        std::string_view decimalSeparator)
{
    TTraitBoxes boxes;
    Request request;
    try {
        request = Parse(args);
        if (request.help) {
            out << kUsage;
            return kExitOk;
        }
        Tick(boxes, request.female.value_or(""), TParent::Female, "--female");
        Tick(boxes, request.male.value_or(""), TParent::Male, "--male");
    } catch (const UsageError& error) {
        err << "clutchcast-cli: " << error.message << " (see --help)\n";
        return kExitUsage;
    }

    request.options.DecimalSeparator = std::string(decimalSeparator);
    TCrossView view;
    CalcCross(boxes.Selection(), request.options, view);

    // One buffered write: the largest report is about a megabyte.
    std::string text;
    if (request.grid) {
        const TStringGridStore& grid = view.Grid;
        for (int r = 0; r < grid.RowCount(); ++r) {
            for (int c = 0; c < grid.ColCount(); ++c) {
                if (c > 0) {
                    text += '\t';
                }
                text += grid.Cell(c, r);
            }
            text += '\n';
        }
    } else {
        for (const std::string& line : view.Memo) {
            text += line;
            text += '\n';
        }
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return out ? kExitOk : 1;
}

std::string LocaleDecimalSeparator()
{
    if (std::setlocale(LC_NUMERIC, "") == nullptr) {
        return ".";
    }
    const std::lconv* conventions = std::localeconv();
    std::string separator = conventions != nullptr && conventions->decimal_point != nullptr &&
                                    conventions->decimal_point[0] != '\0'
                                ? conventions->decimal_point
                                : ".";
    std::setlocale(LC_NUMERIC, "C");
    return separator;
}

}  // namespace clutchcast::cli
