#include "cli.h"

#include <array>
#include <optional>
#include <ostream>

#include "engine/cross.h"
#include "engine/grid_text.h"
#include "engine/trait_boxes.h"
#include "engine/utf8.h"

#ifndef CLUTCHCAST_VERSION
#error "CLUTCHCAST_VERSION is set by the build"
#endif

namespace clutchcast::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: clutchcast-cli [--female WORDS] [--male WORDS] [--perc] [--combos] [--phenotype] [--grid] [--]\n"
    "       clutchcast-cli --help | --version\n"
    "  WORDS: comma-separated trait words, e.g. \"Amel, het Caramel\"; \"het \" before a word\n"
    "         means the het box; empty items are skipped. Names: Amel/Amelanistic,\n"
    "         Anery A/Anerytristic A, Charcoal, Stripe, Motley, Caramel, Hypo, Lavender,\n"
    "         Bloodred, Butter, Opal, Amber, Snow, Blizzard, Pewter, Ghost.\n"
    "  --female WORDS, --female=WORDS   what the female shows or carries\n"
    "  --male WORDS, --male=WORDS       what the male shows or carries\n"
    "  --perc       percentages instead of ratios\n"
    "  --combos     fold component genes into combination morphs\n"
    "  --phenotype  collapse the report to what the offspring look like\n"
    "  --grid       print the Punnett square instead (tab-separated, row 0 first)\n"
    "  -h, --help   show this text\n"
    "  --version    show the version\n"
    "  --           end of the options\n"
    "Each option may be given once; a repeated option is an error.\n"
    "Exit status: 0 done; 1 the output could not be written, or out of memory;\n"
    "2 bad arguments (one line on stderr names the bad word).\n";

constexpr std::string_view kVersion = "clutchcast-cli " CLUTCHCAST_VERSION "\n";

struct UsageError {
    std::string message;
};

enum class OptionId { Female, Male, Perc, Combos, Phenotype, Grid, Help, Version, Count };

struct OptionSpec {
    std::string_view name;
    std::string_view alias;
    OptionId id;
    bool takesValue;
};

constexpr std::array kOptions = {
    OptionSpec{"--female", "", OptionId::Female, true},   OptionSpec{"--male", "", OptionId::Male, true},
    OptionSpec{"--perc", "", OptionId::Perc, false},      OptionSpec{"--combos", "", OptionId::Combos, false},
    OptionSpec{"--phenotype", "", OptionId::Phenotype, false}, OptionSpec{"--grid", "", OptionId::Grid, false},
    OptionSpec{"--help", "-h", OptionId::Help, false},    OptionSpec{"--version", "", OptionId::Version, false},
};

const OptionSpec* FindOption(std::string_view name)
{
    for (const OptionSpec& spec : kOptions) {
        if (name == spec.name || (!spec.alias.empty() && name == spec.alias)) {
            return &spec;
        }
    }
    return nullptr;
}

struct Request {
    std::string_view female;
    std::string_view male;
    TReportOptions options;
    bool grid = false;
    bool help = false;
    bool version = false;
};

Request Parse(const std::vector<std::string_view>& args)
{
    Request request;
    std::array<bool, static_cast<std::size_t>(OptionId::Count)> seen{};
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !arg.starts_with('-') || arg == "-") {
            throw UsageError{"unexpected argument \"" + Printable(arg) + "\": trait words follow --female or --male"};
        }
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            name = arg.substr(0, eq);
        }
        const OptionSpec* spec = FindOption(name);
        if (spec == nullptr) {
            throw UsageError{"unknown option: " + Printable(name)};
        }
        bool& given = seen.at(static_cast<std::size_t>(spec->id));
        if (given) {
            throw UsageError{"option given more than once: " + Printable(name)};
        }
        given = true;
        if (!spec->takesValue) {
            if (inlineValue) {
                throw UsageError{"option takes no value: " + Printable(name)};
            }
        } else if (!inlineValue) {
            // Trait words never start with "-": such a word is the next option,
            // and this one was left without its value.
            if (i + 1 >= args.size() || args[i + 1].starts_with('-')) {
                throw UsageError{"option " + Printable(name) + " is missing its value"};
            }
            inlineValue = args[++i];
        }
        switch (spec->id) {
        case OptionId::Female: request.female = *inlineValue; break;
        case OptionId::Male: request.male = *inlineValue; break;
        case OptionId::Perc: request.options.ResultForm = TResultForm::Percentage; break;
        case OptionId::Combos: request.options.Combos = true; break;
        case OptionId::Phenotype: request.options.Phenotype = true; break;
        case OptionId::Grid: request.grid = true; break;
        case OptionId::Help: request.help = true; break;
        case OptionId::Version: request.version = true; break;
        case OptionId::Count: break;
        }
    }
    return request;
}

std::string_view Trimmed(std::string_view word)
{
    const std::size_t from = word.find_first_not_of(" \t");
    if (from == std::string_view::npos) {
        return {};
    }
    return word.substr(from, word.find_last_not_of(" \t") - from + 1);
}

// Ticks the boxes of one parent's words in order, as a keeper would. Empty
// items ("Amel," or "Amel,,Hypo") are typing slips and tick nothing.
void Tick(TTraitBoxes& boxes, std::string_view words, TParent parent, std::string_view option)
{
    std::size_t start = 0;
    while (start <= words.size()) {
        const std::size_t comma = std::min(words.find(',', start), words.size());
        const std::string_view word = words.substr(start, comma - start);
        start = comma + 1;
        if (Trimmed(word).empty()) {
            continue;
        }
        const std::optional<TBoxId> box = ParseTraitWord(word, parent);
        if (!box) {
            throw UsageError{"unknown trait word in " + std::string(option) + ": \"" + Printable(Trimmed(word)) +
                             "\""};
        }
        boxes.SetChecked(*box, true);
    }
}

void AppendHex(std::string& text, unsigned value, int digits)
{
    static constexpr std::string_view kHex = "0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        text += kHex[(value >> static_cast<unsigned>(shift)) & 0xFU];
    }
}

}  // namespace

std::string Printable(std::string_view word)
{
    std::string text;
    text.reserve(std::min(word.size(), kShownWordLength * 4) + 3);
    std::size_t shown = 0;
    std::size_t i = 0;
    while (i < word.size()) {
        if (shown == kShownWordLength) {
            text += "\u2026";
            break;
        }
        const std::size_t length = Utf8CharLength(word, i);
        const auto lead = static_cast<unsigned char>(word[i]);
        if (length == 0 || lead < 0x20U || lead == 0x7FU) {
            text += "\\x";
            AppendHex(text, lead, 2);
            i += 1;
        } else if (length == 2 && lead == 0xC2U && static_cast<unsigned char>(word[i + 1]) < 0xA0U) {
            text += "\\u00";  // a C1 control character, U+0080 to U+009F
            AppendHex(text, static_cast<unsigned char>(word[i + 1]), 2);
            i += 2;
        } else {
            text += word.substr(i, length);
            i += length;
        }
        ++shown;
    }
    return text;
}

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
        if (request.version) {
            out << kVersion;
            return kExitOk;
        }
        Tick(boxes, request.female, TParent::Female, "--female");
        Tick(boxes, request.male, TParent::Male, "--male");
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
        text = GridText(view.Grid, TGridTextFormat::Tabs);
    } else {
        for (const std::string& line : view.Memo) {
            text += line;
            text += '\n';
        }
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return out ? kExitOk : kExitFailure;
}

}  // namespace clutchcast::cli
